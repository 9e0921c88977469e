// tevra-drive-sim and tevra-cli as programs, talking over a pseudo-terminal.

#include <gtest/gtest.h>

#include "ProgramsFixture.h"
#include "TestSupport.h"
#include "link/CommunicationProtocol.h"

namespace tevra {
namespace {

using test::Programs;

// A native request frame with its checksum, as hexadecimal text "AA 08 ...".
QString nativeFrame(std::initializer_list<int> bytes) {
    // Appends the checksum NativeChecksum gives over the bytes so far, then renders the frame as
    // spaced upper-case hex, the form the drive's "frames 1" answer is compared against. For the
    // probe bytes AA 08 01 10 01 00 00 the byte sum is 0xC4, so the checksum is 0x3C.
    QByteArray b;
    for (int v : bytes) {
        b.append(static_cast<char>(v));
    }
    b.append(static_cast<char>(frame::NativeChecksum(
        reinterpret_cast<const uint8_t*>(b.constData()), static_cast<int>(b.size()))));
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

TEST_F(Programs, EveryCommandGoesOutByteForByte) {
    struct Case {
        QStringList args;
        QString output;     // contained in standard output
        QString lastFrame;  // the last frame the drive received
    };
    // Addresses are given in hex and stored low byte first: "1234" goes out as 34 12, "310" as 10
    // 03. Values are decimal or 0x-prefixed: 48879 goes out as EF BE, and -2 as FE FF FF FF. The
    // reads follow their writes in this list and expect the value just written (0x5678 is 22136),
    // so the order of the cases matters.
    const Case cases[] = {
        {{QStringLiteral("probe")},
         QStringLiteral("ok"),
         QStringLiteral("AA 08 01 10 01 00 00 3C")},
        {{QStringLiteral("write"), QStringLiteral("1234"), QStringLiteral("0x5678")},
         QStringLiteral("ok"),
         QStringLiteral("AA 0A 01 11 34 12 00 78 56 26")},
        {{QStringLiteral("read"), QStringLiteral("1234")},
         QStringLiteral("22136 (0x5678"),
         nativeFrame({0xAA, 8, 1, 0x10, 0x34, 0x12, 0})},
        {{QStringLiteral("write32"), QStringLiteral("310"), QStringLiteral("-2")},
         QStringLiteral("ok"),
         nativeFrame({0xAA, 12, 1, 0x17, 0x10, 0x03, 0, 0xFE, 0xFF, 0xFF, 0xFF})},
        {{QStringLiteral("read32"), QStringLiteral("310")},
         QStringLiteral("signed -2)"),
         nativeFrame({0xAA, 8, 1, 0x16, 0x10, 0x03, 0})},
        {{QStringLiteral("eeprom-write"), QStringLiteral("1402"), QStringLiteral("48879")},
         QStringLiteral("ok"),
         nativeFrame({0xAA, 10, 1, 0x1B, 0x02, 0x14, 0, 0xEF, 0xBE})},
        {{QStringLiteral("eeprom-read"), QStringLiteral("1402")},
         QStringLiteral("48879 (0xBEEF)"),
         nativeFrame({0xAA, 8, 1, 0x1A, 0x02, 0x14, 0})},
        {{QStringLiteral("eeprom-read"), QStringLiteral("500"), QStringLiteral("--byte")},
         QStringLiteral("84 (0x54)"),
         nativeFrame({0xAA, 8, 1, 0x1E, 0x00, 0x05, 0})},
        {{QStringLiteral("control"), QStringLiteral("50")},
         QStringLiteral("ok"),
         QStringLiteral("AA 07 01 50 AA 55 FF")},
        {{QStringLiteral("info")},
         QStringLiteral("software version (5): V1.06"),
         nativeFrame({0xAA, 8, 1, 0x1E, 0x1D, 0x05, 0})},
        {{QStringLiteral("modbus-read"), QStringLiteral("1")},
         QString(),
         QStringLiteral("01 03 00 01 00 01 D5 CA")},
    };
    // Each case runs the command-line program as its own process and then asks the drive for the
    // last frame it received. The modbus-read case gives no output text to look for, so only its
    // frame and exit code are checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Result r = cli(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.output)) << r.out.toStdString();
        EXPECT_EQ(simCommand(QStringLiteral("frames 1")), c.lastFrame);
    }
    // The loop compares one output fragment for each case, so info runs again to check its other
    // lines.
    const Result info = cli({QStringLiteral("info")});
    EXPECT_TRUE(info.out.contains(QStringLiteral("information number (3): TVD-A04")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("serial number: 03242011")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("drive information number: TVD-A04-220V")));
}

// Exit code 1 means a transaction failed (a station or baud rate the drive does not answer). Exit
// code 2 means the arguments were rejected: a missing address, a non-hex address or an unknown
// command. Exit code 3 comes from the port run below.
TEST_F(Programs, FailuresEndWithTheirExitCodes) {
    EXPECT_EQ(
        cli({QStringLiteral("--station"), QStringLiteral("2"), QStringLiteral("probe")}).exitCode,
        1);
    EXPECT_EQ(
        cli({QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("probe")}).exitCode,
        1);
    EXPECT_EQ(cli({QStringLiteral("read")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("read"), QStringLiteral("XYZ")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("bogus")}).exitCode, 2);
    QProcess p;
    p.start(
        test::programDir() + QStringLiteral("/tevra-cli"),
        {QStringLiteral("--port"), scratch_.file(QStringLiteral("none")), QStringLiteral("probe")});
    p.waitForFinished(10000);
    EXPECT_EQ(p.exitCode(), 3);

    // Faults set on the running drive: a corrupt reply is retried four times and the read
    // fails without printing a value.
    EXPECT_EQ(simCommand(QStringLiteral("corrupt on 10")), QStringLiteral("corrupt on for 10"));
    // The drive corrupts its replies, so all four attempts are rejected. Nothing reaches standard
    // output and the error text reports ErrorCount 4.
    const Result r = cli({QStringLiteral("read"), QStringLiteral("1")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("ErrorCount 4"))) << r.err.toStdString();
    sim_.write("counts\n");
    QStringList counts;
    // Drive lines are read until an empty line, a line starting "10:" or ten lines, so a missing
    // count line cannot keep the loop running.
    for (QString line = simLine(); !line.isEmpty() && counts.size() < 10; line = simLine()) {
        counts << line;
        if (line.startsWith(QLatin1String("10:"))) {
            break;
        }
    }
    EXPECT_TRUE(counts.contains(QStringLiteral("10: 4")))
        << counts.join(QLatin1Char('|')).toStdString();
    // Once the faults are cleared the same read succeeds. This shows that the faults caused the
    // failure, not the link or the earlier failed runs.
    EXPECT_EQ(simCommand(QStringLiteral("clear-faults")), QStringLiteral("faults cleared"));
    EXPECT_EQ(cli({QStringLiteral("read"), QStringLiteral("1")}).exitCode, 0);
}

// A drive that answers every read 130 ms late: the read gives up after 100 ms, and the
// late reply is not taken as the answer of the next program's read of another address.
TEST_F(Programs, ALateReplyIsNotTheNextReadsValue) {
    // The drive echoes each value in decimal and hex: 1111 is 0x0457.
    EXPECT_EQ(simCommand(QStringLiteral("ram 5 1111")), QStringLiteral("ram 0005 = 1111 (0x0457)"));
    EXPECT_EQ(simCommand(QStringLiteral("ram 6 2222")), QStringLiteral("ram 0006 = 2222 (0x08AE)"));
    EXPECT_EQ(simCommand(QStringLiteral("delay 130 10")), QStringLiteral("delay 130 for 10"));
    const Result first = cli({QStringLiteral("read"), QStringLiteral("5")});
    EXPECT_EQ(first.exitCode, 1);
    // The delay is still active, so this read fails as well. It must not print 1111, the late
    // reply to the read of address 5.
    const Result second = cli({QStringLiteral("read"), QStringLiteral("6")});
    EXPECT_EQ(second.exitCode, 1) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral("1111"))) << second.out.toStdString();
    EXPECT_EQ(simCommand(QStringLiteral("delay off")), QStringLiteral("delay off"));
    // With the delay off, address 6 reads back its own value, 2222.
    const Result third = cli({QStringLiteral("read"), QStringLiteral("6")});
    EXPECT_EQ(third.exitCode, 0);
    EXPECT_TRUE(third.out.contains(QStringLiteral("2222"))) << third.out.toStdString();
}

}  // namespace
}  // namespace tevra
