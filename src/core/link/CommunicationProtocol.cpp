/*
 * Builds the request frames of the drive link's native protocol and of a Modbus register read,
 * sends them over the serial port and checks the replies. A native request in TxBuffer is the
 * start byte 0xAA, the frame length, the station, the command, a payload and a checksum that makes
 * the frame's 8-bit sum zero. Most transactions then pass a Rules value and a reply check to
 * runAttempts, which settles the line, purges, writes, reads into RxBuffer and turns each outcome
 * into an Action on ErrorCount. Every public transaction holds the recursive mutex, so TxBuffer,
 * RxBuffer and ErrorCount serve one transaction at a time.
 */
#include "link/CommunicationProtocol.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "text/Gbk.h"

namespace tevra {

namespace frame {

// Bytes 0x10 and 0x20 sum to 0x30, giving 0xD0; a sum that is a multiple of 256 gives 0, not 256,
// thanks to the final mask.
uint8_t NativeChecksum(const uint8_t* bytes, int count) {
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += bytes[i];
    }
    return static_cast<uint8_t>((256 - (sum & 0xFF)) & 0xFF);
}

// Applied to a whole reply including its last byte: it holds when that byte is NativeChecksum of
// the bytes before it, e.g. 0x10 0x20 0xD0 sums to 0x100.
bool NativeSumIsZero(const uint8_t* bytes, int count) {
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += bytes[i];
    }
    return (sum & 0xFF) == 0;
}

// Each byte is xored into the low byte, then eight right shifts follow, each xoring 0xA001 when
// the bit shifted out was 1; frames carry the result low byte first.
uint16_t Crc16Modbus(const uint8_t* bytes, int count) {
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

}  // namespace frame

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The ErrorCount left by a port failure; kTextReplyMax is the byte count asked of the port for a
// text reply, within kBufferSize.
constexpr int kPortFailure = 4;
constexpr int kTextReplyMax = 100;

// What a transaction does with one outcome of an attempt.
enum class Action {
    Stop,         // ErrorCount := 4, false at once
    Next,         // next attempt, ErrorCount unchanged
    CountNext,    // ErrorCount + 1, next attempt
    ReturnFalse,  // false at once, ErrorCount unchanged
};

// The rules of one native transaction.
struct Rules {
    // Tries at most this many times, pausing RetryPause between tries; with the defaults below
    // only rejected replies are counted, and any port trouble ends the transaction with ErrorCount
    // 4.
    int attempts;
    int replyLength;                    // bytes asked of the port; 0 when no reply is read
    Action portFailure = Action::Stop;  // buffers not cleared
    Action shortWrite = Action::Stop;
    Action shortReply = Action::Stop;
    Action invalid = Action::CountNext;  // a reply arrived but failed its check
    Action busy = Action::Next;
    // The reply counts as short only when nothing arrived (text replies).
    bool anyByteIsEnough = false;
};

// How one received reply turned out.
enum class Reply { Valid, Invalid, Busy };

// Only the low three bytes go out, low first: 0x012345 gives 45 23 01.
void putAddress(uint8_t* at, uint32_t address) {
    at[0] = static_cast<uint8_t>(address & 0xFF);
    at[1] = static_cast<uint8_t>((address >> 8) & 0xFF);
    at[2] = static_cast<uint8_t>((address >> 16) & 0xFF);
}

// Native words are little-endian: 0x1234 gives 34 12; wordAt reads them back the same way.
void putWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t wordAt(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

// Starts a native request of `length` bytes in `tx`: start byte, length, station, command.
void beginFrame(uint8_t* tx, int length, uint8_t station, uint8_t command) {
    // The length counts every byte including the checksum: a ReadWord request is 4 header bytes, 3
    // address bytes and 1 checksum, 8 in all.
    tx[0] = 0xAA;
    tx[1] = static_cast<uint8_t>(length);
    tx[2] = station;
    tx[3] = command;
}

// Must come after the payload is in place, since the checksum covers bytes 0 .. length-2.
void endFrame(uint8_t* tx, int length) {
    tx[length - 1] = frame::NativeChecksum(tx, length - 1);
}

// The attempt loop shared by the native transactions; the request is in TxBuffer.
// `check` looks at the `got` bytes of RxBuffer, stores the output and classifies the reply.
template <typename Check>
bool runAttempts(TCommunicationProtocol& p, SerialPort& port, int frameLength, const Rules& rules,
                 Check check) {
    // Returns true when the loop must end now (with false).
    auto apply = [&](Action a) {
        switch (a) {
            case Action::Stop:
                p.ErrorCount = kPortFailure;
                return true;
            case Action::ReturnFalse:
                return true;
            case Action::CountNext:
                ++p.ErrorCount;
                return false;
            case Action::Next:
                return false;
        }
        // Reached only by a value outside the four listed, which then ends the loop.
        return true;
    };
    for (int attempt = 0; attempt < rules.attempts; ++attempt) {
        if (attempt >= 1) {
            std::this_thread::sleep_for(p.RetryPause);
        }
        // Before the purge, so bytes still arriving from an earlier attempt are drained before
        // this request is sent.
        p.SettleLine(port);
        if (!port.purge()) {
            if (apply(rules.portFailure)) {
                return false;
            }
            continue;
        }
        if (port.write(p.TxBuffer.data(), frameLength) != frameLength) {
            if (apply(rules.shortWrite)) {
                return false;
            }
            continue;
        }
        // A write-only transaction succeeds once the whole frame is written; check is never
        // called.
        if (rules.replyLength == 0) {
            p.ErrorCount = 0;
            return true;
        }
        // got may be fewer than asked when the port stops waiting; the reply is judged on these
        // bytes only.
        const int got = port.read(p.RxBuffer.data(), rules.replyLength);
        // For a 100-byte text request, a 30-byte reply passes here, while a 3-byte reply to a
        // 4-byte word request is short.
        const bool isShort = rules.anyByteIsEnough ? got < 1 : got < rules.replyLength;
        if (isShort) {
            // The reply may still come: it must not be read as the next one.
            port.markUnsettled();
            if (apply(rules.shortReply)) {
                return false;
            }
            continue;
        }
        // A busy reply is complete, so unlike a rejected one it leaves the port settled; with the
        // default Next it costs an attempt but no count.
        switch (check(got)) {
            case Reply::Valid:
                p.ErrorCount = 0;
                return true;
            case Reply::Busy:
                if (apply(rules.busy)) {
                    return false;
                }
                break;
            case Reply::Invalid:
                // Rejected: a late reply or the rest of one may follow.
                port.markUnsettled();
                if (apply(rules.invalid)) {
                    return false;
                }
                break;
        }
    }
    // Out of attempts: ErrorCount keeps what the counting actions added, e.g. 0 plus four rejected
    // replies gives 4.
    return false;
}

}  // namespace

// Command 0x10; the 4-byte reply is a first byte, the word in bytes 1-2 and a checksum, all
// covered by the zero-sum check.
bool TCommunicationProtocol::ReadWord(SerialPort& port, uint8_t station, uint32_t address,
                                      uint16_t& value) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 8, station, 0x10);
    putAddress(tx + 4, address);
    endFrame(tx, 8);
    const Rules rules{.attempts = 4, .replyLength = 4};
    return runAttempts(*this, port, 8, rules, [&](int) {
        if (!frame::NativeSumIsZero(RxBuffer.data(), 4)) {
            return Reply::Invalid;
        }
        value = wordAt(RxBuffer.data() + 1);
        return Reply::Valid;
    });
}

// Request: header, 3 address bytes, 2 value bytes, checksum (10 bytes); the reply is accepted on
// its zero sum alone, its content unread.
bool TCommunicationProtocol::WriteWord(SerialPort& port, uint8_t station, uint32_t address,
                                       uint16_t value) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 10, station, 0x11);
    putAddress(tx + 4, address);
    putWord(tx + 7, value);
    endFrame(tx, 10);
    const Rules rules{.attempts = 4, .replyLength = 4};
    return runAttempts(*this, port, 10, rules, [&](int) {
        return frame::NativeSumIsZero(RxBuffer.data(), 4) ? Reply::Valid : Reply::Invalid;
    });
}

// The 6-byte reply carries the value little-endian in bytes 1-4: 78 56 34 12 reads as 0x12345678.
bool TCommunicationProtocol::ReadDWord(SerialPort& port, uint8_t station, uint32_t address,
                                       uint32_t& value) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 8, station, 0x16);
    putAddress(tx + 4, address);
    endFrame(tx, 8);
    const Rules rules{.attempts = 4, .replyLength = 6};
    return runAttempts(*this, port, 8, rules, [&](int) {
        if (!frame::NativeSumIsZero(RxBuffer.data(), 6)) {
            return Reply::Invalid;
        }
        const uint8_t* rx = RxBuffer.data();
        value = static_cast<uint32_t>(rx[1]) | (static_cast<uint32_t>(rx[2]) << 8) |
                (static_cast<uint32_t>(rx[3]) << 16) | (static_cast<uint32_t>(rx[4]) << 24);
        return Reply::Valid;
    });
}

// Low word at byte 7, high word at byte 9, so the value goes out as four little-endian bytes; the
// reply is one byte with no checksum.
bool TCommunicationProtocol::WriteDWord(SerialPort& port, uint8_t station, uint32_t address,
                                        uint32_t value) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 12, station, 0x17);
    putAddress(tx + 4, address);
    putWord(tx + 7, static_cast<uint16_t>(value & 0xFFFF));
    putWord(tx + 9, static_cast<uint16_t>(value >> 16));
    endFrame(tx, 12);
    const Rules rules{.attempts = 4, .replyLength = 1};
    return runAttempts(*this, port, 12, rules,
                       [&](int) { return RxBuffer[0] == 0x4D ? Reply::Valid : Reply::Invalid; });
}

// Two attempts; a short reply moves on without ending the transaction, unlike the other word
// reads; two busy answers end with false and ErrorCount unchanged.
bool TCommunicationProtocol::ReadEepromWord(SerialPort& port, uint8_t station, uint32_t byteAddress,
                                            uint16_t& value) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 8, station, 0x1A);
    putAddress(tx + 4, byteAddress);
    endFrame(tx, 8);
    const Rules rules{.attempts = 2, .replyLength = 4, .shortReply = Action::Next};
    return runAttempts(*this, port, 8, rules, [&](int) {
        if (!frame::NativeSumIsZero(RxBuffer.data(), 4)) {
            return Reply::Invalid;
        }
        const uint16_t v = wordAt(RxBuffer.data() + 1);
        value = v;
        return v == kBusyAnswer ? Reply::Busy : Reply::Valid;
    });
}

// Same frame as WriteWord with command 0x1B; a short reply still stops at once with ErrorCount 4.
bool TCommunicationProtocol::WriteEepromWord(SerialPort& port, uint8_t station,
                                             uint32_t byteAddress, uint16_t value) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 10, station, 0x1B);
    putAddress(tx + 4, byteAddress);
    putWord(tx + 7, value);
    endFrame(tx, 10);
    const Rules rules{.attempts = 2, .replyLength = 4};
    return runAttempts(*this, port, 10, rules, [&](int) {
        if (!frame::NativeSumIsZero(RxBuffer.data(), 4)) {
            return Reply::Invalid;
        }
        return wordAt(RxBuffer.data() + 1) == kBusyAnswer ? Reply::Busy : Reply::Valid;
    });
}

// Like ReadEepromWord with command 0x1E, except that a short reply stops at once.
bool TCommunicationProtocol::ReadEepromByte(SerialPort& port, uint8_t station, uint32_t byteAddress,
                                            uint16_t& value) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 8, station, 0x1E);
    putAddress(tx + 4, byteAddress);
    endFrame(tx, 8);
    const Rules rules{.attempts = 2, .replyLength = 4};
    return runAttempts(*this, port, 8, rules, [&](int) {
        if (!frame::NativeSumIsZero(RxBuffer.data(), 4)) {
            return Reply::Invalid;
        }
        const uint16_t v = wordAt(RxBuffer.data() + 1);
        value = v;
        return v == kBusyAnswer ? Reply::Busy : Reply::Valid;
    });
}

// Port failures and rejected replies end or retry without touching ErrorCount; only success resets
// it.
bool TCommunicationProtocol::ReadInfoString(SerialPort& port, uint8_t station, uint8_t code,
                                            QString& text) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 6, station, 0x30);
    tx[4] = code;
    endFrame(tx, 6);
    const Rules rules{.attempts = 4,
                      .replyLength = kTextReplyMax,
                      .portFailure = Action::ReturnFalse,
                      .shortWrite = Action::ReturnFalse,
                      .shortReply = Action::Next,
                      .invalid = Action::Next,
                      .anyByteIsEnough = true};
    return runAttempts(*this, port, 6, rules, [&](int got) {
        // Only the first byte is checked: byte 1 and the last byte are not interpreted (a
        // drive need not fill them as a length and a checksum), so a text reply cut short
        // on the line cannot be told from a shorter text.
        if (RxBuffer[0] != 0x30) {
            return Reply::Invalid;
        }
        // Bytes 2 .. got-2 carry the text; the first and the last byte are framing.
        text =
            got >= 4
                ? fromGbk(QByteArray(reinterpret_cast<const char*>(RxBuffer.data() + 2), got - 3))
                : QString();
        return Reply::Valid;
    });
}

// The code is the command byte and 0xAA 0x55 the payload; the one-byte reply must echo the code.
bool TCommunicationProtocol::SendControlCode(SerialPort& port, uint8_t station, uint8_t code) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 7, station, code);
    tx[4] = 0xAA;
    tx[5] = 0x55;
    endFrame(tx, 7);
    const Rules rules{.attempts = 4, .replyLength = 1};
    return runAttempts(*this, port, 7, rules,
                       [&](int) { return RxBuffer[0] == code ? Reply::Valid : Reply::Invalid; });
}

namespace {

// Mode, sample count and `slotCount` slots of a wave-start frame, from byte 4 on.
void putWavePayload(uint8_t* tx, uint8_t mode, uint16_t sampleCount,
                    const std::array<uint16_t, 4>& slots, int slotCount) {
    // Each slot takes 3 bytes, a little-endian word then 0: two slots end at byte 12, leaving byte
    // 13 for the checksum of a 14-byte frame; four slots fill bytes 7-18 of a 20-byte frame.
    tx[4] = mode;
    putWord(tx + 5, sampleCount);
    for (int i = 0; i < slotCount; ++i) {
        uint8_t* at = tx + 7 + 3 * i;
        putWord(at, slots[static_cast<size_t>(i)]);
        at[2] = 0x00;
    }
}

}  // namespace

bool TCommunicationProtocol::WaveStartDual(SerialPort& port, uint8_t station,
                                           const std::array<uint16_t, 4>& slots,
                                           uint16_t sampleCount, uint8_t mode) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 14, station, 0x19);
    putWavePayload(tx, mode, sampleCount, slots, 2);
    endFrame(tx, 14);
    // No reply is read; a short write is counted and retried instead of stopping.
    const Rules rules{.attempts = 4, .replyLength = 0, .shortWrite = Action::CountNext};
    return runAttempts(*this, port, 14, rules, [](int) { return Reply::Valid; });
}

bool TCommunicationProtocol::WaveStartQuad(SerialPort& port, uint8_t station,
                                           const std::array<uint16_t, 4>& slots,
                                           uint16_t sampleCount, uint8_t mode) {
    Lock lock(mutex_);
    uint8_t* tx = TxBuffer.data();
    beginFrame(tx, 20, station, 0x18);
    putWavePayload(tx, mode, sampleCount, slots, 4);
    endFrame(tx, 20);
    // A single try with no retry loop: the 20-byte frame goes out in two 10-byte writes, and any
    // failure leaves ErrorCount 4.
    SettleLine(port);
    if (!port.purge() || port.write(tx, 10) != 10 || port.write(tx + 10, 10) != 10) {
        ErrorCount = kPortFailure;
        return false;
    }
    ErrorCount = 0;
    return true;
}

bool TCommunicationProtocol::ModbusReadWord(SerialPort& port, uint8_t station,
                                            uint16_t registerNumber, uint16_t& value) {
    Lock lock(mutex_);
    // Zeroed first so bytes of an earlier transaction cannot be read as part of this reply.
    TxBuffer.fill(0);
    RxBuffer.fill(0);
    uint8_t* tx = TxBuffer.data();
    const uint8_t* rx = RxBuffer.data();
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt >= 1) {
            std::this_thread::sleep_for(RetryPause);
        }
        // Function 3 for one register, numbers big-endian: register 1 gives 00 01 00 01 after the
        // station and function.
        tx[0] = station;
        tx[1] = 0x03;
        tx[2] = static_cast<uint8_t>(registerNumber >> 8);
        tx[3] = static_cast<uint8_t>(registerNumber & 0xFF);
        tx[4] = 0x00;
        tx[5] = 0x01;
        const uint16_t crc = frame::Crc16Modbus(tx, 6);
        tx[6] = static_cast<uint8_t>(crc & 0xFF);
        tx[7] = static_cast<uint8_t>(crc >> 8);
        SettleLine(port);
        if (!port.purge() || port.write(tx, 8) != 8) {
            ErrorCount = kPortFailure;
            return false;
        }
        // Reply: station, function, byte count, value, CRC (7 bytes); a short or bad reply counts
        // and retries, while a port failure ends at once.
        if (port.read(RxBuffer.data(), 7) < 7) {
            port.markUnsettled();
            ++ErrorCount;
            continue;
        }
        const uint16_t replyCrc = frame::Crc16Modbus(rx, 5);
        // Only the CRC over the first five bytes is checked, not the station, function or byte
        // count.
        if (rx[5] == (replyCrc & 0xFF) && rx[6] == (replyCrc >> 8)) {
            // Modbus values are big-endian, unlike native ones: 12 34 gives 0x1234.
            value = static_cast<uint16_t>(rx[3] * 256 + rx[4]);
            ErrorCount = 0;
            return true;
        }
        port.markUnsettled();
        ++ErrorCount;
    }
    return false;
}

void TCommunicationProtocol::SettleLine(SerialPort& port) {
    if (!port.unsettled()) {
        return;
    }
    // Quiet time is clamped to 0..60000 ms; the limit is ten times it but at least 1000 ms: 100 ms
    // gives 1000, 500 ms gives 5000.
    const int quiet = static_cast<int>(std::clamp<int64_t>(QuietTime.count(), 0, 60'000));
    port.settle(quiet, std::max(1000, kSettleLimitFactor * quiet));
}

bool TCommunicationProtocol::LinkProbe(SerialPort& port, uint8_t station) {
    Lock lock(mutex_);
    uint16_t value = 0;
    // Both results are taken before the && so both requests always go out; ErrorCount afterwards
    // is the one ReadWord left, and the recursive mutex lets both lock again.
    const bool modbus = ModbusReadWord(port, station, 1, value);
    const bool native = ReadWord(port, station, 1, value);
    return modbus && native;
}

}  // namespace tevra
