// The simulated drive's console commands over arbitrary lines, as its standard input or
// --exec gives them: every line is answered (an error starts with "error: "), "quit" ends
// the input, "clear-faults" leaves no fault behind; never a crash or undefined behaviour.
// "log" is left out: it opens the file it names.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "SimCommands.h"
#include "SimulatedDrive.h"
#include "text/TextUtil.h"

using namespace tevra;
using namespace tevra::sim;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SimulatedDrive drive;  // never started: no terminal, only its state
    SimCommands commands(drive);
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (QByteArrayView rest(input); !rest.isEmpty() && !commands.quitRequested();) {
        const qsizetype eol = rest.indexOf('\n');
        const QString line = QString::fromUtf8(eol < 0 ? rest : rest.first(eol));
        rest = eol < 0 ? QByteArrayView() : rest.sliced(eol + 1);

        const QString trimmed = trimText(line);
        const QString word = trimmed.section(QLatin1Char(' '), 0, 0).toLower();
        if (word == QLatin1String("log")) {
            continue;
        }
        const QString reply = commands.execute(line);
        const bool quiet = trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'));
        if (quiet != reply.isEmpty() && word != QLatin1String("frames")) {
            __builtin_trap();
        }
        if (reply.startsWith(QLatin1String("error")) &&
            !reply.startsWith(QLatin1String("error: "))) {
            __builtin_trap();
        }
        if (word == QLatin1String("clear-faults") && !drive.faults().empty()) {
            __builtin_trap();
        }
    }
    return 0;
}
