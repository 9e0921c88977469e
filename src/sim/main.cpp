// tevra-drive-sim: a simulated servo drive on a pseudo-terminal.

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <string>

#include "DemoSignals.h"
#include "DriveModel.h"
#include "SimCommands.h"
#include "SimulatedDrive.h"
#include "shell/ProgramFolderSetup.h"
#include "shell/ProgramFolders.h"
#include "text/Numbers.h"

namespace {

using tevra::sim::SimCommands;
using tevra::sim::SimulatedDrive;
using tevra::sim::SimulatedDriveConfig;

// Empty command output prints nothing, and each line is flushed at once so a process reading the
// pipe sees it without waiting for a buffer.
void print(const QString& text) {
    if (!text.isEmpty()) {
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

// Errors go to standard error with the program's name in front, so they never mix with the lines a
// reading process parses from standard output.
void printError(const QString& text) {
    std::fputs(("tevra-drive-sim: " + text + "\n").toLocal8Bit().constData(), stderr);
}

const char* kUsage =
    "usage: tevra-drive-sim [options]\n"
    "  --link PATH          also make PATH a symbolic link to the drive's terminal\n"
    "  --station N          station number (default 1)\n"
    "  --baud B             the only baud rate the drive answers at (default 115200)\n"
    "  --program-dir DIR    program folder with the description (default: this program's)\n"
    "  --model NAME         model of DriType.dat (default: the selected one)\n"
    "  --no-description     do not read a description; built-in defaults\n"
    "  --pace | --no-pace   send at the speed of the line (default) or as fast as possible\n"
    "  --sample-period-us U stream one sample per U microseconds at most\n"
    "  --exec COMMAND       run a command at start (repeatable; see --help-commands)\n"
    "  --silence, --corrupt N, --busy N, --delay MS, --stop-after N, --drop-bytes N,\n"
    "  --halt-stream N, --stall-stream \"BYTES MS\"\n"
    "                       faults at start, as the commands of the same name; the value\n"
    "                       may carry the command's other words, e.g.\n"
    "                       --delay \"150 10 percent 10 seed 7\", --silence \"1 10 at 6FC6\"\n"
    "  --log FILE           log every request with its reply to FILE (- standard output)\n"
    "  --eeprom-file FILE   keep the EEPROM in FILE across runs: loaded at start when it\n"
    "                       exists (the RAM parameters then come from it), saved at exit\n"
    "  --quiet              print only the terminal's name and errors\n"
    "  --help-commands      list the commands read from standard input\n"
    "The drive prints \"ready DEVICE\" when it answers, then reads commands from standard\n"
    "input until quit, end of input is ignored; SIGINT and SIGTERM stop it.\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();

    SimulatedDriveConfig config;
    // Pacing is on before the options are read, which makes --pace the default and --no-pace the
    // way to turn it off.
    config.paceToBaud = true;
    // Empty: the folder of the program, or the per-user folder of an installed one.
    QString programDir;
    QString model;
    bool useDescription = true;
    bool quiet = false;
    QStringList startCommands;
    QString eepromFile;

    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        // Takes the next argument and moves i past it; a missing value ends the program with
        // status 2.
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) {
                printError(a + " needs a value");
                std::exit(2);
            }
            return args.at(++i);
        };
        // The value must parse as an integer within lo..hi, both ends included, or the program
        // ends with status 2.
        auto number = [&](int lo, int hi) -> int {
            const QString v = value();
            const auto n = tevra::parseInt64(v);
            if (!n || *n < lo || *n > hi) {
                printError(
                    QStringLiteral("%1: not a number in %2..%3: %4").arg(a).arg(lo).arg(hi).arg(v));
                std::exit(2);
            }
            return static_cast<int>(*n);
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--help-commands") {
            print(SimCommands::helpText());
            return 0;
        } else if (a == "--link") {
            config.linkPath = value();
        } else if (a == "--station") {
            config.station = static_cast<uint8_t>(number(0, 255));
        } else if (a == "--baud") {
            config.baud = number(50, 100'000'000);
        } else if (a == "--program-dir") {
            programDir = value();
        } else if (a == "--model") {
            model = value();
        } else if (a == "--no-description") {
            useDescription = false;
        } else if (a == "--pace") {
            config.paceToBaud = true;
        } else if (a == "--no-pace") {
            config.paceToBaud = false;
        } else if (a == "--sample-period-us") {
            // Microseconds become nanoseconds, e.g. 100 gives 100000 ns, and the stream is then
            // paced to that period.
            const int us = number(1, 1'000'000);
            config.samplePeriodNs = static_cast<int64_t>(us) * 1000;
            config.streamAtSamplePeriod = true;
        } else if (a == "--exec") {
            startCommands << value();
        } else if (a == "--silence") {
            // Alone it silences everything; a value that is not an option says what.
            if (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--"))) {
                startCommands << QStringLiteral("silence ") + value();
            } else {
                startCommands << QStringLiteral("silence on");
            }
        } else if (a == "--corrupt" || a == "--busy" || a == "--delay" || a == "--stop-after" ||
                   a == "--drop-bytes" || a == "--halt-stream" || a == "--stall-stream") {
            // Dropping the leading dashes turns the option into the command of the same name, e.g.
            // "--delay 150" becomes "delay 150".
            startCommands << a.mid(2) + QLatin1Char(' ') + value();
        } else if (a == "--log") {
            startCommands << QStringLiteral("log ") + value();
        } else if (a == "--eeprom-file") {
            eepromFile = value();
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            printError("unknown option " + a);
            std::fputs(kUsage, stderr);
            return 2;
        }
    }

    SimulatedDrive drive(config);
    bool described = false;
    if (useDescription) {
        QString error;
        if (programDir.isEmpty()) {
            // An empty folder is resolved only when a description is wanted.
            programDir = tevra::SetUpProgramFolder(QCoreApplication::applicationDirPath()).folder;
        }
        const tevra::ProgramFolders folders(programDir, QDir::tempPath());
        // A model that fails to load is not fatal: the error is printed and the built-in defaults
        // stay.
        if (auto m = tevra::sim::loadDriveModel(folders, model, &error)) {
            tevra::sim::applyDriveModel(drive, *m);
            described = true;
            for (const QString& w : m->warnings) {
                printError(w);
            }
            if (!quiet) {
                print(QStringLiteral("model %1: %2 parameters, %3 registers")
                          .arg(m->name)
                          .arg(m->parameters.size())
                          .arg(m->registers.size()));
            }
        } else {
            printError(error + " (continuing with built-in defaults)");
        }
    }
    if (!described) {
        tevra::sim::bindDemoSignals(drive, {});
    }

    // A missing file is not an error here; it is written at exit. After a load the power cycle
    // refills RAM parameters from the first image.
    if (!eepromFile.isEmpty() && QFileInfo::exists(eepromFile)) {
        QString error;
        if (!drive.loadEeprom(eepromFile, &error)) {
            printError(error);
            return 1;
        }
        drive.powerCycle();
        if (!quiet) {
            print(QStringLiteral("EEPROM loaded from ") + eepromFile);
        }
    }

    SimCommands commands(drive);
    // Start commands run before the terminal exists, so every fault is in place before the first
    // request; an "error:" reply ends the program with status 2.
    for (const QString& c : startCommands) {
        const QString out = commands.execute(c);
        if (out.startsWith(QLatin1String("error:"))) {
            printError(c + ": " + out);
            return 2;
        }
        if (!quiet) {
            print(out);
        }
    }

    // SIGINT and SIGTERM arrive through a descriptor, so every exit removes the link.
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &mask, nullptr);
    const int sigFd = signalfd(-1, &mask, SFD_CLOEXEC);
    // A write to a closed pipe then fails with an error instead of ending the program.
    signal(SIGPIPE, SIG_IGN);

    QString error;
    if (!drive.start(&error)) {
        printError(error);
        return 1;
    }
    // "ready" is printed even with --quiet and only after start succeeded, so the device exists
    // when a reader sees it.
    print(QStringLiteral("ready ") + drive.devicePath());
    if (!quiet && drive.devicePath() != drive.terminalPath()) {
        print(QStringLiteral("terminal ") + drive.terminalPath());
    }

    bool stdinOpen = true;
    std::string pending;
    while (!commands.quitRequested()) {
        // Once standard input has closed, the -1 descriptor makes poll skip it and only signals
        // are waited for.
        pollfd fds[2] = {{sigFd, POLLIN, 0}, {stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}};
        // A failed poll, such as one interrupted, is simply tried again.
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        // A pending signal ends the loop without reading it, leading straight to stop and the
        // EEPROM save.
        if (fds[0].revents & POLLIN) {
            break;
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buf[1024];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            // End of input or a read error stops reading commands, but the drive keeps answering
            // until a signal or quit.
            if (n <= 0) {
                stdinOpen = false;  // keep answering until a signal
                continue;
            }
            // Bytes collect until a newline; each complete line is one command, and a trailing
            // line without one waits for more input.
            pending.append(buf, static_cast<size_t>(n));
            size_t eol = 0;
            while ((eol = pending.find('\n')) != std::string::npos) {
                const QString line = QString::fromLocal8Bit(pending.substr(0, eol));
                pending.erase(0, eol + 1);
                print(commands.execute(line));
                // Lines after quit in the same read are not run.
                if (commands.quitRequested()) {
                    break;
                }
            }
        }
    }
    // The worker is stopped before the save, so no request it handles can change the EEPROM while
    // the file is written; a failed save ends with status 1.
    drive.stop();
    if (!eepromFile.isEmpty()) {
        QString error;
        if (!drive.saveEeprom(eepromFile, &error)) {
            printError(error);
            return 1;
        }
    }
    return 0;
}
