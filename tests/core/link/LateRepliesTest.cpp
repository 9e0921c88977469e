// Replies that come after their transaction gave up are never taken as the answer to the
// next request: the link lets the line fall quiet after a failed or rejected attempt.

#include <gtest/gtest.h>

#include <functional>

#include "SimDriveFixture.h"

namespace tevra {
namespace {

using sim::FaultKind;
using sim::FaultRule;

// Short read totals, so that a late reply is late by a known margin.
test::SimDriveOptions shortTimeouts() {
    test::SimDriveOptions o;
    o.timeouts = {.readInterval = 20,
                  .readTotalMultiplier = 2,
                  .readTotalConstant = 40,
                  .writeTotalMultiplier = 20,
                  .writeTotalConstant = 20};
    return o;
}

class LateReplies : public test::SimDriveTest {
  protected:
    test::SimDriveOptions options() const override { return shortTimeouts(); }
};

// The first request of a transaction is answered 40 ms after its read gave up, well inside
// the quiet time. A read that follows at another address gets its own value; a write that
// follows and is never answered fails, whatever acknowledgement came late.
TEST_F(LateReplies, NeverTakenForTheNextRequest) {
    drive().setRam(0x10, 0x1111);
    drive().setRam(0x11, 0x2222);
    drive().setRam(0x12, 0x3333);
    drive().setEepromWord(0x40, 0x4444);
    drive().setEepromWord(0x42, 0x5555);
    drive().setInfoString(3, QStringLiteral("FIRST"));
    drive().setInfoString(5, QStringLiteral("SECOND"));
    struct Case {
        const char* name;
        int command;
        int readMs;  // the first attempt's read time-out with these settings
        std::function<void(DriveLink&)> first;
        std::function<void(DriveLink&)> second;  // checks its outcome itself
        bool silenceSecond = false;
    };
    const Case cases[] = {
        {"ReadWord", 0x10, 48,
         [](DriveLink& l) {
             uint16_t v;
             l.ReadWord(0x10, v);
         },
         [](DriveLink& l) {
             uint16_t v = 0;
             EXPECT_TRUE(l.ReadWord(0x11, v));
             EXPECT_EQ(v, 0x2222);
         }},
        {"ReadDWord", 0x16, 52,
         [](DriveLink& l) {
             uint32_t v;
             l.ReadDWord(0x10, v);
         },
         [](DriveLink& l) {
             uint32_t v = 0;
             EXPECT_TRUE(l.ReadDWord(0x11, v));
             EXPECT_EQ(v, 0x33332222u);
         }},
        {"ReadEepromWord", 0x1A, 48,
         [](DriveLink& l) {
             uint16_t v = 0;
             EXPECT_TRUE(l.ReadEepromWord(0x40, v)) << "its second attempt is answered";
             EXPECT_EQ(v, 0x4444);
         },
         [](DriveLink& l) {
             uint16_t v = 0;
             EXPECT_TRUE(l.ReadEepromWord(0x42, v));
             EXPECT_EQ(v, 0x5555);
         }},
        {"ReadEepromByte", 0x1E, 48,
         [](DriveLink& l) {
             uint16_t v;
             l.ReadEepromByte(0x40, v);
         },
         [](DriveLink& l) {
             uint16_t v = 0;
             EXPECT_TRUE(l.ReadEepromByte(0x42, v));
             EXPECT_EQ(v, 0x55);
         }},
        {"ReadInfoString", 0x30, 240,
         [](DriveLink& l) {
             QString t;
             l.ReadInfoString(3, t);
         },
         [](DriveLink& l) {
             QString t;
             EXPECT_TRUE(l.ReadInfoString(5, t));
             EXPECT_EQ(t, QStringLiteral("SECOND"));
         }},
        {"ModbusReadWord", sim::kModbusRead, 54,
         [](DriveLink& l) {
             uint16_t v = 0;
             EXPECT_TRUE(l.protocol().ModbusReadWord(l.port(), 1, 0x10, v));
             EXPECT_EQ(v, 0x1111);
         },
         [](DriveLink& l) {
             uint16_t v = 0;
             EXPECT_TRUE(l.protocol().ModbusReadWord(l.port(), 1, 0x12, v));
             EXPECT_EQ(v, 0x3333);
         }},
        {"WriteWord", 0x11, 48, [](DriveLink& l) { l.WriteWord(0x20, 1); },
         [](DriveLink& l) { EXPECT_FALSE(l.WriteWord(0x21, 2)); }, true},
        {"WriteDWord", 0x17, 42, [](DriveLink& l) { l.WriteDWord(0x22, 1); },
         [](DriveLink& l) { EXPECT_FALSE(l.WriteDWord(0x24, 2)); }, true},
        {"WriteEepromWord", 0x1B, 48, [](DriveLink& l) { l.WriteEepromWord(0x60, 1); },
         [](DriveLink& l) { EXPECT_FALSE(l.WriteEepromWord(0x62, 2)); }, true},
        {"SendControlCode", 0x50, 42, [](DriveLink& l) { l.SendControlCode(0x50); },
         [](DriveLink& l) { EXPECT_FALSE(l.SendControlCode(0x50)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive().clearFaults();
        drive().addFault(FaultRule(FaultKind::DelayReply, c.command, 1, c.readMs + 40));
        if (c.silenceSecond) {
            FaultRule silence(FaultKind::NoReply, c.command, 1);
            silence.every = 2;
            drive().addFault(silence);
        }
        c.first(link());
        c.second(link());
    }
    EXPECT_EQ(drive().ram(0x21), 0) << "the unanswered write never counted as written";
    EXPECT_EQ(drive().ram32(0x24), 0u);
    EXPECT_EQ(drive().eepromWord(0x62), 0xFFFF);
}

// A polling loop against a drive that answers a tenth of the reads 150 ms late (the read
// gives up after 100 ms): reads fail, but none hands out another address's value.
class LatePolling : public test::SimDriveTest {};

TEST_F(LatePolling, NoWrongValueFromADriveThatIsSometimesLate) {
    constexpr int kAddresses = 8;
    for (int a = 0; a < kAddresses; ++a) {
        drive().setRam(0x100 + a, static_cast<uint16_t>(0xA000 + a));
    }
    FaultRule late(FaultKind::DelayReply, 0x10, sim::kForever, 150);
    late.percent = 10;
    late.seed = 11;
    drive().addFault(late);
    int failed = 0;
    for (int i = 0; i < 80; ++i) {
        const int a = i % kAddresses;
        uint16_t v = 0;
        if (link().ReadWord(0x100 + a, v)) {
            ASSERT_EQ(v, 0xA000 + a) << "read " << i;
        } else {
            ++failed;
        }
    }
    EXPECT_GT(failed, 0) << "the drive was late some of the time";
    EXPECT_LT(failed, 30);
}

}  // namespace
}  // namespace tevra
