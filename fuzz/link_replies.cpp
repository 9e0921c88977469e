// Drive replies of any content and length through every transaction: no crash, no
// undefined behaviour, and a value is handed out only from a reply that passed its check.

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "link/CommunicationProtocol.h"
#include "link/SerialPort.h"

namespace {

using namespace tevra;

// Plays back the fuzzer's replies, one per read, and accepts or cuts writes as told. The
// replies (each a length byte and that many bytes) are taken from the input as they are
// read: a transaction looks at a handful of them, however many the input holds.
class FuzzPort : public SerialPort {
  public:
    // Replies are read from next_ up to end_, one past the last input byte; nothing is copied, so
    // the input must outlive the port.
    FuzzPort(const uint8_t* data, size_t size) : next_(data), end_(data + size) {}

    // The bytes the latest read handed out, empty once the input has run out; the checks below
    // compare a transaction's result with this last reply.
    std::span<const uint8_t> lastReply;
    bool failPurge = false;
    // Each write reports at most this many bytes accepted, so a limit below a frame's length makes
    // a short write.
    int writeLimit = 1000;

    bool open(const QString&, int, QString*) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    QString deviceName() const override { return QString(); }
    bool setBaudRate(int) override { return true; }
    int baudRate() const override { return 115200; }
    bool setTimeouts(const SerialTimeouts&) override { return true; }
    SerialTimeouts timeouts() const override { return {}; }
    bool purge() override { return !failPurge; }
    int write(const uint8_t*, int count) override { return std::min(count, writeLimit); }
    // Each call uses up one whole reply even when count is smaller: for input 03 4D 01 02 and
    // count 1, only 4D is copied and next_ moves past all four bytes.
    int read(uint8_t* data, int count) override {
        if (next_ == end_) {
            lastReply = {};
            return 0;
        }
        // A length byte longer than what remains is cut to the bytes left; next_ != end_ here, so
        // at least the length byte exists and the subtraction cannot underflow.
        const size_t length = std::min<size_t>(*next_, static_cast<size_t>(end_ - next_ - 1));
        const uint8_t* reply = next_ + 1;
        next_ = reply + length;
        // A negative count copies nothing.
        const size_t n = std::min<size_t>(static_cast<size_t>(std::max(count, 0)), length);
        if (n > 0) {
            std::memcpy(data, reply, n);
        }
        lastReply = {reply, n};
        return static_cast<int>(n);
    }

  private:
    const uint8_t* next_;
    const uint8_t* end_;
};

// True when the bytes add up to a multiple of 256, e.g. 00 34 12 BA sums to 0x100.
bool sumIsZero(std::span<const uint8_t> r) {
    unsigned s = 0;
    for (uint8_t b : r) {
        s += b;
    }
    return (s & 0xFF) == 0;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // At least a selector byte, a flag byte and one byte of replies.
    if (size < 3) {
        return 0;
    }
    FuzzPort port(data + 2, size - 2);
    // Values 0 to 11 pick a transaction below; 12 falls to the link probe.
    const uint8_t which = data[0] % 13;
    // Purge fails only when both top flag bits are set.
    port.failPurge = (data[1] & 0x80) != 0 && (data[1] & 0x40) != 0;
    // With bit 0x20 set, writes are capped at the low five bits, 0 to 31 bytes.
    port.writeLimit = (data[1] & 0x20) != 0 ? data[1] & 0x1F : 1000;

    TCommunicationProtocol p;
    // No pause between retries, so a run with many failed replies stays fast.
    p.RetryPause = std::chrono::milliseconds(0);
    uint16_t w = 0x5A5A;
    uint32_t d = 0x5A5A5A5A;
    QString text;
    switch (which) {
        case 0:
            // A word read counts only from a four-byte reply summing to zero, taken little-endian
            // from bytes 1 and 2: 00 34 12 BA gives 0x1234.
            if (p.ReadWord(port, 1, 0x123456, w)) {
                check(port.lastReply.size() == 4 && sumIsZero(port.lastReply));
                check(w == (port.lastReply[1] | (port.lastReply[2] << 8)));
            }
            break;
        case 1:
            p.WriteWord(port, 1, 2, 3);
            break;
        case 2:
            if (p.ReadDWord(port, 1, 2, d)) {
                check(port.lastReply.size() == 6 && sumIsZero(port.lastReply));
            }
            break;
        case 3:
            if (p.WriteDWord(port, 1, 2, 3)) {
                check(port.lastReply.size() == 1 && port.lastReply[0] == 0x4D);
            }
            break;
        case 4:
            if (p.ReadEepromWord(port, 1, 2, w)) {
                check(sumIsZero(port.lastReply) && w != TCommunicationProtocol::kBusyAnswer);
            }
            break;
        case 5:
            p.WriteEepromWord(port, 1, 2, 3);
            break;
        case 6:
            if (p.ReadEepromByte(port, 1, 2, w)) {
                check(sumIsZero(port.lastReply) && w != TCommunicationProtocol::kBusyAnswer);
            }
            break;
        case 7:
            if (p.ReadInfoString(port, 1, 5, text)) {
                check(!port.lastReply.empty() && port.lastReply[0] == 0x30);
            }
            break;
        case 8:
            if (p.SendControlCode(port, 1, 0x50)) {
                check(port.lastReply.size() == 1 && port.lastReply[0] == 0x50);
            }
            break;
        case 9:
            p.WaveStartDual(port, 1, {1, 2, 3, 4}, 800, 0x21);
            break;
        case 10:
            p.WaveStartQuad(port, 1, {1, 2, 3, 4}, 800, 0x22);
            break;
        case 11:
            // The Modbus read takes its value big-endian from bytes 3 and 4 of a seven-byte reply.
            if (p.ModbusReadWord(port, 1, 1, w)) {
                check(port.lastReply.size() == 7);
                check(w == port.lastReply[3] * 256 + port.lastReply[4]);
            }
            break;
        default:
            p.LinkProbe(port, 1);
            break;
    }
    // The error count stays within 0 to 8 whatever the replies were.
    check(p.ErrorCount >= 0 && p.ErrorCount <= 4 + 4);
    return 0;
}
