// tevra-wave: wave files (.dwt) without a drive, for scripts and production lines.
//
//   tevra-wave dump FILE.dwt
//   tevra-wave figures FILE.dwt --mx1 C --mx2 C [--step 1|2|3]
//              [--mode rms|mean|ripple|integral|osc] [--scroll O]
//   tevra-wave export FILE.dwt OUT.csv|OUT.png
//
// Every command reads the file with the program's own reader and refuses what the wave
// page would refuse. The capture length, ranges, zero lines and colours come from the
// Config.ini of the program folder (--program-dir, default this program's folder).
//
// Exit status: 0 done, 1 refused input (the reason on standard error), 2 wrong usage.

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>

#include "WaveImage.h"
#include "analysis/Figures.h"
#include "analysis/WaveExport.h"
#include "ini/IniFile.h"
#include "scope/WaveFile.h"
#include "scope/WaveFileApply.h"
#include "scope/WaveModel.h"
#include "scope/WaveSettings.h"
#include "shell/ProgramFolderSetup.h"
#include "shell/ProgramFolders.h"
#include "shell/TipMessages.h"
#include "text/Numbers.h"
#include "text/TextFile.h"

using namespace tevra;

namespace {

// The three exit statuses that main and the command functions return. usage() itself returns
// kUsage, so a bad command line can end with "return usage()".
constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

// Errors go to standard error as UTF-8, with the program name in front and a newline after.
// printOut instead writes its text to standard output unchanged, so its callers add their own line
// breaks.
void printErr(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fprintf(stderr, "tevra-wave: %s\n", bytes.constData());
}

void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Prints the usage text to standard error and returns kUsage. For --help and -h, main ignores that
// result and exits with kOk.
int usage() {
    std::fputs(
        "usage: tevra-wave [--program-dir DIR] dump FILE.dwt\n"
        "       tevra-wave [--program-dir DIR] figures FILE.dwt --mx1 C --mx2 C [--step 1|2|3]\n"
        "                  [--mode rms|mean|ripple|integral|osc] [--scroll O]\n"
        "       tevra-wave [--program-dir DIR] export FILE.dwt OUT.csv|OUT.png\n"
        "\n"
        "dump     the file as JSON: model, EachDotTime, Length, the length index it selects,\n"
        "         and per channel its name, unit, type code and raw slots\n"
        "figures  the texts of the calculation window for the measurement lines at display\n"
        "         columns C (0..800), scrolled by O columns; every channel counts as on\n"
        "export   CSV (UTF-8, time in ms and each channel's value) or PNG of the plot as the\n"
        "         wave page draws the file with the program folder's settings\n"
        "Exit status: 0 done, 1 refused input, 2 bad command line.\n",
        stderr);
    return kUsage;
}

// The file, or the refusal on standard error.
std::optional<WaveFileData> readWave(const QString& path) {
    // A file that cannot be read is reported with tip 49, followed by the path in parentheses. The
    // caller then exits with kRefused.
    const std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes) {
        printErr(TipMessages()[49] + QStringLiteral(" (") + path + u')');
        return std::nullopt;
    }
    // ParseWaveFile yields either WaveFileData or a WaveFileError. An error is reported with tip
    // 50, the path and the error's own text, so a refused file names its reason.
    WaveFileResult parsed = ParseWaveFile(*bytes);
    if (auto* error = std::get_if<WaveFileError>(&parsed)) {
        printErr(TipMessages()[50] + QStringLiteral(" (") + path + QStringLiteral(": ") +
                 error->toString() + u')');
        return std::nullopt;
    }
    // Moves the parsed data out of the local variant, so the sample arrays are not copied a second
    // time.
    return std::move(std::get<WaveFileData>(parsed));
}

// Uses only the file and never the program folder's settings. The output is one indented JSON
// object on standard output, and this path always exits with kOk.
int dump(const WaveFileData& file) {
    QJsonObject root;
    root.insert(QStringLiteral("model"), file.Model);
    root.insert(QStringLiteral("EachDotTime"), file.EachDotTime);
    root.insert(QStringLiteral("Length"), file.length());
    root.insert(QStringLiteral("lengthIndex"), waveLengthIndex(file.length()));
    QJsonArray channels;
    for (int n = 0; n < kWaveChannels; ++n) {
        const WaveFileChannel& c = file.Channels[n];
        QJsonArray slots;
        // Each stored sample of the channel passes through importedSlot with the channel's sample
        // type. The array has as many entries as file.Samples[n].
        for (uint32_t v : file.Samples[n]) {
            slots.append(qint64(importedSlot(c.SampleType, v)));
        }
        QJsonObject ch;
        // Channels are numbered from 1 in the output, matching the CH1..CH4 labels of the figures
        // command.
        ch.insert(QStringLiteral("channel"), n + 1);
        ch.insert(QStringLiteral("name"), c.Name);
        ch.insert(QStringLiteral("unit"), c.Unit);
        ch.insert(QStringLiteral("type"), int(c.SampleType));
        ch.insert(QStringLiteral("slots"), slots);
        channels.append(ch);
    }
    root.insert(QStringLiteral("channels"), channels);
    const QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return kOk;
}

// The wave page after importing the file with every channel on.
void loadIntoModel(WaveModel& model, const WaveFileData& file, const IniFile& config) {
    // Config.ini settings are loaded first. Every channel they leave off is then switched on, and
    // only after that is the file applied, so the import runs on a model whose channels are all
    // on.
    LoadWaveSettings(model, config);
    for (WaveChannel& c : model.Channels) {
        if (!c.isOn()) {
            c.switchOn();
        }
    }
    ApplyReceivedWave(model, file, config, false);
}

// An option given as a number within min..max inclusive is returned. The value is trimmed first,
// so " 2 " passes. An absent option returns the fallback, and with no fallback it is reported as
// required. A nullopt result therefore always comes with a printed message; for example, --step 4
// prints "--step takes a number 1..3".
std::optional<int> intOption(const QMap<QString, QString>& options, const QString& name, int min,
                             int max, std::optional<int> fallback) {
    if (!options.contains(name)) {
        if (!fallback) {
            printErr(QStringLiteral("--%1 is required").arg(name));
        }
        return fallback;
    }
    const std::optional<int32_t> v = parseInt32(options.value(name).trimmed());
    if (!v || *v < min || *v > max) {
        printErr(QStringLiteral("--%1 takes a number %2..%3").arg(name).arg(min).arg(max));
        return std::nullopt;
    }
    return *v;
}

int figures(const WaveFileData& file, const IniFile& config,
            const QMap<QString, QString>& options) {
    const QStringList modes = {QStringLiteral("rms"), QStringLiteral("mean"),
                               QStringLiteral("ripple"), QStringLiteral("integral"),
                               QStringLiteral("osc")};
    // indexOf gives -1 for an unknown mode. Otherwise the position in this list (rms 0 … osc 4) is
    // the mode number passed to ComputeFigures. An absent --mode means rms.
    const int mode = modes.indexOf(options.value(QStringLiteral("mode"), QStringLiteral("rms")));
    // All four numeric options are parsed before any check, so every bad one gets its message in a
    // single run.
    const auto mx1 = intOption(options, QStringLiteral("mx1"), 0, 800, std::nullopt);
    const auto mx2 = intOption(options, QStringLiteral("mx2"), 0, 800, std::nullopt);
    const auto step = intOption(options, QStringLiteral("step"), 1, 3, 1);
    // The scroll may go up to kWaveSlots inclusive. --step defaults to 1 and --scroll to 0.
    const auto scroll = intOption(options, QStringLiteral("scroll"), 0, kWaveSlots, 0);
    if (mode < 0) {
        printErr(QStringLiteral("--mode takes rms, mean, ripple, integral or osc"));
        return kUsage;
    }
    if (!mx1 || !mx2 || !step || !scroll) {
        return kUsage;
    }
    auto model = std::make_unique<WaveModel>();
    loadIntoModel(*model, file, config);
    // The lines and the scroll are assigned after loading, so they replace whatever the settings
    // or the import set there.
    model->mx1 = *mx1;
    model->mx2 = *mx2;
    model->ScrollOffset = *scroll;
    const FigureResults r = ComputeFigures(*model, mode, *step, WaveShiftMode::Both);
    // The title comes first. After it, one "CHn: text" line is printed for each channel that has a
    // text; channels without one are left out.
    printOut(r.title + u'\n');
    for (int n = 0; n < kWaveChannels; ++n) {
        if (r.texts[n]) {
            printOut(QStringLiteral("CH%1: ").arg(n + 1) + *r.texts[n] + u'\n');
        }
    }
    return kOk;
}

int exportWave(const WaveFileData& file, const IniFile& config, const QString& out) {
    QByteArray bytes;
    // The output extension picks the format, matched without regard to case. CSV is built from the
    // file alone. PNG needs the model loaded with the program folder's settings.
    if (out.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        bytes = WaveCsvBytes(file);
    } else if (out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        auto model = std::make_unique<WaveModel>();
        loadIntoModel(*model, file, config);
        bytes = WavePlotPng(*model);
        // Empty bytes mean the picture could not be encoded. This counts as a refusal, and no file
        // is written.
        if (bytes.isEmpty()) {
            printErr(QStringLiteral("the picture could not be made"));
            return kRefused;
        }
    } else {
        printErr(QStringLiteral("export writes OUT.csv or OUT.png"));
        return kUsage;
    }
    QString why;
    // On failure, writeFileAtomically fills why, which is printed together with the output path.
    if (!writeFileAtomically(out, bytes, &why)) {
        printErr(QStringLiteral("cannot write %1: %2").arg(out, why));
        return kRefused;
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's notes about the screenless platform are not the tool's output; errors still are.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Only critical and fatal Qt messages reach standard error. Debug, info and warning
        // messages are dropped.
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            printErr(text);
        }
    });
    // The picture needs the painting classes; they run without a screen.
    bool picture = false;
    // The raw arguments are scanned before Qt parses them, because the kind of application object
    // must be chosen before it is created. Any argument ending in ".png" counts, not just the
    // output of export, and the match is case-sensitive.
    for (int i = 1; i < argc; ++i) {
        picture = picture || QByteArray(argv[i]).endsWith(".png");
    }
    std::unique_ptr<QCoreApplication> app;
    if (picture) {
        // A platform already set in the environment is kept. The offscreen one is chosen only when
        // none is set.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QStringList args = QCoreApplication::arguments();
    // Empty: the folder of the program, or the per-user folder of an installed one.
    QString programDir;
    QStringList positional;
    QMap<QString, QString> options;
    // Each "--name" takes the next argument as its value, whatever that argument is; "--mx1 --mx2"
    // makes "--mx2" the value of mx1. Options may come before, between or after positional
    // arguments. A repeated option keeps its last value, because QMap::insert replaces the earlier
    // one.
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        // --help ends the run with status 0 wherever it stands, unless an option before it was
        // already rejected.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage();
            return kOk;
        }
        if (a.startsWith(QLatin1String("--"))) {
            if (i + 1 >= args.size()) {
                printErr(a + QStringLiteral(" needs a value"));
                return kUsage;
            }
            const QString name = a.mid(2);
            const QString value = args.at(++i);
            static const QStringList known = {
                QStringLiteral("program-dir"), QStringLiteral("mx1"),  QStringLiteral("mx2"),
                QStringLiteral("step"),        QStringLiteral("mode"), QStringLiteral("scroll")};
            if (!known.contains(name)) {
                printErr(QStringLiteral("unknown option ") + a);
                return kUsage;
            }
            // --program-dir is kept apart from the other options, so it is allowed with every
            // command.
            if (name == QLatin1String("program-dir")) {
                programDir = value;
            } else {
                options.insert(name, value);
            }
            continue;
        }
        positional << a;
    }
    if (positional.isEmpty()) {
        return usage();
    }
    const QString command = positional.first();
    // export needs the command, the input and the output; dump and figures need the command and
    // the input. For example, "dump a.dwt b.csv" gives the usage text.
    const int wanted = command == QLatin1String("export") ? 3 : 2;
    if ((command != QLatin1String("dump") && command != QLatin1String("figures") &&
         command != QLatin1String("export")) ||
        positional.size() != wanted) {
        return usage();
    }
    if (command != QLatin1String("figures") && !options.isEmpty()) {
        printErr(QStringLiteral("the line and mode options belong to figures"));
        return kUsage;
    }
    // The file is read before the program folder is set up. A refused file therefore ends the run
    // before any folder setup happens.
    const std::optional<WaveFileData> file = readWave(positional.at(1));
    if (!file) {
        return kRefused;
    }
    // Only when --program-dir was not given is the folder derived from where this executable
    // lives.
    if (programDir.isEmpty()) {
        programDir = SetUpProgramFolder(QCoreApplication::applicationDirPath()).folder;
    }
    // Config.ini is located through ProgramFolders and read for every command, even though dump
    // does not use it.
    const IniFile config(ProgramFolders(programDir, QDir::tempPath()).configIniPath());
    if (command == QLatin1String("dump")) {
        return dump(*file);
    }
    if (command == QLatin1String("figures")) {
        return figures(*file, config, options);
    }
    return exportWave(*file, config, positional.at(2));
}
