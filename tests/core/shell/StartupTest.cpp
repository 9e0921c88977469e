/*
 * Tests the startup check for required files, the tip message table and its captions, the help
 * topic table, and the help launcher that tries external viewers in turn. RunStartupCheck gets a
 * lambda as its extraction callback; the lambda records each call and reports presence from the
 * case's set, and each case decides separately whether Config.ini is written. The launcher test
 * writes small shell scripts as viewers that append their arguments to a shared log. It then runs
 * a local event loop until HelpLauncher emits opened or failed, with a 20-second timer as a
 * backstop.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTimer>

#include "ShellTestMain.h"
#include "TestSupport.h"
#include "shell/HelpTopics.h"
#include "shell/StartupCheck.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

// From the cases, a missing SysConfig gives flag 1 and a missing Config.ini gives 4, so 7 with
// everything missing leaves 2 for Gain.
TEST(StartupCheck, FlagsAndErrorLinesPerMissingFile) {
    struct Case {
        QSet<QString> present;  // of SysConfig, Gain
        bool configIni;
        uint8_t flags;
        QString code;
    };
    const QString sys = QStringLiteral("\\System\\SysConfig.ddt");
    const QString gain = QStringLiteral("\\System\\Gain.ddt");
    const Case cases[] = {
        {{sys, gain}, true, 0, QString()},
        {{sys, gain}, false, 4, QStringLiteral("04")},
        {{gain}, true, 1, QStringLiteral("01")},
        {{}, false, 7, QStringLiteral("07")},
    };
    for (const Case& c : cases) {
        // A fresh scratch folder for each case, so a Config.ini written for one case is absent in
        // the next.
        test::ScratchDir program;
        if (c.configIni) {
            program.write(QStringLiteral("Config.ini"), "[Systemset]\r\n");
        }
        QStringList extracted;
        const ProgramFolders folders(program.path(), program.path());
        const StartupCheckResult r =
            RunStartupCheck(folders, [&](const QString& rel, const QString& plain) {
                extracted << rel + QStringLiteral(" -> ") + plain;
                return c.present.contains(rel);
            });
        // Both files are extracted in fixed order even when the first is missing, as the case with
        // no files present shows.
        EXPECT_EQ(extracted, (QStringList{sys + QStringLiteral(" -> Define.dat"),
                                          gain + QStringLiteral(" -> Gain.dat")}));
        EXPECT_EQ(r.MissingFileFlags, c.flags);
        // ok() holds exactly when no flag bit is set.
        EXPECT_EQ(r.ok(), c.flags == 0);
        if (c.flags == 0) {
            EXPECT_TRUE(r.errorLines.isEmpty());
            continue;
        }
        // Only the closing line is checked here; it carries the flags as two digits, so flags 4
        // gives "04".
        EXPECT_EQ(r.errorLines.last(),
                  QStringLiteral(u"错误代码：%1，由于重要文件缺失，系统将退出！").arg(c.code));
    }
}

TEST(StartupCheck, LinesComeInFileOrder) {
    // One line per missing file in bit order (SysConfig, Gain, Config.ini), then the exit line
    // with the code.
    EXPECT_EQ(StartupErrorLines(7),
              (QStringList{QStringLiteral(u"参数配置文件丢失，文件名: \\System\\SysConfig.ddt。"),
                           QStringLiteral(u"自适应增益文件丢失，文件名: \\System\\Gain.ddt。"),
                           QStringLiteral(u"系统配置文件丢失，文件名: \\Config.ini。"),
                           QStringLiteral(u"错误代码：07，由于重要文件缺失，系统将退出！")}));
    // Flags 4 yields one missing-file line plus the exit line.
    EXPECT_EQ(StartupErrorLines(4).size(), 2);
    EXPECT_EQ(MissingFileErrorCode(4), "04");
}

TEST(TipMessages, FilledEntriesCaptionsAndFillMarks) {
    // Entries whose "%s" marks callers fill, with the number of marks; all others have none.
    const QMap<int, int> marks = {{15, 2}, {17, 2}, {18, 1}, {19, 2}, {20, 2}, {21, 2}, {31, 1},
                                  {32, 2}, {54, 1}, {55, 1}, {56, 1}, {57, 1}, {58, 1}};
    const TTipMessages& tip = TipMessages();
    // Every probed index outside 1 to 63, including -1 and 0, must read as an empty string.
    for (int i = -1; i <= TTipMessages::kCount; ++i) {
        const bool filled = i >= 1 && i <= 63;
        EXPECT_EQ(tip[i].isEmpty(), !filled) << "entry " << i;
        EXPECT_LE(tip[i].size(), TTipMessages::kTextCapacity) << "entry " << i;
        // Entries not in the map default to zero marks.
        EXPECT_EQ(tip[i].count(QStringLiteral("%s")), marks.value(i, 0)) << "entry " << i;
    }
    EXPECT_EQ(caption::information(), QStringLiteral(u"提示"));
    EXPECT_EQ(caption::warning(), QStringLiteral(u"警告"));
    EXPECT_EQ(caption::success(), QStringLiteral(u"成功"));
    EXPECT_EQ(caption::error(), QStringLiteral(u"错误"));
    // Entry 10 holds two quoted pairs, that is four double quotes.
    EXPECT_EQ(tip[10].count(u'"'), 4);
}

TEST(HelpTopics, TableAndLauncher) {
    // Indexes 0 to 24 name pages; 25 and negative indexes give an empty name.
    EXPECT_EQ(HelpTopic(0), "introduction.htm");
    EXPECT_EQ(HelpTopic(5), "new_topic5.htm");
    EXPECT_EQ(HelpTopic(15), "new_topic2.htm");
    EXPECT_EQ(HelpTopic(24), "findpara.htm");
    EXPECT_TRUE(HelpTopic(25).isEmpty());
    EXPECT_TRUE(HelpTopic(-1).isEmpty());

    // An application object is set up before QEventLoop and HelpLauncher's signals are used below.
    test::coreApp();
    test::ScratchDir program;
    QDir(program.path()).mkpath(QStringLiteral("Help"));
    program.write(QStringLiteral("Help/new_topic5.htm"), "<html></html>");
    const ProgramFolders folders(program.path(), program.path());
    const QString page = HelpPagePath(folders, HelpTopic(5));
    // The page path is the program folder, then Help, then the topic's file name.
    EXPECT_EQ(page, program.path() + "/Help/new_topic5.htm");
    EXPECT_TRUE(MissingHelpPageMessage(folders, HelpTopic(5)).isEmpty());
    // A page that is not there is reported by name.
    EXPECT_TRUE(
        MissingHelpPageMessage(folders, HelpTopic(15)).contains(QStringLiteral("new_topic2.htm")));
    // An empty topic name is also reported, not treated as present.
    EXPECT_FALSE(MissingHelpPageMessage(folders, QString()).isEmpty());

    // Viewers that note the page they were given and end as told: "fails" as the desktop
    // opener with no browser, "shows" as one that handed the page on, "stays" as a browser
    // that keeps running (and here ends badly after the settling time).
    auto viewer = [&](const char* name, const char* tail) {
        // Each script appends "$0 $1" to a log beside itself, so the log shows which viewers ran,
        // in order, and with which page.
        const QString path = program.file(QString::fromLatin1(name));
        program.write(
            QString::fromLatin1(name),
            QByteArray("#!/bin/sh\necho \"$0 $1\" >> \"$(dirname \"$0\")/log\"\n") + tail + "\n");
        // Owner execute permission is what lets the launcher start the script.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    const QString fails = viewer("fails", "exit 3");
    const QString shows = viewer("shows", "exit 0");
    const QString stays = viewer("stays", "sleep 3; exit 1");
    // Never written, so this viewer cannot be started and leaves no log line.
    const QString absent = program.file(QStringLiteral("absent"));
    auto open = [&](const QStringList& viewers) {
        // The log is emptied before each run so its contents cover only that run.
        program.write(QStringLiteral("log"), "");
        HelpLauncher launcher(viewers);
        QString outcome;
        QEventLoop loop;
        QObject::connect(&launcher, &HelpLauncher::opened, &loop,
                         [&](const QString& p, const QString& v) {
                             outcome = v + u' ' + p;
                             loop.quit();
                         });
        QObject::connect(&launcher, &HelpLauncher::failed, &loop, [&](const QString& p) {
            outcome = QStringLiteral("failed ") + p;
            loop.quit();
        });
        // If neither signal arrives within 20 s the loop still quits, outcome stays empty and the
        // comparison fails instead of hanging.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        launcher.open(page);
        loop.exec();
        return outcome;
    };
    // The first viewer that does not fail shows the page; the ones before were tried.
    EXPECT_EQ(open({absent, fails, shows, stays}), shows + u' ' + page);
    // absent left no line, and stays never ran because shows already succeeded.
    EXPECT_EQ(QString::fromLocal8Bit(program.read(QStringLiteral("log"))),
              fails + u' ' + page + u'\n' + shows + u' ' + page + u'\n');
    // stays is still running when the settling time ends, so it counts as opened despite its later
    // exit status 1.
    EXPECT_EQ(open({stays}), stays + u' ' + page);
    // No viewer shows it: the program is told, to show the page itself.
    EXPECT_EQ(open({absent, fails}), QStringLiteral("failed ") + page);
    // With no viewers at all, failed is emitted for the page.
    EXPECT_EQ(open({}), QStringLiteral("failed ") + page);
}

}  // namespace
}  // namespace tevra
