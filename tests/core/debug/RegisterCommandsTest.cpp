// tevra-cli registers, reg-read and reg-write against a simulated drive, with the demo
// model's register list and the demo reg28xx.mit of the build's program folder.

#include <gtest/gtest.h>

#include <QProcess>

#include "../parameters/ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "debug/RegisterLookup.h"

namespace tevra {
namespace {

using test::Request;

// Each test starts tevra-cli as a child process aimed at the simulated drive's device path and the
// build's program folder. It then checks the exit code, the printed lines and the requests the
// simulated drive logged.
class RegisterCommands : public test::SimDriveTest {
  protected:
    test::SimDriveOptions options() const override {
        test::SimDriveOptions o;
        o.openLink = false;  // tevra-cli opens the terminal itself
        return o;
    }

    struct Result {
        int exitCode = -1;
        QStringList lines;
        QString err;
    };
    // The port and program-folder options always come before the test's own arguments. Output is
    // read only after waiting up to 20000 ms for the process to end.
    Result cli(const QStringList& args) {
        QProcess p;
        p.start(test::programDir() + QStringLiteral("/tevra-cli"),
                QStringList{QStringLiteral("--port"), sim().devicePath(),
                            QStringLiteral("--program-dir"), test::programDir()} +
                    args);
        p.waitForFinished(20000);
        // SkipEmptyParts drops the empty piece after the final newline, so a command that prints
        // one line yields a one-element list.
        return {p.exitCode(),
                QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

// registers prints one tab-separated line of address, name and type per row. The model gives 64
// rows, and --dsp adds more than 200 rows after those same 64. Listing sends no frame to the
// drive.
TEST_F(RegisterCommands, ListsTheRegistersAsThePageDoes) {
    const Result ram = cli({QStringLiteral("registers")});
    ASSERT_EQ(ram.exitCode, 0) << ram.err.toStdString();
    ASSERT_EQ(ram.lines.size(), 64);
    EXPECT_EQ(ram.lines.first(), QStringLiteral("0x6F00\tiMotoSpRpm\tInt16"));
    const Result dsp = cli({QStringLiteral("registers"), QStringLiteral("--dsp")});
    ASSERT_EQ(dsp.exitCode, 0);
    EXPECT_GT(dsp.lines.size(), 64 + 200);
    EXPECT_EQ(dsp.lines.mid(0, 64), ram.lines);
    EXPECT_TRUE(dsp.lines.contains(QStringLiteral("0x7010\tSYS_CLKCFG\tUint16")));
    EXPECT_TRUE(drive().frames().empty());
}

// Each case preloads simulated RAM, runs one command and checks the printed line (address, name,
// type, hex, decimal) and the last request sent. Names match in any case, as imotosprpm shows.
// 16-bit types are read with 0x10 and 32-bit types with 0x16. For example, 0xFFFF as Int16 prints
// -1.
TEST_F(RegisterCommands, ReadAndWriteByTheRegisterType) {
    drive().setRam(0x6F00, 0xFFFF);
    drive().setRam32(0x6F10, 0x42B40000);
    drive().setRam(0x6FD3, 7);
    drive().setRam(0x7010, 0x1234);
    struct Case {
        QStringList args;
        QString line;
        Request request;
    } cases[] = {
        {{"reg-read", "imotosprpm"}, "0x6F00\tiMotoSpRpm\tInt16\t0xFFFF\t-1", {0x10, 0x6F00, 0}},
        {{"reg-read", "fElecAngle", "--q-format"},
         "0x6F10\tfElecAngle\tFloat32\t0x42B40000\t90",
         {0x16, 0x6F10, 0}},
        {{"reg-read", "uErrHistory[3]"},
         "0x6FD3\tuErrHistory[3]\tUint16\t0x0007\t7",
         {0x10, 0x6FD3, 0}},
        {{"reg-read", "SYS_CLKCFG"}, "0x7010\tSYS_CLKCFG\tUint16\t0x1234\t4660", {0x10, 0x7010, 0}},
        {{"reg-write", "0x6F04", "-2"},
         "0x6F04\tlPosErr\tInt32\t0xFFFFFFFE\t-2",
         {0x16, 0x6F04, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        drive().clearLog();
        const Result r = cli(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.lines, QStringList{c.line});
        const std::vector<Request> sent = test::NativeRequests(drive());
        ASSERT_FALSE(sent.empty());
        // For reg-write, the last request is the 0x16 read of 0x6F04 that follows the write.
        EXPECT_EQ(sent.back(), c.request);
    }
    // The log now holds only the reg-write case, because each pass cleared it: exactly one 0x17
    // request, carrying -2 as 0xFFFFFFFE.
    const std::vector<Request> writes = test::RequestsOf(drive(), 0x17);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], (Request{0x17, 0x6F04, 0xFFFFFFFE}));
}

// Exit code 1 marks a register that cannot be resolved. Exit code 2 marks a write value that is
// missing or wider than the type, and 70000 exceeds Int16.
TEST_F(RegisterCommands, RefusesWhatCannotBeUsed) {
    struct Case {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"reg-read", "NoSuchRegister"}, 1},
        {{"reg-read", "7010"}, 1},                  // a name, not an address
        {{"reg-read", "0x70G0"}, 1},                // not an address
        {{"reg-read", "uErrHistory[9]"}, 1},        // past the array's end
        {{"reg-write", "iMotoSpRpm", "70000"}, 2},  // beyond 16 bits
        {{"reg-write", "iMotoSpRpm"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Result r = cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.lines.isEmpty());
    }
    // The log is never cleared in this test, so this covers all six refused commands.
    EXPECT_TRUE(test::NativeRequests(drive()).empty());
}

// A DSP row without the 0x prefix is unusable, so sys_clk finds nothing. An index scales by the
// type's width: Gain[4] is Int32 at 0x0100, so gain[3] is 0x0100 + 3 × 2 = 0x0106. Address 0x0100
// is in both lists and resolves to the model's row. An address in neither list still yields a
// target, marked unlisted and typed Uint16.
TEST(RegisterLookupTest, RowsWithoutAUsableAddressAreRefused) {
    const QVector<RegisterRow> model = {{"0x0100", "Gain[4]", "Int32"}};
    const QVector<RegisterRow> dsp = {{"7010", "SYS_CLK", "Uint16"}, {"0x0100", "Alias", "Uint16"}};
    EXPECT_FALSE(lookupRegister(model, dsp, QStringLiteral("sys_clk")).target);
    const RegisterLookup element = lookupRegister(model, dsp, QStringLiteral("gain[3]"));
    ASSERT_TRUE(element.target);
    EXPECT_EQ(element.target->address, 0x0106);
    const RegisterLookup byAddress = lookupRegister(model, dsp, QStringLiteral("0X100"));
    ASSERT_TRUE(byAddress.target);
    EXPECT_EQ(byAddress.target->row.Name, QStringLiteral("Gain[4]"));
    const RegisterLookup unlisted = lookupRegister(model, dsp, QStringLiteral("0x10"));
    ASSERT_TRUE(unlisted.target);
    EXPECT_TRUE(unlisted.target->unlisted);
    EXPECT_EQ(unlisted.target->row.TypeName, QStringLiteral("Uint16"));
}

}  // namespace
}  // namespace tevra
