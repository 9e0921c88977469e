/*
 * Tests reading gain models from a gain file and writing one into the simulated drive. gainFile
 * builds an INI text with a [Model] list and one model section that holds six motor keys and 16
 * rows of 8 tab-separated numbers. ReadGainModel turns a section into a GainModel, or into an
 * error that names the section and key. GainWriteTest loads the demo file into a GainTool and
 * snapshots 0x2000 EEPROM bytes, so the write tests can prove which words changed and in what
 * order the requests went out.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <set>

#include "../parameters/ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "description/ProtectedTextFile.h"
#include "parameters/StatusProgress.h"
#include "shell/TipMessages.h"
#include "text/Gbk.h"
#include "tools/GainTool.h"

namespace tevra {
namespace {

constexpr int kWriteWord = 0x11, kReadEeprom = 0x1A, kWriteEeprom = 0x1B;

// One model, written as the gain file writes it; `replace` swaps one line.
IniFile gainFile(const QString& replaceKey = QString(), const QString& line = QString()) {
    // The list also holds a blank name and Beyond, which has no section here. Only TSM_0750W_80 is
    // expected back as a model name.
    QStringList lines = {"[Model]", "Len=3", "0=TSM_0750W_80", "1=", "2=Beyond"};
    lines << "[TSM_0750W_80]";
    QStringList keys = {"Jr=1234", "Kt=600", "In=250", "nN=3000", "PN=750", "Enc=17"};
    for (int r = 0; r < 16; ++r) {
        QStringList row;
        for (int c = 0; c < 8; ++c) {
            // Cell c of row r holds 100·r + c, so row 15, column 7 is 1507.
            row << QString::number(100 * r + c);
        }
        // Row keys are two-digit decimals, 00 to 15.
        keys << QStringLiteral("%1=%2").arg(r, 2, 10, QLatin1Char('0')).arg(row.join('\t'));
    }
    // An empty replacement line drops the key, because empty strings are removed next. PN with an
    // empty line leaves the model without PN.
    for (QString& k : keys) {
        if (!replaceKey.isEmpty() && k.startsWith(replaceKey + "=")) {
            k = line;
        }
    }
    keys.removeAll(QString());
    lines << keys;
    // Lines are joined with CRLF and encoded to GBK before IniFile reads them.
    return IniFile::fromBytes(toGbk(lines.join("\r\n") + "\r\n"));
}

TEST(GainFile, ReadsAWholeModel) {
    const IniFile file = gainFile();
    EXPECT_EQ(ReadGainModelNames(file), QStringList{"TSM_0750W_80"});
    // The name is given with blanks around it and is still found.
    const auto m = ReadGainModel(file, QStringLiteral(" TSM_0750W_80 "));
    ASSERT_TRUE(m.ok()) << m.error().toString().toStdString();
    // The seventh motor value, 80, is the series taken from the last underscore part of the name.
    EXPECT_EQ(m->MotorGainInfo(), (std::array<uint16_t, 7>{1234, 600, 250, 3000, 750, 17, 80}));
    EXPECT_EQ(m->GainTable[15][7], 1507);
    const GainInfoTexts t = FileGainInfoTexts(*m);
    // Jr 1234 shows as 1.234×10^-4, Kt 600 as 0.6 and In 250 as 2.5. The fitted motor line gives
    // PN watts and nN RPM, then the series after a CR, while the group title joins them with a
    // space.
    EXPECT_EQ(t.Jr, QStringLiteral(u"1.234×10^-4"));
    EXPECT_EQ(t.Kt, QStringLiteral("0.6"));
    EXPECT_EQ(t.In, QStringLiteral("2.5"));
    EXPECT_EQ(t.FitMotor, QStringLiteral(u"750W/3000RPM\r80系列"));
    EXPECT_EQ(t.GroupTitle, QStringLiteral(u"即将导入的增益信息(文件)----750W/3000RPM 80系列"));
    // The series text is the last underscore part, trimmed, or the whole name when there is no
    // underscore. Numbers lose trailing zeros, and tiny values round to 0.
    EXPECT_EQ(GainModelSeriesText(QStringLiteral("A_B_ 12 ")), QStringLiteral("12"));
    EXPECT_EQ(GainModelSeriesText(QStringLiteral("Plain")), QStringLiteral("Plain"));
    EXPECT_EQ(FormatGainNumber(3.0), QStringLiteral("3"));
    EXPECT_EQ(FormatGainNumber(0.00004), QStringLiteral("0"));
}

TEST(GainFile, AFaultyModelFailsWholeNamingTheKey) {
    // Each case breaks one key: a fraction, a negative, 65536 beyond 16 bits, a missing key, rows
    // with seven or nine cells or with a letter, and a missing last row. The whole model fails,
    // and the reported field uses the reader's spelling, IN for the In key.
    const struct {
        const char* key;
        const char* line;
        const char* named;
    } cases[] = {
        {"Jr", "Jr=12.5", "Jr"},
        {"Kt", "Kt=-1", "Kt"},
        {"In", "In=65536", "IN"},
        {"PN", "", "PN"},
        {"03", "03=1\t2\t3\t4\t5\t6\t7", "03"},
        {"04", "04=1\t2\t3\t4\t5\t6\t7\t8\t9", "04"},
        {"05", "05=1\t2\tx\t4\t5\t6\t7\t8", "05"},
        {"15", "", "15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto m = ReadGainModel(gainFile(c.key, c.line), QStringLiteral("TSM_0750W_80"));
        ASSERT_FALSE(m.ok());
        EXPECT_EQ(m.error().field, QString::fromLatin1(c.named));
        EXPECT_EQ(m.error().section, QStringLiteral("[TSM_0750W_80]"));
    }
    // A series that is not a number.
    IniFile noSeries =
        IniFile::fromBytes(toGbk(gainFile().toBytes()).replace("TSM_0750W_80", "TSM_0750W_X"));
    // Renaming the model to end in X leaves a series that is not a number, which is reported as
    // field series.
    EXPECT_EQ(ReadGainModel(noSeries, QStringLiteral("TSM_0750W_X")).error().field,
              QStringLiteral("series"));
}

// The demo gain file on the simulated drive.
class GainWriteTest : public test::SimDriveTest {
  protected:
    void SetUp() override {
        test::SimDriveTest::SetUp();
        ProgramFolders folders(test::programDir(), QDir::tempPath());
        auto plain = LoadProtectedFile(folders, QStringLiteral("\\System\\Gain.ddt"));
        ASSERT_TRUE(plain.ok());
        tool.LoadGainFile(IniFile::fromBytes(toGbk(plain->join("\r\n"))));
        tool.SelectModel(static_cast<int>(tool.modelNames().indexOf("TSM_0750W_80")));
        ASSERT_NE(tool.selectedModel(), nullptr) << tool.selectedError().toStdString();
        // Jr is tied to Pr0E and Kt to Pr0F, both in the confirm question and in the parameters
        // written.
        MaintenanceToolDefinition tools;
        tools.InertiaPr = 0x0E;
        tools.TorqueCoefficientPr = 0x0F;
        tool.setToolDefinition(tools);
        // The EEPROM bytes are kept so that every later word can be compared with its old value.
        for (uint32_t a = 0; a < 0x2000; ++a) {
            before.push_back(drive().eepromByte(a));
        }
        drive().clearLog();
    }

    // Keeps only RAM-word and EEPROM writes, in request order, as command and address pairs.
    std::vector<std::pair<int, uint32_t>> writes() const {
        std::vector<std::pair<int, uint32_t>> out;
        // drive() is not const, so the const method casts this.
        for (const test::Request& r :
             test::NativeRequests(const_cast<GainWriteTest*>(this)->drive())) {
            if (r.command == kWriteWord || r.command == kWriteEeprom) {
                out.emplace_back(r.command, r.address);
            }
        }
        return out;
    }

    GainTool tool;
    test::RecordingDialogs dialogs;
    test::RecordingProgress progress;
    std::vector<uint8_t> before;
};

TEST_F(GainWriteTest, LeavesExactlyTheTableTheRecordAndTheTwoParameters) {
    const GainModel m = *tool.selectedModel();
    ASSERT_TRUE(tool.WriteGainToDrive(link(), dialogs, progress, false));
    ASSERT_EQ(dialogs.entries.size(), 2u);
    EXPECT_TRUE(dialogs.entries[0].question);
    // The first dialog is the Yes/No question, and it names Pr0E with the model's Jr.
    EXPECT_TRUE(dialogs.entries[0].text.contains(QStringLiteral(u"惯量Pr0E=%1").arg(m.Jr)));
    EXPECT_EQ(dialogs.entries[1].text, TipMessages()[40]);
    EXPECT_EQ(dialogs.entries[1].caption, caption::success());

    // Expected words: table, record and the three images of Pr0E and Pr0F.
    std::map<uint32_t, uint16_t> expected;
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            expected[gain_eeprom::tableWord(r, c)] = m.GainTable[r][c];
        }
    }
    for (int k = 0; k < 7; ++k) {
        expected[gain_eeprom::motorWord(k)] = m.MotorGainInfo()[k];
    }
    for (uint32_t base : {0x0000u, 0x1400u, 0x1800u}) {
        expected[base + 2 * 0x0E] = m.Jr;
        expected[base + 2 * 0x0F] = m.Kt;
    }
    // Words are little-endian, so the old word at a is before[a] | before[a + 1] << 8. Any word
    // outside the expected map must be unchanged.
    for (uint32_t a = 0; a < 0x2000; a += 2) {
        const uint16_t now = drive().eepromWord(a);
        const auto it = expected.find(a);
        if (it != expected.end()) {
            EXPECT_EQ(now, it->second) << std::hex << a;
        } else {
            EXPECT_EQ(now, before[a] | (before[a + 1] << 8)) << "changed: " << std::hex << a;
        }
    }
    EXPECT_EQ(drive().ram(0x0E), m.Jr);
    EXPECT_EQ(drive().ram(0x0F), m.Kt);
    // In order: table, record, then each parameter's RAM word and images.
    const auto w = writes();
    // 128 table words, 7 record words, and for each of Pr0E and Pr0F one RAM word plus three
    // images give 143 writes, the same as the progress maximum.
    ASSERT_EQ(w.size(), 128u + 7u + 8u);
    EXPECT_EQ(w[0], std::make_pair(kWriteEeprom, 0x1C40u));
    // The table runs in steps of two from 0x1C40 to 0x1C40 + 2 × 127 = 0x1D3E, and then the record
    // begins at 0x1C00.
    EXPECT_EQ(w[127], std::make_pair(kWriteEeprom, 0x1D3Eu));
    EXPECT_EQ(w[128], std::make_pair(kWriteEeprom, 0x1C00u));
    // w[135] and w[139] are the RAM writes, each followed by its three images. The last image is
    // at 0x1800 + 2 × 0x0F = 0x181E.
    EXPECT_EQ(w[135], std::make_pair(kWriteWord, 0x0Eu));
    EXPECT_EQ(w[139], std::make_pair(kWriteWord, 0x0Fu));
    EXPECT_EQ(w[142], std::make_pair(kWriteEeprom, 0x181Eu));
    // Every EEPROM word written was read back.
    EXPECT_EQ(test::RequestsOf(drive(), kReadEeprom).size(), 128u + 7u + 6u);
    EXPECT_EQ(progress.barMaximum, 143);
    EXPECT_TRUE(tool.DriveInfoRequested);

    // The drive's record as the drive group shows it.
    ASSERT_TRUE(tool.ReadDriveGainInfo(link()));
    EXPECT_EQ(tool.driveTexts().FitMotor, QStringLiteral(u"750W/3000RPM\r80系列"));
}

TEST_F(GainWriteTest, AFailedTableWordStopsBeforeTheMotorRecord) {
    // Table word (3, 2) is 0x1C40 + 2 × (3 × 8 + 2) = 0x1C74.
    drive().addFault(sim::FaultRule(sim::FaultKind::BusyReply, kWriteEeprom, sim::kForever, 0,
                                    gain_eeprom::tableWord(3, 2)));
    EXPECT_FALSE(tool.WriteGainToDrive(link(), dialogs, progress, false));
    ASSERT_EQ(dialogs.entries.size(), 2u);
    EXPECT_TRUE(dialogs.entries[1].text.startsWith(TipMessages()[41]));
    EXPECT_TRUE(dialogs.entries[1].text.contains(QStringLiteral("EEPROM 0x1C74")));
    EXPECT_EQ(dialogs.entries[1].icon, MessageIcon::Error);
    const auto w = writes();
    ASSERT_FALSE(w.empty());
    // The failing write is the last request, so the motor record at 0x1C00 and the Pr0E image keep
    // their old bytes.
    EXPECT_EQ(w.back(), std::make_pair(kWriteEeprom, 0x1C74u));
    for (uint32_t a = 0x1C00; a < 0x1C10; ++a) {
        EXPECT_EQ(drive().eepromByte(a), before[a]) << std::hex << a;
    }
    EXPECT_EQ(drive().parameterImage(0, 0x0E), before[0x1C] | (before[0x1D] << 8));
}

TEST_F(GainWriteTest, RefusalsSendNothing) {
    // No answer Yes, a capture running, no connection, a faulty model.
    dialogs.defaultAnswer = false;
    EXPECT_FALSE(tool.WriteGainToDrive(link(), dialogs, progress, false));
    dialogs.defaultAnswer = true;
    // With Yes given, a running capture alone is refused with tip 46.
    EXPECT_FALSE(tool.WriteGainToDrive(link(), dialogs, progress, true));
    EXPECT_EQ(dialogs.entries.back().text, TipMessages()[46]);
    link().setConnected(false);
    EXPECT_FALSE(tool.WriteGainToDrive(link(), dialogs, progress, false));
    EXPECT_EQ(dialogs.entries.back().text, TipMessages()[2]);
    EXPECT_EQ(dialogs.entries.back().caption, caption::warning());
    link().setConnected(true);
    // Row 07 with only two cells makes the model faulty, so nothing is written and the message
    // names 07.
    tool.LoadGainFile(gainFile("07", "07=1\t2"));
    tool.SelectModel(0);
    EXPECT_FALSE(tool.WriteGainToDrive(link(), dialogs, progress, false));
    EXPECT_TRUE(dialogs.entries.back().text.contains(QStringLiteral("07")));
    // Across all four refusals, no write request went out.
    EXPECT_TRUE(writes().empty());
}

TEST_F(GainWriteTest, DriveWordsThatCouldNotBeReadShowUnknown) {
    // Before any read, every drive text is unknown.
    const GainInfoTexts fresh = tool.driveTexts();
    EXPECT_EQ(fresh.Jr, QStringLiteral(u"未知"));
    // 0x1C02 and 0x1C08 are the second and fifth record words; one read comes back busy and the
    // other gets no reply. Kt and the fitted motor, which needs PN, show as unknown while Jr and
    // In are filled in, and the call still returns false.
    drive().addFault(
        sim::FaultRule(sim::FaultKind::BusyReply, kReadEeprom, sim::kForever, 0, 0x1C02));
    drive().addFault(
        sim::FaultRule(sim::FaultKind::NoReply, kReadEeprom, sim::kForever, 0, 0x1C08));
    EXPECT_FALSE(tool.ReadDriveGainInfo(link()));
    const GainInfoTexts t = tool.driveTexts();
    EXPECT_NE(t.Jr, QStringLiteral(u"未知"));
    EXPECT_EQ(t.Kt, QStringLiteral(u"未知"));
    EXPECT_NE(t.In, QStringLiteral(u"未知"));
    EXPECT_EQ(t.FitMotor, QStringLiteral(u"未知"));
    // Without a readable record, the title has no motor suffix.
    EXPECT_EQ(t.GroupTitle, QStringLiteral(u"当前驱动器增益信息(驱动器)"));
}

}  // namespace
}  // namespace tevra
