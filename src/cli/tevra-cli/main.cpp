// tevra-cli: the drive link, parameters and identity from the command line.

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

#include "CliCommand.h"
#include "link/DriveLink.h"
#include "link/TermiosSerialPort.h"
#include "shell/ProgramFolderSetup.h"
#include "shell/ProgramFolders.h"
#include "text/Numbers.h"

namespace {

using namespace tevra;
using namespace tevra::cli;

// Messages go to the terminal; questions are answered Yes only with --yes.
class ConsoleDialogs : public UserDialogs {
  public:
    // The answer to every question is fixed at construction from --yes; no input is ever read.
    ConsoleDialogs(QTextStream& out, QTextStream& err, bool yes)
        : out_(out), err_(err), yes_(yes) {}
    void showMessage(const QString& text, const QString& caption, MessageIcon icon) override {
        // Errors and warnings go to the error stream, while every other icon goes to standard
        // output.
        QTextStream& s = icon == MessageIcon::Error || icon == MessageIcon::Warning ? err_ : out_;
        s << caption << ": " << text << Qt::endl;
    }
    // The question is printed together with the answer given, so the output records what was
    // decided.
    bool askYesNo(const QString& text, const QString& caption, MessageIcon) override {
        out_ << caption << ": " << text << (yes_ ? " -> yes" : " -> no (use --yes to agree)")
             << Qt::endl;
        return yes_;
    }

  private:
    QTextStream& out_;
    QTextStream& err_;
    bool yes_;
};

// Prints the global options, then one block per command group in the order the registry gives its
// groups.
void usage(QTextStream& s) {
    s << "usage: tevra-cli --port DEV [--baud B] [--station N] [options] COMMAND [ARGS]\n"
         "  --port DEV           serial device (/dev/ttyUSB0, ttyS0, or a terminal path)\n"
         "  --baud B             bit/s (default 115200)\n"
         "  --station N          station number 0..255 (default 1)\n"
         "  --timeouts I,M,C,WM,WC   read interval, read total multiplier and constant,\n"
         "                       write total multiplier and constant in ms (default 20 each)\n"
         "  --quiet-time MS      after a failed attempt and on opening the port, wait until\n"
         "                       the line has been quiet this long, throwing away what comes\n"
         "                       (default 100; a late reply is never taken for the next one)\n"
         "  --program-dir DIR    program folder (default: this program's folder; installed,\n"
         "                       the per-user folder tevra in $XDG_DATA_HOME)\n"
         "  --yes                answer Yes to every question\n"
         "Addresses and codes are hexadecimal, values decimal (or 0x-hexadecimal).\n"
         "Exit status: 0 done, 1 the drive failed, 2 bad command line, 3 port not opened.\n";
    for (const auto& [title, group] : CommandRegistry::instance().groups()) {
        QString name = title;
        // Titles may start with an ordering number.
        while (!name.isEmpty() && (name.at(0).isDigit() || name.at(0) == QLatin1Char(' '))) {
            name.remove(0, 1);
        }
        s << "\n" << name << ":\n";
        for (const CliCommand& c : group.commands) {
            const QString head = c.name + (c.arguments.isEmpty() ? QString() : " " + c.arguments);
            // The head is padded to 26 columns. A longer head is not cut off, so it pushes its
            // summary further right.
            s << "  " << head.leftJustified(26) << " " << c.summary << "\n";
        }
    }
    s.flush();
}

// Accepts exactly five comma-separated, non-negative integers, each trimmed, so "20, 20,20,20,20"
// passes while "20,20,20,20" fails. `t` is assigned only after all five parse, so it is left
// unchanged on failure.
bool parseTimeouts(const QString& text, SerialTimeouts& t) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 5) {
        return false;
    }
    int v[5];
    for (int i = 0; i < 5; ++i) {
        const auto n = parseInt32(parts.at(i).trimmed());
        if (!n || *n < 0) {
            return false;
        }
        v[i] = *n;
    }
    t = {v[0], v[1], v[2], v[3], v[4]};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();

    CliOptions options;
    bool programDirGiven = false;
    QStringList positional;
    QMap<QString, QString> commandValues;  // a command's own "--name value" options
    QStringList commandFlags;              // and its flags
    // Whether some command declares --name as taking a value.
    auto takesValue = [](const QString& name) {
        for (const auto& [title, group] : CommandRegistry::instance().groups()) {
            for (const CliCommand& c : group.commands) {
                if (c.valueOptions.contains(name)) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        // --help or -h anywhere ends the run with usage and status 0, even after other options.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage(out);
            return kExitOk;
        }
        // Anything without "--" is positional, including single-dash words other than -h. The
        // first positional is the command, and the rest are its arguments.
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        const QString name = a.mid(2);
        // Advances `i` past the value so the value is not taken as a positional. A missing value
        // ends parsing with a usage error.
        auto takeValue = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) {
                err << a << " needs a value" << Qt::endl;
                return std::nullopt;
            }
            return args.at(++i);
        };
        if (name == QLatin1String("port") || name == QLatin1String("baud") ||
            name == QLatin1String("station") || name == QLatin1String("timeouts") ||
            name == QLatin1String("program-dir") || name == QLatin1String("quiet-time")) {
            const auto v = takeValue();
            if (!v) {
                return kExitUsage;
            }
            if (name == QLatin1String("port")) {
                options.port = *v;
            } else if (name == QLatin1String("program-dir")) {
                options.programDir = *v;
                programDirGiven = true;
            } else if (name == QLatin1String("timeouts")) {
                if (!parseTimeouts(*v, options.timeouts)) {
                    err << "--timeouts takes five numbers of milliseconds: I,M,C,WM,WC" << Qt::endl;
                    return kExitUsage;
                }
            } else if (name == QLatin1String("quiet-time")) {
                const auto n = parseInt32(v->trimmed());
                // The quiet time must be 0..60000 ms. A value that is not a number is printed back
                // as given.
                if (!n || *n < 0 || *n > 60'000) {
                    err << "--quiet-time takes milliseconds, 0..60000: " << *v << Qt::endl;
                    return kExitUsage;
                }
                options.quietTime = *n;
            } else {
                const auto n = parseInt32(v->trimmed());
                const bool station = name == QLatin1String("station");
                // Station must be 0..255 and baud 50..100000000. For example, --baud 9600 passes
                // and --baud 10 is rejected.
                if (!n || *n < (station ? 0 : 50) || *n > (station ? 255 : 100'000'000)) {
                    err << a << ": not a valid number: " << *v << Qt::endl;
                    return kExitUsage;
                }
                if (station) {
                    options.station = static_cast<uint8_t>(*n);
                } else {
                    options.baud = *n;
                }
            }
            continue;
        }
        if (name == QLatin1String("yes")) {
            options.flags << name;
            continue;
        }
        // A command's own option, checked against the command below.
        if (takesValue(name)) {
            const auto v = takeValue();
            if (!v) {
                return kExitUsage;
            }
            commandValues.insert(name, *v);
        } else {
            commandFlags << name;
        }
    }
    if (positional.isEmpty()) {
        usage(err);
        return kExitUsage;
    }
    const CliCommand* command = CommandRegistry::instance().find(positional.first());
    if (!command) {
        err << "unknown command: " << positional.first() << Qt::endl;
        usage(err);
        return kExitUsage;
    }
    // Only now can flags be checked against the chosen command's flagOptions. Any flag it does not
    // declare is a usage error.
    for (const QString& name : commandFlags) {
        if (!command->flagOptions.contains(name)) {
            err << "unknown option --" << name << " for " << command->name << Qt::endl;
            return kExitUsage;
        }
        options.flags << name;
    }
    for (auto it = commandValues.cbegin(); it != commandValues.cend(); ++it) {
        if (!command->valueOptions.contains(it.key())) {
            err << "unknown option --" << it.key() << " for " << command->name << Qt::endl;
            return kExitUsage;
        }
        options.values.insert(it.key(), it.value());
    }
    const QStringList commandArgs = positional.mid(1);
    // The count excludes the command word itself: "reg-write X 5" gives two arguments.
    if (commandArgs.size() < command->minArguments || commandArgs.size() > command->maxArguments) {
        err << "usage: tevra-cli [options] " << command->name << " " << command->arguments
            << Qt::endl;
        return kExitUsage;
    }

    // Without --program-dir, the folder comes from SetUpProgramFolder. Its error is printed but
    // does not stop the command.
    if (!programDirGiven) {
        const ProgramFolderSetup setup = SetUpProgramFolder(QCoreApplication::applicationDirPath());
        options.programDir = setup.folder;
        if (!setup.error.isEmpty()) {
            err << "program folder " << setup.folder << ": " << setup.error << Qt::endl;
        }
    }
    ConsoleDialogs dialogs(out, err, options.flag(QStringLiteral("yes")));
    // The link stays null unless the command needs the drive, so commands without a drive run with
    // ctx.link == nullptr.
    CliContext ctx{nullptr, options, ProgramFolders(options.programDir, QDir::tempPath()),
                   out,     err,     dialogs};
    std::unique_ptr<DriveLink> link;
    // needsDriveFor, when set, decides from the command's arguments. Otherwise the fixed
    // needsDrive flag decides.
    if (command->needsDriveFor ? command->needsDriveFor(commandArgs) : command->needsDrive) {
        if (options.port.isEmpty()) {
            err << "--port is required for " << command->name << Qt::endl;
            return kExitUsage;
        }
        auto port = std::make_unique<TermiosSerialPort>();
        // Timeouts are set before the port is opened.
        port->setTimeouts(options.timeouts);
        QString error;
        if (!port->open(options.port, options.baud, &error)) {
            err << error << Qt::endl;
            return kExitNoPort;
        }
        link = std::make_unique<DriveLink>(std::move(port));
        link->setStation(options.station);
        link->protocol().QuietTime = std::chrono::milliseconds(options.quietTime);
        link->setConnected(true);
        // Every write of the command goes to the program folder's write record.
        link->setWriteRecord(std::make_shared<WriteRecord>(DriveWritesLogPath(ctx.folders)));
        // The command name is captured by value, so each recorded write names its requester, e.g.
        // "tevra-cli reg-write".
        link->setRequesterSource([name = command->name] { return "tevra-cli " + name; });
        ctx.link = link.get();
    }
    // The command's return value becomes the exit status. Both buffered streams are flushed first
    // so no output is lost.
    const int result = command->run(ctx, commandArgs);
    out.flush();
    err.flush();
    return result;
}
