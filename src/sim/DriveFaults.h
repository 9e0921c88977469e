#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tevra::sim {

// Misbehaviour a simulated drive can be told to show.
enum class FaultKind {
    NoReply,        // the request is received and counted but not answered
    CorruptReply,   // the reply fails its check (bad checksum or CRC, wrong echo, a text
                    // reply starting with 0x31)
    BusyReply,      // EEPROM replies (0x1A, 0x1B, 0x1E) carry the busy value 0x789A with a
                    // valid checksum; a busy write is not carried out
    TruncateReply,  // only the first `param` bytes of the reply are sent
    DelayReply,     // the reply is sent `param` ms late (replies after it wait behind it)
};

// Command codes a rule can be limited to: the native command byte (the control code for
// a control frame), or kModbusRead for Modbus function 3.
constexpr int kAnyCommand = -1;
constexpr int kModbusRead = 0x103;
constexpr int kForever = -1;

// What a rule looks at in a request: its command and, where it has one, its address (the
// 24-bit address of a native memory or EEPROM request, the register number of a Modbus
// read, the code of an information request).
struct FaultRequest {
    int command = kAnyCommand;
    std::optional<uint32_t> address;

    // The request a frame with a valid checksum carries.
    static FaultRequest of(const uint8_t* frame, int length, bool modbus);
};

struct FaultRule {
    FaultRule(FaultKind kind = FaultKind::NoReply, int command = kAnyCommand,
              int remaining = kForever, int param = 0,
              std::optional<uint32_t> address = std::nullopt)
        : kind(kind), command(command), remaining(remaining), param(param), address(address) {}

    FaultKind kind = FaultKind::NoReply;
    int command = kAnyCommand;
    int remaining = kForever;  // replies still to affect; kForever never runs out
    int param = 0;
    // Only requests at this address.
    std::optional<uint32_t> address;
    // Of the requests that match, only every `every`-th (the every-th, 2·every-th, ...).
    int every = 1;
    // Of those, each with this chance in percent, drawn from a generator started at `seed`:
    // the same rule on the same requests picks the same ones.
    double percent = 100.0;
    uint32_t seed = 1;

    // Matching requests seen so far, and the generator's state (kept by DriveFaults).
    int seen = 0;
    uint64_t random = 0;

    bool selective() const { return address || every > 1 || percent < 100.0; }
};

// The faults that apply to one reply.
struct ReplyFaults {
    bool noReply = false;
    bool corrupt = false;
    bool busy = false;
    int truncateTo = -1;
    int delayMs = 0;
};

// The active rules. Each request takes one use from every rule that applies to it (busy
// rules apply only to the EEPROM commands); exhausted rules are removed.
class DriveFaults {
  public:
    void add(FaultRule rule);
    void clear() { rules_.clear(); }
    // Removes the rules of one kind.
    void clear(FaultKind kind);
    ReplyFaults take(const FaultRequest& request);
    ReplyFaults take(int command) { return take(FaultRequest{command, std::nullopt}); }
    const std::vector<FaultRule>& rules() const { return rules_; }

    static bool isEepromCommand(int command) {
        return command == 0x1A || command == 0x1B || command == 0x1E;
    }

  private:
    std::vector<FaultRule> rules_;
};

QString faultKindName(FaultKind kind);
// The selection of a rule as the commands write it (" at 6FC6 every 3 percent 10 seed 7"),
// empty for a rule that takes every request of its command.
QString faultSelectionText(const FaultRule& rule);

}  // namespace tevra::sim
