/*
 * Tests signals of a simulated drive that carries the TVD-A04 demo model but is not started: the
 * zero-drift AD registers, the bus voltage AD and its scaled reading, and EEPROM persistence
 * across a power cycle and a file. The fixture loads the model from the test program folder and
 * applies it to its drive member. mean() freezes the live sample index at each of 1000 values
 * before reading, so registers that vary per sample are averaged over the same indexes on every
 * call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "DriveModel.h"
#include "SimulatedDrive.h"
#include "TestSupport.h"

namespace tevra::sim {
namespace {

// The demo model on a drive that is not started: registers read at chosen sample indexes.
class CalibrationSignalsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QString error;
        auto model = loadDriveModel(ProgramFolders(test::programDir(), QDir::tempPath()),
                                    QStringLiteral("TVD-A04"), &error);
        // A fatal assertion in SetUp stops the test before its body runs.
        ASSERT_TRUE(model) << error.toStdString();
        ASSERT_EQ(model->calibration.zeroDrift.size(), 4);
        applyDriveModel(drive, *model);
    }
    // The mean of a register (signed or not) over 1000 samples.
    double mean(uint16_t address, bool isSigned = true) {
        double sum = 0;
        for (uint64_t n = 0; n < 1000; ++n) {
            drive.freezeLiveSampleIndex(n);
            const uint16_t w = drive.ram(address);
            // A signed read reinterprets the word, so 0xFFFC counts as -4.
            sum += isSigned ? static_cast<int16_t>(w) : w;
        }
        return sum / 1000;
    }
    SimulatedDrive drive;
};

TEST_F(CalibrationSignalsTest, ZeroDriftRegistersFollowTheirOffsetParameter) {
    EXPECT_NEAR(mean(0x6F1F), 6.0, 0.5);  // iCurrUAd
    EXPECT_NEAR(mean(0x6F20), -4.0, 0.5);
    // Writing the same offsets into 0x0A and 0x0B cancels the drift, so both means fall to about
    // zero.
    drive.setRam(0x0A, 6);
    drive.setRam(0x0B, static_cast<uint16_t>(-4));
    EXPECT_NEAR(mean(0x6F1F), 0.0, 0.5);
    EXPECT_NEAR(mean(0x6F20), 0.0, 0.5);
}

TEST_F(CalibrationSignalsTest, BusVoltageFollowsTheADAndPr04Pr06) {
    // Default calibration: 6500 over 4096 AD units, zero 0.
    const double ad = mean(0x6F1E, false);
    // The AD mean is the true 3110 expressed in AD counts: the true zero plus 3110 * 4096 /
    // coefficient.
    EXPECT_NEAR(ad, kTrueVoltageZero + 3110.0 * 4096 / kTrueVoltageCoefficient, 1.0);
    // Under the default calibration the reading at 0x6F0A is 6500 * ad / 4096.
    EXPECT_NEAR(mean(0x6F0A, false), 6500.0 * ad / 4096, 2.0);
    // The true calibration shows the actual voltage.
    drive.setRam(0x04, kTrueVoltageZero);
    drive.setRam(0x06, kTrueVoltageCoefficient);
    EXPECT_NEAR(mean(0x6F0A, false), 3110.0, 2.0);
    drive.setBusVoltage(2800);
    // A new bus voltage moves both the reading and the AD value.
    EXPECT_NEAR(mean(0x6F0A, false), 2800.0, 2.0);
    EXPECT_NEAR(mean(0x6F1E, false), kTrueVoltageZero + 2800.0 * 4096 / kTrueVoltageCoefficient,
                1.0);
}

TEST_F(CalibrationSignalsTest, PowerCycleAndEepromFileKeepWhatWasWritten) {
    // EEPROM is addressed in bytes, so parameter n's word sits at 2 * n.
    drive.setEepromWord(2 * 0x0A, 17);      // Pr0A, first image
    drive.setEepromWord(2 * 0x33, 0x5678);  // Pr33 (32-bit), both halves
    drive.setEepromWord(2 * 0x34, 0x0001);
    // RAM keeps its value until powerCycle loads the EEPROM into it.
    EXPECT_EQ(drive.ram(0x0A), 0);
    drive.powerCycle();
    EXPECT_EQ(drive.ram(0x0A), 17);
    // The 32-bit parameter joins the word at 0x33 (low) and 0x34 (high).
    EXPECT_EQ(drive.ram32(0x33), 0x00015678u);

    test::ScratchDir dir;
    const QString file = dir.file(QStringLiteral("drive.eep"));
    ASSERT_TRUE(drive.saveEeprom(file));
    EXPECT_EQ(QFile(file).size(), SimulatedDrive::kEepromBytes);
    SimulatedDrive other;
    ASSERT_TRUE(other.loadEeprom(file));
    EXPECT_EQ(other.eepromWord(2 * 0x0A), 17);
    dir.write(QStringLiteral("short.eep"), QByteArray(100, '\0'));
    QString error;
    // A 100-byte file is rejected, its size named in the error, and the loaded contents stay as
    // they were.
    EXPECT_FALSE(other.loadEeprom(dir.file(QStringLiteral("short.eep")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("100 bytes")));
    EXPECT_EQ(other.eepromWord(2 * 0x0A), 17);
}

}  // namespace
}  // namespace tevra::sim
