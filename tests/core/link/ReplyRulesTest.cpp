// Reply checks and port-failure paths of the transactions, on a scripted port.

#include <gtest/gtest.h>

#include <QByteArray>

#include <chrono>
#include <functional>

#include "ScriptedPort.h"
#include "link/CommunicationProtocol.h"

namespace tevra {
namespace {

using test::ScriptedPort;

// Each int is cut to one byte, so a table can spell out a frame as plain numbers.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list) {
        b.append(static_cast<char>(v));
    }
    return b;
}

// The checksum is the byte that brings the frame's sum to zero modulo 256. The full frame 10 34 12
// AA sums to 0x100 and passes; changing the last byte to AB gives 0x101 and fails.
TEST(Checksums, NativeChecksumMakesTheFrameSumZero) {
    const uint8_t frame[] = {0xAA, 0x08, 0x01, 0x10, 0x01, 0x00, 0x00};
    EXPECT_EQ(frame::NativeChecksum(frame, 7), 0x3C);
    const uint8_t zeroSum[] = {0x00, 0x00};
    EXPECT_EQ(frame::NativeChecksum(zeroSum, 2), 0x00);
    const uint8_t full[] = {0x10, 0x34, 0x12, 0xAA};
    EXPECT_TRUE(frame::NativeSumIsZero(full, 4));
    const uint8_t off[] = {0x10, 0x34, 0x12, 0xAB};
    EXPECT_FALSE(frame::NativeSumIsZero(off, 4));
}

// 0x4B37 is the standard CRC-16/MODBUS check value for the ASCII text 123456789.
TEST(Checksums, Crc16ModbusCheckValue) {
    const QByteArray text("123456789");
    EXPECT_EQ(frame::Crc16Modbus(reinterpret_cast<const uint8_t*>(text.constData()), 9), 0x4B37);
}

TEST(WordReply, AcceptedOnSumAloneWhateverByteZeroHolds) {
    struct Case {
        QByteArray reply;
        bool ok;
        uint16_t value;
    };
    // Only the four-byte sum decides: 00 34 12 BA and FF 00 00 01 both sum to 0x100. The value
    // comes from bytes 1 and 2, low byte first.
    const Case cases[] = {
        {bytes({0x10, 0x34, 0x12, 0xAA}), true, 0x1234},
        {bytes({0x00, 0x34, 0x12, 0xBA}), true, 0x1234},  // byte 0 not interpreted
        {bytes({0xFF, 0x00, 0x00, 0x01}), true, 0x0000},
        {bytes({0x10, 0x34, 0x12, 0xAB}), false, 0},  // right value, wrong sum
        {bytes({0x10, 0x34, 0x12, 0x00}), false, 0},
    };
    // A fresh port and protocol for each case keep the write counts per case. An accepted reply
    // costs one write; a rejected one uses all four attempts.
    for (const Case& c : cases) {
        ScriptedPort port;
        // An invalid reply is retried: give every attempt the same reply.
        for (int i = 0; i < 4; ++i) {
            port.replies.push_back(c.reply);
        }
        TCommunicationProtocol p;
        uint16_t value = 0xEEEE;
        EXPECT_EQ(p.ReadWord(port, 1, 1, value), c.ok) << c.reply.toHex().toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(port.writes.size(), 1u);
        } else {
            EXPECT_EQ(value, 0xEEEE) << "a rejected reply must not become a value";
            EXPECT_EQ(port.writes.size(), 4u);
        }
    }
}

TEST(DoubleWordReply, LowByteFirstAndSumChecked) {
    ScriptedPort port;
    // Byte 5 is overwritten with the checksum over bytes 0 to 4. Bytes 1 to 4 are the value, low
    // byte first, giving 0x12345678.
    port.replies.push_back(bytes({0x16, 0x78, 0x56, 0x34, 0x12, 0x00}));
    port.replies.back()[5] = static_cast<char>(frame::NativeChecksum(
        reinterpret_cast<const uint8_t*>(port.replies.back().constData()), 5));
    TCommunicationProtocol p;
    uint32_t value = 0;
    ASSERT_TRUE(p.ReadDWord(port, 1, 0x10, value));
    EXPECT_EQ(value, 0x12345678u);
}

TEST(ModbusReply, OnlyTheCrcIsExamined) {
    // Wrong slave address and function code, correct CRC over bytes 0-4: accepted.
    QByteArray reply = bytes({0x09, 0x04, 0x02, 0x12, 0x34, 0, 0});
    const uint16_t crc = frame::Crc16Modbus(reinterpret_cast<const uint8_t*>(reply.constData()), 5);
    reply[5] = static_cast<char>(crc & 0xFF);
    reply[6] = static_cast<char>(crc >> 8);
    ScriptedPort port;
    port.replies.push_back(reply);
    TCommunicationProtocol p;
    uint16_t value = 0;
    ASSERT_TRUE(p.ModbusReadWord(port, 1, 1, value));
    EXPECT_EQ(value, 0x1234);
    EXPECT_EQ(port.writes.at(0), bytes({0x01, 0x03, 0x00, 0x01, 0x00, 0x01, 0xD5, 0xCA}));

    // The CRC bytes swapped: rejected, four attempts, each counted.
    std::swap(reply[5], reply[6]);
    ScriptedPort bad;
    for (int i = 0; i < 4; ++i) {
        bad.replies.push_back(reply);
    }
    // Each rejected attempt adds one to the count, so a start of 2 becomes 6 after four attempts.
    p.ErrorCount = 2;
    EXPECT_FALSE(p.ModbusReadWord(bad, 1, 1, value));
    EXPECT_EQ(p.ErrorCount, 6);
    EXPECT_EQ(bad.writes.size(), 4u);
}

// No reply is scripted, so the read fails. Index 8 of the transmit buffer lies past the 8-byte
// request, so zeros there show the whole buffer was cleared, not just the bytes written.
TEST(ModbusReply, ClearsBothBuffersFirst) {
    ScriptedPort port;
    TCommunicationProtocol p;
    p.TxBuffer.fill(0x55);
    p.RxBuffer.fill(0x55);
    uint16_t value = 0;
    EXPECT_FALSE(p.ModbusReadWord(port, 1, 1, value));
    EXPECT_EQ(p.TxBuffer[8], 0);
    EXPECT_EQ(p.RxBuffer[0], 0);
    EXPECT_EQ(p.RxBuffer[120], 0);
}

TEST(PortFailure, PurgeFailingStopsEveryTransactionButTheTextRead) {
    {
        // failingPurge 0 makes the first purge fail, so nothing is written. ErrorCount goes from 1
        // to 4.
        ScriptedPort port;
        port.failingPurge = 0;
        TCommunicationProtocol p;
        p.ErrorCount = 1;
        uint16_t v = 0;
        EXPECT_FALSE(p.ReadWord(port, 1, 1, v));
        EXPECT_EQ(p.ErrorCount, 4);
        EXPECT_TRUE(port.writes.empty());
    }
    {
        // The text read is the exception: it returns false after one purge and leaves ErrorCount
        // as it was.
        ScriptedPort port;
        port.failingPurge = 0;
        TCommunicationProtocol p;
        p.ErrorCount = 1;
        QString text;
        EXPECT_FALSE(p.ReadInfoString(port, 1, 3, text));
        EXPECT_EQ(p.ErrorCount, 1) << "the text read returns false with ErrorCount unchanged";
        EXPECT_EQ(port.purges, 1);
    }
    {
        ScriptedPort port;
        port.failingPurge = 1;  // the second attempt's purge
        // The first attempt gets a reply with a valid sum carrying 0x789A, the value the test
        // treats as busy. That reply is stored in v, and the second attempt then stops at its
        // failing purge.
        port.replies.push_back(bytes({0x1A, 0x9A, 0x78, 0x00}));
        port.replies.back()[3] = static_cast<char>(frame::NativeChecksum(
            reinterpret_cast<const uint8_t*>(port.replies.back().constData()), 3));
        TCommunicationProtocol p;
        uint16_t v = 0;
        EXPECT_FALSE(p.ReadEepromWord(port, 1, 0x20, v));
        EXPECT_EQ(v, 0x789A) << "the busy answer is handed out";
        EXPECT_EQ(p.ErrorCount, 4);
    }
}

TEST(PortFailure, ShortWrites) {
    {
        // The quad frame goes out as two 10-byte writes; a short second one ends it at once.
        ScriptedPort port;
        port.writeLimits = {10, 7};
        TCommunicationProtocol p;
        EXPECT_FALSE(p.WaveStartQuad(port, 1, {1, 2, 3, 4}, 800, 0x22));
        EXPECT_EQ(p.ErrorCount, 4);
        EXPECT_EQ(port.writes.size(), 2u);
        EXPECT_EQ(port.purges, 1);
    }
    {
        // The dual frame counts a short write and tries again, four times in all.
        ScriptedPort port;
        // Thirteen bytes is short of the dual frame, so each write counts one error: 1 becomes 5
        // after four attempts.
        port.writeLimits = {13, 13, 13, 13};
        TCommunicationProtocol p;
        p.ErrorCount = 1;
        EXPECT_FALSE(p.WaveStartDual(port, 1, {1, 2, 3, 4}, 800, 0x21));
        EXPECT_EQ(p.ErrorCount, 5);
        EXPECT_EQ(port.writes.size(), 4u);
    }
    {
        ScriptedPort port;
        // A full 14-byte write after one short one succeeds, and ErrorCount ends at 0 in spite of
        // the short write.
        port.writeLimits = {13, 14};
        TCommunicationProtocol p;
        EXPECT_TRUE(p.WaveStartDual(port, 1, {1, 2, 3, 4}, 800, 0x21));
        EXPECT_EQ(p.ErrorCount, 0);
        EXPECT_EQ(port.reads, 0) << "no reply is read after a wave-start frame";
    }
    {
        ScriptedPort port;
        // The WriteWord frame is 10 bytes; 5 is short, so it stops with no read and ErrorCount at
        // 4.
        port.writeLimits = {5};
        TCommunicationProtocol p;
        EXPECT_FALSE(p.WriteWord(port, 1, 1, 2));
        EXPECT_EQ(p.ErrorCount, 4);
        EXPECT_EQ(port.reads, 0);
    }
}

// A two-byte reply is short. The EEPROM word read tries again (two writes) and leaves ErrorCount
// at 2. The byte read stops after one write and sets the count to 4; starting from 1 elsewhere,
// such failures also end at 4.
TEST(ShortReply, EepromWordReadTriesAgainOtherReadsStop) {
    const QByteArray half = bytes({0x1A, 0x34});
    {
        ScriptedPort port;
        port.replies = {half, half};
        TCommunicationProtocol p;
        p.ErrorCount = 2;
        uint16_t v = 0;
        EXPECT_FALSE(p.ReadEepromWord(port, 1, 0x20, v));
        EXPECT_EQ(port.writes.size(), 2u);
        EXPECT_EQ(p.ErrorCount, 2);
    }
    {
        ScriptedPort port;
        port.replies = {half, half};
        TCommunicationProtocol p;
        p.ErrorCount = 2;
        uint16_t v = 0;
        EXPECT_FALSE(p.ReadEepromByte(port, 1, 0x20, v));
        EXPECT_EQ(port.writes.size(), 1u);
        EXPECT_EQ(p.ErrorCount, 4);
    }
}

// One transaction run on a scripted port, whatever its outputs.
using Transaction = std::function<bool(TCommunicationProtocol&, ScriptedPort&)>;

// Each runner fixes station 1 and its arguments and drops its outputs, so the tables can name a
// transaction and check only its result and the port's records.
bool runReadWord(TCommunicationProtocol& p, ScriptedPort& port) {
    uint16_t v = 0;
    return p.ReadWord(port, 1, 1, v);
}
bool runWriteWord(TCommunicationProtocol& p, ScriptedPort& port) {
    return p.WriteWord(port, 1, 1, 2);
}
bool runReadDWord(TCommunicationProtocol& p, ScriptedPort& port) {
    uint32_t v = 0;
    return p.ReadDWord(port, 1, 1, v);
}
bool runWriteDWord(TCommunicationProtocol& p, ScriptedPort& port) {
    return p.WriteDWord(port, 1, 1, 2);
}
bool runReadEepromWord(TCommunicationProtocol& p, ScriptedPort& port) {
    uint16_t v = 0;
    return p.ReadEepromWord(port, 1, 0x20, v);
}
bool runWriteEepromWord(TCommunicationProtocol& p, ScriptedPort& port) {
    return p.WriteEepromWord(port, 1, 0x20, 2);
}
bool runReadEepromByte(TCommunicationProtocol& p, ScriptedPort& port) {
    uint16_t v = 0;
    return p.ReadEepromByte(port, 1, 0x20, v);
}
bool runReadInfoString(TCommunicationProtocol& p, ScriptedPort& port) {
    QString text;
    return p.ReadInfoString(port, 1, 5, text);
}
bool runSendControlCode(TCommunicationProtocol& p, ScriptedPort& port) {
    return p.SendControlCode(port, 1, 0x50);
}
bool runWaveStartDual(TCommunicationProtocol& p, ScriptedPort& port) {
    return p.WaveStartDual(port, 1, {1, 2, 3, 4}, 800, 0x21);
}
bool runWaveStartQuad(TCommunicationProtocol& p, ScriptedPort& port) {
    return p.WaveStartQuad(port, 1, {1, 2, 3, 4}, 800, 0x22);
}
bool runModbusReadWord(TCommunicationProtocol& p, ScriptedPort& port) {
    uint16_t v = 0;
    return p.ModbusReadWord(port, 1, 1, v);
}

// The port failing in the first attempt: buffers not cleared, or a write not taken in full.
TEST(PortFailure, EveryTransactionByItsRule) {
    // A start of 1 separates a count set to 4 from a count raised by one per attempt, which gives
    // 5 for the dual frame.
    constexpr int kStart = 1;
    constexpr int kUnchanged = -1;
    struct Case {
        const char* name;
        Transaction run;
        int failingPurge;
        std::vector<int> writeLimits;
        int writeCalls;
        int errorCount;  // kUnchanged: as before the transaction
    };
    // failingPurge -1 lets every purge pass. Each write limit sits below its frame's length: 7 of
    // 8 for ReadWord, 9 of 10 for WriteWord, 11 of 12 for WriteDWord, 6 of 7 for the control code
    // and 0 for ReadDWord. So a single write fails, except for the dual frame, which tries four
    // times.
    const Case cases[] = {
        {"ReadWord purge", runReadWord, 0, {}, 0, 4},
        {"ReadWord write", runReadWord, -1, {7}, 1, 4},
        {"WriteWord purge", runWriteWord, 0, {}, 0, 4},
        {"WriteWord write", runWriteWord, -1, {9}, 1, 4},
        {"ReadDWord purge", runReadDWord, 0, {}, 0, 4},
        {"ReadDWord write", runReadDWord, -1, {0}, 1, 4},
        {"WriteDWord purge", runWriteDWord, 0, {}, 0, 4},
        {"WriteDWord write", runWriteDWord, -1, {11}, 1, 4},
        {"ReadEepromWord purge", runReadEepromWord, 0, {}, 0, 4},
        {"ReadEepromWord write", runReadEepromWord, -1, {7}, 1, 4},
        {"WriteEepromWord purge", runWriteEepromWord, 0, {}, 0, 4},
        {"WriteEepromWord write", runWriteEepromWord, -1, {9}, 1, 4},
        {"ReadEepromByte purge", runReadEepromByte, 0, {}, 0, 4},
        {"ReadEepromByte write", runReadEepromByte, -1, {7}, 1, 4},
        {"SendControlCode purge", runSendControlCode, 0, {}, 0, 4},
        {"SendControlCode write", runSendControlCode, -1, {6}, 1, 4},
        {"ReadInfoString purge", runReadInfoString, 0, {}, 0, kUnchanged},
        {"ReadInfoString write", runReadInfoString, -1, {5}, 1, kUnchanged},
        {"WaveStartDual purge", runWaveStartDual, 0, {}, 0, 4},
        {"WaveStartDual write", runWaveStartDual, -1, {13, 13, 13, 13}, 4, kStart + 4},
        {"WaveStartQuad purge", runWaveStartQuad, 0, {}, 0, 4},
        {"WaveStartQuad first write", runWaveStartQuad, -1, {9}, 1, 4},
        {"ModbusReadWord purge", runModbusReadWord, 0, {}, 0, 4},
        {"ModbusReadWord write", runModbusReadWord, -1, {7}, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPort port;
        port.failingPurge = c.failingPurge;
        port.writeLimits = c.writeLimits;
        TCommunicationProtocol p;
        p.ErrorCount = kStart;
        EXPECT_FALSE(c.run(p, port));
        EXPECT_EQ(static_cast<int>(port.writes.size()), c.writeCalls);
        EXPECT_EQ(port.reads, 0) << "no reply is awaited after a port failure";
        EXPECT_EQ(p.ErrorCount, c.errorCount == kUnchanged ? kStart : c.errorCount);
    }
}

// Every attempt after the first waits 15 ms before it clears the buffers and writes. Only
// lower bounds are checked: a sleep never ends early, while an upper bound would depend on
// the load of the machine.
TEST(RetryPause, FifteenMillisecondsBeforeEveryFurtherAttempt) {
    const QByteArray corruptWord = bytes({0x10, 0x34, 0x12, 0xAB});
    struct Case {
        const char* name;
        Transaction run;
        std::vector<QByteArray> replies;  // one per read; none: silence
        std::vector<int> writeLimits;
        int attempts;
    };
    // The EEPROM word read makes only two attempts. The others make four: corrupt sums, a 0x31
    // leading byte where 0x30 is accepted, an echo of 0x51 after 0x50 was sent, and zero-byte
    // writes.
    const Case cases[] = {
        {"ReadWord corrupt",
         runReadWord,
         {corruptWord, corruptWord, corruptWord, corruptWord},
         {},
         4},
        {"ReadEepromWord silent", runReadEepromWord, {}, {}, 2},
        {"ReadInfoString 0x31",
         runReadInfoString,
         {bytes({0x31}), bytes({0x31}), bytes({0x31}), bytes({0x31})},
         {},
         4},
        {"SendControlCode wrong echo",
         runSendControlCode,
         {bytes({0x51}), bytes({0x51}), bytes({0x51}), bytes({0x51})},
         {},
         4},
        {"WaveStartDual short writes", runWaveStartDual, {}, {0, 0, 0, 0}, 4},
        {"ModbusReadWord silent", runModbusReadWord, {}, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPort port;
        port.replies.assign(c.replies.begin(), c.replies.end());
        port.writeLimits = c.writeLimits;
        TCommunicationProtocol p;
        EXPECT_FALSE(c.run(p, port));
        ASSERT_EQ(static_cast<int>(port.writeTimes.size()), c.attempts);
        // Times are compared between consecutive writes, so each further attempt is checked on its
        // own gap.
        for (size_t i = 1; i < port.writeTimes.size(); ++i) {
            EXPECT_GE(port.writeTimes[i] - port.writeTimes[i - 1], std::chrono::milliseconds(15))
                << "before attempt " << i;
        }
    }
}

// The line is let fall quiet before an attempt only when the one before it timed out or was
// rejected, or when an earlier transaction ended that way; the normal path never waits.
TEST(QuietLine, SettledOnlyAfterAFailedOrRejectedAttempt) {
    // word builds a reply that passes: the command byte, the value low byte first, then the
    // checksum. modbusGood holds slave 1, function 3, a byte count of 2, then 0x1234 and its CRC,
    // low byte first.
    auto word = [](int command, int value) {
        QByteArray r = bytes({command, value & 0xFF, value >> 8});
        r.append(static_cast<char>(
            frame::NativeChecksum(reinterpret_cast<const uint8_t*>(r.constData()), 3)));
        return r;
    };
    const QByteArray modbusGood = [] {
        QByteArray r = bytes({1, 3, 2, 0x12, 0x34});
        const uint16_t crc = frame::Crc16Modbus(reinterpret_cast<const uint8_t*>(r.constData()), 5);
        r.append(static_cast<char>(crc & 0xFF));
        r.append(static_cast<char>(crc >> 8));
        return r;
    }();
    const QByteArray bad = bytes({0x10, 0x34, 0x12, 0xAB});
    // bad6 sums to 0x25, so the double-word read rejects it.
    const QByteArray bad6 = bytes({0x16, 1, 2, 3, 4, 5});
    struct Case {
        const char* name;
        Transaction run;
        std::vector<QByteArray> replies;  // one per read; an empty one: nothing arrives
        bool result;
        std::vector<int> settlesBeforeWrite;
    };
    // settlesBeforeWrite lists write indices, counted from 0, that had a settle just before them.
    // A rejected or silent attempt marks the next one. A busy reply (0x789A) does not, and neither
    // does a 0x4E acknowledge. The silent third ReadDWord attempt is its last, so no settle
    // follows it.
    const Case cases[] = {
        {"ReadWord answered", runReadWord, {word(0x10, 7)}, true, {}},
        {"ReadWord rejected, then answered", runReadWord, {bad, word(0x10, 7)}, true, {1}},
        {"ReadDWord rejected twice, then silent", runReadDWord, {bad6, bad6}, false, {1, 2}},
        {"ReadEepromWord timed out, then answered",
         runReadEepromWord,
         {QByteArray(), word(0x1A, 7)},
         true,
         {1}},
        {"ReadEepromByte busy, then answered",
         runReadEepromByte,
         {word(0x1E, 0x789A), word(0x1E, 7)},
         true,
         {}},
        {"WriteEepromWord busy twice",
         runWriteEepromWord,
         {word(0x1B, 0x789A), word(0x1B, 0x789A)},
         false,
         {}},
        {"WriteDWord wrong acknowledge", runWriteDWord, {bytes({0x4E}), bytes({0x4D})}, true, {1}},
        {"ReadInfoString silent, then answered",
         runReadInfoString,
         {QByteArray(), bytes({0x30, 0, 'V', 0})},
         true,
         {1}},
        {"SendControlCode wrong echo",
         runSendControlCode,
         {bytes({0x51}), bytes({0x50})},
         true,
         {1}},
        {"ModbusReadWord short, then answered",
         runModbusReadWord,
         {bytes({1, 3}), modbusGood},
         true,
         {1}},
        {"WaveStartDual", runWaveStartDual, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPort port;
        port.replies.assign(c.replies.begin(), c.replies.end());
        TCommunicationProtocol p;
        // A zero pause keeps the table fast; settling is recorded apart from the 15 ms retry
        // pause.
        p.RetryPause = std::chrono::milliseconds(0);
        EXPECT_EQ(c.run(p, port), c.result);
        EXPECT_EQ(port.settlesBeforeWrite, c.settlesBeforeWrite);
    }

    // A read that gave up leaves the line unsettled for whatever is sent next.
    for (auto* next : {runReadWord, runWaveStartQuad, runModbusReadWord}) {
        ScriptedPort port;
        TCommunicationProtocol p;
        // A read with no reply ends after one write. The settle is not done at once but left
        // pending, so the next transaction's first write is preceded by one. That write is index 1
        // on this port, because the failed read used index 0.
        EXPECT_FALSE(runReadWord(p, port));
        EXPECT_TRUE(port.unsettled());
        EXPECT_TRUE(port.settlesBeforeWrite.empty());
        next(p, port);
        ASSERT_FALSE(port.settlesBeforeWrite.empty());
        EXPECT_EQ(port.settlesBeforeWrite.front(), 1);
    }
}

}  // namespace
}  // namespace tevra
