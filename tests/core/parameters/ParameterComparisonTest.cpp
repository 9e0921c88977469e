#include <gtest/gtest.h>

#include <functional>

#include "ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "ini/IniFile.h"
#include "parameters/BackupFile.h"
#include "parameters/ParameterComparison.h"
#include "parameters/ParameterValues.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

using test::Entry;

// Five parameters: Int16, a power-up Uint16, Int32 (Pr 20/21), Uint32 (Pr 22/23) and a
// barred Uint16; the drive's RAM and a backup file that agree on all of them.
class ParameterComparisonTest : public test::SimDriveTest {
  protected:
    void SetUp() override {
        test::SimDriveTest::SetUp();
        entries_ = {Entry(0x10, "Int16", "0", -100, 100), Entry(0x11, "Uint16", "1", 0, 1000),
                    Entry(0x20, "Int32", "0", -100000, 100000),
                    Entry(0x22, "Uint32", "0", 0, 4000000000), Entry(0x30, "Uint16", "0", 0, 9)};
        barred_.Numbers = {0x30};
        barred_.Count = 1;
        drive().setRam(0x10, static_cast<uint16_t>(-5));
        drive().setRam(0x11, 300);
        drive().setRam32(0x20, static_cast<uint32_t>(-70000));
        drive().setRam32(0x22, 3000000000u);
        drive().setRam(0x30, 7);
        for (uint32_t pr : {0x10u, 0x11u, 0x20u, 0x21u, 0x22u, 0x23u, 0x30u}) {
            fileValues_.insert(pr, QString::number(drive().ram(pr)));
        }
    }

    // The backup file as the page would write it, through the file reader.
    ParameterWords fileWords() const {
        QStringList lines = BackupHeaderLines(BackupHeader());
        for (auto it = fileValues_.begin(); it != fileValues_.end(); ++it) {
            lines.append(PrNumberText(it.key()) + "=" + it.value());
        }
        return ReadBackupWords(IniFile::fromBytes(BackupFileBytes(lines)));
    }

    QVector<ParameterDifference> compareWithDrive() {
        uint32_t failed = 0;
        const std::optional<ParameterWords> driveWords =
            ReadDriveWords(link(), entries_, nullptr, &failed);
        EXPECT_TRUE(driveWords.has_value()) << failed;
        return CompareParameterWords(entries_, fileWords(), driveWords.value_or(ParameterWords()),
                                     barred_);
    }

    ParameterList entries_;
    TNoImportPr barred_;
    QMap<uint32_t, QString> fileValues_;
};

TEST_F(ParameterComparisonTest, ListsExactlyTheParametersWhoseFileAndDriveValuesDiffer) {
    using Drive = sim::SimulatedDrive;
    using FileValues = QMap<uint32_t, QString>;
    struct Case {
        const char* name;
        std::function<void(Drive&, FileValues&)> change;
        // The rows: number, file value, drive value, note.
        QVector<QStringList> rows;
    };
    const QVector<Case> cases = {
        {"equal", [](Drive&, FileValues&) {}, {}},
        {"one 16-bit difference",
         [](Drive& d, FileValues&) { d.setRam(0x10, 12); },
         {{"10", "-5", "12", ""}}},
        {"one 32-bit difference in the high word",
         [](Drive& d, FileValues&) { d.setRam(0x23, d.ram(0x23) ^ 0x0001); },
         {{"22", "3000000000", QString::number(3000000000u ^ 0x10000u), ""}}},
        {"a signed 32-bit value in the file",
         [](Drive&, FileValues& f) { f[0x20] = "65535", f[0x21] = "65535"; },
         {{"20", "-1", "-70000", ""}}},
        {"a parameter missing from the file",
         [](Drive&, FileValues& f) { f.remove(0x11), f[0x21] = "x"; },
         {{"11", QStringLiteral(u"未知"), "300", QStringLiteral(u"文件中无此参数")},
          {"20", QStringLiteral(u"未知"), "-70000", QStringLiteral(u"文件中无此参数")}}},
        {"a barred parameter",
         [](Drive& d, FileValues&) { d.setRam(0x30, 8); },
         {{"30", "7", "8", QStringLiteral(u"禁止导入")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // the drive and the file agree again
        c.change(drive(), fileValues_);
        const QVector<ParameterDifference> diffs = compareWithDrive();
        QVector<QStringList> rows;
        for (const ParameterDifference& d : diffs) {
            const QStringList row = ComparisonRow(d);
            rows.append({row[0], row[2], row[3], row[7]});
        }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(ParameterComparisonTest, TheListNamesTheColumnsAndTellsRangeUnitAndEffect) {
    entries_[1].UnitText = "ms";
    drive().setRam(0x11, 301);
    const QVector<ParameterDifference> diffs = compareWithDrive();
    ASSERT_EQ(diffs.size(), 1);
    EXPECT_EQ(ComparisonCaption(diffs.size()), QStringLiteral(u"参数比较 - 1 个参数不同"));
    EXPECT_EQ(ComparisonCaption(0), QStringLiteral(u"参数比较 - 参数一致"));
    EXPECT_EQ(ComparisonText(diffs, QString::fromUtf16(kFileSideTitle),
                             QString::fromUtf16(kDriveSideTitle)),
              QStringLiteral(u"参数号\t名称\t文件值\t驱动器值\t范围\t单位\t生效方式\t备注\n"
                             u"11\tP11 Uint16\t300\t301\t0-1000\tms\t上电生效\t\n"));
}

TEST_F(ParameterComparisonTest, WritingTheDifferencesUsesThePageRules) {
    drive().setRam(0x10, 12);                          // immediate: RAM
    drive().setRam(0x11, 301);                         // power-up: EEPROM only
    drive().setRam32(0x20, 5);                         // 32-bit
    drive().setRam(0x30, 8);                           // barred: never written
    fileValues_[0x22] = "1", fileValues_[0x23] = "0";  // file value 1 for the Uint32
    test::RecordingDialogs dialogs;

    // A user's value beyond its range refuses the whole write: nothing is sent.
    entries_[3].LowerBound = 2;
    drive().clearLog();
    DifferenceWriteResult r = WriteDifferences(link(), dialogs, false, compareWithDrive(), false);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(dialogs.entries.back().text, TipMessages()[30]);
    EXPECT_TRUE(test::RequestsOf(drive(), 0x11).empty());
    EXPECT_TRUE(test::RequestsOf(drive(), 0x17).empty());

    // The administrator is asked once and writes.
    r = WriteDifferences(link(), dialogs, true, compareWithDrive(), false);
    EXPECT_FALSE(r.refused);
    EXPECT_FALSE(r.failed.has_value());
    EXPECT_EQ(r.written, (QVector<uint16_t>{0x10, 0x11, 0x20, 0x22}));
    EXPECT_EQ(dialogs.entries[dialogs.entries.size() - 2].text, TipMessages()[29]);
    EXPECT_EQ(drive().ram(0x10), static_cast<uint16_t>(-5));
    EXPECT_EQ(drive().ram32(0x20), static_cast<uint32_t>(-70000));
    EXPECT_EQ(drive().ram(0x11), 301);  // the power-up parameter went into the images
    for (int image = 0; image < 3; ++image) {
        EXPECT_EQ(drive().parameterImage(image, 0x11), 300u);
    }
    EXPECT_EQ(drive().ram(0x30), 8);
    // What is left: the power-up parameter until the next power-up, and the barred one.
    QVector<uint32_t> left;
    for (const ParameterDifference& d : compareWithDrive()) {
        left.append(d.entry.PrNumber);
    }
    EXPECT_EQ(left, (QVector<uint32_t>{0x11, 0x30}));

    // A drive that refuses every EEPROM write: Pr 10 goes into RAM, the first image write of
    // Pr 11 fails, nothing more is sent and one message says so.
    drive().setRam(0x10, 12);
    drive().setRam32(0x20, 5);
    const QVector<ParameterDifference> diffs = compareWithDrive();
    drive().addFault(sim::FaultRule(sim::FaultKind::NoReply, 0x1B));
    dialogs.entries.clear();
    r = WriteDifferences(link(), dialogs, true, diffs, false);
    EXPECT_EQ(r.written, (QVector<uint16_t>{0x10}));
    EXPECT_EQ(r.failed, std::optional<uint16_t>(0x11));
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_TRUE(dialogs.entries.back().text.contains(u"11"))
        << dialogs.entries.back().text.toStdString();
    EXPECT_EQ(drive().ram32(0x20), 5u);
}

}  // namespace
}  // namespace tevra
