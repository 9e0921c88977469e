// tevra-cli monitor and alarms against tevra-drive-sim.

#include <gtest/gtest.h>

#include "ParameterTestSupport.h"
#include "ProgramsFixture.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

using test::Programs;

TEST_F(Programs, AlarmsListsEveryRowAndTheLamp) {
    // With no alarm bits set, every row and the lamp line print and the command exits 0.
    const Result clear = cli({QStringLiteral("alarms")});
    ASSERT_EQ(clear.exitCode, 0) << clear.err.toStdString();
    QStringList lines = clear.out.split(u'\n', Qt::SkipEmptyParts);
    // Each alarm row is tab-separated as code, name and state, and the first row belongs to code
    // 1.
    EXPECT_EQ(lines.first(), QStringLiteral(u"Err01\t过电流\t未报警"));
    EXPECT_EQ(lines.last(), QStringLiteral("lamp off"));
    // Filtering on a tab directly followed by 报警 catches only active rows, because the inactive
    // state 未报警 has 未 between the tab and 报警.
    EXPECT_EQ(lines.filter(QStringLiteral(u"\t报警")).size(), 0);

    // The simulator echoes a command it accepted, so an exact echo confirms the alarm bit was set.
    EXPECT_EQ(simCommand(QStringLiteral("alarm 3 on")), QStringLiteral("alarm 3 on"));
    EXPECT_EQ(simCommand(QStringLiteral("alarm 66 on")), QStringLiteral("alarm 66 on"));
    const Result on = cli({QStringLiteral("alarms")});
    ASSERT_EQ(on.exitCode, 0);
    lines = on.out.split(u'\n', Qt::SkipEmptyParts);
    // Only the two codes switched on in the simulator appear as active, in row order.
    EXPECT_EQ(lines.filter(QStringLiteral(u"\t报警")),
              (QStringList{QStringLiteral(u"Err03\t欠电压\t报警"),
                           QStringLiteral(u"Err66\t电源板通信异常\t报警")}));
    EXPECT_EQ(lines.last(), QStringLiteral("lamp on"));

    // Silencing the simulator for the status register at 6FC6 alone is enough to make the command
    // exit 1, because the lamp state then cannot be decided.
    simCommand(QStringLiteral("silence on 16 at 6FC6"));
    EXPECT_EQ(cli({QStringLiteral("alarms")}).exitCode, 1)
        << "one status register did not answer: no lamp state";
    simCommand(QStringLiteral("silence on 16"));
    EXPECT_EQ(cli({QStringLiteral("alarms")}).exitCode, 1) << "no status register answered";
}

TEST_F(Programs, MonitorReadsEveryRowOnceByLevel) {
    // Switching the signal off leaves the RAM word fixed at the value set on the next line, so the
    // formatted row can be checked exactly.
    EXPECT_EQ(simCommand(QStringLiteral("signal 6F0A off")), QStringLiteral("signal 6F0A off"));
    // The simulator answers a RAM write with the value in decimal and in hex.
    EXPECT_EQ(simCommand(QStringLiteral("ram 6F0A 3105")),
              QStringLiteral("ram 6F0A = 3105 (0x0C21)"));
    const Result user = cli({QStringLiteral("monitor")});
    ASSERT_EQ(user.exitCode, 0) << user.err.toStdString();
    const QStringList rows = user.out.split(u'\n', Qt::SkipEmptyParts);
    // The user level prints 22 rows, and the --admin run below prints 29.
    EXPECT_EQ(rows.size(), 22);
    // The raw word 3105 is shown as 310.50, divided by ten and printed with two decimals.
    EXPECT_TRUE(rows.contains(QStringLiteral(u"母线电压\t310.50\tV"))) << user.out.toStdString();

    const Result admin = cli({QStringLiteral("monitor"), QStringLiteral("--admin")});
    ASSERT_EQ(admin.exitCode, 0) << admin.err.toStdString();
    EXPECT_EQ(admin.out.split(u'\n', Qt::SkipEmptyParts).size(), 29);

    // Silencing every reply makes the command exit 1, but the rows still print with an empty value
    // field between the tabs.
    simCommand(QStringLiteral("silence on"));
    const Result silent = cli({QStringLiteral("monitor")});
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_TRUE(silent.out.startsWith(QStringLiteral(u"电机速度\t\trpm")));
}

TEST_F(Programs, EncoderBackupChangeImportAndSave) {
    const QString file = scratch_.file(QStringLiteral("encoder.edp"));
    // The note is passed with a literal backslash-n, and the file records it as two lines
    // (LineNum=2).
    const Result backup = cli({QStringLiteral("encoder-backup"), file, QStringLiteral("--note"),
                               QStringLiteral("line 1\\nline 2")});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    EXPECT_TRUE(backup.out.contains(TipMessages()[60]));
    const QByteArray bytes = scratch_.read(QStringLiteral("encoder.edp"));
    // The backup is written with CRLF line ends, and its value section starts with the entry for
    // 190.
    EXPECT_TRUE(bytes.contains("ParaStrAdr=1A0\r\n\r\n[PraVal]\r\nPraLen=17\r\n190=2\r\n"));
    EXPECT_TRUE(bytes.contains("LineNum=2\r\n\r\n[BottomSoft]"));

    // Another encoder and changed RAM values: the import puts the backup back into RAM,
    // the save into the encoder, and the encoder gives it back on 0x50.
    EXPECT_EQ(simCommand(QStringLiteral("encoder 195 77")).left(18),
              QStringLiteral("encoder Pr195 = 77"));
    EXPECT_EQ(simCommand(QStringLiteral("ram 195 7")), QStringLiteral("ram 0195 = 7 (0x0007)"));
    const Result import = cli({QStringLiteral("encoder-import"), file});
    ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
    EXPECT_TRUE(import.out.contains(TipMessages()[61]));
    // The import put the backup's 105 back into RAM over the 7 written just before.
    EXPECT_EQ(simCommand(QStringLiteral("ram 195")), QStringLiteral("ram 0195 = 105 (0x0069)"));
    const Result save = cli({QStringLiteral("encoder-save")});
    ASSERT_EQ(save.exitCode, 0) << save.err.toStdString();
    // Overwriting RAM with 1 first means that a 105 after control 50 can only have come from the
    // encoder.
    simCommand(QStringLiteral("ram 195 1"));
    EXPECT_EQ(cli({QStringLiteral("control"), QStringLiteral("50")}).exitCode, 0);
    EXPECT_EQ(simCommand(QStringLiteral("ram 195")), QStringLiteral("ram 0195 = 105 (0x0069)"));

    // A file with a value that does not fit a word: refused, nothing written.
    QByteArray bad = bytes;
    // 70000 is larger than 65535, so it does not fit a 16-bit word.
    bad.replace("195=105", "195=70000");
    scratch_.write(QStringLiteral("bad.edp"), bad);
    simCommand(QStringLiteral("ram 195 9"));
    const Result refused = cli({QStringLiteral("encoder-import"), scratch_.file("bad.edp")});
    EXPECT_EQ(refused.exitCode, 1);
    // RAM still holds 9, so the refused import wrote nothing at all.
    EXPECT_EQ(simCommand(QStringLiteral("ram 195")), QStringLiteral("ram 0195 = 9 (0x0009)"));
    simCommand(QStringLiteral("silence on 52"));
    // With the simulator silenced for 52, the save exits 1.
    EXPECT_EQ(cli({QStringLiteral("encoder-save")}).exitCode, 1);
}

TEST_F(Programs, IplcShowsTheSegmentsAndWritesWithThePagesRules) {
    const Result shown = cli({QStringLiteral("iplc")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QStringList lines = shown.out.split(u'\n', Qt::SkipEmptyParts);
    // The listing has three groups of 56, 8 and 8 lines.
    EXPECT_EQ(lines.size(), 56 + 8 + 8);
    EXPECT_TRUE(lines.contains(QStringLiteral(u"C1\tLPCM段1定长行程\t10000")));
    EXPECT_TRUE(lines.contains(QStringLiteral(u"脉冲系数\t1")));
    EXPECT_TRUE(lines.contains(QStringLiteral(
        u"段2控制字\t0x3102 触发:自动运行 Y4:输出 Y5:不输出 X2:急停 定位:绝对定位")));

    // With --eeprom, the 32-bit value goes to EEPROM as two words.
    const Result written = cli({QStringLiteral("iplc-write"), QStringLiteral("C9"),
                                QStringLiteral("-70000"), QStringLiteral("--eeprom")});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(written.out.endsWith(QStringLiteral(u"C9\tLPCM段2定长行程\t-70000\n")));
    // -70000 as a 32-bit word is 0xFFFEEE90, so the low word 0xEE90 (61072) goes to 1592 and the
    // high word 0xFFFE (65534) to 1594.
    EXPECT_EQ(simCommand(QStringLiteral("eeprom 1592")),
              QStringLiteral("eeprom 1592 = 61072 (0xEE90)"));
    EXPECT_EQ(simCommand(QStringLiteral("eeprom 1594")),
              QStringLiteral("eeprom 1594 = 65534 (0xFFFE)"));
    // Without --eeprom, this write of 9000 to C5 is refused, and the RAM word keeps its 1000.
    const Result refused =
        cli({QStringLiteral("iplc-write"), QStringLiteral("C5"), QStringLiteral("9000")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(simCommand(QStringLiteral("ram C5")), QStringLiteral("ram 00C5 = 1000 (0x03E8)"));
}

}  // namespace
}  // namespace tevra
