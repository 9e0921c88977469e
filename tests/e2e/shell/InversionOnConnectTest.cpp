#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "TestSupport.h"
#include "WidgetApp.h"
#include "link/DriveLink.h"
#include "parameters/IoPanel.h"
#include "parameters/ParameterPage.h"
#include "parameters/TframParameter.h"
#include "shell/AppContext.h"
#include "shell/DemoDrive.h"
#include "shell/PollingScheduler.h"
#include "shell/ProgramMain.h"
#include "shell/QtUserDialogs.h"
#include "shell/TframConnect.h"
#include "shell/TfrmMain.h"

namespace tevra {
namespace {

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& fi :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir()) {
            copyTree(fi.filePath(), to + u'/' + fi.fileName());
        } else if (fi.fileName() != u"tevra" && !fi.fileName().startsWith(u"tevra-")) {
            QFile::copy(fi.filePath(), to + u'/' + fi.fileName());
        }
    }
}

// Runs the event loop for `ms`; returns the scheduler ticks seen meanwhile (BlinkCount runs
// 1 .. 100, 0, 1 .. and is sampled well within a tick).
int runEvents(int ms, const PollingScheduler* scheduler = nullptr) {
    QElapsedTimer clock;
    clock.start();
    int ticks = 0;
    int last = scheduler ? scheduler->BlinkCount : 0;
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (scheduler) {
            ticks += (scheduler->BlinkCount - last + 101) % 101;
            last = scheduler->BlinkCount;
        }
    }
    return ticks;
}

// The drive's output inversion (Pr83 = 10000: Y4; Pr84 = 11: Y5 and Y6) survives a connect
// and the polling that follows it: the tool, as a user starts it, beside tevra-drive-sim as a
// process. The wait is a few seconds of polling; TEVRA_INVERSION_WAIT_S sets it (60 for the
// minute a user would wait).
TEST(InversionOnConnect, ConnectingAndPollingLeavePr83AndPr84Alone) {
    test::widgetApp();
    if (!QFileInfo(DemoDrive::programPath(test::programDir())).isExecutable()) {
        GTEST_SKIP() << "the simulated drive program is not built";
    }
    int waitSeconds = 5;
    if (const char* env = std::getenv("TEVRA_INVERSION_WAIT_S")) {
        waitSeconds = std::max(1, std::atoi(env));
    }
    test::ScratchDir program;
    copyTree(test::programDir(), program.path());

    DemoDrive drive;
    drive.setExtraArguments({QStringLiteral("--no-pace")});
    QString error;
    ASSERT_TRUE(drive.start(test::programDir(), 1, 115200, &error)) << error.toStdString();
    drive.sendCommand(QStringLiteral("ram 83 10000"));
    drive.sendCommand(QStringLiteral("ram 84 11"));
    runEvents(500);  // the drive takes its console commands

    AppContext ctx;
    ctx.folders = ProgramFolders(program.path(), program.path());
    ctx.config = IniFile(ctx.folders.configIniPath());
    QtUserDialogs dialogs;
    dialogs.setNonBlocking(true);
    ctx.dialogs = &dialogs;
    SetUpDriveLink(ctx);
    std::unique_ptr<TfrmMain> main = CreateWindows(ctx, nullptr);
    main->ApplyLateSettings();
    main->show();

    TframConnect* page = main->framConnect();
    page->setStationIndex(1);
    page->addPortItem(drive.devicePath());
    page->selectPort(drive.devicePath());
    page->LinkBut()->click();
    ASSERT_TRUE(ctx.link->isConnected());

    auto readPr = [&](uint16_t number) {
        uint16_t value = 0xFFFF;
        EXPECT_TRUE(
            ctx.link->protocol().ReadWord(ctx.link->port(), ctx.link->station(), number, value));
        return value;
    };
    ASSERT_EQ(readPr(0x83), 10000);
    ASSERT_EQ(readPr(0x84), 11);

    const int ticks = runEvents(waitSeconds * 1000, &main->scheduler());
    std::printf("polled for %d s: %d scheduler ticks\n", waitSeconds, ticks);
    EXPECT_GT(ticks, 10);
    ASSERT_TRUE(ctx.link->isConnected());
    EXPECT_EQ(readPr(0x83), 10000);
    EXPECT_EQ(readPr(0x84), 11);
    // The boxes show what the drive holds.
    IoPanel& io = main->framParameter()->page().io();
    EXPECT_TRUE(io.boxChecked(IoPanel::YBox(4)));
    EXPECT_TRUE(io.boxChecked(IoPanel::YBox(5)));
    EXPECT_TRUE(io.boxChecked(IoPanel::YBox(6)));

    page->LinkBut()->click();
    EXPECT_FALSE(ctx.link->isConnected());
    main.reset();
}

}  // namespace
}  // namespace tevra
