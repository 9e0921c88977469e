// The maintenance tools' tevra-cli commands against tevra-drive-sim, as programs.

#include <gtest/gtest.h>

#include "ProgramsFixture.h"
#include "TestSupport.h"

namespace tevra {
namespace {

using test::Programs;

TEST_F(Programs, ParamCheckFindsAndRepairsAPlantedMismatch) {
    // Pr05 differs in its second image.
    simCommand(QStringLiteral("eeprom 140A 4660"));
    Result r = cli({QStringLiteral("param-check")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The report gives the checked range and the mismatch count, then a row with the number, the
    // Pr, and the address and value of each image.
    EXPECT_TRUE(r.out.contains(QStringLiteral("checked Pr00..Pr14F, 1 mismatching")))
        << r.out.toStdString();
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("1      05    000A  000A    140A  1234    180A  000A")))
        << r.out.toStdString();

    // Without --yes the repair is refused; with it, area 2 goes into all three images.
    r = cli({QStringLiteral("param-check"), QStringLiteral("--repair"), QStringLiteral("1"),
             QStringLiteral("--from"), QStringLiteral("2")});
    // Without --yes the repair ends with 1, and image 0 still holds 10.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(simCommand(QStringLiteral("eeprom A")), QStringLiteral("eeprom 000A = 10 (0x000A)"));
    r = cli({QStringLiteral("--yes"), QStringLiteral("param-check"), QStringLiteral("--repair"),
             QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("2")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(simCommand(QStringLiteral("eeprom A")),
              QStringLiteral("eeprom 000A = 4660 (0x1234)"));
    EXPECT_EQ(simCommand(QStringLiteral("eeprom 180A")),
              QStringLiteral("eeprom 180A = 4660 (0x1234)"));
    // --repair without --from ends with 2, the code these tests expect for bad arguments, as with
    // dump end 10000 and an unknown zero-drift name.
    EXPECT_EQ(cli({QStringLiteral("param-check"), QStringLiteral("--repair"), QStringLiteral("1")})
                  .exitCode,
              2);
}

TEST_F(Programs, EepromDumpPrintsRowsAndStopsAtAFailedRead) {
    simCommand(QStringLiteral("eeprom 12 0xBEEF"));
    Result r = cli({QStringLiteral("eeprom-dump"), QStringLiteral("1F")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A dump to 0x1F prints three non-empty lines, and the third is the row at 0x0010, with 0xBEEF
    // as its second word.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("0010    0348  BEEF")))
        << lines[2].toStdString();

    // Making reads at 0x14 busy cuts the dump there: exit code 1 and the address in the error.
    simCommand(QStringLiteral("busy on 1A at 14"));
    r = cli({QStringLiteral("eeprom-dump"), QStringLiteral("1F")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("0x0014"))) << r.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("eeprom-dump"), QStringLiteral("10000")}).exitCode, 2);
}

TEST_F(Programs, ZeroDriftAndVoltageCalibrationWriteWhatTheyComputed) {
    // Zero drift with --eeprom stores the computed Pr0A in RAM and in the image at 0x1800 + 2 ×
    // 0x0A = 0x1814.
    Result r = cli({QStringLiteral("--yes"), QStringLiteral("zero-drift"),
                    QStringLiteral(u"U相电流零漂"), QStringLiteral("--eeprom")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Pr0A = "))) << r.out.toStdString();
    const QString ram = simCommand(QStringLiteral("ram A"));
    // section(' ', 3) drops the first three words, the command, the address and the '=', so only
    // the values are compared.
    EXPECT_EQ(simCommand(QStringLiteral("eeprom 1814")).section(' ', 3), ram.section(' ', 3));
    const int offset = ram.section(' ', 3, 3).toInt();
    // The test accepts any offset from 4 to 8.
    EXPECT_GE(offset, 4);
    EXPECT_LE(offset, 8);
    EXPECT_EQ(cli({QStringLiteral("zero-drift"), QStringLiteral("nothing")}).exitCode, 2);

    // Both points use 100, and the command ends with 1.
    EXPECT_EQ(cli({QStringLiteral("voltage-cal"), QStringLiteral("100"), QStringLiteral("2000"),
                   QStringLiteral("100"), QStringLiteral("3000")})
                  .exitCode,
              1);
    // Coefficient 6536 and zero 26 land in RAM words 6 and 4.
    r = cli({QStringLiteral("--yes"), QStringLiteral("voltage-cal"), QStringLiteral("3000"),
             QStringLiteral("1906"), QStringLiteral("3300"), QStringLiteral("2094")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("coefficient 6536, zero 26")));
    EXPECT_EQ(simCommand(QStringLiteral("ram 6")), QStringLiteral("ram 0006 = 6536 (0x1988)"));
    EXPECT_EQ(simCommand(QStringLiteral("ram 4")), QStringLiteral("ram 0004 = 26 (0x001A)"));
    // Without --eeprom the images keep the old values.
    EXPECT_EQ(simCommand(QStringLiteral("eeprom C")),
              QStringLiteral("eeprom 000C = 6500 (0x1964)"));
}

}  // namespace
}  // namespace tevra
