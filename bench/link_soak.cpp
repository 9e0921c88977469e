// A fault soak of the link: transactions of every kind (default 100,000, spread evenly over
// the ten kinds) against the simulated drive while it answers some requests wrongly at
// random: a corrupt reply, no reply, a busy EEPROM reply, a reply cut short (bytes lost),
// a reply that comes late. Counted against the drive's own memory after every
// transaction:
// - values accepted that differ from the drive's (must be 0),
// - writes reported successful that did not land (must be 0),
// - attempts per transaction (requests the link wrote) against the link's attempt table
//   (none may exceed it).
// A text reply carries nothing the link checks beyond its first byte (its length byte and
// last byte are not interpreted, as a drive need not fill them), so a text reply cut
// short on the line gives the start of the text: such texts are counted on their own line
// and not as wrong values; any other text that differs is a wrong value.
// The link runs with the program's settings: the default time-outs (a word reply awaited
// 100 ms) and quiet time (100 ms). Late replies come 60 ms late (after the read time-out of
// the one-byte replies) or 150 ms late (after every read time-out but the text's), so
// that a late reply is one the link has given up on; a drive later than the read time-out
// and the quiet time together cannot be told from a prompt one, as replies carry no
// address.
//
//   tevra_bench_link_soak [TRANSACTIONS] [SEED]

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "BenchDrive.h"
#include "link/TermiosSerialPort.h"

using namespace tevra;
using sim::FaultKind;
using sim::FaultRule;

namespace {

enum Kind {
    kReadWord,
    kWriteWord,
    kReadDWord,
    kWriteDWord,
    kReadEepromWord,
    kWriteEepromWord,
    kReadEepromByte,
    kReadInfoString,
    kSendControlCode,
    kModbusReadWord,
    kKinds
};

struct KindInfo {
    const char* name;
    int attempts;  // the link's attempt table
};

constexpr std::array<KindInfo, kKinds> kKindInfo = {{
    {"ReadWord", 4},
    {"WriteWord", 4},
    {"ReadDWord", 4},
    {"WriteDWord", 4},
    {"ReadEepromWord", 2},
    {"WriteEepromWord", 2},
    {"ReadEepromByte", 2},
    {"ReadInfoString", 4},
    {"SendControlCode", 4},
    {"ModbusReadWord", 4},
}};

struct Counts {
    long transactions = 0;
    long succeeded = 0;
    long attempts = 0;
    int maxAttempts = 0;
    long overTable = 0;
    long wrongValues = 0;
    long writesNotLanded = 0;
    long textsCutShort = 0;
};

constexpr uint32_t kRamBase = 0x4000;     // 64 words, none bound to a signal
constexpr uint32_t kEepromBase = 0x3000;  // 64 words (byte addresses)
constexpr int kPool = 64;

// The terminal of the link, counting the requests written: the attempts the link made,
// whenever the drive gets round to them.
class CountingPort : public TermiosSerialPort {
  public:
    int write(const uint8_t* data, int count) override {
        ++writes;
        return TermiosSerialPort::write(data, count);
    }
    long writes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long total = argc > 1 ? std::atol(argv[1]) : 100'000;
    const uint32_t seed = argc > 2 ? uint32_t(std::atol(argv[2])) : 2026;
    const sim::SimulatedDriveConfig config = bench::DriveConfig();
    const std::unique_ptr<sim::SimulatedDrive> started = bench::StartDrive(config);
    sim::SimulatedDrive& drive = *started;
    auto counting = std::make_unique<CountingPort>();
    CountingPort& port = *counting;
    QString error;
    if (!port.open(drive.devicePath(), config.baud, &error)) {
        std::fprintf(stderr, "terminal: %s\n", qPrintable(error));
        return 3;
    }
    DriveLink link(std::move(counting));
    link.setStation(config.station);
    link.setConnected(true);
    const SerialTimeouts timeouts = link.port().timeouts();
    std::printf("time-outs: read interval %d ms, total %d ms a byte + %d ms; quiet time %lld ms\n",
                timeouts.readInterval, timeouts.readTotalMultiplier, timeouts.readTotalConstant,
                static_cast<long long>(link.protocol().QuietTime.count()));

    std::mt19937 random(seed);
    for (int i = 0; i < kPool; ++i) {
        drive.unbindSignal(uint16_t(kRamBase + i));
        drive.setRam(kRamBase + i, uint16_t(random()));
        drive.setEepromWord(kEepromBase + 2 * i, uint16_t(random()));
    }
    std::array<QString, 8> texts;
    for (uint8_t code = 3; code <= 7; ++code) {
        drive.setInfoString(code, QStringLiteral("INFO-%1-%2").arg(code).arg(random() % 1000));
        link.ReadInfoString(code, texts[code]);  // read before any fault: the drive's text
    }

    // Each fault on about 0.5 % of the requests, drawn independently.
    const double percent = 0.5;
    auto add = [&](FaultKind kind, int param, uint32_t ruleSeed) {
        FaultRule rule(kind, sim::kAnyCommand, sim::kForever, param);
        rule.percent = percent;
        rule.seed = seed ^ ruleSeed;
        drive.addFault(rule);
    };
    add(FaultKind::CorruptReply, 0, 0x11);
    add(FaultKind::NoReply, 0, 0x22);
    add(FaultKind::BusyReply, 0, 0x33);
    add(FaultKind::TruncateReply, 2, 0x44);
    add(FaultKind::TruncateReply, 5, 0x45);
    add(FaultKind::DelayReply, 60, 0x55);
    add(FaultKind::DelayReply, 150, 0x66);

    std::array<Counts, kKinds> counts{};
    const auto begin = std::chrono::steady_clock::now();
    for (long t = 0; t < total; ++t) {
        const Kind kind = Kind(t % kKinds);
        const int slot = int(random() % kPool);
        const uint32_t ram = kRamBase + uint32_t(slot & ~1);  // even: double words fit
        const uint32_t eeprom = kEepromBase + 2 * uint32_t(slot);
        const uint16_t value = uint16_t(random());
        const uint32_t value32 = uint32_t(random());
        Counts& c = counts[size_t(kind)];
        const long requestsBefore = port.writes;
        bool ok = false;
        bool wrong = false;
        bool notLanded = false;
        bool cutShort = false;
        QString got;  // what the link gave, and what the drive holds, when they differ
        QString held;
        auto compare = [&](uint64_t link, uint64_t drive) {
            got = QString::number(link, 16);
            held = QString::number(drive, 16);
            return link != drive;
        };
        switch (kind) {
            case kReadWord: {
                uint16_t v = 0;
                ok = link.ReadWord(kRamBase + slot, v);
                wrong = ok && compare(v, drive.ram(kRamBase + slot));
                break;
            }
            case kWriteWord:
                ok = link.WriteWord(kRamBase + slot, value);
                notLanded = ok && drive.ram(kRamBase + slot) != value;
                break;
            case kReadDWord: {
                uint32_t v = 0;
                ok = link.ReadDWord(ram, v);
                wrong = ok && compare(v, drive.ram32(ram));
                break;
            }
            case kWriteDWord:
                ok = link.WriteDWord(ram, value32);
                notLanded = ok && drive.ram32(ram) != value32;
                break;
            case kReadEepromWord: {
                uint16_t v = 0;
                ok = link.ReadEepromWord(eeprom, v);
                wrong = ok && compare(v, drive.eepromWord(eeprom));
                break;
            }
            case kWriteEepromWord:
                ok = link.WriteEepromWord(eeprom, value);
                notLanded = ok && drive.eepromWord(eeprom) != value;
                break;
            case kReadEepromByte: {
                uint16_t v = 0;
                ok = link.ReadEepromByte(eeprom + (slot & 1), v);
                wrong = ok && compare(v & 0xFF, drive.eepromByte(eeprom + (slot & 1)));
                break;
            }
            case kReadInfoString: {
                const uint8_t code = uint8_t(3 + slot % 5);
                QString text;
                ok = link.ReadInfoString(code, text);
                cutShort = ok && text != texts[code] && texts[code].startsWith(text);
                wrong = ok && text != texts[code] && !cutShort;
                got = text;
                held = texts[code];
                break;
            }
            case kSendControlCode:
                ok = link.SendControlCode(0x52);
                break;
            case kModbusReadWord: {
                uint16_t v = 0;
                ok = link.protocol().ModbusReadWord(link.port(), link.station(),
                                                    uint16_t(kRamBase + slot), v);
                wrong = ok && compare(v, drive.ram(kRamBase + slot));
                break;
            }
            case kKinds:
                break;
        }
        const int attempts = int(port.writes - requestsBefore);
        if (wrong) {
            std::fprintf(stderr, "transaction %ld, %s: accepted \"%s\", the drive holds \"%s\"\n",
                         t, kKindInfo[size_t(kind)].name, qPrintable(got), qPrintable(held));
        }
        ++c.transactions;
        c.succeeded += ok;
        c.attempts += attempts;
        c.maxAttempts = std::max(c.maxAttempts, attempts);
        c.overTable += attempts > kKindInfo[size_t(kind)].attempts;
        c.wrongValues += wrong;
        c.writesNotLanded += notLanded;
        c.textsCutShort += cutShort;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    std::printf("%-16s %8s %8s %8s %9s %6s %6s %6s %6s\n", "transaction", "count", "failed",
                "attempts", "per call", "max", "table", "wrong", "lost");
    Counts all;
    for (int k = 0; k < kKinds; ++k) {
        const Counts& c = counts[size_t(k)];
        std::printf("%-16s %8ld %8ld %8ld %9.3f %6d %6d %6ld %6ld%s\n", kKindInfo[size_t(k)].name,
                    c.transactions, c.transactions - c.succeeded, c.attempts,
                    double(c.attempts) / double(std::max(c.transactions, 1L)), c.maxAttempts,
                    kKindInfo[size_t(k)].attempts, c.wrongValues, c.writesNotLanded,
                    c.overTable > 0 ? "  OVER THE TABLE" : "");
        all.transactions += c.transactions;
        all.succeeded += c.succeeded;
        all.attempts += c.attempts;
        all.overTable += c.overTable;
        all.wrongValues += c.wrongValues;
        all.writesNotLanded += c.writesNotLanded;
        all.textsCutShort += c.textsCutShort;
    }
    std::printf("%-16s %8ld %8ld %8ld %9.3f\n", "all", all.transactions,
                all.transactions - all.succeeded, all.attempts,
                double(all.attempts) / double(std::max(all.transactions, 1L)));
    std::printf("\nwrong values accepted: %ld (limit 0)\n", all.wrongValues);
    std::printf("writes reported successful that did not land: %ld (limit 0)\n",
                all.writesNotLanded);
    std::printf("transactions over the attempt table: %ld (limit 0)\n", all.overTable);
    std::printf("texts cut short on the line and taken (a text reply carries no check): %ld\n",
                all.textsCutShort);
    std::printf(
        "faults drawn: about %.1f %% of requests each of corrupt, silent, busy, cut "
        "to 2 bytes, cut to 5 bytes, 60 ms late, 150 ms late; %.0f s, %.0f transactions/s\n",
        percent, seconds, double(all.transactions) / seconds);
    return all.wrongValues == 0 && all.writesNotLanded == 0 && all.overTable == 0 ? 0 : 1;
}
