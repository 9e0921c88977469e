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

namespace {

// One drive for the whole run (a new one per input would spend most of the time filling
// its memories), brought back to its line settings, without faults or signals, before
// each input; what the memories hold only changes the replies' numbers.
SimulatedDrive& freshDrive() {
    static SimulatedDrive* drive = new SimulatedDrive;  // never started: no terminal
    const SimulatedDriveConfig defaults;
    drive->clearFaults();
    drive->setStopAfterRequests(-1);
    drive->setStreamByteDrop(0);
    drive->setStreamHaltAfter(-1);
    drive->setStation(defaults.station);
    drive->setBaud(defaults.baud);
    drive->setPaceToBaud(defaults.paceToBaud);
    drive->clearAlarms();
    const SignalGenerators bound = drive->signalBindings();
    for (const auto& [address, spec] : bound.bindings()) {
        (void)spec;
        drive->unbindSignal(address);
    }
    return *drive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SimulatedDrive& drive = freshDrive();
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
