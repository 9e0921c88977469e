/*
 * Checks the zero-drift correction in three parts. The first is the rounding of a sample mean. The
 * second is the choice of rows that can be calibrated from configured entries and a register list.
 * The third is CorrectZeroDrift on the simulated drive. That function samples a register, adds the
 * rounded mean to a parameter, asks before writing a large value, and writes RAM and then, when
 * chosen, the three EEPROM images. Each step is entered only if the one before succeeded.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "../parameters/ParameterTestSupport.h"
#include "DriveModel.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/EepromImages.h"
#include "shell/TipMessages.h"
#include "tools/ZeroDrift.h"

namespace tevra {
namespace {

// Request codes the simulated drive logs for word writes and EEPROM writes; tests count these to
// prove nothing was written.
constexpr int kWriteWord = 0x11, kWriteEeprom = 0x1B;
// The register that is sampled and the parameter the mean is added to.
constexpr uint16_t kReg = 0x6F1F, kPr = 0x0A;

// Ties go to the even neighbour: 1250/100 = 12.5 gives 12, 1350 gives 14, −50 gives 0 and −150
// gives −2.
TEST(ZeroDrift, MeanRoundsToNearestTiesToEven) {
    const struct {
        int64_t sum;
        int64_t mean;
    } cases[] = {{1250, 12},   {1350, 14},   {1251, 13}, {1249, 12}, {-1250, -12},
                 {-1350, -14}, {-1251, -13}, {-50, 0},   {-150, -2}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundedMean(c.sum, 100), c.mean) << c.sum;
    }
}

// A has a parameter and a known register, B has parameter 0, and C's register name is not in the
// list.
TEST(ZeroDrift, RowsKnowTheirRegisterAndHideAdministratorEntries) {
    ZeroEntry a{QStringLiteral("A"), {},  0x0A, QStringLiteral("iCurrUAd"),
                QStringLiteral("2"), true};
    ZeroEntry b{QStringLiteral("B"), {}, 0, QStringLiteral("iAi1Ad"), QStringLiteral("1"), false};
    ZeroEntry c{QStringLiteral("C"), {},  0x0C, QStringLiteral("nothing"),
                QStringLiteral("1"), true};
    const RegisterList registers{{0x6F1F, QStringLiteral("iCurrUAd"), 0},
                                 {0x6F21, QStringLiteral("iAi1Ad"), 0}};
    // For an administrator all three rows come back in input order.
    const auto admin = ZeroDriftRows({a, b, c}, registers, true);
    ASSERT_EQ(admin.size(), 3);
    EXPECT_TRUE(admin[0].calibratable());
    EXPECT_FALSE(admin[1].calibratable());  // no Para=
    EXPECT_FALSE(admin[2].calibratable());  // unknown register
    // Without administrator rights one row is dropped and B comes first. So A, the only entry
    // whose fifth field is "2", is the one hidden.
    const auto user = ZeroDriftRows({a, b, c}, registers, false);
    ASSERT_EQ(user.size(), 2);
    EXPECT_EQ(user[0].entry.Name, QStringLiteral("B"));
}

class ZeroDriftTest : public test::SimDriveTest {
  protected:
    // A row that can be calibrated, bound to kPr and kReg.
    ZeroDriftRow row() const {
        ZeroDriftRow r;
        r.entry = ZeroEntry{QStringLiteral("U"), {}, kPr, QStringLiteral("iCurrUAd"), {}, true};
        r.registerNumber = kReg;
        return r;
    }
    // Sets the parameter and a constant register reading, so the mean equals the reading. Log and
    // dialogs are cleared, so each call's requests and messages are counted alone. The range is
    // −1000..1000.
    ZeroDriftResult correct(int16_t parameter, int16_t reading, bool eeprom = false) {
        drive().setRam(kPr, static_cast<uint16_t>(parameter));
        drive().setRam(kReg, static_cast<uint16_t>(reading));
        drive().clearLog();
        dialogs.entries.clear();
        const ParameterEntry range = test::Entry(kPr, "Int16", "0", -1000, 1000);
        return CorrectZeroDrift(link(), dialogs, failures, &progress, row(), &range, eeprom, false);
    }
    test::RecordingDialogs dialogs;
    // Read failures are reported through the same recording dialogs.
    DialogReadFailures failures{dialogs};
    // Records the bar maximum and the number of steps, one per sample.
    test::RecordingProgress progress;
};

TEST_F(ZeroDriftTest, AddsTheMeanToTheParameter) {
    // 100 + 12 = 112, from 100 samples, with one message (25).
    ZeroDriftResult r = correct(100, 12);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(drive().ram(kPr), 112);
    EXPECT_EQ(progress.barMaximum, 100);
    EXPECT_EQ(progress.steps, 100);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text, TipMessages()[25]);

    // Above 500 it asks; No writes nothing.
    dialogs.defaultAnswer = false;
    // 490 + 20 = 510 is above 500, so the function asks. No leaves it unwritten, though newValue
    // still reports 510.
    r = correct(490, 20);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.newValue, 510);
    EXPECT_TRUE(dialogs.entries[0].question);
    EXPECT_EQ(dialogs.entries[0].text,
              QStringLiteral(u"当前零漂值为510，零漂值过大，是否确认写入？"));
    EXPECT_TRUE(test::RequestsOf(drive(), kWriteWord).empty());

    // A negative value never asks; its low 16 bits are written, also into the images.
    r = correct(-600, -50, true);
    // −600 − 50 = −650; its low 16 bits are 65536 − 650 = 64886 = 0xFD76.
    EXPECT_TRUE(r.written);
    EXPECT_EQ(drive().ram(kPr), 0xFD76);
    for (int image = 0; image < 3; ++image) {
        EXPECT_EQ(drive().eepromWord(EepromImageAddress(image, kPr)), 0xFD76);
    }
    EXPECT_EQ(dialogs.entries.back().text, TipMessages()[24]);
    // The first message is not a question, though |−650| is above 500.
    EXPECT_FALSE(dialogs.entries.front().question);
}

TEST_F(ZeroDriftTest, RefusalsWriteNothing) {
    // Outside the parameter's range (instead of wrapping at 16 bits).
    ZeroDriftResult r = correct(990, 20);
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(dialogs.entries[0].text.contains(QStringLiteral("1010")));
    EXPECT_TRUE(test::RequestsOf(drive(), kWriteWord).empty());

    // A failed sample stops before the parameter is even read.
    drive().addFault(sim::FaultRule(sim::FaultKind::NoReply, 0x10, sim::kForever, 0, kReg));
    r = correct(100, 12);
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(dialogs.entries[0].text.contains(QStringLiteral("6F1F")));
    EXPECT_TRUE(test::RequestsOf(drive(), kWriteWord).empty());
    drive().clearFaults();

    // A failed RAM write with EEPROM chosen: message 22, nothing into EEPROM.
    drive().addFault(sim::FaultRule(sim::FaultKind::NoReply, kWriteWord, sim::kForever));
    r = correct(100, 12, true);
    EXPECT_FALSE(r.written);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_TRUE(dialogs.entries[0].text.startsWith(TipMessages()[22]));
    EXPECT_TRUE(test::RequestsOf(drive(), kWriteEeprom).empty());
    drive().clearFaults();

    // A row that does not know its register cannot be calibrated.
    ZeroDriftRow unknown = row();
    unknown.registerNumber.reset();
    dialogs.entries.clear();
    EXPECT_FALSE(
        CorrectZeroDrift(link(), dialogs, failures, nullptr, unknown, nullptr, false, false)
            .written);
    EXPECT_TRUE(dialogs.entries[0].text.contains(QStringLiteral(u"不能校正")));
}

TEST_F(ZeroDriftTest, CalibratingTheDemoDriveBringsTheMeanToAboutZero) {
    QString error;
    auto model = sim::loadDriveModel(ProgramFolders(test::programDir(), QDir::tempPath()),
                                     QStringLiteral("TVD-A04"), &error);
    ASSERT_TRUE(model) << error.toStdString();
    sim::applyDriveModel(drive(), *model);
    auto meanOf = [&] {
        int64_t sum = 0;
        for (int i = 0; i < 200; ++i) {
            uint16_t w = 0;
            EXPECT_TRUE(link().ReadWord(kReg, w));
            // The word is read as signed, so negative readings pull the mean down.
            sum += static_cast<int16_t>(w);
        }
        return static_cast<double>(sum) / 200;
    };
    EXPECT_GT(meanOf(), 4.0);
    const ZeroDriftResult r =
        CorrectZeroDrift(link(), dialogs, failures, nullptr, row(), nullptr, true, false);
    ASSERT_TRUE(r.written);
    // Before correction the mean is above 4, and the correction itself must measure about 6.
    EXPECT_NEAR(static_cast<double>(r.mean), 6.0, 1.0);
    EXPECT_NEAR(meanOf(), 0.0, 1.0);
    // After a power cycle the drive starts from the EEPROM value.
    drive().setRam(kPr, 0);
    drive().powerCycle();
    EXPECT_EQ(static_cast<int16_t>(drive().ram(kPr)), r.newValue);
}

}  // namespace
}  // namespace tevra
