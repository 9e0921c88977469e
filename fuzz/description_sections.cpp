// Every section reader over arbitrary text: each returns records or an error that names
// a line of the text, and never crashes or hangs.

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "description/DescriptionReaders.h"
#include "description/SharedTextReaders.h"
#include "text/Gbk.h"
#include "text/TextUtil.h"

using namespace tevra;

namespace {

template <typename T>
void check(const DescriptionResult<T>& r, qsizetype lineCount) {
    if (!r) {
        const DescriptionError& e = r.error();
        if (e.kind != DescriptionErrorKind::BadNumber || e.lineNumber < 1 ||
            e.lineNumber > lineCount || e.field.isEmpty()) {
            __builtin_trap();
        }
        (void)e.toString();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The line table is built once and shared by every reader, as the program does.
    const DescriptionText text(
        splitLines(fromGbk(QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                   static_cast<qsizetype>(size)))),
        QStringLiteral("\\System\\SysConfig.ddt"));
    const qsizetype n = text.size();

    auto parameters = ReadParameterSection(text);
    check(parameters, n);
    if (parameters) {
        for (const ParameterEntry& p : parameters->entries) {
            if (p.Name.size() > 100 || p.Description.size() > 2000 || p.RangeText.size() > 31 ||
                p.TypeCode > 69) {
                __builtin_trap();
            }
        }
    }
    auto registers = ReadRegisterSection(text);
    check(registers, n);
    check(ReadWaveRegDefSection(text), n);
    check(ReadAlarmSection(text), n);
    check(ReadWaveSections(text), n);
    check(ReadUserMonitorSections(text), n);
    check(ReadZeroSections(text), n);
    check(ReadIplcSection(text), n);
    const RegisterList regs = registers ? *registers : RegisterList{};
    check(ReadIoSection(text, regs), n);
    check(ReadSysRegSection(text, regs), n);
    check(ReadNoImportSection(text), n);
    return 0;
}
