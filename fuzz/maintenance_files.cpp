// The readers of the maintenance tools' files over arbitrary text: the gain file (every
// model of it), the adaptive backup file and the [MaintenanceTool] section. Each returns a
// value or an error naming what failed, and never crashes or hangs.

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "description/MaintenanceToolSection.h"
#include "ini/IniFile.h"
#include "text/Gbk.h"
#include "text/TextUtil.h"
#include "tools/AdaptiveFile.h"
#include "tools/GainFile.h"

using namespace tevra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const IniFile gain = IniFile::fromBytes(bytes);
    const QStringList names = ReadGainModelNames(gain);
    if (names.size() > 100000) {
        __builtin_trap();
    }
    for (qsizetype i = 0; i < names.size() && i < 64; ++i) {
        const auto m = ReadGainModel(gain, names.at(i));
        if (m) {
            (void)FileGainInfoTexts(*m);
        } else if (m.error().section.isEmpty()) {
            __builtin_trap();
        } else {
            (void)m.error().toString();
        }
    }

    const QStringList lines = splitLines(fromGbk(bytes));
    const AdaptiveParse adaptive = ParseAdaptiveFile(lines);
    if (adaptive.values && (adaptive.damaged || adaptive.badLine != 0)) {
        __builtin_trap();
    }
    if (!adaptive.values && !adaptive.damaged && (adaptive.badLine < 2 || adaptive.badLine > 25)) {
        __builtin_trap();
    }
    if (adaptive.values &&
        ParseAdaptiveFile(FormatAdaptiveFile(*adaptive.values)).values != adaptive.values) {
        __builtin_trap();
    }

    const auto tools = ReadMaintenanceToolSection(lines, QStringLiteral("model"));
    if (!tools && tools.error().lineNumber < 1) {
        __builtin_trap();
    }
    return 0;
}
