// The monitor page's matching, reads and formats, and the alarm service's presence rule,
// blink and rows, against the simulated drive.

#include <gtest/gtest.h>

#include <set>

#include "ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "parameters/AlarmPage.h"
#include "parameters/MonitorPage.h"

namespace tevra {
namespace {

// These are the request codes the simulator logs for single-word and double-word reads, and the
// expected read lists are compared against them.
constexpr int kReadWord = 0x10, kReadDWord = 0x16;

// The unit carries spaces on both sides, so the " rpm " written here appearing as "rpm" in the
// grid shows the page trims units.
MonitorEntry Monitor(const QString& name, const QString& registerName, uint16_t number,
                     int32_t coefficient, uint8_t type = 0) {
    MonitorEntry e;
    e.Name = name;
    e.RegisterName = registerName;
    e.Number = number;
    e.Coefficient = coefficient;
    e.TypeCode = type;
    e.Unit = QStringLiteral(" rpm ");
    return e;
}

// Number 0x6F00 appears twice, once as iSpeed with type 0 and once as iDup with type 1, which
// exercises how a duplicated number is resolved. The entry with type 69 is the one that is
// resolved but never read.
RegisterList Registers() {
    return {{0x6F00, QStringLiteral("iSpeed"), 0},  {0x6F01, QStringLiteral("uVolt"), 1},
            {0x6F04, QStringLiteral("lPos"), 2},    {0x6F06, QStringLiteral("ulTime"), 3},
            {0x6F10, QStringLiteral("fAngle"), 69}, {0x6F00, QStringLiteral("iDup"), 1}};
}

class MonitorTest : public test::SimDriveTest {};

TEST_F(MonitorTest, MatchingReadsAndFormatsByLevel) {
    // The value is stored as the 16-bit pattern of -1234. Its Int16 type makes it print as -1234,
    // and at coefficient 10 it prints as -123.40.
    drive().setRam(0x6F00, static_cast<uint16_t>(-1234));
    drive().setRam(0x6F01, 3110);
    drive().setRam32(0x6F04, static_cast<uint32_t>(-120000));
    // 0xFFFFFFF0 is 4294967280, which divided by 1000 gives the expected 4294967.28.
    drive().setRam32(0x6F06, 0xFFFFFFF0u);
    drive().setRam(0x6F20, 77);

    struct Row {
        QString value;  // column 1 after one update
    };
    // An ordinary user's list: matched by register name, with the register's type.
    const MonitorItems user = ResolveUserMonitors(
        {
            Monitor("speed", " iSpeed ", 0, 1),      // Int16, coefficient 1
            Monitor("volt", "uVolt", 0, 10),         // Uint16 / 10
            Monitor("pos", "lPos", 0, 0),            // Int32, no coefficient: as 1
            Monitor("time", "ulTime", 0, 1000),      // Uint32 / 1000
            Monitor("angle", "fAngle", 0, 1),        // Float32: not read
            Monitor("nothing", "noSuchReg", 0, 1),   // unmatched: never read
            Monitor("speed again", "iDup", 0, 100),  // same number as "speed": its type, coef
        },
        Registers());
    // Only the register name with no match is left unresolved. The Float32 row counts as resolved
    // even though it is never read.
    EXPECT_EQ(user.resolved, (QVector<bool>{true, true, true, true, true, false, true}));
    // Matching by register name gives the iDup row the number 0x6F00.
    EXPECT_EQ(user.entries[6].Number, 0x6F00);
    // The administrator's list: numbers from the model, types from the register list.
    const MonitorItems admin = ResolveAdministratorMonitors(
        {Monitor("speed", "", 0x6F00, 10), Monitor("pos", "", 0x6F04, 1),
         Monitor("no register", "", 0x6F20, 1)},
        Registers());

    struct Case {
        const char* name;
        MonitorItems items;
        std::vector<QString> values;
        std::vector<test::Request> reads;
    };
    // In the user case, rows 4 and 5 stay empty and send no request. Row 6 reads 0x6F00 a second
    // time and shows row 0's text, so its own coefficient of 100 is not applied. In the
    // administrator case, 0x6F20 has no entry in the register list and is still read as a single
    // word, giving 77.
    const Case cases[] = {
        {"user",
         user,
         {" -1234", " 311.00", " -120000", " 4294967.28", "", "", " -1234"},
         {{kReadWord, 0x6F00, 0},
          {kReadWord, 0x6F01, 0},
          {kReadDWord, 0x6F04, 0},
          {kReadDWord, 0x6F06, 0},
          {kReadWord, 0x6F00, 0}}},
        {"administrator",
         admin,
         {" -123.40", " -120000", " 77"},
         {{kReadWord, 0x6F00, 0}, {kReadDWord, 0x6F04, 0}, {kReadWord, 0x6F20, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonitorPage page(link());
        page.SetItems(c.items);
        // The grid has one header row above the item rows.
        ASSERT_EQ(page.grid().gridRowCount(), static_cast<int>(c.values.size()) + 1);
        EXPECT_EQ(page.grid().cell(0, 1), QStringLiteral(u" 实时值"));
        EXPECT_EQ(page.grid().cell(1, 2), QStringLiteral("rpm"));
        // The log is cleared so that only the reads made by this update are compared.
        drive().clearLog();
        page.UpdateMonitorValues();
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(page.grid().cell(static_cast<int>(i) + 1, 1), c.values[i]) << i;
        }
        EXPECT_EQ(test::NativeRequests(drive()), c.reads);
    }
}

// A read that gets no reply leaves the previous text in the cell, so the cell shows " 5" rather
// than the 6 now in RAM or an empty string.
TEST_F(MonitorTest, FailedReadKeepsTheCell) {
    MonitorPage page(link());
    page.SetItems(ResolveUserMonitors({Monitor("speed", "iSpeed", 0, 1)}, Registers()));
    drive().setRam(0x6F00, 5);
    page.UpdateMonitorValues();
    drive().addFault({sim::FaultKind::NoReply});
    drive().setRam(0x6F00, 6);
    page.UpdateMonitorValues();
    EXPECT_EQ(page.grid().cell(1, 1), QStringLiteral(" 5"));
}

// A coefficient of 0 or 1 prints the plain integer, and any other coefficient divides and prints
// two decimals. A negative coefficient flips the sign (7 / -2 = -3.50), and a result that rounds
// to zero prints without a sign (-1 / 1000 = 0.00).
TEST(MonitorValueText, CoefficientsAndSigns) {
    EXPECT_EQ(MonitorValueText(1234, 10), QStringLiteral("123.40"));
    EXPECT_EQ(MonitorValueText(1234, 1), QStringLiteral("1234"));
    EXPECT_EQ(MonitorValueText(1234, 0), QStringLiteral("1234"));
    EXPECT_EQ(MonitorValueText(-5, 10), QStringLiteral("-0.50"));
    EXPECT_EQ(MonitorValueText(7, -2), QStringLiteral("-3.50"));
    EXPECT_EQ(MonitorValueText(-1, 1000), QStringLiteral("0.00"));
}

class AlarmTest : public test::SimDriveTest {
  protected:
    // Each call builds a new page and replaces page_, so a reference from an earlier call is no
    // longer valid. The eight distinct codes plus a second row for code 1 make nine rows under the
    // header, and the padded names test trimming.
    AlarmPage& page(uint16_t r1, uint16_t r2, uint16_t r3) {
        AlarmSection s;
        for (uint16_t code : {1, 2, 3, 32, 33, 65, 66, 96}) {
            s.alarms.append({code, QStringLiteral(" A%1 ").arg(code), QStringLiteral("d")});
        }
        s.alarms.append({1, QStringLiteral("second 1"), QString()});
        s.statusRegisters = {r1, r2, r3};
        page_ = std::make_unique<AlarmPage>(link());
        page_->SetAlarms(s);
        return *page_;
    }
    // This reads the state column of each row below the header, and it needs page() to have been
    // called first.
    std::vector<QString> states() const {
        std::vector<QString> out;
        for (int r = 1; r < page_->grid().gridRowCount(); ++r) {
            out.push_back(page_->grid().cell(r, 3));
        }
        return out;
    }
    std::unique_ptr<AlarmPage> page_;
};

TEST_F(AlarmTest, GridRowsAndHint) {
    AlarmPage& p = page(0x6FC4, 0x6FC6, 0x6FC8);
    ASSERT_EQ(p.grid().gridRowCount(), 10);
    EXPECT_EQ(p.grid().cell(0, 3), QStringLiteral(u"是否报警"));
    EXPECT_EQ(p.grid().cell(1, 0), QStringLiteral("Err01"));
    EXPECT_EQ(p.grid().cell(8, 0), QStringLiteral("Err96"));
    EXPECT_EQ(p.grid().cell(1, 1), QStringLiteral("A1"));
    EXPECT_EQ(AlarmCodeText(100), QStringLiteral("Err100"));
    drive().setRam32(0x6FC4, 1);
    p.UpdateAlarms();
    EXPECT_TRUE(p.rowActive(1));
    EXPECT_FALSE(p.rowActive(2));
    // The hint joins the code, the trimmed name and the state of the clicked row.
    EXPECT_EQ(p.ClickHint(1), QStringLiteral(u"报警号:Err01  报警名称：A1  是否报警：报警"));
}

TEST_F(AlarmTest, PresenceAndRowsOverRegisterCombinations) {
    const QString on = QStringLiteral(u"报警"), off = QStringLiteral(u"未报警"), none;
    struct Case {
        const char* name;
        std::array<uint16_t, 3> regs;
        std::array<uint32_t, 3> values;  // at 0x6FC4, 0x6FC6, 0x6FC8
        std::vector<uint32_t> failing;   // registers whose read gets no answer
        std::optional<bool> lamp;        // nothing: unchanged (still grey)
        std::vector<QString> states;     // codes 1, 2, 3, 32, 33, 65, 66, 96, 1 again
    };
    // Each register covers 32 codes, one per bit from bit 0: register 1 holds codes 1 to 32,
    // register 2 holds 33 to 64 and register 3 holds 65 to 96. For example, 0x80000002 in register
    // 3 sets bit 1 (Err66) and bit 31 (Err96). Rows for a register that is absent (0xFFFF) or
    // unanswered stay empty, and so does the second row for code 1. The lamp stays grey when the
    // only set value is in a register that did not answer.
    const Case cases[] = {
        {"S1 = 5",
         {0x6FC4, 0x6FC6, 0x6FC8},
         {5, 0, 0},
         {},
         true,
         {on, off, on, off, off, off, off, off, none}},
        {"all clear",
         {0x6FC4, 0x6FC6, 0x6FC8},
         {0, 0, 0},
         {},
         false,
         {off, off, off, off, off, off, off, off, none}},
        {"register 2 absent, register 3 set",
         {0x6FC4, 0xFFFF, 0x6FC8},
         {0, 0, 0x80000002},
         {},
         true,
         {off, off, off, off, none, off, on, on, none}},
        {"only register 3",
         {0xFFFF, 0xFFFF, 0x6FC8},
         {1, 1, 1},
         {},
         true,
         {none, none, none, none, none, on, off, off, none}},
        {"register 1 fails, register 2 set",
         {0x6FC4, 0x6FC6, 0xFFFF},
         {1, 1, 0},
         {0x6FC4},
         true,
         {none, none, none, none, on, none, none, none, none}},
        {"register 1 set but failing, register 2 clear",
         {0x6FC4, 0x6FC6, 0xFFFF},
         {1, 0, 0},
         {0x6FC4},
         std::nullopt,
         {none, none, none, none, off, none, none, none, none}},
        {"every read fails",
         {0x6FC4, 0x6FC6, 0x6FC8},
         {1, 1, 1},
         {0x6FC4, 0x6FC6, 0x6FC8},
         std::nullopt,
         {none, none, none, none, none, none, none, none, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive().clearFaults();
        for (size_t i = 0; i < 3; ++i) {
            // The three status registers lie two words apart, at 0x6FC4, 0x6FC6 and 0x6FC8.
            drive().setRam32(0x6FC4 + 2 * static_cast<uint32_t>(i), c.values[i]);
        }
        for (uint32_t a : c.failing) {
            drive().addFault({sim::FaultKind::NoReply, kReadDWord, sim::kForever, 0, a});
        }
        AlarmPage& p = page(c.regs[0], c.regs[1], c.regs[2]);
        drive().clearLog();
        p.UpdateAlarms();
        // A lamp that stays unchanged is still grey, which compares as false. The caption and the
        // blink counter follow the same expectation.
        EXPECT_EQ(p.lampRed(), c.lamp.value_or(false));
        EXPECT_EQ(p.captionRed(), c.lamp.value_or(false));
        EXPECT_EQ(p.BlinkCount, c.lamp.value_or(false) ? 1 : 0);
        EXPECT_EQ(states(), c.states);
        // All three are requested, also an absent one.
        std::set<uint32_t> requested;
        for (const test::Request& r : test::RequestsOf(drive(), kReadDWord)) {
            requested.insert(r.address);
        }
        // An absent register's 0xFFFF is requested like the others.
        EXPECT_EQ(requested, std::set<uint32_t>(c.regs.begin(), c.regs.end()));
    }
}

TEST_F(AlarmTest, TheLampTurnsGreyOnlyWhenEveryRegisterAnswered) {
    AlarmPage& p = page(0x6FC4, 0x6FC6, 0xFFFF);
    drive().setRam32(0x6FC4, 1);
    p.UpdateAlarms();
    ASSERT_TRUE(p.lampRed());
    // Register 1 holds the alarm but does not answer; register 2 reads clear.
    drive().addFault({sim::FaultKind::NoReply, kReadDWord, sim::kForever, 0, 0x6FC4});
    // The failing register keeps the lamp red. Success counts any answered register, while
    // completeness requires all of them to answer.
    p.UpdateAlarms();
    EXPECT_TRUE(p.lampRed());
    EXPECT_TRUE(p.lastReadSucceeded());
    EXPECT_FALSE(p.lastReadComplete());
    drive().clearFaults();
    drive().setRam32(0x6FC4, 0);
    p.UpdateAlarms();
    EXPECT_FALSE(p.lampRed());
    EXPECT_TRUE(p.lastReadComplete());
}

TEST_F(AlarmTest, BlinksSevenRedThreeBlackAndStopsWhenCleared) {
    AlarmPage& p = page(0x6FC4, 0x6FC6, 0x6FC8);
    drive().setRam32(0x6FC6, 2);
    int red = 0, black = 0;
    // Over 20 ticks the caption shows red 14 times and black 6 times, which is two cycles of seven
    // red then three black. The lamp stays red throughout.
    for (int tick = 0; tick < 20; ++tick) {
        p.UpdateAlarms();
        (p.captionRed() ? red : black) += 1;
        EXPECT_TRUE(p.lampRed()) << "the lamp keeps its colour while the caption is black";
    }
    EXPECT_EQ(red, 14);
    EXPECT_EQ(black, 6);
    drive().setRam32(0x6FC6, 0);
    p.UpdateAlarms();
    EXPECT_FALSE(p.lampRed());
    EXPECT_FALSE(p.captionRed());
    EXPECT_EQ(p.BlinkCount, 0) << "the counter keeps its value (0 after 20 ticks)";
    // Once the link is disconnected, UpdateAlarms sends no request, even though a bit is set
    // again.
    link().setConnected(false);
    drive().setRam32(0x6FC6, 2);
    drive().clearLog();
    p.UpdateAlarms();
    EXPECT_EQ(drive().totalRequests(), 0) << "nothing is read while disconnected";
}

}  // namespace
}  // namespace tevra
