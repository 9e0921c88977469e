/*
 * Parses and runs the simulated drive's console commands against a SimulatedDrive. execute splits
 * a line on spaces, lowercases the first word and tests it against each command in turn: help and
 * quit first, then powerCommand, then faults, alarms, memory, identity, signals and reports. Reply
 * faults first strip their selection keywords with takeSelection, so the positional arguments are
 * read from what remains; each fault becomes a FaultRule passed to drive_.addFault. The log
 * command keeps the open file in log_ and installs a line callback on the drive, which the
 * destructor removes.
 */
#include "SimCommands.h"

#include <QFile>

#include <optional>

#include "SimulatedDrive.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra::sim {

namespace {

// Gives errors the "error:" prefix that callers test for.
QString error(const QString& text) {
    return QStringLiteral("error: ") + text;
}

// Addresses and command codes: hexadecimal, with or without "0x".
std::optional<uint32_t> hexArg(const QString& text) {
    // "0x" is stripped case-insensitively, so "0x1590", "0X1590" and "1590" all give 0x1590.
    QString t = text;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        t = t.mid(2);
    }
    return parseHex32(t);
}

// Values and counts: decimal, or hexadecimal after "0x" or "$".
std::optional<int64_t> numberArg(const QString& text) {
    // "31", "0x1F" and "$1F" all give 31; a decimal text goes to parseInt64 and may carry a sign.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        if (auto v = parseHex64(text.mid(2))) {
            return static_cast<int64_t>(*v);
        }
        return std::nullopt;
    }
    if (text.startsWith(QLatin1Char('$'))) {
        if (auto v = parseHex64(text.mid(1))) {
            return static_cast<int64_t>(*v);
        }
        return std::nullopt;
    }
    return parseInt64(text);
}

// A command filter: a native command code in hexadecimal, or "modbus".
std::optional<int> commandArg(const QString& text) {
    if (text.compare(QLatin1String("modbus"), Qt::CaseInsensitive) == 0) {
        return kModbusRead;
    }
    // Codes above FF are rejected, so a filter is either one byte or the Modbus value.
    if (auto v = hexArg(text); v && *v <= 0xFF) {
        return static_cast<int>(*v);
    }
    return std::nullopt;
}

// Takes the selection keywords of a fault out of the arguments: "at ADDR" (hex),
// "every K", "percent P" (a chance, "%" allowed) and "seed S". Returns an error text, or
// an empty string when the keywords (if any) were understood.
QString takeSelection(QStringList& args, FaultRule& rule) {
    // i only advances past non-keywords; removing a keyword and its value leaves i on the next
    // unread argument. For example, "silence 1 10 at 6FC6" leaves args "1 10" and sets address
    // 0x6FC6. A repeated keyword overwrites the earlier value.
    for (int i = 0; i < args.size();) {
        const QString key = args.at(i).toLower();
        if (key != QLatin1String("at") && key != QLatin1String("every") &&
            key != QLatin1String("percent") && key != QLatin1String("seed")) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            return key + QStringLiteral(" needs a value");
        }
        const QString value = args.at(i + 1);
        if (key == QLatin1String("at")) {
            const auto a = hexArg(value);
            // The address is limited to 24 bits, matching the 3-byte native address.
            if (!a || *a > 0xFFFFFF) {
                return QStringLiteral("at takes a hexadecimal address");
            }
            rule.address = *a;
        } else if (key == QLatin1String("every")) {
            const auto k = numberArg(value);
            if (!k || *k < 1 || *k > 1'000'000'000) {
                return QStringLiteral("every takes a count of 1 or more");
            }
            rule.every = static_cast<int>(*k);
        } else if (key == QLatin1String("percent")) {
            QString t = value;
            if (t.endsWith(QLatin1Char('%'))) {
                t.chop(1);
            }
            bool ok = false;
            const double p = t.toDouble(&ok);
            // The negated range test also rejects NaN, which passes neither comparison.
            if (!ok || !(p >= 0.0 && p <= 100.0)) {
                return QStringLiteral("percent takes a number from 0 to 100");
            }
            rule.percent = p;
        } else {
            const auto s = numberArg(value);
            if (!s || *s < 0 || *s > UINT32_MAX) {
                return QStringLiteral("seed takes a number");
            }
            rule.seed = static_cast<uint32_t>(*s);
        }
        args.remove(i, 2);
    }
    return QString();
}

// The any-command value prints as "all", and native codes as two hex digits such as "1A".
QString commandName(int command) {
    if (command == kAnyCommand) {
        return QStringLiteral("all");
    }
    if (command == kModbusRead) {
        return QStringLiteral("modbus");
    }
    return hexText(static_cast<uint64_t>(command), 2);
}

}  // namespace

QString SimCommands::helpText() {
    return QStringLiteral(
        "Commands (addresses and command codes in hex, values in decimal or 0x-hex):\n"
        "  help                         this text\n"
        "  status                       line settings, faults and request counts\n"
        "  silence on|off|N [CMD]       answer nothing (the next N requests only)\n"
        "  corrupt on|off|N [CMD]       spoil replies: checksum, CRC, echo, text start\n"
        "  busy on|off|N [CMD]          EEPROM replies carry the busy value 0x789A\n"
        "  truncate BYTES [N] [CMD]     send only the first BYTES of replies; truncate off\n"
        "  delay MS [[N] CMD]           answer MS milliseconds late (N times); delay off\n"
        "  stop-after N|off             answer N more requests, then nothing\n"
        "  drop-bytes N|off             lose one byte of every N in wave streams\n"
        "  halt-stream N|off            send only the first N samples of each record\n"
        "  stall-stream BYTES MS|off    hold each record's stream after BYTES bytes for MS ms\n"
        "                               (bytes held in transit, as by a USB adapter)\n"
        "  clear-faults                 remove every fault\n"
        "  alarm CODE on|off            set or clear alarm CODE (1..96)\n"
        "  alarms clear                 clear every alarm\n"
        "  ram ADDR [VALUE]             show or set a RAM word\n"
        "  ram32 ADDR [VALUE]           show or set a RAM double word\n"
        "  eeprom ADDR [VALUE]          show or set an EEPROM word (byte address)\n"
        "  info CODE [TEXT]             show or set an information string\n"
        "  signal ADDR KIND AMPLITUDE PERIOD [wide]   generate sine|square|ramp|noise|speed\n"
        "  signal ADDR off              stop generating at ADDR\n"
        "  station N | baud B | pace on|off\n"
        "  counts                       requests received per command\n"
        "  frames [N]                   the last N frames received (default 10)\n"
        "  log FILE|-|off               log every request with its reply (- standard output)\n"
        "  encoder [PR VALUE]           show the encoder parameters (RAM, encoder, kept) or\n"
        "                               change one in the encoder itself\n"
        "  power-cycle                  load the RAM parameters from the first EEPROM image\n"
        "  eeprom-save FILE | eeprom-load FILE   the whole EEPROM to or from a 64 KB file\n"
        "  busvolt [DECIVOLTS]          show or set the actual bus voltage (0.1 V)\n"
        "  quit                         stop the drive and exit\n"
        "CMD limits a fault to one command code (e.g. 10, 1A, 30) or to modbus. After it:\n"
        "  at ADDR      only requests at this address (register of a Modbus read, code of\n"
        "               an information request)\n"
        "  every K      only every K-th of the requests that match\n"
        "  percent P    each of them with a chance of P percent; seed S repeats the picks\n"
        "e.g. \"silence 1 10 at 6FC6\" (the next read of 6FC6), \"busy 1 1B at 1590\",\n"
        "\"delay 150 10 percent 10 seed 7\" (a tenth of the reads answered 150 ms late).");
}

QString SimCommands::execute(const QString& line) {
    const QString trimmed = trimText(line);
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
        return QString();
    }
    // SkipEmptyParts keeps repeated spaces from producing empty arguments; after takeFirst, args
    // holds only the parameters.
    QStringList args = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString cmd = args.takeFirst().toLower();
    // arg(i) returns an empty string past the end, so optional arguments are tested with isEmpty.
    auto arg = [&](int i) { return i < args.size() ? args.at(i) : QString(); };

    if (cmd == QLatin1String("help") || cmd == QLatin1String("?")) {
        return helpText();
    }
    if (cmd == QLatin1String("quit") || cmd == QLatin1String("exit")) {
        quit_ = true;
        return QStringLiteral("bye");
    }
    // powerCommand returns nothing for commands it does not handle. It runs before takeSelection,
    // so its arguments reach it unchanged.
    if (auto out = powerCommand(drive_, cmd, args)) {
        return *out;
    }

    // Faults that apply to replies take selection keywords after their arguments.
    const bool replyFault = cmd == QLatin1String("silence") || cmd == QLatin1String("corrupt") ||
                            cmd == QLatin1String("busy") || cmd == QLatin1String("truncate") ||
                            cmd == QLatin1String("delay");
    // Without keywords, the rule keeps FaultRule's default selection.
    FaultRule selection;
    if (replyFault) {
        if (const QString e = takeSelection(args, selection); !e.isEmpty()) {
            return error(e);
        }
    }
    // Each fault starts from a copy of the parsed selection. The returned selection text is
    // appended to the confirmation.
    auto addFault = [&](FaultKind kind, int command, int count, int param) {
        FaultRule rule = selection;
        rule.kind = kind;
        rule.command = command;
        rule.remaining = count;
        rule.param = param;
        drive_.addFault(rule);
        return faultSelectionText(rule);
    };

    // silence / corrupt / busy: on | off | N, then an optional command filter.
    if (cmd == QLatin1String("silence") || cmd == QLatin1String("corrupt") ||
        cmd == QLatin1String("busy")) {
        const FaultKind kind = cmd == QLatin1String("silence")   ? FaultKind::NoReply
                               : cmd == QLatin1String("corrupt") ? FaultKind::CorruptReply
                                                                 : FaultKind::BusyReply;
        const QString what = arg(0).toLower();
        // "off" clears every rule of this kind, whatever command filter it was added with.
        if (what == QLatin1String("off")) {
            drive_.clearFaults(kind);
            return cmd + QStringLiteral(" off");
        }
        // No argument or "on" makes the rule last forever; otherwise a count of 1 to 1e9 is
        // required.
        int count = kForever;
        if (what != QLatin1String("on") && !what.isEmpty()) {
            const auto n = numberArg(what);
            if (!n || *n < 1 || *n > 1'000'000'000) {
                return error(QStringLiteral("%1 takes on, off or a count").arg(cmd));
            }
            count = static_cast<int>(*n);
        }
        int command = kAnyCommand;
        // For example, "busy 1 1B at 1590" leaves args "1 1B" after selection parsing, giving
        // count 1 and command 0x1B.
        if (!arg(1).isEmpty()) {
            const auto c = commandArg(arg(1));
            if (!c) {
                return error(QStringLiteral("unknown command code ") + arg(1));
            }
            command = *c;
        }
        const QString selected = addFault(kind, command, count, 0);
        return QStringLiteral("%1 %2 for %3")
                   .arg(cmd, count == kForever ? QStringLiteral("on") : QString::number(count),
                        commandName(command)) +
               selected;
    }
    if (cmd == QLatin1String("truncate") || cmd == QLatin1String("delay")) {
        const FaultKind kind =
            cmd == QLatin1String("truncate") ? FaultKind::TruncateReply : FaultKind::DelayReply;
        // "delay 0" also means off, while "truncate 0" goes on to add a rule with a byte count of
        // 0.
        if (arg(0).toLower() == QLatin1String("off") ||
            (arg(0) == QLatin1String("0") && kind == FaultKind::DelayReply)) {
            drive_.clearFaults(kind);
            return cmd + QStringLiteral(" off");
        }
        const auto param = numberArg(arg(0));
        if (!param || *param < 0 || *param > 600'000) {
            return error(cmd + QStringLiteral(" takes a number of ") +
                         (kind == FaultKind::DelayReply ? QStringLiteral("milliseconds")
                                                        : QStringLiteral("bytes")));
        }
        int count = kForever;
        int command = kAnyCommand;
        for (int i = 1; i < args.size(); ++i) {
            // truncate BYTES [N] [CMD]; delay MS [CMD] or delay MS N CMD.
            const bool countHere = i == 1 && (kind == FaultKind::TruncateReply || args.size() >= 3);
            if (countHere) {
                if (auto n = numberArg(arg(i)); n && *n >= 1) {
                    count = static_cast<int>(*n);
                    continue;
                }
            }
            const auto c = commandArg(arg(i));
            if (!c) {
                return error(QStringLiteral("unknown command code ") + arg(i));
            }
            command = *c;
        }
        const QString selected = addFault(kind, command, count, static_cast<int>(*param));
        // Echoes the first argument as typed, not as parsed.
        return QStringLiteral("%1 %2 for %3").arg(cmd, arg(0), commandName(command)) + selected;
    }
    if (cmd == QLatin1String("stop-after") || cmd == QLatin1String("drop-bytes") ||
        cmd == QLatin1String("halt-stream")) {
        // "off" becomes -1. drop-bytes clamps it to 0, while stop-after and halt-stream receive -1
        // itself.
        int value = -1;
        if (arg(0).toLower() != QLatin1String("off")) {
            const auto n = numberArg(arg(0));
            if (!n || *n < 0 || *n > 1'000'000'000) {
                return error(cmd + QStringLiteral(" takes a count or off"));
            }
            value = static_cast<int>(*n);
        }
        if (cmd == QLatin1String("stop-after")) {
            drive_.setStopAfterRequests(value);
        } else if (cmd == QLatin1String("drop-bytes")) {
            drive_.setStreamByteDrop(std::max(value, 0));
        } else {
            drive_.setStreamHaltAfter(value);
        }
        return cmd + QLatin1Char(' ') +
               (value < 0 ? QStringLiteral("off") : QString::number(value));
    }
    if (cmd == QLatin1String("stall-stream")) {
        if (arg(0).toLower() == QLatin1String("off")) {
            // Off passes -1 bytes and 0 ms.
            drive_.setStreamStall(-1, 0);
            return QStringLiteral("stall-stream off");
        }
        const auto bytes = numberArg(arg(0));
        const auto ms = numberArg(arg(1));
        if (!bytes || *bytes < 0 || *bytes > 1'000'000'000 || !ms || *ms < 0 || *ms > 600'000) {
            return error(QStringLiteral("stall-stream BYTES MS or off"));
        }
        drive_.setStreamStall(static_cast<int>(*bytes), static_cast<int>(*ms));
        return QStringLiteral("stall-stream %1 %2").arg(*bytes).arg(*ms);
    }
    if (cmd == QLatin1String("clear-faults")) {
        drive_.clearFaults();
        return QStringLiteral("faults cleared");
    }
    if (cmd == QLatin1String("alarm")) {
        const auto code = numberArg(arg(0));
        const QString state = arg(1).toLower();
        if (!code || (state != QLatin1String("on") && state != QLatin1String("off"))) {
            return error(QStringLiteral("alarm CODE on|off"));
        }
        // A false result from setAlarm is reported as an alarm code with no status register.
        if (!drive_.setAlarm(static_cast<int>(*code), state == QLatin1String("on"))) {
            return error(QStringLiteral("no status register for alarm %1").arg(*code));
        }
        return QStringLiteral("alarm %1 %2").arg(*code).arg(state);
    }
    if (cmd == QLatin1String("alarms") && arg(0).toLower() == QLatin1String("clear")) {
        drive_.clearAlarms();
        return QStringLiteral("alarms cleared");
    }
    if (cmd == QLatin1String("ram") || cmd == QLatin1String("ram32") ||
        cmd == QLatin1String("eeprom")) {
        const auto address = hexArg(arg(0));
        if (!address || *address > 0xFFFF) {
            return error(cmd + QStringLiteral(" ADDR [VALUE], ADDR in hex"));
        }
        if (!arg(1).isEmpty()) {
            const auto v = numberArg(arg(1));
            // Word values accept -32768..65535 and are stored as 16 bits, so -1 is stored as
            // 0xFFFF. ram32 accepts INT32_MIN..UINT32_MAX.
            const int64_t lo = cmd == QLatin1String("ram32") ? INT32_MIN : -32768;
            const int64_t hi = cmd == QLatin1String("ram32") ? UINT32_MAX : 65535;
            if (!v || *v < lo || *v > hi) {
                return error(QStringLiteral("value out of range"));
            }
            if (cmd == QLatin1String("ram")) {
                drive_.setRam(*address, static_cast<uint16_t>(*v));
            } else if (cmd == QLatin1String("ram32")) {
                drive_.setRam32(*address, static_cast<uint32_t>(*v));
            } else {
                drive_.setEepromWord(*address, static_cast<uint16_t>(*v));
            }
        }
        // Read back after the optional write, so the reply always shows the drive's value in
        // decimal and hex.
        const uint32_t v = cmd == QLatin1String("ram")     ? drive_.ram(*address)
                           : cmd == QLatin1String("ram32") ? drive_.ram32(*address)
                                                           : drive_.eepromWord(*address);
        return QStringLiteral("%1 %2 = %3 (0x%4)")
            .arg(cmd, hexText(*address, 4))
            .arg(v)
            .arg(hexText(v, cmd == QLatin1String("ram32") ? 8 : 4));
    }
    if (cmd == QLatin1String("info")) {
        const auto code = numberArg(arg(0));
        if (!code || *code < 0 || *code > 255) {
            return error(QStringLiteral("info CODE [TEXT]"));
        }
        if (args.size() > 1) {
            // The text is cut from the trimmed line from its third field onwards instead of
            // rejoining args, so it may contain spaces.
            const QString text =
                trimmed.section(QLatin1Char(' '), 2, -1, QString::SectionSkipEmpty);
            drive_.setInfoString(static_cast<uint8_t>(*code), text);
        }
        return QStringLiteral("info %1 = %2")
            .arg(*code)
            .arg(drive_.infoString(static_cast<uint8_t>(*code)));
    }
    if (cmd == QLatin1String("signal")) {
        const auto address = hexArg(arg(0));
        if (!address || *address > 0xFFFF) {
            return error(
                QStringLiteral("signal ADDR KIND AMPLITUDE PERIOD [wide] | signal ADDR off"));
        }
        if (arg(1).toLower() == QLatin1String("off")) {
            drive_.unbindSignal(static_cast<uint16_t>(*address));
            return QStringLiteral("signal %1 off").arg(hexText(*address, 4));
        }
        const auto kind = signalKindFromName(arg(1));
        const auto amplitude = numberArg(arg(2));
        const auto period = numberArg(arg(3));
        // The Function kind cannot be bound from the console. The period must be 2..UINT32_MAX
        // samples, and any integer amplitude passes.
        if (!kind || *kind == SignalKind::Function || !amplitude || !period || *period < 2 ||
            *period > UINT32_MAX) {
            return error(
                QStringLiteral("signal ADDR sine|square|ramp|noise|speed AMPLITUDE PERIOD [wide]"));
        }
        SignalSpec spec;
        spec.kind = *kind;
        spec.amplitude = static_cast<double>(*amplitude);
        spec.periodSamples = static_cast<uint32_t>(*period);
        spec.wide = arg(4).toLower() == QLatin1String("wide");
        // The seed is the address, so rebinding the same address gives the same seed.
        spec.seed = *address;
        drive_.bindSignal(static_cast<uint16_t>(*address), spec);
        return QStringLiteral("signal %1 %2").arg(hexText(*address, 4), signalKindName(*kind));
    }
    if (cmd == QLatin1String("station") || cmd == QLatin1String("baud")) {
        const auto v = numberArg(arg(0));
        if (cmd == QLatin1String("station")) {
            if (!v || *v < 0 || *v > 255) {
                return error(QStringLiteral("station 0..255"));
            }
            drive_.setStation(static_cast<uint8_t>(*v));
            return QStringLiteral("station %1").arg(*v);
        }
        // The baud rate must be 50..100,000,000 bit/s.
        if (!v || *v < 50 || *v > 100'000'000) {
            return error(QStringLiteral("baud takes a rate in bit/s"));
        }
        drive_.setBaud(static_cast<int>(*v));
        return QStringLiteral("baud %1").arg(*v);
    }
    if (cmd == QLatin1String("pace")) {
        const QString s = arg(0).toLower();
        if (s != QLatin1String("on") && s != QLatin1String("off")) {
            return error(QStringLiteral("pace on|off"));
        }
        drive_.setPaceToBaud(s == QLatin1String("on"));
        return QStringLiteral("pace ") + s;
    }
    if (cmd == QLatin1String("counts") || cmd == QLatin1String("status")) {
        QStringList out;
        if (cmd == QLatin1String("status")) {
            out << QStringLiteral("device %1, station %2, baud %3")
                       .arg(drive_.devicePath())
                       .arg(drive_.station())
                       .arg(drive_.baud());
            for (const FaultRule& r : drive_.faults()) {
                // Each rule prints its kind, command filter, selection, remaining count or
                // "always", and its parameter only when nonzero.
                out << QStringLiteral("fault %1 for %2%3, %4%5")
                           .arg(
                               faultKindName(r.kind), commandName(r.command), faultSelectionText(r),
                               r.remaining == kForever ? QStringLiteral("always")
                                                       : QStringLiteral("%1 left").arg(r.remaining),
                               r.param ? QStringLiteral(", %1").arg(r.param) : QString());
            }
            // A negative value means no stop-after limit, the value set by "stop-after off".
            if (drive_.requestsLeft() >= 0) {
                out << QStringLiteral("answers %1 more requests").arg(drive_.requestsLeft());
            }
            out << QStringLiteral("ignored bytes (other baud rate): %1").arg(drive_.ignoredBytes());
        }
        const auto counts = drive_.requestCounts();
        out << QStringLiteral("requests: %1").arg(drive_.totalRequests());
        for (const auto& [command, n] : counts) {
            out << QStringLiteral("  %1: %2").arg(commandName(command)).arg(n);
        }
        return out.join(QLatin1Char('\n'));
    }
    if (cmd == QLatin1String("frames")) {
        int n = 10;
        if (!arg(0).isEmpty()) {
            const auto v = numberArg(arg(0));
            if (!v || *v < 1) {
                return error(QStringLiteral("frames [N]"));
            }
            // Requests above 1000 frames are capped at 1000.
            n = static_cast<int>(std::min<int64_t>(*v, 1000));
        }
        const auto frames = drive_.frames();
        QStringList out;
        // Starts n from the end so only the last n frames print; with fewer frames than n, it
        // starts at 0.
        for (size_t i = frames.size() > static_cast<size_t>(n) ? frames.size() - n : 0;
             i < frames.size(); ++i) {
            out << QString::fromLatin1(frames[i].bytes.toHex(' ').toUpper()) +
                       (frames[i].forThisStation ? QString() : QStringLiteral("  (other station)"));
        }
        return out.join(QLatin1Char('\n'));
    }
    if (cmd == QLatin1String("encoder")) {
        return encoderCommand(args);
    }
    if (cmd == QLatin1String("log")) {
        return logCommand(args);
    }
    return error(QStringLiteral("unknown command \"%1\" (try help)").arg(cmd));
}

SimCommands::~SimCommands() {
    // Removes the drive's callback, which holds its own reference to the file, only when a log is
    // open.
    if (log_) {
        drive_.setFrameLog({});
    }
}

QString SimCommands::encoderCommand(const QStringList& args) {
    // Exactly two arguments set a value, none lists the table, and any other count is an error.
    if (args.size() == 2) {
        const auto pr = hexArg(args.at(0));
        const auto v = numberArg(args.at(1));
        // PR must already be a key of the encoder's working map.
        if (!pr || *pr > 0xFFFF || !drive_.encoderWorking().contains(static_cast<uint16_t>(*pr))) {
            return error(QStringLiteral("encoder PR VALUE: PR is one of the encoder's parameters"));
        }
        if (!v || *v < -32768 || *v > 65535) {
            return error(QStringLiteral("encoder PR VALUE: VALUE is -32768..65535"));
        }
        drive_.setEncoderValue(static_cast<uint16_t>(*pr), static_cast<uint16_t>(*v));
        // The reply shows the RAM value next to the new encoder value, since setting it here does
        // not change RAM.
        return QStringLiteral("encoder Pr%1 = %2 (RAM keeps %3 until control code 50)")
            .arg(hexText(*pr, 2))
            .arg(static_cast<uint16_t>(*v))
            .arg(drive_.ram(*pr));
    }
    if (!args.isEmpty()) {
        return error(QStringLiteral("encoder [PR VALUE]"));
    }
    const auto working = drive_.encoderWorking();
    const auto kept = drive_.encoderStored();
    QStringList out{QStringLiteral("Pr     RAM  encoder  kept")};
    // One row per encoder parameter: RAM, the encoder's working value and the kept value, with
    // kept.value giving a default when the key is absent.
    for (auto it = working.cbegin(); it != working.cend(); ++it) {
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(hexText(it.key(), 2), -4)
                   .arg(drive_.ram(it.key()), 6)
                   .arg(it.value(), 8)
                   .arg(kept.value(it.key()), 5);
    }
    return out.join(QLatin1Char('\n'));
}

QString SimCommands::logCommand(const QStringList& args) {
    if (args.size() != 1) {
        return error(QStringLiteral("log FILE|-|off"));
    }
    // The old callback and file are dropped before opening the new target, so a failed open leaves
    // logging off.
    drive_.setFrameLog({});
    log_.reset();
    const QString target = args.at(0);
    if (target.toLower() == QLatin1String("off")) {
        return QStringLiteral("log off");
    }
    auto file = std::make_shared<QFile>();
    // "-" wraps standard output unbuffered; a named file is opened for append, so earlier log
    // lines stay.
    const bool opened =
        target == QLatin1String("-")
            ? file->open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)
            : (file->setFileName(target), file->open(QIODevice::WriteOnly | QIODevice::Append));
    if (!opened) {
        return error(QStringLiteral("cannot write %1: %2").arg(target, file->errorString()));
    }
    log_ = file;
    // The lambda captures the shared_ptr by value, keeping the file open while the drive holds it;
    // each line is flushed as soon as it is written.
    drive_.setFrameLog([file](const QString& line) {
        file->write((line + QLatin1Char('\n')).toUtf8());
        file->flush();
    });
    return QStringLiteral("log to %1")
        .arg(target == QLatin1String("-") ? QStringLiteral("standard output") : target);
}

}  // namespace tevra::sim
