/*
 * Runs the built tool as a separate process on a scratch copy of its program folder, with its own
 * temporary and screenshot folders, and checks what the run leaves behind. SetUp makes the folders
 * and copies every non-executable file of the build's program folder. run() adds --program-dir and
 * --screenshot, waits up to a minute and keeps the merged output for failure messages. Each test
 * then reads the exit code, the screenshots, Config.ini and the temporary folder after the process
 * has ended.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "TestSupport.h"
#include "ini/IniFile.h"

namespace tevra {
namespace {

// The program as a user starts it: its own program folder (a copy of the build's) and its
// own temporary folder, run unattended (--screenshot) to the end.
class ProgramRun : public ::testing::Test {
  protected:
    void SetUp() override {
        tool = QDir(test::programDir()).filePath(QStringLiteral("tevra"));
        if (!QFileInfo(tool).isExecutable() ||
            !QFileInfo(QDir(test::programDir()).filePath(QStringLiteral("tevra-drive-sim")))
                 .isExecutable()) {
            // GTEST_SKIP returns from SetUp, so no folders are made and the test body does not
            // run.
            GTEST_SKIP() << "the tool or the simulated drive program is not built";
        }
        program = root.file(QStringLiteral("program"));
        temp = root.file(QStringLiteral("tmp"));
        shots = root.file(QStringLiteral("shots"));
        QDir().mkpath(temp);
        copyDescription(test::programDir(), program);
    }

    // Directories are tested before executability because a directory usually carries the execute
    // bit too and would otherwise be skipped; executables are left out, so the tool and the drive
    // program are started from the build's folder.
    static void copyDescription(const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QFileInfo& fi :
             QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (fi.isDir()) {
                copyDescription(fi.filePath(), to + u'/' + fi.fileName());
            } else if (!fi.isExecutable()) {
                QFile::copy(fi.filePath(), to + u'/' + fi.fileName());
            }
        }
    }

    int run(QStringList arguments) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // TMPDIR points at the test's own temp folder, so anything the run creates there is what
        // plainCopiesLeft() and the tevra-demo-* check inspect.
        env.insert(QStringLiteral("TMPDIR"), temp);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        // Merged channels put stderr into output as well, so a failed assertion prints everything
        // the tool wrote.
        p.setProcessChannelMode(QProcess::MergedChannels);
        arguments << QStringLiteral("--program-dir") << program << QStringLiteral("--screenshot")
                  << shots;
        p.start(tool, arguments);
        // On a timeout the process is killed and waited for before the QProcess goes out of scope,
        // and -1 is returned, which no test accepts.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the tool did not finish: " << p.readAll().toStdString();
            return -1;
        }
        output = QString::fromLocal8Bit(p.readAll());
        // A crash reports -1 instead of an exit code that might equal the 0 or 1 the tests expect.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // A leftover Define.dat or Gain.dat in the temporary folder counts as a plain copy still
    // present.
    bool plainCopiesLeft() const {
        return QFileInfo::exists(temp + QStringLiteral("/Define.dat")) ||
               QFileInfo::exists(temp + QStringLiteral("/Gain.dat"));
    }

    test::ScratchDir root;
    QString tool, program, temp, shots, output;
};

TEST_F(ProgramRun, DemoSessionAsUserConnectsSavesAndCleansUp) {
    ASSERT_EQ(run({QStringLiteral("--demo")}), 0) << output.toStdString();
    for (const char* shot : {"login.png", "main.png", "connection.png"}) {
        EXPECT_TRUE(QFileInfo::exists(shots + u'/' + QString::fromLatin1(shot))) << shot;
    }
    const IniFile config(program + QStringLiteral("/Config.ini"));
    // The connection saved the port in use; the close saved the station and the palette.
    EXPECT_TRUE(config.readString("ComSet", "Port").contains(QStringLiteral("tevra-demo")));
    EXPECT_EQ(config.readInt("ComSet", "Baud", -1), 13);
    EXPECT_TRUE(config.hasKey("framConnect", "MachNoCom"));
    // A user's plain copies of the system files are removed at exit.
    EXPECT_FALSE(plainCopiesLeft());
    // The demo drive and its folder are gone.
    EXPECT_TRUE(QDir(temp).entryList({QStringLiteral("tevra-demo-*")}, QDir::Dirs).isEmpty());
}

TEST_F(ProgramRun, AdministratorKeepsThePlainCopies) {
    ASSERT_EQ(run({QStringLiteral("--demo"), QStringLiteral("--admin")}), 0)
        << output.toStdString();
    EXPECT_TRUE(plainCopiesLeft());
}

// --help and --version answer on a machine without a display: the X11 platform is asked
// for and no display is there, which ends any program that opens a window.
TEST_F(ProgramRun, HelpAndVersionNeedNoDisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        env.remove(QString::fromLatin1(name));
    }
    // With no display variables, the xcb platform cannot open a connection, so any attempt to
    // start the GUI would end the process; a clean exit 0 with the expected text shows these
    // options are answered before that point.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const struct {
        const char* argument;
        const char* expected;
    } cases[] = {{"--help", "usage: tevra"}, {"--version", "tevra Tevra"}};
    for (const auto& c : cases) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(tool, {QString::fromLatin1(c.argument)});
        ASSERT_TRUE(p.waitForFinished(20000)) << c.argument;
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.argument;
        EXPECT_EQ(p.exitCode(), 0) << c.argument << p.readAllStandardError().toStdString();
        EXPECT_TRUE(out.startsWith(QString::fromLatin1(c.expected))) << out.toStdString();
    }
}

TEST_F(ProgramRun, MissingConfigIniShowsTheSystemErrorAndEnds) {
    QFile::remove(program + QStringLiteral("/Config.ini"));
    // Exit code 1 together with the system-error screenshot and no main.png shows the run stopped
    // at the start-up check.
    EXPECT_EQ(run({}), 1) << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(shots + QStringLiteral("/system-error.png")));
    EXPECT_FALSE(QFileInfo::exists(shots + QStringLiteral("/main.png")));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/Config.ini")));
    EXPECT_FALSE(plainCopiesLeft());
}

}  // namespace
}  // namespace tevra
