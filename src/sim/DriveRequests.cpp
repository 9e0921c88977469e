/*
 * Handles each frame the simulated drive receives: it keeps the frame in a bounded history,
 * decides whether this station answers, picks the faults for the request and builds a native,
 * Modbus or control reply from RAM and EEPROM. handleFrame is the entry point; it records the
 * frame, wakes waiters, ends any stream, applies the request budget, then either starts a wave
 * stream or answers and queues the reply with the fault's delay. The counters, the frame history
 * and the fault rules are shared with the accessors at the end, which each take the mutex.
 * handleFrame, the answer methods and the Locked helpers they call take no lock of their own.
 */
#include <chrono>

#include <QStringList>

#include "FrameLog.h"
#include "SimulatedDrive.h"
#include "SimulatedDriveInternal.h"
#include "link/CommunicationProtocol.h"
#include "text/Gbk.h"

// Request handling: the log of received frames, the faults applied to each reply, and the
// answers to native, Modbus and control frames.

namespace tevra::sim {

using detail::Lock;
using detail::wordAt;

namespace {

// Cap on the frame history; past it the oldest frame is dropped, so a waitForFrames call asking
// for more than this many frames can only time out.
constexpr size_t kMaxFrames = 100'000;

// Little-endian 24-bit address from three bytes: {0x34, 0x12, 0x01} gives 0x011234.
uint32_t addressAt(const uint8_t* f) {
    return static_cast<uint32_t>(f[0]) | (static_cast<uint32_t>(f[1]) << 8) |
           (static_cast<uint32_t>(f[2]) << 16);
}

// A native reply: the bytes given, then the checksum that makes the sum 0.
QByteArray nativeReply(std::initializer_list<uint8_t> bytes, bool corrupt) {
    QByteArray r;
    r.reserve(static_cast<qsizetype>(bytes.size()) + 1);
    for (uint8_t b : bytes) {
        r.append(static_cast<char>(b));
    }
    uint8_t ck = frame::NativeChecksum(reinterpret_cast<const uint8_t*>(r.constData()),
                                       static_cast<int>(r.size()));
    // A corrupt fault adds one to the checksum, wrapping at 0xFF, so the receiver's sum is off by
    // one.
    if (corrupt) {
        ck = static_cast<uint8_t>(ck + 1);
    }
    r.append(static_cast<char>(ck));
    return r;
}

// Echo of the command, then the value low byte first: value 0x1234 gives {command, 0x34, 0x12,
// checksum}.
QByteArray wordReply(uint8_t command, uint16_t value, bool corrupt) {
    return nativeReply(
        {command, static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)}, corrupt);
}

// What the faults did to a reply, for the frame log.
QString faultNote(const ReplyFaults& faults) {
    QStringList notes;
    if (faults.corrupt) {
        notes << QStringLiteral("corrupted");
    }
    if (faults.busy) {
        notes << QStringLiteral("busy");
    }
    // -1 means no truncation, so 0 is a real truncation to an empty reply and is noted.
    if (faults.truncateTo >= 0) {
        notes << QStringLiteral("truncated to %1 bytes").arg(faults.truncateTo);
    }
    if (faults.delayMs > 0) {
        notes << QStringLiteral("%1 ms late").arg(faults.delayMs);
    }
    return notes.join(QStringLiteral(", "));
}

}  // namespace

// Every Modbus frame counts as kModbusRead. A native frame uses its byte 3, and a native frame of
// 3 bytes or fewer gives -1, so such frames are counted under -1.
int ReceivedFrame::command() const {
    if (modbus) {
        return kModbusRead;
    }
    return bytes.size() > 3 ? static_cast<uint8_t>(bytes.at(3)) : -1;
}

void SimulatedDrive::handleFrame(const QByteArray& bytes, bool modbus, int64_t arrivalNs) {
    const auto* f = reinterpret_cast<const uint8_t*>(bytes.constData());
    const int length = static_cast<int>(bytes.size());
    ReceivedFrame rf;
    rf.bytes = bytes;
    rf.modbus = modbus;
    // The station is byte 0 of a Modbus frame and byte 2 of a native one. Frames for other
    // stations are logged but never counted or answered.
    rf.forThisStation = (modbus ? f[0] : f[2]) == config_.station;
    // The frame is kept before the station check, so the history holds every frame seen on the
    // line.
    frames_.push_back(rf);
    if (frames_.size() > kMaxFrames) {
        frames_.pop_front();
    }
    // Wakes any waitForFrames caller so it can recheck the history size.
    frameArrived_.notify_all();
    if (!rf.forThisStation) {
        logFrame(rf, QByteArray(), QString());
        return;
    }
    const int command = rf.command();
    ++counts_[command];
    ++totalRequests_;
    // Any request ends a stream in progress, and what is left of it is not sent.
    if (streaming_) {
        endStream(true);
    }
    // Runs even when no stream is live, so stream bytes still queued from a stream that already
    // ended are discarded too.
    dropStreamOutput();
    // A budget of 0 means stopped: the request is counted but gets no reply. -1 means unlimited,
    // so only a positive budget counts down; after setStopAfterRequests(2) two requests are
    // answered and the third is logged as stopped.
    if (requestsLeft_ == 0) {
        logFrame(rf, QByteArray(), QStringLiteral("(stopped)"));
        return;
    }
    if (requestsLeft_ > 0) {
        --requestsLeft_;
    }
    const ReplyFaults faults = faults_.take(FaultRequest::of(f, length, modbus));
    // A silenced request still counts and still uses up one request of the budget.
    if (faults.noReply) {
        logFrame(rf, QByteArray(), QStringLiteral("silenced"));
        return;
    }
    // A wave-start frame is answered by the stream itself, so no reply is queued here and faults
    // other than noReply do not touch it.
    if (!modbus && (command == 0x18 || command == 0x19)) {
        startWave(f, length, arrivalNs);
        logFrame(rf, QByteArray(),
                 streaming_ ? QStringLiteral("stream of %1 samples").arg(stream_.sampleCount)
                            : QStringLiteral("no stream"));
        return;
    }
    QByteArray reply = modbus ? answerModbus(f, faults) : answerNative(f, length, faults);
    // An empty reply means the frame was not recognised; it is logged without a note and nothing
    // is queued.
    if (reply.isEmpty()) {
        logFrame(rf, reply, QString());
        return;
    }
    // Truncation comes after the checksum is built, so a truncated reply loses its checksum and
    // possibly more.
    if (faults.truncateTo >= 0) {
        reply.truncate(faults.truncateTo);
    }
    queueReply(reply, length, arrivalNs, faults.delayMs);
    logFrame(rf, reply, faultNote(faults));
}

void SimulatedDrive::logFrame(const ReceivedFrame& frame, const QByteArray& reply,
                              const QString& note) {
    // With no sink set, no log line is formatted at all.
    if (!frameLog_) {
        return;
    }
    FrameLogEntry e;
    // Log times are relative to startNs_, not wall-clock time.
    e.timeNs = detail::nowNs() - startNs_;
    e.request = frame.bytes;
    e.modbus = frame.modbus;
    e.forThisStation = frame.forThisStation;
    e.reply = reply;
    e.note = note;
    frameLog_(frameLogLine(e));
}

void SimulatedDrive::setFrameLog(std::function<void(const QString& line)> sink) {
    Lock lock(mutex_);
    frameLog_ = std::move(sink);
}

// Each command is answered only at its exact frame length; any other length or an unknown command
// yields an empty reply, so the drive stays silent. Seven-byte frames are always treated as
// control frames, whatever their command byte.
QByteArray SimulatedDrive::answerNative(const uint8_t* f, int length, const ReplyFaults& faults) {
    const uint8_t command = f[3];
    if (length == 7) {
        // A control frame needs bytes 4 and 5 to be 0xAA and 0x55 and a command from 0x50 to 0x52.
        if (f[4] != 0xAA || f[5] != 0x55 || command < 0x50 || command > 0x52) {
            return QByteArray();
        }
        answerControl(command);
        // The reply is one echo byte; a corrupt fault inverts it, so 0x51 becomes 0xAE.
        return QByteArray(1, static_cast<char>(faults.corrupt ? command ^ 0xFF : command));
    }
    // The address is bytes 4 to 6 for frames of 7 bytes or more; shorter frames, such as the
    // 6-byte 0x30 request, use 0.
    const uint32_t address = length >= 7 ? addressAt(f + 4) : 0;
    switch (command) {
        case 0x10:
            if (length != 8) {
                break;
            }
            // Reads go through readRamLocked, so a signal bound to the address overrides the
            // stored RAM word.
            return wordReply(command, readRamLocked(address), faults.corrupt);
        case 0x11:
            if (length != 10) {
                break;
            }
            // Writes store straight into RAM, address wrapped to 16 bits, and echo the written
            // value rather than a read-back.
            ram_[address & 0xFFFF] = wordAt(f + 7);
            return wordReply(command, wordAt(f + 7), faults.corrupt);
        case 0x16: {
            if (length != 8) {
                break;
            }
            const uint16_t lo = readRamLocked(address);
            const uint16_t hi = readRamLocked(address + 1);
            // Double-word read: the word at address, then the one at address + 1, each low byte
            // first.
            return nativeReply(
                {command, static_cast<uint8_t>(lo & 0xFF), static_cast<uint8_t>(lo >> 8),
                 static_cast<uint8_t>(hi & 0xFF), static_cast<uint8_t>(hi >> 8)},
                faults.corrupt);
        }
        case 0x17:
            if (length != 12) {
                break;
            }
            ram_[address & 0xFFFF] = wordAt(f + 7);
            ram_[(address + 1) & 0xFFFF] = wordAt(f + 9);
            // The double-word write is acknowledged by a single 'M' byte, 'N' under a corrupt
            // fault.
            return QByteArray(1, faults.corrupt ? 'N' : 'M');
        case 0x1A:
            if (length != 8) {
                break;
            }
            // EEPROM word at a byte address, low byte first; a busy fault sends kBusyValue instead
            // of the stored word.
            return wordReply(command,
                             faults.busy
                                 ? kBusyValue
                                 : static_cast<uint16_t>(eeprom_[address & 0xFFFF] |
                                                         (eeprom_[(address + 1) & 0xFFFF] << 8)),
                             faults.corrupt);
        case 0x1B:
            if (length != 10) {
                break;
            }
            // A busy write leaves the EEPROM unchanged.
            if (faults.busy) {
                return wordReply(command, kBusyValue, faults.corrupt);
            }
            writeEepromWordLocked(address, wordAt(f + 7));
            return wordReply(command, wordAt(f + 7), faults.corrupt);
        case 0x1E:
            if (length != 8) {
                break;
            }
            // Reads a single EEPROM byte, zero-extended into the reply word.
            return wordReply(command, faults.busy ? kBusyValue : eeprom_[address & 0xFFFF],
                             faults.corrupt);
        case 0x30: {
            if (length != 6) {
                break;
            }
            const uint8_t code = f[4];
            QByteArray reply;
            // An override set through setRawInfoReply is sent as given; no checksum is recomputed.
            if (auto raw = rawInfo_.find(code); raw != rawInfo_.end()) {
                reply = raw->second;
            } else {
                const auto it = info_.find(code);
                const QByteArray text =
                    it == info_.end() ? QByteArray() : toGbk(it->second).left(97);
                reply.append(static_cast<char>(0x30));
                reply.append(static_cast<char>(text.size() + 3));
                reply.append(text);
                reply.append(static_cast<char>(
                    frame::NativeChecksum(reinterpret_cast<const uint8_t*>(reply.constData()),
                                          static_cast<int>(reply.size()))));
            }
            // A corrupt fault changes the command byte to 0x31 here, not the checksum.
            if (faults.corrupt && !reply.isEmpty()) {
                reply[0] = static_cast<char>(0x31);
            }
            return reply;
        }
        default:
            break;
    }
    return QByteArray();
}

// Reads count RAM words from a big-endian start register, wrapping at 0xFFFF, and sends each word
// high byte first. A count outside 1..125 gets exception 0x83 with code 3. Register 0x0010 with
// count 2 gives {station, 0x03, 4, hi, lo, hi, lo, crcLo, crcHi}.
QByteArray SimulatedDrive::answerModbus(const uint8_t* f, const ReplyFaults& faults) {
    QByteArray r;
    const uint16_t reg = static_cast<uint16_t>((f[2] << 8) | f[3]);
    const int count = (f[4] << 8) | f[5];
    r.append(static_cast<char>(f[0]));
    if (count < 1 || count > 125) {
        r.append(static_cast<char>(0x83));
        r.append(static_cast<char>(0x03));  // illegal data value
    } else {
        r.append(static_cast<char>(0x03));
        r.append(static_cast<char>(2 * count));
        for (int i = 0; i < count; ++i) {
            const uint16_t v = readRamLocked(static_cast<uint16_t>(reg + i));
            r.append(static_cast<char>(v >> 8));
            r.append(static_cast<char>(v & 0xFF));
        }
    }
    uint16_t crc = frame::Crc16Modbus(reinterpret_cast<const uint8_t*>(r.constData()),
                                      static_cast<int>(r.size()));
    if (faults.corrupt) {
        // A corrupt fault flips every bit of the CRC's low byte.
        crc ^= 0x00FF;
    }
    // CRC goes low byte first, the order Modbus RTU sends it in.
    r.append(static_cast<char>(crc & 0xFF));
    r.append(static_cast<char>(crc >> 8));
    return r;
}

void SimulatedDrive::answerControl(uint8_t code) {
    switch (code) {
        case 0x50:  // the encoder's parameters into RAM
            for (auto it = encoderWorking_.cbegin(); it != encoderWorking_.cend(); ++it) {
                ram_[it.key()] = it.value();
            }
            break;
        case 0x51:  // RAM into the encoder, except its read-only version
            for (auto it = encoderWorking_.begin(); it != encoderWorking_.end(); ++it) {
                if (it.key() != kEncoderVersionPr) {
                    it.value() = ram_[it.key()];
                }
            }
            break;
        case 0x52:  // the encoder keeps what it holds
            // Assigning the whole map also drops stored keys that are missing from the working
            // map.
            encoderStored_ = encoderWorking_;
            break;
        default:
            break;
    }
}

// ----- faults and what the drive saw -----

void SimulatedDrive::addFault(const FaultRule& rule) {
    Lock lock(mutex_);
    faults_.add(rule);
}

void SimulatedDrive::clearFaults() {
    Lock lock(mutex_);
    faults_.clear();
    // Clearing all faults also restores an unlimited request budget and switches off stream byte
    // drop, halt and stall; clearing by kind does none of this.
    requestsLeft_ = -1;
    streamDropEvery_ = 0;
    streamHaltAfter_ = -1;
    streamStallAfter_ = -1;
}

void SimulatedDrive::clearFaults(FaultKind kind) {
    Lock lock(mutex_);
    faults_.clear(kind);
}

std::vector<FaultRule> SimulatedDrive::faults() const {
    Lock lock(mutex_);
    return faults_.rules();
}

void SimulatedDrive::setStopAfterRequests(int requests) {
    Lock lock(mutex_);
    // Any negative value becomes -1, the unlimited budget.
    requestsLeft_ = requests < 0 ? -1 : requests;
}

int SimulatedDrive::requestsLeft() const {
    Lock lock(mutex_);
    return requestsLeft_;
}

int SimulatedDrive::requestCount(int command) const {
    Lock lock(mutex_);
    const auto it = counts_.find(command);
    // Commands never seen count as 0.
    return it == counts_.end() ? 0 : it->second;
}

int SimulatedDrive::totalRequests() const {
    Lock lock(mutex_);
    return totalRequests_;
}

std::map<int, int> SimulatedDrive::requestCounts() const {
    Lock lock(mutex_);
    return counts_;
}

std::vector<ReceivedFrame> SimulatedDrive::frames() const {
    Lock lock(mutex_);
    // Returns a copy, so callers may keep it while frames keep arriving.
    return {frames_.begin(), frames_.end()};
}

// Counts frames for every station kept since the last clearLog, and returns false on timeout. The
// predicate is checked first, so frames already present return at once; unique_lock is needed by
// the condition variable.
bool SimulatedDrive::waitForFrames(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return frameArrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return frames_.size() >= count; });
}

int64_t SimulatedDrive::ignoredBytes() const {
    Lock lock(mutex_);
    return ignoredBytes_;
}

// Also drops the wave records; fault rules and the request budget stay as they are.
void SimulatedDrive::clearLog() {
    Lock lock(mutex_);
    counts_.clear();
    totalRequests_ = 0;
    frames_.clear();
    records_.clear();
    ignoredBytes_ = 0;
}

}  // namespace tevra::sim
