/*
 * Checks the write record kept by the drive link: each write transaction a link makes against a
 * simulated drive becomes one line carrying the time, the drive's information and serial numbers,
 * the requester, the transaction name, the hex address, the value and the outcome. The fixture
 * gives the link a record in a scratch program folder and reads it back through ReadWriteRecord,
 * so the tests judge both what the link appends and how the file parses. The identity comes from
 * ReadDriveIdentity or, when nothing read it, from the link's own reads before its first write.
 * The requester comes from a RequesterScope or a requester source. The last test drives
 * WriteRecord and the parse, filter and drive-listing functions directly on a file.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "link/WriteRecord.h"
#include "parameters/ParameterImport.h"
#include "parameters/ParameterWriter.h"
#include "parameters/StatusProgress.h"
#include "shell/ConnectionController.h"
#include "shell/ProgramFolders.h"
#include "text/Gbk.h"

namespace tevra {
namespace {

// Request codes counted on the simulated drive; kWriteWord also selects the request that the
// no-reply injection applies to.
constexpr int kWriteWord = 0x11, kReadEepromWord = 0x1A, kReadEepromByte = 0x1E;

// A drive with a known identity, a link with a write record in a scratch program folder.
class WriteRecordTest : public test::SimDriveTest {
  protected:
    // The information and serial numbers set here are what every entry must carry. Both program
    // folders point at the scratch directory, so the record lands in its Log folder.
    void SetUp() override {
        test::SimDriveTest::SetUp();
        drive().setInfoNumber("TVD-A 7");
        drive().setSerialNumberBytes({0x12, 0x34, 0x56, 0x78});
        folders_ = ProgramFolders(dir_.path(), dir_.path());
        link().setWriteRecord(std::make_shared<WriteRecord>(DriveWritesLogPath(folders_)));
    }

    // A record that cannot be read gives an empty list, so a missing file shows up as a failed
    // comparison rather than a crash.
    std::vector<WriteRecordEntry> entries() const {
        return ReadWriteRecord(DriveWritesLogPath(folders_))
            .value_or(std::vector<WriteRecordEntry>{});
    }
    // Transaction, address, value and outcome of every entry.
    std::vector<QStringList> writes() const {
        std::vector<QStringList> rows;
        for (const WriteRecordEntry& e : entries()) {
            rows.push_back({e.requester, e.transaction, e.address, e.value, e.outcome});
        }
        return rows;
    }

    test::ScratchDir dir_;
    ProgramFolders folders_;
};

TEST_F(WriteRecordTest, ParameterWriteLeavesOneLinePerTransactionWithTheDriveAndRequester) {
    // Reading the identity first lets the link fill each entry's drive fields without reading them
    // itself.
    ReadDriveIdentity(link());  // as a connection does
    {
        // The scope names the requester only for the writes inside the braces.
        DriveLink::RequesterScope scope(link(), QStringLiteral(u"参数页"));
        const auto r = WriteParameterValue(link(), 0x10, WriteWidth::Word, 1234,
                                           {.ram = true, .eeprom = true});
        ASSERT_TRUE(r.ramWritten && r.eepromWritten);
    }
    const QString ok = QStringLiteral(u"成功"), page = QStringLiteral(u"参数页");
    // One RAM write at 10, then three EEPROM writes: parameter 0x10 becomes EEPROM word 0x20, with
    // copies at 0x1420 and 0x1820. Addresses are written in hex without a prefix, and values in
    // decimal.
    EXPECT_EQ(writes(), (std::vector<QStringList>{
                            {page, "WriteWord", "10", "1234", ok},
                            {page, "WriteEepromWord", "20", "1234", ok},
                            {page, "WriteEepromWord", "1420", "1234", ok},
                            {page, "WriteEepromWord", "1820", "1234", ok},
                        }));
    for (const WriteRecordEntry& e : entries()) {
        EXPECT_EQ(e.informationNumber, QStringLiteral("TVD-A 7"));
        EXPECT_EQ(e.serialNumber, QStringLiteral("12345678"));
        const QDateTime t =
            QDateTime::fromString(e.time, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        EXPECT_TRUE(t.isValid()) << e.time.toStdString();
        // Times carry milliseconds and must lie within a minute of the local clock.
        EXPECT_LE(qAbs(t.secsTo(QDateTime::currentDateTime())), 60);
    }
    // The file: GBK lines with CR LF, eight tab-separated fields each.
    const QByteArray bytes = dir_.read(QStringLiteral("Log/DriveWrites.log"));
    // Four lines, each ending in CR LF, split on LF into five pieces with the last one empty;
    // seven tabs mean eight fields.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r'));
        EXPECT_EQ(lines[i].count('\t'), 7);
        // The requester is stored in GBK, so the check encodes it the same way.
        EXPECT_TRUE(lines[i].contains(toGbk(QStringLiteral(u"\t参数页\t"))));
    }
}

TEST_F(WriteRecordTest, ImportRecordsEveryImageWriteButNotTheBarredParameter) {
    ReadDriveIdentity(link());
    // Three parameter values, 00=5, 01=6 and 02=7; parameter 01 is barred from import.
    dir_.write("b.dpm", "[ParaNote]\r\nLineNum=0\r\n[PraVal]\r\n00=5\r\n01=6\r\n02=7\r\n");
    TNoImportPr barred;
    barred.Numbers = {0x01};
    barred.Count = 1;
    test::RecordingDialogs dialogs;
    NullStatusProgress progress;
    DriveLink::RequesterScope scope(link(), QStringLiteral("tevra-cli import"));
    ASSERT_TRUE(
        ImportParameterValues(link(), dir_.file("b.dpm"), 2, barred, folders_, dialogs, progress));
    const QString ok = QStringLiteral(u"成功"), cli = QStringLiteral("tevra-cli import");
    // The barred 01 leaves no line. Parameters 00 and 02 map to EEPROM words 00 and 04, with
    // copies at +0x1400 and +0x1800, three lines each.
    EXPECT_EQ(writes(), (std::vector<QStringList>{
                            {cli, "WriteEepromWord", "00", "5", ok},
                            {cli, "WriteEepromWord", "1400", "5", ok},
                            {cli, "WriteEepromWord", "1800", "5", ok},
                            {cli, "WriteEepromWord", "04", "7", ok},
                            {cli, "WriteEepromWord", "1404", "7", ok},
                            {cli, "WriteEepromWord", "1804", "7", ok},
                        }));
    // The import log stays as it was.
    EXPECT_TRUE(dir_.read(QStringLiteral("Log/LoadPara.log"))
                    .contains(toGbk(QStringLiteral(u"参数导入成功。"))));
}

TEST_F(WriteRecordTest, FailedWritesAreRecordedWithTheirErrorCount) {
    ReadDriveIdentity(link());
    // Two busy replies for 0x1B, a corrupt echo for every 0x51 request, and one missing reply to
    // WriteWord.
    drive().addFault({sim::FaultKind::BusyReply, 0x1B, 2});
    drive().addFault({sim::FaultKind::CorruptReply, 0x51, sim::kForever});
    drive().addFault({sim::FaultKind::NoReply, kWriteWord, 1});
    EXPECT_FALSE(link().WriteEepromWord(0x44, 9));  // busy twice: ErrorCount unchanged
    EXPECT_FALSE(link().SendControlCode(0x51));     // four bad echoes
    EXPECT_FALSE(link().WriteWord(0x22, 65535));    // silence
    // The value is recorded in decimal, so 0x12345678 appears as 305419896.
    EXPECT_TRUE(link().WriteDWord(0x30, 0x12345678));
    EXPECT_EQ(writes(),
              (std::vector<QStringList>{
                  {"", "WriteEepromWord", "44", "9", QStringLiteral(u"失败 (ErrorCount 0)")},
                  {"", "SendControlCode", "51", "", QStringLiteral(u"失败 (ErrorCount 4)")},
                  {"", "WriteWord", "22", "65535", QStringLiteral(u"失败 (ErrorCount 4)")},
                  {"", "WriteDWord", "30", "305419896", QStringLiteral(u"成功")},
              }));
    // The drive kept nothing of the failed writes.
    EXPECT_NE(drive().eepromWord(0x44), 9u);
}

TEST_F(WriteRecordTest, WithoutAKnownIdentityTheFirstWriteReadsItOnce) {
    // A command-line run never read the identity; the requester comes from the source.
    link().setRequesterSource([] { return QStringLiteral("tevra-cli write"); });
    // Clears the drive's request log so the counts below cover only these two writes.
    drive().clearLog();
    EXPECT_TRUE(link().WriteWord(0x10, 1));
    EXPECT_TRUE(link().WriteWord(0x11, 2));
    // One identity read, made of two ReadEepromWord and 30 ReadEepromByte requests, happened
    // before the first write; the second write did not repeat it.
    EXPECT_EQ(drive().requestCount(kReadEepromWord), 2);
    EXPECT_EQ(drive().requestCount(kReadEepromByte), 30);
    const auto e = entries();
    ASSERT_EQ(e.size(), 2u);
    // The second entry still carries the identity read for the first.
    EXPECT_EQ(e[1].serialNumber, QStringLiteral("12345678"));
    EXPECT_EQ(e[1].informationNumber, QStringLiteral("TVD-A 7"));
    EXPECT_EQ(e[1].requester, QStringLiteral("tevra-cli write"));
    // The identity reads leave the write's ErrorCount as the write made it.
    EXPECT_EQ(link().protocol().ErrorCount, 0);
}

TEST(WriteRecordFile, LinesParseBackFilterByDriveAndNameTheDrives) {
    test::ScratchDir dir;
    WriteRecord record(dir.file(QStringLiteral("Log/DriveWrites.log")));
    const std::vector<WriteRecordEntry> written = {
        {"2026-01-02 03:04:05.006", "TVD-A", "12345678", "参数页", "WriteWord", "10", "1", "成功"},
        {"2026-01-02 03:04:06.000", "TVD-B", "ABCDEF01", "调试页", "WriteDWord", "6FC6", "2",
         "成功"},
        {"2026-01-02 03:04:07.000", "TVD-A2", "12345678", "a\tb", "SendControlCode", "50", "",
         "失败 (ErrorCount 4)"},
    };
    for (const auto& e : written) {
        // append reports a failure through lastError.
        ASSERT_TRUE(record.append(e)) << record.lastError().toStdString();
    }
    auto read = ReadWriteRecord(record.path());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ((*read)[0], written[0]);
    // A tab inside a field is written as a space, which keeps eight fields per line.
    EXPECT_EQ((*read)[2].requester, QStringLiteral("a b"));  // a tab never splits a field

    // Filters trim the serial and compare it ignoring case. An empty filter keeps everything, and
    // "0" matches nothing, so a partial match does not count.
    EXPECT_EQ(FilterWriteRecord(*read, QStringLiteral(" abcdef01 ")).size(), 1u);
    EXPECT_EQ(FilterWriteRecord(*read, QStringLiteral("12345678")).size(), 2u);
    EXPECT_EQ(FilterWriteRecord(*read, QString()).size(), 3u);
    EXPECT_TRUE(FilterWriteRecord(*read, QStringLiteral("0")).empty());

    // One drive per serial; 12345678 takes the information number from its later line, TVD-A2, not
    // TVD-A.
    const auto drives = RecordedDrives(*read);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].serialNumber, QStringLiteral("12345678"));
    EXPECT_EQ(drives[0].informationNumber, QStringLiteral("TVD-A2"));
    EXPECT_EQ(drives[1].serialNumber, QStringLiteral("ABCDEF01"));

    // A line cut short by a crash, short lines and empty lines.
    const auto parsed = ParseWriteRecord(QByteArray("a\tb\r\n\r\nx\ty\tz\tr\tWriteWord\t10\t5\t") +
                                         toGbk(QStringLiteral(u"成")));
    // "a\tb" yields an entry with only the first two fields, the empty line is skipped, and the
    // cut line keeps the seven fields it has plus the partial outcome.
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].informationNumber, QStringLiteral("b"));
    EXPECT_TRUE(parsed[0].outcome.isEmpty());
    EXPECT_EQ(parsed[1].outcome, QStringLiteral(u"成"));

    // A missing file reads as an empty list, not as a failure.
    EXPECT_TRUE(ReadWriteRecord(dir.file(QStringLiteral("none.log")))->empty());
}

}  // namespace
}  // namespace tevra
