/*
 * Drives the adaptive backup and import tools against the simulated drive. Backup reads a low and
 * a high EEPROM word for each adaptive entry and writes an [Adaptive] header, then one eight-digit
 * hex line per entry with the high word first. Import checks the whole file and then writes both
 * words back. The tests also hold that a malformed file is refused before any EEPROM write, and
 * that a failed read leaves no file.
 */
#include <gtest/gtest.h>

#include "../parameters/ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "text/Gbk.h"
#include "text/TextFile.h"
#include "tools/AdaptiveFile.h"

namespace tevra {
namespace {

constexpr int kWriteEeprom = 0x1B;

// Each test gets its own scratch directory and a dialog recorder whose last entry shows the
// outcome.
class AdaptiveTest : public test::SimDriveTest {
  protected:
    QString file(const QString& name) const { return dir.file(name); }
    test::ScratchDir dir;
    test::RecordingDialogs dialogs;
};

TEST_F(AdaptiveTest, BackupAndImportRoundTrip) {
    // Low words are 0xA000 + k and high words are k, except that entry 23 gets 0xFFFF to test the
    // top value. Entry 1 becomes 0001A001 and entry 23 becomes FFFFA017.
    for (int k = 0; k < adaptive::kCount; ++k) {
        drive().setEepromWord(adaptive::lowAddress(k), static_cast<uint16_t>(0xA000 + k));
        drive().setEepromWord(adaptive::highAddress(k),
                              static_cast<uint16_t>(k == 23 ? 0xFFFF : k));
    }
    ASSERT_TRUE(AdaptiveBackup(link(), file("a.txt"), dialogs, false));
    EXPECT_EQ(dialogs.entries.back().text, QStringLiteral(u"操作成功，数据已备份！"));
    const QByteArray bytes = dir.read("a.txt");
    EXPECT_TRUE(bytes.startsWith("[Adaptive]\r\n0000A000\r\n0001A001\r\n"));
    EXPECT_TRUE(bytes.endsWith("FFFFA017\r\n"));

    // Zeroing the words first means the values read afterwards can only have come from the import.
    for (int k = 0; k < adaptive::kCount; ++k) {
        drive().setEepromWord(adaptive::lowAddress(k), 0);
        drive().setEepromWord(adaptive::highAddress(k), 0);
    }
    // A differently cased, blank-padded header is accepted.
    dir.write("b.txt", QByteArray(bytes).replace("[Adaptive]", "  [adaptive] "));
    drive().clearLog();
    ASSERT_TRUE(AdaptiveImport(link(), file("b.txt"), dialogs, false));
    EXPECT_EQ(dialogs.entries.back().text, QStringLiteral(u"操作成功，数据已导入！"));
    EXPECT_EQ(drive().eepromWord(adaptive::lowAddress(5)), 0xA005);
    EXPECT_EQ(drive().eepromWord(adaptive::highAddress(23)), 0xFFFF);
    // 24 entries with two words each make 48 EEPROM writes.
    EXPECT_EQ(test::RequestsOf(drive(), kWriteEeprom).size(), 48u);
}

TEST_F(AdaptiveTest, BadFilesAreRefusedBeforeAnythingIsSent) {
    QStringList good{"[Adaptive]"};
    for (int k = 0; k < 24; ++k) {
        good << QStringLiteral("%1").arg(k, 8, 16, QLatin1Char('0'));
    }
    // A wrong line count or a wrong header is reported as a damaged file. A line that is not a hex
    // word of at most eight digits is reported as a format error. Each refusal shows exactly one
    // dialog.
    const struct {
        QStringList lines;
        const char16_t* message;
    } cases[] = {
        {good.mid(0, 24), u"文件损坏，数据被禁止导入！"},
        {good + QStringList{"0"}, u"文件损坏，数据被禁止导入！"},
        {QStringList{"[Other]"} + good.mid(1), u"文件损坏，数据被禁止导入！"},
        {good.mid(0, 10) + QStringList{"12G4"} + good.mid(11), u"数据格式出错"},
        {good.mid(0, 24) + QStringList{"123456789"}, u"数据格式出错"},
        {good.mid(0, 24) + QStringList{""}, u"数据格式出错"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(',').toStdString());
        ASSERT_TRUE(writeTextLines(file("bad.txt"), c.lines));
        dialogs.entries.clear();
        EXPECT_FALSE(AdaptiveImport(link(), file("bad.txt"), dialogs, false));
        ASSERT_EQ(dialogs.entries.size(), 1u);
        EXPECT_TRUE(dialogs.entries[0].text.startsWith(QString::fromUtf16(c.message)));
    }
    EXPECT_TRUE(dialogs.entries[0].text.contains(QStringLiteral(u"第25行")));
    EXPECT_TRUE(test::RequestsOf(drive(), kWriteEeprom).empty());
}

TEST_F(AdaptiveTest, AFailedReadSavesNoFileAndAFailedSaveIsNoSuccess) {
    // Reads of the sixth entry's high word always come back busy, so backup stops there and the
    // message names that address.
    drive().addFault(sim::FaultRule(sim::FaultKind::BusyReply, 0x1A, sim::kForever, 0,
                                    adaptive::highAddress(5)));
    EXPECT_FALSE(AdaptiveBackup(link(), file("a.txt"), dialogs, false));
    EXPECT_TRUE(dialogs.entries.back().text.contains(QStringLiteral("0x0655")));
    EXPECT_FALSE(QFile::exists(file("a.txt")));
    drive().clearFaults();
    // A path through folders that do not exist makes the save fail, and this is reported as an
    // error, not as success.
    EXPECT_FALSE(AdaptiveBackup(link(), file("no/such/folder/a.txt"), dialogs, false));
    EXPECT_EQ(dialogs.entries.back().caption, QStringLiteral(u"错误"));
}

}  // namespace
}  // namespace tevra
