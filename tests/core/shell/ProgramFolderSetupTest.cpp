/*
 * Tests SetUpProgramFolder, which takes the executable's folder and a per-user folder and returns
 * the folder the program works in, the template it came from, and an error text. Files beside the
 * executable are used in place. Otherwise the installed template under share/tevra is copied into
 * the user folder, and Log, WaveSave, PraSave and Query are created there. A later run with a
 * newer template refreshes only the files the user has not changed. When neither setup is found,
 * the executable's folder is returned and the user folder is never created.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "TestSupport.h"
#include "shell/ProgramFolderSetup.h"

namespace tevra {
namespace {

// An installation in a scratch folder: <root>/bin and the template <root>/share/tevra.
class ProgramFolderSetupTest : public ::testing::Test {
  protected:
    // The user folder is only named here, not created, so each test can check whether the setup
    // created it.
    void SetUp() override {
        bin = root.file(QStringLiteral("bin"));
        share = root.file(QStringLiteral("share/tevra"));
        user = root.file(QStringLiteral("home/.local/share/tevra"));
        // bin is created empty, with no Config.ini beside it, so the installed template is used.
        QDir().mkpath(bin);
        put(share, QStringLiteral("Config.ini"), "[ComSet]\r\nBaud=13\r\n");
        put(share, QStringLiteral("DriType.dat"), "[Default]\r\nSelect=1\r\n");
        put(share, QStringLiteral("System/SysConfig.ddt"), "ABCD");
        put(share, QStringLiteral("Source/reg28xx.mit"), "regs v1");
    }
    // Parent folders are created first, so a nested name such as System/SysConfig.ddt can be
    // written.
    static void put(const QString& folder, const QString& name, const QByteArray& bytes) {
        const QString path = QDir(folder).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray get(const QString& folder, const QString& name) {
        QFile f(QDir(folder).filePath(name));
        // A missing file reads as a marker instead of as empty bytes, so it cannot match an empty
        // file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    test::ScratchDir root;
    QString bin, share, user;
};

TEST_F(ProgramFolderSetupTest, AnInstalledProgramWorksInItsOwnFolderMadeFromTheTemplate) {
    const ProgramFolderSetup setup = SetUpProgramFolder(bin, user);
    EXPECT_TRUE(setup.error.isEmpty()) << setup.error.toStdString();
    EXPECT_EQ(setup.folder, user);
    // The template folder is returned as a cleaned path, so it is compared with the cleaned share
    // path.
    EXPECT_EQ(setup.templateFolder, QDir::cleanPath(share));
    for (const char* name :
         {"Config.ini", "DriType.dat", "System/SysConfig.ddt", "Source/reg28xx.mit"}) {
        EXPECT_EQ(get(user, QString::fromLatin1(name)), get(share, QString::fromLatin1(name)))
            << name;
    }
    for (const char* folder : {"Log", "WaveSave", "PraSave", "Query"}) {
        EXPECT_TRUE(QFileInfo(QDir(user).filePath(QString::fromLatin1(folder))).isDir()) << folder;
    }
}

TEST_F(ProgramFolderSetupTest, ANewerTemplateReplacesOnlyWhatTheUserLeftAlone) {
    // This first run copies the template as it stands now; the second run needs that copy as its
    // base.
    ASSERT_TRUE(SetUpProgramFolder(bin, user).error.isEmpty());
    // The user changes the settings and removes a file; then a newer version is installed.
    put(user, QStringLiteral("Config.ini"), "[ComSet]\r\nBaud=9\r\n");
    QFile::remove(QDir(user).filePath(QStringLiteral("DriType.dat")));
    put(share, QStringLiteral("Config.ini"), "[ComSet]\r\nBaud=13\r\nPort=\r\n");
    put(share, QStringLiteral("Source/reg28xx.mit"), "regs v2");
    put(share, QStringLiteral("Source/TVD-B01.ddt"), "new model");

    const ProgramFolderSetup setup = SetUpProgramFolder(bin, user);
    EXPECT_TRUE(setup.error.isEmpty()) << setup.error.toStdString();
    // The user's edited Config.ini is kept, although the template changed too.
    EXPECT_EQ(get(user, QStringLiteral("Config.ini")), "[ComSet]\r\nBaud=9\r\n");
    // A file the user deleted is copied from the template again.
    EXPECT_EQ(get(user, QStringLiteral("DriType.dat")), get(share, QStringLiteral("DriType.dat")));
    // A file the user did not change takes the new template content, and a file new in the
    // template is added.
    EXPECT_EQ(get(user, QStringLiteral("Source/reg28xx.mit")), "regs v2");
    EXPECT_EQ(get(user, QStringLiteral("Source/TVD-B01.ddt")), "new model");

    // A file the user changed after it was updated stays the user's at the next update too.
    put(user, QStringLiteral("Source/reg28xx.mit"), "regs edited");
    put(share, QStringLiteral("Source/reg28xx.mit"), "regs v3");
    ASSERT_TRUE(SetUpProgramFolder(bin, user).error.isEmpty());
    EXPECT_EQ(get(user, QStringLiteral("Source/reg28xx.mit")), "regs edited");
}

TEST_F(ProgramFolderSetupTest, ProgramFilesBesideTheExecutableAreUsedInPlace) {
    // A build tree: the program folder is the executable's (writable) folder.
    put(bin, QStringLiteral("Config.ini"), "[ComSet]\r\n");
    ProgramFolderSetup setup = SetUpProgramFolder(bin, user);
    EXPECT_EQ(setup.folder, QDir::cleanPath(bin));
    EXPECT_FALSE(setup.perUser());
    EXPECT_FALSE(QFileInfo::exists(user));

    // Neither beside it nor installed: the executable's folder, for the start-up check to
    // report what is missing.
    const QString lone = root.file(QStringLiteral("lone/bin"));
    // This second executable folder has no program files beside it, and no share/tevra next to its
    // parent folder.
    QDir().mkpath(lone);
    setup = SetUpProgramFolder(lone, user);
    EXPECT_EQ(setup.folder, QDir::cleanPath(lone));
    EXPECT_FALSE(QFileInfo::exists(user));
}

}  // namespace
}  // namespace tevra
