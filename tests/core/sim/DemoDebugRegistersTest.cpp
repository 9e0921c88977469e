// The demo drive's registers for the debug page: an _IQ value, an Int32 array, the alarm
// history and live variables of reg28xx.mit.

#include <gtest/gtest.h>

#include <QDir>

#include "DriveModel.h"
#include "SimulatedDrive.h"
#include "TestSupport.h"

namespace tevra::sim {
namespace {

TEST(DemoDebugRegisters, EveryFormatHasAValueAndAlarmsFillTheHistory) {
    const ProgramFolders folders(test::programDir(), QDir::tempPath());
    QString error;
    const auto model = loadDriveModel(folders, QStringLiteral("TVD-A04"), &error);
    ASSERT_TRUE(model) << error.toStdString();
    SimulatedDrive drive;
    applyDriveModel(drive, *model);

    EXPECT_EQ(drive.ram32(model->registers.value(QStringLiteral("iqTorqueGain"))), 0x01800000u);
    const uint16_t latch = model->registers.value(QStringLiteral("lEncLatch[4]"));
    EXPECT_EQ(static_cast<int32_t>(drive.ram32(latch + 2)), 8388607);
    EXPECT_EQ(static_cast<int32_t>(drive.ram32(latch + 4)), -8388608);

    // The newest alarm first; an alarm that is already on is not recorded again.
    const uint16_t history = model->registers.value(QStringLiteral("uErrHistory[8]"));
    for (const auto& [code, on] :
         {std::pair{5, true}, {12, true}, {5, true}, {5, false}, {40, true}}) {
        drive.setAlarm(code, on);
    }
    EXPECT_EQ(drive.ram(history), 40);
    EXPECT_EQ(drive.ram(history + 1), 12);
    EXPECT_EQ(drive.ram(history + 2), 5);
    EXPECT_EQ(drive.ram(history + 3), 0);

    // Firmware variables move; peripheral identification is fixed.
    ASSERT_TRUE(model->dspRegisters.contains(QStringLiteral("g_iSinTheta")));
    const uint16_t sine = model->dspRegisters.value(QStringLiteral("g_iSinTheta"));
    EXPECT_NE(drive.sampleWord(sine, 10), drive.sampleWord(sine, 50));
    EXPECT_EQ(drive.ram(model->dspRegisters.value(QStringLiteral("SYS_DEVID"))), 0x2803);
}

}  // namespace
}  // namespace tevra::sim
