#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "SessionFixture.h"
#include "link/DriveLink.h"
#include "parameters/IoPanel.h"
#include "parameters/ParameterPage.h"
#include "parameters/TframParameter.h"
#include "shell/PollingScheduler.h"

namespace tevra {
namespace {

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

class InversionOnConnect : public test::SessionTest {
  protected:
    QStringList driveArguments() const override { return {QStringLiteral("--no-pace")}; }
};

// The drive's output inversion (Pr83 = 10000: Y4; Pr84 = 11: Y5 and Y6) survives a connect
// and the polling that follows it: the tool, as a user starts it, beside tevra-drive-sim as a
// process. The wait is a few seconds of polling; TEVRA_INVERSION_WAIT_S sets it (60 for the
// minute a user would wait).
TEST_F(InversionOnConnect, ConnectingAndPollingLeavePr83AndPr84Alone) {
    int waitSeconds = 5;
    if (const char* env = std::getenv("TEVRA_INVERSION_WAIT_S")) {
        waitSeconds = std::max(1, std::atoi(env));
    }
    drive_.sendCommand(QStringLiteral("ram 83 10000"));
    drive_.sendCommand(QStringLiteral("ram 84 11"));
    runEvents(500);  // the drive takes its console commands

    ASSERT_NO_FATAL_FAILURE(openWindows(Role::User));
    TframConnect* page = main_->framConnect();
    page->setStationIndex(1);
    ASSERT_NO_FATAL_FAILURE(connect());

    auto readPr = [&](uint16_t number) {
        uint16_t value = 0xFFFF;
        EXPECT_TRUE(
            ctx_.link->protocol().ReadWord(ctx_.link->port(), ctx_.link->station(), number, value));
        return value;
    };
    ASSERT_EQ(readPr(0x83), 10000);
    ASSERT_EQ(readPr(0x84), 11);

    const int ticks = runEvents(waitSeconds * 1000, &main_->scheduler());
    std::printf("polled for %d s: %d scheduler ticks\n", waitSeconds, ticks);
    EXPECT_GT(ticks, 10);
    ASSERT_TRUE(ctx_.link->isConnected());
    EXPECT_EQ(readPr(0x83), 10000);
    EXPECT_EQ(readPr(0x84), 11);
    // The boxes show what the drive holds.
    IoPanel& io = main_->framParameter()->page().io();
    EXPECT_TRUE(io.boxChecked(IoPanel::YBox(4)));
    EXPECT_TRUE(io.boxChecked(IoPanel::YBox(5)));
    EXPECT_TRUE(io.boxChecked(IoPanel::YBox(6)));

    page->LinkBut()->click();
    EXPECT_FALSE(ctx_.link->isConnected());
    main_.reset();
}

}  // namespace
}  // namespace tevra
