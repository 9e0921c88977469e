/*
 * Checks the two-point bus voltage calibration at three levels: the pure computation of a
 * coefficient K and a zero Z from two voltage and AD reading pairs, the range check of a result
 * against parameter entries, and the write chain on the simulated drive. The write tests compute
 * first and then write, checking RAM words, EEPROM images, logged requests and the message left in
 * the recording dialogs.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "../parameters/ParameterTestSupport.h"
#include "CalibrationSignals.h"
#include "DriveModel.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "parameters/EepromImages.h"
#include "shell/TipMessages.h"
#include "tools/VoltageCalibration.h"

namespace tevra {
namespace {

// Request code that the simulated drive logs and can fault for EEPROM writes; the tests count its
// requests and attach a fault to it.
constexpr int kWriteEeprom = 0x1B;

TEST(VoltageCalibration, ComputesCoefficientAndZero) {
    // Each row gives the two measured points and the expected pair, or nullopt where the
    // computation must refuse.
    const struct {
        int64_t V1, AD1, V2, AD2;
        std::optional<VoltageCoefficients> expected;
    } cases[] = {
        {100, 2000, 200, 3000, VoltageCoefficients{409, 1000}},
        {200, 3000, 100, 2000, VoltageCoefficients{409, 1000}},
        {3000, 1906, 3300, 2094, VoltageCoefficients{6536, 26}},
        // No line through the points, or a division by zero: the zero-input case.
        {0, 2000, 200, 3000, std::nullopt},
        {100, 2000, 200, 0, std::nullopt},
        {100, 2000, 100, 3000, std::nullopt},
        {100, 1000, 200, 1000, std::nullopt},  // AD1 = AD2 = Z
        {100, 3000, 300, 3000, std::nullopt},
        // 32-bit extremes do not overflow.
        {2147483647, 2147483647, -2147483647, -2147483648LL, VoltageCoefficients{4095, 0}},
        {4294967296LL, 1, 2, 3, std::nullopt},
    };
    for (const auto& c : cases) {
        // Prints the four inputs with any failure, so a failing row can be found in the table.
        SCOPED_TRACE(testing::Message() << c.V1 << " " << c.AD1 << " " << c.V2 << " " << c.AD2);
        const auto r = ComputeVoltageCoefficients(c.V1, c.AD1, c.V2, c.AD2);
        // ASSERT returns from the test on a mismatch, so r-> is never dereferenced when no result
        // was expected.
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        if (r) {
            EXPECT_EQ(r->K, c.expected->K);
            EXPECT_EQ(r->Z, c.expected->Z);
        }
    }
}

// An empty string means the result is acceptable. With the zero limited to -500..500 and the
// coefficient to 1000..20000, K 0 or 409 and Z 501 are reported. Without entries, K -5 and 70000
// are still reported.
TEST(VoltageCalibration, ResultsOutsideTheParametersAreNotWritten) {
    // The zero lives in parameter 4 and the coefficient in parameter 6, matching where the write
    // test finds them.
    const ParameterEntry zero = test::Entry(4, "Int16", "0", -500, 500);
    const ParameterEntry coefficient = test::Entry(6, "Uint16", "0", 1000, 20000);
    EXPECT_TRUE(VoltageResultProblem({6500, 31}, &zero, &coefficient).isEmpty());
    EXPECT_FALSE(VoltageResultProblem({0, 31}, &zero, &coefficient).isEmpty());
    EXPECT_FALSE(VoltageResultProblem({-5, 31}, nullptr, nullptr).isEmpty());
    EXPECT_FALSE(VoltageResultProblem({409, 31}, &zero, &coefficient).isEmpty());
    EXPECT_FALSE(VoltageResultProblem({6500, 501}, &zero, &coefficient).isEmpty());
    EXPECT_FALSE(VoltageResultProblem({70000, 0}, nullptr, nullptr).isEmpty());
}

class VoltageWriteTest : public test::SimDriveTest {
  protected:
    test::RecordingDialogs dialogs;
};

// In the first row the zero matches the reading where the line through the points reaches 0 V:
// 2000 − 100 × 10 = 1000. Swapping the points, as the second row does, gives the same pair.
TEST_F(VoltageWriteTest, CalibratingTheDemoDriveShowsTheActualVoltage) {
    QString error;
    auto model = sim::loadDriveModel(ProgramFolders(test::programDir(), QDir::tempPath()),
                                     QStringLiteral("TVD-A04"), &error);
    ASSERT_TRUE(model) << error.toStdString();
    sim::applyDriveModel(drive(), *model);
    constexpr uint16_t kAd = 0x6F1E, kVolt = 0x6F0A;
    // Returns the mean of 100 reads of a register, rounded to the nearest integer.
    auto mean = [&](uint16_t reg) {
        int64_t sum = 0;
        for (int i = 0; i < 100; ++i) {
            uint16_t w = 0;
            EXPECT_TRUE(link().ReadWord(reg, w));
            sum += w;
        }
        return static_cast<int64_t>(std::llround(static_cast<double>(sum) / 100));
    };
    // Two points far apart, as a calibration takes them: the ripple left in a mean of 100
    // readings (more when a loaded machine reads the same sample twice) moves the result
    // little.
    drive().setBusVoltage(1000);
    const int64_t ad1 = mean(kAd);
    drive().setBusVoltage(3300);
    const int64_t ad2 = mean(kAd);
    const auto c = ComputeVoltageCoefficients(1000, ad1, 3300, ad2);
    ASSERT_TRUE(c);
    // With the first flag true the write also goes into the EEPROM images, as ClearVoltageZero
    // shows below.
    ASSERT_TRUE(WriteVoltageCoefficients(link(), dialogs, *c, true, false));
    EXPECT_EQ(dialogs.entries.back().text, TipMessages()[12]);
    // K is checked in image 2 of parameter 6 and Z in image 0 of parameter 4.
    EXPECT_EQ(drive().parameterImage(2, 6), static_cast<uint32_t>(c->K));
    EXPECT_EQ(drive().parameterImage(0, 4), static_cast<uint32_t>(c->Z));
    drive().setBusVoltage(3110);
    // With the new coefficients the voltage register must read within 15 of the set voltage.
    EXPECT_NEAR(static_cast<double>(mean(kVolt)), 3110.0, 15.0);
    EXPECT_NEAR(static_cast<double>(c->K), sim::kTrueVoltageCoefficient, 60.0);
}

// Known old values in RAM and in all three images let the failure message quote them.
TEST_F(VoltageWriteTest, AChainThatFailsHalfWayNamesWhatItWroteAndTheOldValues) {
    drive().setRam(6, 6500);
    drive().setRam(4, 3);
    for (int image = 0; image < 3; ++image) {
        drive().setEepromWord(EepromImageAddress(image, 6), 6500);
        drive().setEepromWord(EepromImageAddress(image, 4), 3);
    }
    // Only the EEPROM write at 0x140C is busy, forever. The RAM word and EEPROM 0x000C of
    // parameter 6 are therefore already written when the chain stops, and parameter 4 is never
    // touched.
    drive().addFault(
        sim::FaultRule(sim::FaultKind::BusyReply, kWriteEeprom, sim::kForever, 0, 0x140C));
    EXPECT_FALSE(WriteVoltageCoefficients(link(), dialogs, {6553, 31}, true, false));
    const QString text = dialogs.entries.back().text;
    EXPECT_TRUE(text.startsWith(TipMessages()[7]));
    EXPECT_TRUE(text.contains(QStringLiteral(u"写入EEPROM 0x140C失败")));
    EXPECT_TRUE(text.contains(QStringLiteral(u"RAM 0x0006(原值6500)、EEPROM 0x000C(原值6500)")))
        << text.toStdString();
    EXPECT_EQ(drive().ram(4), 3);  // the zero was never reached

    // Every question is now answered No. clearLog ensures that only this second attempt's requests
    // are counted, and it must send no word write (0x11).
    dialogs.defaultAnswer = false;
    drive().clearLog();
    EXPECT_FALSE(WriteVoltageCoefficients(link(), dialogs, {6553, 31}, true, false));
    EXPECT_TRUE(test::RequestsOf(drive(), 0x11).empty());
}

// The false flag writes only RAM and shows message 6, with no EEPROM request. The true flag shows
// message 5 and adds exactly three EEPROM writes, one per image.
TEST_F(VoltageWriteTest, ClearZeroWritesRamThenTheImages) {
    drive().setRam(4, 25);
    ASSERT_TRUE(ClearVoltageZero(link(), dialogs, false, false));
    EXPECT_EQ(drive().ram(4), 0);
    EXPECT_EQ(dialogs.entries.back().text, TipMessages()[6]);
    EXPECT_TRUE(test::RequestsOf(drive(), kWriteEeprom).empty());
    ASSERT_TRUE(ClearVoltageZero(link(), dialogs, true, false));
    EXPECT_EQ(dialogs.entries.back().text, TipMessages()[5]);
    EXPECT_EQ(test::RequestsOf(drive(), kWriteEeprom).size(), 3u);
}

}  // namespace
}  // namespace tevra
