/*
 * Keeps a list of fault rules and, for each request, merges the rules that select it into one
 * ReplyFaults. FaultRequest::of takes the command and address from a frame; take runs each rule
 * through applies (command, EEPROM command for busy rules, address, every-th count, seeded
 * chance), sets the flags of the kinds that match, uses up one of each matching rule's remaining
 * count and drops the rules that are exhausted.
 */
#include "DriveFaults.h"

#include <algorithm>

#include "text/TextUtil.h"

namespace tevra::sim {

namespace {

// splitmix64: small, fast and the same on every platform.
uint64_t nextRandom(uint64_t& state) {
    // The state advances by a fixed step on each call, so starting again from the same seed gives
    // the same sequence.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Does the rule take this request? Counts the request and draws the chance only for
// requests that match its command and address, so a rule's picks do not depend on the
// traffic it does not look at.
bool applies(FaultRule& r, const FaultRequest& q) {
    // These filters run before counting: a request refused by command, EEPROM command or address
    // advances neither `seen` nor the generator.
    if (r.command != kAnyCommand && r.command != q.command) {
        return false;
    }
    if (r.kind == FaultKind::BusyReply && !DriveFaults::isEepromCommand(q.command)) {
        return false;
    }
    if (r.address && (!q.address || *q.address != *r.address)) {
        return false;
    }
    ++r.seen;
    // With every = 3 the 3rd, 6th and 9th matching requests pass; `seen` also counts those the
    // chance later refuses.
    if (r.every > 1 && r.seen % r.every != 0) {
        return false;
    }
    // A rule at 100 percent draws nothing, so its generator does not advance. With percent 12.5
    // the threshold is 125000 and draws 0..124999 pass.
    if (r.percent < 100.0) {
        // A draw in 0 .. 999999 against the chance in millionths.
        const uint64_t draw = nextRandom(r.random) % 1'000'000;
        if (static_cast<double>(draw) >= r.percent * 10'000.0) {
            return false;
        }
    }
    return true;
}

}  // namespace

FaultRequest FaultRequest::of(const uint8_t* f, int length, bool modbus) {
    if (modbus) {
        // Modbus: the register number is big-endian in bytes 2 and 3.
        return {kModbusRead,
                length >= 4 ? std::optional<uint32_t>((f[2] << 8) | f[3]) : std::nullopt};
    }
    // Native: the command byte is at offset 3; a frame of three bytes or fewer carries
    // kAnyCommand.
    FaultRequest q{length > 3 ? f[3] : kAnyCommand, std::nullopt};
    switch (q.command) {
        case 0x10:
        case 0x11:
        case 0x16:
        case 0x17:
        case 0x1A:
        case 0x1B:
        case 0x1E:
            if (length >= 8) {
                // The 24-bit address is little-endian in bytes 4 to 6.
                q.address = static_cast<uint32_t>(f[4]) | (static_cast<uint32_t>(f[5]) << 8) |
                            (static_cast<uint32_t>(f[6]) << 16);
            }
            break;
        case 0x30:
            if (length == 6) {
                // A six-byte 0x30 frame carries a one-byte code at offset 4.
                q.address = f[4];
            }
            break;
        default:
            break;
    }
    return q;
}

void DriveFaults::add(FaultRule rule) {
    // Normalises the selection and restarts counting and the generator from the seed, so adding
    // the same rule again repeats its picks.
    rule.every = std::max(1, rule.every);
    rule.percent = std::clamp(rule.percent, 0.0, 100.0);
    rule.seen = 0;
    rule.random = rule.seed;
    rules_.push_back(rule);
}

void DriveFaults::clear(FaultKind kind) {
    std::erase_if(rules_, [&](const FaultRule& r) { return r.kind == kind; });
}

ReplyFaults DriveFaults::take(const FaultRequest& request) {
    ReplyFaults f;
    for (FaultRule& r : rules_) {
        if (!applies(r, request)) {
            continue;
        }
        switch (r.kind) {
            case FaultKind::NoReply:
                f.noReply = true;
                break;
            case FaultKind::CorruptReply:
                f.corrupt = true;
                break;
            case FaultKind::BusyReply:
                f.busy = true;
                break;
            case FaultKind::TruncateReply:
                // The last matching truncate rule sets the length, whereas delays keep the
                // longest.
                f.truncateTo = std::max(0, r.param);
                break;
            case FaultKind::DelayReply:
                f.delayMs = std::max(f.delayMs, r.param);
                break;
        }
        // kForever (-1) is never decremented; a rule with remaining 2 affects two replies and is
        // then removed.
        if (r.remaining > 0) {
            --r.remaining;
        }
    }
    // Runs after every rule has been checked; a rule whose remaining is 0 is removed at the next
    // take even if it matched nothing.
    std::erase_if(rules_, [](const FaultRule& r) { return r.remaining == 0; });
    return f;
}

QString faultKindName(FaultKind kind) {
    switch (kind) {
        case FaultKind::NoReply:
            return QStringLiteral("silence");
        case FaultKind::CorruptReply:
            return QStringLiteral("corrupt");
        case FaultKind::BusyReply:
            return QStringLiteral("busy");
        case FaultKind::TruncateReply:
            return QStringLiteral("truncate");
        case FaultKind::DelayReply:
            return QStringLiteral("delay");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

QString faultSelectionText(const FaultRule& rule) {
    QString text;
    if (rule.address) {
        text += QStringLiteral(" at ") + hexText(*rule.address, 2);
    }
    if (rule.every > 1) {
        text += QStringLiteral(" every %1").arg(rule.every);
    }
    if (rule.percent < 100.0) {
        text += QStringLiteral(" percent %1 seed %2").arg(rule.percent).arg(rule.seed);
    }
    return text;
}

}  // namespace tevra::sim
