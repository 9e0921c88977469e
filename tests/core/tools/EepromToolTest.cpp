/*
 * Tests the EEPROM maintenance tools: hex field parsing and formatting, dumping words up to an end
 * address, comparing the three images of each parameter and repairing a mismatch, and reading and
 * clearing the error record. The fixture fills all three images of Pr00..Pr20 with 100 + pr, so
 * the images agree until a test plants a difference. It then clears the request log, so that
 * counts see only the test's own traffic. The expected addresses put parameter pr at 2·pr from
 * 0x0000, 0x1400 and 0x1800.
 */
#include <gtest/gtest.h>

#include "../parameters/ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "parameters/EepromImages.h"
#include "tools/EepromTool.h"

namespace tevra {
namespace {

constexpr int kReadEeprom = 0x1A, kWriteEeprom = 0x1B;

TEST(EepromFields, SixteenBitsOrRefused) {
    // Blanks are trimmed and leading zeros are allowed up to eight digits, but the value must fit
    // 16 bits. 10000 is 0x10000, and nine digits fail even when the value is 1.
    EXPECT_EQ(ParseEepromHex(u" 1f6 "), std::optional<uint16_t>(0x1F6));
    EXPECT_EQ(ParseEepromHex(u"0000FFFF"), std::optional<uint16_t>(0xFFFF));
    EXPECT_FALSE(ParseEepromHex(u"10000"));
    EXPECT_FALSE(ParseEepromHex(u"000000001"));
    EXPECT_FALSE(ParseEepromHex(u"x1"));
    // The flag picks decimal or hex for the same digits, so 1234 is 1234 or 0x1234, and negatives
    // fail.
    EXPECT_EQ(ParseEepromValue(u"1234", true), std::optional<uint16_t>(1234));
    EXPECT_EQ(ParseEepromValue(u"1234", false), std::optional<uint16_t>(0x1234));
    EXPECT_FALSE(ParseEepromValue(u"-1", true));
    EXPECT_EQ(EepromValueText(0x1A, false), QStringLiteral("001A"));
    // The question shows the address in hex and the value in decimal and hex, with 0x1234 being
    // 4660.
    EXPECT_EQ(EepromWriteQuestion(0x12, 0x1234),
              QStringLiteral(u"EEPROM地址:0x0012，写入值:4660(0x1234)，确认写入吗？"));
    // Both cases give one row per eight of the argument: 4096 / 8 = 512 and 32768 / 8 = 4096.
    EXPECT_EQ(EepromDumpRows(4096), 512);
    EXPECT_EQ(EepromDumpRows(32768), 4096);
}

class EepromToolTest : public test::SimDriveTest {
  protected:
    void SetUp() override {
        test::SimDriveTest::SetUp();
        for (uint16_t pr = 0; pr <= 0x20; ++pr) {
            for (int image = 0; image < 3; ++image) {
                drive().setEepromWord(EepromImageAddress(image, pr), 100 + pr);
            }
        }
        drive().clearLog();
    }
    test::RecordingDialogs dialogs;
};

TEST_F(EepromToolTest, DumpReadsUpToTheEndAddressOrTheFirstFailure) {
    drive().setEepromWord(0, 0xBEEF);
    drive().setEepromWord(2, 0x0102);
    // End 0x0003 covers the words at 0 and 2, so exactly two words come back.
    const EepromDumpResult two = DumpEeprom(link(), 0x0003, nullptr);
    EXPECT_TRUE(two.complete);
    EXPECT_EQ(two.words, (QVector<uint16_t>{0xBEEF, 0x0102}));

    // With reads at 0x10 unanswered, the dump keeps the eight words from 0x00 to 0x0E, stops, and
    // reports 0x10 instead of skipping ahead.
    drive().addFault(sim::FaultRule(sim::FaultKind::NoReply, kReadEeprom, sim::kForever, 0, 0x10));
    const EepromDumpResult cut = DumpEeprom(link(), 0x1FFF, nullptr);
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(cut.words.size(), 8);
    EXPECT_EQ(cut.failedAddress, 0x10u);
}

TEST_F(EepromToolTest, CheckFindsAPlantedMismatchAndRepairsItFromTheValuesAsRead) {
    // 0x1400 + 2 × 5 is Pr05 in the second image, so its images read 105, 0x1234 and 105.
    drive().setEepromWord(0x1400 + 2 * 5, 0x1234);
    ParameterCheck check;
    test::RecordingProgress progress;
    ASSERT_TRUE(check.Check(link(), 0x20, &progress));
    ASSERT_EQ(check.mismatches().size(), 1);
    const ImageMismatch& m = check.mismatches()[0];
    // Mismatch numbers start at 1, and CheckCount is one past the last, here 2. Pr00..Pr20 make
    // 0x21 progress steps.
    EXPECT_EQ(m.index, 1);
    EXPECT_EQ(m.pr, 5);
    EXPECT_EQ(m.address(0), 0x000Au);
    EXPECT_EQ(m.address(1), 0x140Au);
    EXPECT_EQ(m.address(2), 0x180Au);
    EXPECT_EQ(m.values, (std::array<uint16_t, 3>{105, 0x1234, 105}));
    EXPECT_EQ(check.CheckCount(), 2);
    EXPECT_EQ(progress.steps, 0x21);

    // Indexes outside 1 .. CheckCount - 1 send nothing.
    drive().clearLog();
    for (int index : {0, 2}) {
        EXPECT_FALSE(check.RepairFromArea(link(), dialogs, index, 1, false));
        EXPECT_EQ(dialogs.entries.back().text, QStringLiteral(u"序号输入错误！"));
    }
    EXPECT_TRUE(test::NativeRequests(drive()).empty());

    // Area 2 as correct: 0x1234 into all three images, read back.
    ASSERT_TRUE(check.RepairFromArea(link(), dialogs, 1, 2, false));
    EXPECT_EQ(dialogs.entries.back().text, QStringLiteral(u"修改参数成功！"));
    for (int image = 0; image < 3; ++image) {
        EXPECT_EQ(drive().eepromWord(EepromImageAddress(image, 5)), 0x1234);
    }
    const auto writes = test::RequestsOf(drive(), kWriteEeprom);
    // There are three writes, one per image, in image order from 0x000A to 0x180A.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], (test::Request{kWriteEeprom, 0x000A, 0x1234}));
    EXPECT_EQ(writes[2], (test::Request{kWriteEeprom, 0x180A, 0x1234}));
    ASSERT_TRUE(check.Check(link(), 0x20, nullptr));
    EXPECT_TRUE(check.mismatches().isEmpty());
}

TEST_F(EepromToolTest, AFailedReadStopsTheCheckAndIsNeverAMismatch) {
    drive().setEepromWord(2 * 3, 7);
    // Pr03's first image is planted with 7, and reading Pr09's second image at 0x1412 always
    // fails.
    drive().addFault(
        sim::FaultRule(sim::FaultKind::BusyReply, kReadEeprom, sim::kForever, 0, 0x1400 + 2 * 9));
    ParameterCheck check;
    EXPECT_FALSE(check.Check(link(), 0x20, nullptr));
    EXPECT_FALSE(check.complete());
    EXPECT_EQ(check.failedAddress(), 0x1412u);
    // Pr00..Pr08 were fully compared, and the Pr03 mismatch found before the failure is kept.
    EXPECT_EQ(check.checkedTo(), 8);
    ASSERT_EQ(check.mismatches().size(), 1);
    EXPECT_EQ(check.mismatches()[0].pr, 3);
    // No read after the failure.
    EXPECT_EQ(test::RequestsOf(drive(), kReadEeprom).back().address, 0x1412u);
}

TEST_F(EepromToolTest, ErrorRecordReadAndClear) {
    for (uint32_t a : kErrorRecordAddresses) {
        drive().setEepromWord(a, 3);
    }
    // Only the second record address fails, yet the words after it are still read, so each word is
    // optional on its own.
    drive().addFault(sim::FaultRule(sim::FaultKind::NoReply, kReadEeprom, sim::kForever, 0, 0x802));
    const auto record = ReadErrorRecord(link());
    EXPECT_EQ(record[0], std::optional<uint16_t>(3));
    EXPECT_FALSE(record[1].has_value());
    EXPECT_EQ(record[2], std::optional<uint16_t>(3));
    drive().clearFaults();
    ASSERT_TRUE(ClearErrorRecord(link(), dialogs, false));
    // Clearing asks first. A Yes zeroes every record word, and a No sends no writes.
    EXPECT_TRUE(dialogs.entries.back().question);
    for (uint32_t a : kErrorRecordAddresses) {
        EXPECT_EQ(drive().eepromWord(a), 0);
    }
    dialogs.defaultAnswer = false;
    drive().clearLog();
    EXPECT_FALSE(ClearErrorRecord(link(), dialogs, false));
    EXPECT_TRUE(test::RequestsOf(drive(), kWriteEeprom).empty());
}

}  // namespace
}  // namespace tevra
