/*
 * Finds help pages and opens them with the system's programs. topics() builds the file-name table
 * once, and HelpTopic guards its index. FindHelpViewers collects the viewers found on the path in
 * preference order. HelpLauncher walks that list one viewer at a time, running each under a
 * /bin/sh wrapper. It moves to the next viewer on failure, and reports the outcome only through
 * the opened or failed signals.
 */
#include "shell/HelpTopics.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <array>

namespace tevra {
namespace {

const std::array<QString, kHelpTopicCount>& topics() {
    // Built once on first use. The 25 names fill indexes 0..24 and the remaining entries stay
    // empty strings.
    static const std::array<QString, kHelpTopicCount> table = [] {
        std::array<QString, kHelpTopicCount> t;
        const char* names[] = {
            "introduction.htm", "ready.htm",      "welcome_topic.htm", "new_topic4.htm",
            "new_topic8.htm",   "new_topic5.htm", "modifypara.htm",    "backuppara.htm",
            "importpara.htm",   "viewpara.htm",   "xorio.htm",         "runtip.htm",
            "new_topic6.htm",   "new_topic7.htm", "zero.htm",          "new_topic2.htm",
            "backupwve.htm",    "importwve.htm",  "trig.htm",          "fig.htm",
            "compare.htm",      "integral.htm",   "bitmod.htm",        "hotKey.htm",
            "findpara.htm"};
        for (size_t i = 0; i < std::size(names); ++i) {
            t[i] = QString::fromLatin1(names[i]);
        }
        return t;
    }();
    return table;
}

}  // namespace

const QString& HelpTopic(int index) {
    static const QString empty;
    if (index < 0 || index >= kHelpTopicCount) {
        // A static empty string is returned, so the reference stays valid for any index.
        return empty;
    }
    return topics()[static_cast<size_t>(index)];
}

QStringList FindHelpViewers() {
    QStringList viewers;
    const char* candidates[] = {"xdg-open",      "sensible-browser", "x-www-browser",
                                "firefox-esr",   "firefox",          "chromium",
                                "google-chrome", "epiphany-browser", "konqueror"};
    // Candidates are checked in preference order. Programs not found on the path are skipped.
    for (const char* name : candidates) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) {
            viewers << path;
        }
    }
    return viewers;
}

QString HelpPagePath(const ProgramFolders& folders, const QString& topic) {
    return folders.programPath(QStringLiteral("Help/") + topic);
}

QString MissingHelpPageMessage(const ProgramFolders& folders, const QString& topic) {
    const QString path = HelpPagePath(folders, topic);
    // An empty topic, or a path that is not a regular file, gives the message naming the path.
    if (!topic.isEmpty() && QFileInfo(path).isFile()) {
        return QString();
    }
    return QStringLiteral(u"帮助文件不存在：%1").arg(path);
}

HelpLauncher::HelpLauncher(QStringList viewers, QObject* parent)
    : QObject(parent), viewers_(std::move(viewers)) {}

void HelpLauncher::open(const QString& page) {
    tryViewer(page, 0);
}

void HelpLauncher::tryViewer(const QString& page, int index) {
    // Every viewer failed or none was found. The queued call keeps failed() from being emitted
    // inside open().
    if (index >= viewers_.size()) {
        // Always after open() returned, as when a viewer was tried.
        QMetaObject::invokeMethod(
            this, [this, page] { Q_EMIT failed(page); }, Qt::QueuedConnection);
        return;
    }
    // The viewer runs in the background of a small shell that reports how it ended, or
    // success once it has run for the settling time; the shell then leaves it running on
    // its own, so closing the program does not close the browser.
    static const QString wrapper = QStringLiteral(
                                       "\"$1\" \"$2\" & v=$!\n"
                                       "n=0\n"
                                       "while kill -0 \"$v\" 2>/dev/null; do\n"
                                       "  n=$((n + 1)); [ \"$n\" -gt %1 ] && exit 0\n"
                                       "  sleep 0.05\n"
                                       "done\n"
                                       "wait \"$v\"\n")
                                       .arg(kSettleMs / 50);
    const QString viewer = viewers_.at(index);
    // The process is parented to the launcher and removed with deleteLater once it has ended or
    // failed to start.
    auto* process = new QProcess(this);
    process->setProgram(QStringLiteral("/bin/sh"));
    // "sh" fills $0, so the viewer is $1 and the page $2. With kSettleMs 2000 the loop polls 40
    // times at 0.05 s before exiting 0. A viewer that ends sooner passes its own exit status
    // through wait.
    process->setArguments({QStringLiteral("-c"), wrapper, QStringLiteral("sh"), viewer, page});
    // Null devices keep the viewer from reading from or writing to the program's own streams.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this,
            [this, process, page, viewer, index](int code, QProcess::ExitStatus status) {
                process->deleteLater();
                // A non-zero exit or a crash hands the page to the next viewer.
                if (status == QProcess::NormalExit && code == 0) {
                    Q_EMIT opened(page, viewer);
                } else {
                    tryViewer(page, index + 1);
                }
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, page, index](QProcess::ProcessError error) {
                // Only FailedToStart advances here: in that case Qt emits no finished signal, and
                // the other errors are followed by finished.
                if (error == QProcess::FailedToStart) {
                    process->deleteLater();
                    tryViewer(page, index + 1);
                }
            });
    process->start();
}

}  // namespace tevra
