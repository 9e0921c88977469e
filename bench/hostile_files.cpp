// Hostile files of 50 MB read by the readers of outside input: each must be refused or read
// within a few seconds and a few hundred MB (descriptions: also at their size limit). Every case
// runs in a child process of its own (so that its peak memory is its own) and is set against the
// floor of the same run: the same file read as plain text lines. Limits: 3 s and 300 MB (peak
// resident set). The processor time is shown beside the wall time: on a busy machine it is
// the better measure of what the case costs.
//
//   tevra_bench_hostile_files [MB [TEXT]]   (default 50; TEXT: only the cases whose name holds it)

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "description/DescriptionReaders.h"
#include "description/ProtectedTextFile.h"
#include "ini/IniFile.h"
#include "parameters/BackupFile.h"
#include "parameters/ParameterComparison.h"
#include "parameters/ParameterValues.h"
#include "text/Gbk.h"
#include "text/TextFile.h"

using namespace tevra;

namespace {

constexpr double kTimeLimitS = 3.0;
constexpr double kMemoryLimitMb = 300.0;

struct Figures {
    double seconds = 0;
    double cpuSeconds = 0;  // user and system: what the wall time would be on an idle core
    double peakMb = 0;
    bool ok = false;
};

// Runs `work` in a child; its wall time and its peak resident set.
Figures measure(const std::function<void()>& work) {
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Figures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    f.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    f.peakMb = double(usage.ru_maxrss) / 1024.0;
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

// `count` lines made by `line(i)`, as many as fit in `bytes`.
QByteArray repeated(qsizetype bytes, const std::function<QByteArray(qsizetype)>& line,
                    const QByteArray& head = QByteArray()) {
    QByteArray out = head;
    out.reserve(bytes + 64);
    for (qsizetype i = 0; out.size() < bytes; ++i) {
        out += line(i);
    }
    out.truncate(bytes);
    return out;
}

struct Case {
    QByteArray name;
    std::function<QByteArray()> make;
    std::function<void(const QString& path)> read;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qsizetype mb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    const qsizetype size = mb * 1024 * 1024;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    QTemporaryDir dir;
    const ProgramFolders folders(dir.path(), dir.path());

    // INI files are read two ways: as an import reads them (a value per Pr number looked up
    // by name) and as a comparison lists them (every key of [PraVal] once).
    auto iniImport = [](const QString& path) {
        const IniFile ini(path);
        int found = 0;
        for (uint32_t pr = 0; pr < 4096; ++pr) {
            found += ini.value(QStringLiteral("PraVal"), PrNumberText(pr)).has_value();
        }
        std::printf("%s", found < 0 ? "!" : "");
    };
    auto iniListing = [](const QString& path) {
        const IniFile ini(path);
        std::printf("%s", ReadBackupWords(ini).size() > 0x10001 ? "!" : "");
    };
    auto dpm = [](const QString& path) {
        const IniFile ini(path);
        const BackupFileInfo info = ReadBackupFileInfo(ini);
        std::printf("%s", info.noteLines().size() > 2000 ? "!" : "");
    };
    auto description = [&folders](const QString& path) {
        (void)path;
        auto wave = ReadWaveSections(folders, QStringLiteral("hostile.ddt"));
        auto monitor = ReadUserMonitorSections(folders, QStringLiteral("hostile.ddt"));
        auto zero = ReadZeroSections(folders, QStringLiteral("hostile.ddt"));
        std::printf("%s", wave && monitor && zero ? "" : "");
    };

    std::vector<Case> cases;
    const std::vector<std::pair<const char*, std::function<QByteArray()>>> iniFiles = {
        {"distinct Pr keys",
         [&] {
             return repeated(
                 size, [](qsizetype i) { return QByteArray::number(i, 16).toUpper() + "=1\r\n"; },
                 "[PraVal]\r\n");
         }},
        {"one key repeated",
         [&] {
             return repeated(
                 size, [](qsizetype) { return QByteArray("0A=1\r\n"); }, "[PraVal]\r\n");
         }},
        {"one key, case varied",
         [&] {
             return repeated(
                 size,
                 [](qsizetype i) {
                     QByteArray key = "abcdefghijklmnopqrst";
                     for (int b = 0; b < key.size(); ++b) {
                         if ((i >> b) & 1) {
                             key[b] = char(key[b] - 'a' + 'A');
                         }
                     }
                     return key + "=1\r\n";
                 },
                 "[PraVal]\r\n");
         }},
        {"distinct sections",
         [&] {
             return repeated(size,
                             [](qsizetype i) { return "[" + QByteArray::number(i) + "]\r\n"; });
         }},
        {"empty lines", [&] { return QByteArray(size, '\n'); }},
        {"shortest keys (\"=\")",
         [&] {
             return repeated(
                 size, [](qsizetype) { return QByteArray("=\n"); }, "[PraVal]\n");
         }},
        {"shortest headers (\"[]\")",
         [&] { return repeated(size, [](qsizetype) { return QByteArray("[]\n"); }); }},
        {"one line", [&] { return QByteArray(size, 'x'); }},
    };
    for (const auto& [name, make] : iniFiles) {
        cases.push_back({QByteArray("ini import: ") + name, make, iniImport});
        cases.push_back({QByteArray("ini listing: ") + name, make, iniListing});
    }
    cases.push_back({".dpm: ParaNote of \"%\", huge LineNum",
                     [&] {
                         return "[ParaNote]\r\nLineNum=2000000000\r\nParaNote=" +
                                QByteArray(size, '%') + "\r\n[ID]\r\nHardType=x\r\n";
                     },
                     dpm});
    // Descriptions are stored protected (hex text of the enciphered bytes, twice the size):
    // a file above 8 MB is refused unread, so the readers get at most 4 MB of text.
    const qsizetype kDescriptionPlain = 4 * 1024 * 1024 - 64;
    cases.push_back(
        {"description: 50 MB, refused", [&] { return QByteArray(size, '0'); }, description});
    auto protectedText = [&](const QByteArray& plain) {
        return *encodeProtectedBytes(plain, toGbk(protected_file::kKey));
    };
    cases.push_back({"description: lines holding \"[Wave\"",
                     [&] {
                         return protectedText(repeated(kDescriptionPlain, [](qsizetype) {
                             return QByteArray("x[Wave\r\n");
                         }));
                     },
                     description});
    cases.push_back({"description: lines holding \"Zero]\"",
                     [&] {
                         return protectedText(repeated(kDescriptionPlain, [](qsizetype) {
                             return QByteArray("x[Zero]\r\n");
                         }));
                     },
                     description});
    cases.push_back({"description: key lines in one section",
                     [&] {
                         return protectedText(repeated(
                             kDescriptionPlain,
                             [](qsizetype i) {
                                 return "Name=" + QByteArray::number(i) + "\r\nCoefficient=1\r\n";
                             },
                             "[Wave1]\r\n"));
                     },
                     description});

    std::printf("%-42s %7s %7s %7s %8s %8s %8s %9s\n", "case (file of MB)", "s", "cpu s", "floor s",
                "s/limit", "peak MB", "floor MB", "MB/limit");
    bool allWithin = true;
    for (const Case& c : cases) {
        if (!c.name.contains(only)) {
            continue;
        }
        const QString path = dir.filePath(QStringLiteral("hostile.ddt"));
        qsizetype fileSize = 0;
        {
            // Made here and dropped before the children start, so that they do not
            // inherit it.
            const QByteArray bytes = c.make();
            fileSize = bytes.size();
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        const Figures floor = measure([&] { (void)readTextLines(path); });
        const Figures f = measure([&] { c.read(path); });
        const bool within = f.ok && f.seconds <= kTimeLimitS && f.peakMb <= kMemoryLimitMb;
        allWithin = allWithin && within;
        std::printf("%-36s (%4.0f) %7.2f %7.2f %7.2f %8.2f %8.0f %8.0f %9.2f%s\n",
                    c.name.constData(), double(fileSize) / 1048576.0, f.seconds, f.cpuSeconds,
                    floor.seconds, f.seconds / kTimeLimitS, f.peakMb, floor.peakMb,
                    f.peakMb / kMemoryLimitMb, f.ok ? (within ? "" : "  OVER") : "  FAILED");
        std::fflush(stdout);
    }
    return allWithin ? 0 : 1;
}
