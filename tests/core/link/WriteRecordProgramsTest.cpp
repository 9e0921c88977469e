// tevra-cli's writes in the write record of its program folder, and `tevra-cli log`.

#include <gtest/gtest.h>

#include "ProgramsFixture.h"

namespace tevra {
namespace {

using test::Programs;

TEST_F(Programs, CommandWritesAreRecordedAndLogPrintsThemByDrive) {
    // Each run names the scratch folder, so all the commands share one write record under its Log
    // folder.
    const QStringList folder = {QStringLiteral("--program-dir"), scratch_.path()};
    EXPECT_EQ(cli(folder +
                  QStringList{QStringLiteral("write"), QStringLiteral("12"), QStringLiteral("300")})
                  .exitCode,
              0);
    // After this command, control 51 fails with exit code 1 and its line ends with ErrorCount 4.
    EXPECT_TRUE(
        simCommand(QStringLiteral("silence on 51")).startsWith(QLatin1String("silence on")));
    EXPECT_EQ(cli(folder + QStringList{QStringLiteral("control"), QStringLiteral("51")}).exitCode,
              1);
    // A line another drive left in the same record.
    scratch_.write(
        QStringLiteral("Log/DriveWrites.log"),
        scratch_.read(QStringLiteral("Log/DriveWrites.log")) +
            "2026-12-12 08:00:00.000\tTVD-B\t0BADCAFE\tx\tWriteWord\t10\t5\t\xB3\xC9\xB9\xA6"
            "\r\n");

    // log prints the three lines in file order: the write, the failed control, and the line added
    // by hand.
    const Result all = cli(folder + QStringList{QStringLiteral("log")});
    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    const QStringList lines = all.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << all.out.toStdString();
    const QStringList write = lines[0].split(u'\t');
    ASSERT_EQ(write.size(), 8);
    // Field 0 is the time and is skipped; the value and the outcome follow the address.
    EXPECT_EQ(write.mid(1), (QStringList{"TVD-A04-220V", "03242011", "tevra-cli write", "WriteWord",
                                         "12", "300", QStringLiteral(u"成功")}));
    const QStringList control = lines[1].split(u'\t');
    ASSERT_EQ(control.size(), 8);
    // Compares from index 2 on, skipping the time and the information number; a control code has
    // no value, which leaves that field empty.
    EXPECT_EQ(control.mid(2), (QStringList{"03242011", "tevra-cli control", "SendControlCode", "51",
                                           "", QStringLiteral(u"失败 (ErrorCount 4)")}));

    // The serial is matched regardless of case, so only the hand-added drive's line is printed,
    // and its outcome must show the same text as a success written by the program.
    const Result one = cli(folder + QStringList{QStringLiteral("log"), QStringLiteral("--drive"),
                                                QStringLiteral("0badcafe")});
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_EQ(one.out.split(u'\n', Qt::SkipEmptyParts).size(), 1);
    EXPECT_TRUE(one.out.contains(QStringLiteral(u"\t成功"))) << one.out.toStdString();
    // A --drive with no serial and an unknown extra argument both give exit code 2.
    EXPECT_EQ(cli(folder + QStringList{QStringLiteral("log"), QStringLiteral("--drive")}).exitCode,
              2);
    EXPECT_EQ(cli(folder + QStringList{QStringLiteral("log"), QStringLiteral("extra")}).exitCode,
              2);
}

}  // namespace
}  // namespace tevra
