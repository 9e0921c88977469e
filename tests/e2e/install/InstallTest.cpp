/*
 * Installs this build into a scratch prefix with cmake --install and starts the installed program
 * in demo mode. The per-user data folder and the temporary folder are redirected into the scratch
 * folder. The test checks that settings and working folders appear there while a snapshot of the
 * prefix stays unchanged. A second test packs a Debian package with cpack and checks its file list
 * and Depends field with dpkg-deb. Each test skips when the program or the package tools are
 * missing.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "TestSupport.h"
#include "ini/IniFile.h"

namespace tevra {
namespace {

struct Finished {
    // Stays −1 when the program crashed or had to be killed.
    int exitCode = -1;
    QString output;
};

Finished RunProgram(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                    const QString& workingFolder = QString()) {
    QProcess p;
    p.setProcessEnvironment(env);
    // Merged channels put standard error into output, so a failure message includes both streams.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty()) {
        p.setWorkingDirectory(workingFolder);
    }
    p.start(program, arguments);
    // After two minutes the process is killed and reaped. The kill counts as a crash, so a hung
    // program reports −1.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
    }
    Finished r;
    r.output = QString::fromLocal8Bit(p.readAll());
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Every file and folder under a folder with its size and time of change.
QMap<QString, QString> Snapshot(const QString& folder) {
    // Keys are paths relative to the folder, and values are the size and the modification time in
    // milliseconds. Comparing two snapshots reveals any added, removed, resized or touched entry.
    QMap<QString, QString> files;
    // Hidden entries are included and folders are listed too. The dot entries are excluded, and
    // subfolders are walked.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        files.insert(
            QDir(folder).relativeFilePath(fi.filePath()),
            QStringLiteral("%1 %2").arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

// This build installed into a scratch prefix, as a package would lay it out.
class Installed : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skips unless the tevra executable exists in the build's program folder.
        if (!QFileInfo(QDir(test::programDir()).filePath(QStringLiteral("tevra"))).isExecutable()) {
            GTEST_SKIP() << "the program is not built";
        }
        prefix = root.file(QStringLiteral("prefix"));
        // TEVRA_CMAKE and TEVRA_BINARY_DIR are macros supplied at build time.
        const Finished install =
            RunProgram(QStringLiteral(TEVRA_CMAKE),
                       {QStringLiteral("--install"), QStringLiteral(TEVRA_BINARY_DIR),
                        QStringLiteral("--prefix"), prefix});
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
        env = QProcessEnvironment::systemEnvironment();
        // XDG_DATA_HOME points into the scratch folder, so the per-user folder becomes
        // root/data/tevra. The offscreen platform lets the program run without a display.
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.file(QStringLiteral("data")));
        env.insert(QStringLiteral("TMPDIR"), root.file(QStringLiteral("tmp")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // TMPDIR points here, so the folder must exist before the program starts.
        QDir().mkpath(root.file(QStringLiteral("tmp")));
        userFolder = root.file(QStringLiteral("data/tevra"));
    }

    test::ScratchDir root;
    QString prefix, userFolder;
    QProcessEnvironment env;
};

TEST_F(Installed, TheProgramKeepsItsSettingsInThePerUserFolderAndNothingInThePrefix) {
    for (const char* name :
         {"bin/tevra", "bin/tevra-cli", "bin/tevra-drive-sim", "share/tevra/System/SysConfig.ddt",
          "share/tevra/Config.ini", "share/tevra/DriType.dat", "share/applications/tevra.desktop",
          "share/icons/hicolor/256x256/apps/tevra.png"}) {
        // The installed files must be in place before the prefix is snapshotted.
        EXPECT_TRUE(QFileInfo::exists(QDir(prefix).filePath(QString::fromLatin1(name)))) << name;
    }
    const QMap<QString, QString> before = Snapshot(prefix);

    // Started as the desktop entry starts it, in demo mode, to the end of a session.
    const Finished run = RunProgram(QDir(prefix).filePath(QStringLiteral("bin/tevra")),
                                    {QStringLiteral("--demo"), QStringLiteral("--screenshot"),
                                     root.file(QStringLiteral("shots"))},
                                    env);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(root.file(QStringLiteral("shots/main.png"))));

    const IniFile config(QDir(userFolder).filePath(QStringLiteral("Config.ini")));
    // The demo connection must have saved its port in the per-user settings, not in the prefix.
    EXPECT_TRUE(config.readString("ComSet", "Port").contains(QStringLiteral("tevra-demo")));
    for (const char* folder : {"System", "Source", "Log", "WaveSave", "PraSave", "Query"}) {
        EXPECT_TRUE(QFileInfo(QDir(userFolder).filePath(QString::fromLatin1(folder))).isDir())
            << folder;
    }
    // An unchanged snapshot shows the run added, removed and modified nothing in the prefix.
    EXPECT_EQ(Snapshot(prefix), before);
}

TEST(Package, TheDebianPackageHoldsTheProgramsTheTemplateAndTheDesktopEntry) {
    const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
    // dpkg-shlibdeps is required too, because cpack uses it to work out library dependencies.
    if (dpkgDeb.isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dpkg-shlibdeps")).isEmpty()) {
        GTEST_SKIP() << "no Debian package tools";
    }
    test::ScratchDir out;
    // cpack runs in the binary folder and writes the package into out.
    const Finished pack =
        RunProgram(QStringLiteral(TEVRA_CPACK),
                   {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path()},
                   QProcessEnvironment::systemEnvironment(), QStringLiteral(TEVRA_BINARY_DIR));
    ASSERT_EQ(pack.exitCode, 0) << pack.output.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("tevra_*.deb")});
    // Exactly one package must match tevra_*.deb.
    ASSERT_EQ(debs.size(), 1) << pack.output.toStdString();
    const QString deb = QDir(out.path()).filePath(debs.first());

    const Finished contents = RunProgram(dpkgDeb, {QStringLiteral("-c"), deb});
    ASSERT_EQ(contents.exitCode, 0);
    for (const char* name :
         {"./usr/bin/tevra", "./usr/bin/tevra-cli", "./usr/bin/tevra-ddt", "./usr/bin/tevra-wave",
          "./usr/bin/tevra-drive-sim", "./usr/share/tevra/Config.ini",
          "./usr/share/tevra/DriType.dat", "./usr/share/tevra/System/SysConfig.ddt",
          "./usr/share/tevra/Source/reg28xx.mit", "./usr/share/tevra/Help/index.html",
          "./usr/share/applications/tevra.desktop",
          "./usr/share/icons/hicolor/48x48/apps/tevra.png"}) {
        // Adding the newline matches only a whole path at the end of a listing line, so
        // "./usr/bin/tevra" is not satisfied by "./usr/bin/tevra-cli".
        EXPECT_TRUE(contents.output.contains(QString::fromLatin1(name) + u'\n')) << name;
    }
    const Finished depends =
        RunProgram(dpkgDeb, {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    for (const char* package : {"libqt6widgets6", "libnettle8", "fonts-wqy-microhei"}) {
        EXPECT_TRUE(depends.output.contains(QString::fromLatin1(package))) << package;
    }
}

}  // namespace
}  // namespace tevra
