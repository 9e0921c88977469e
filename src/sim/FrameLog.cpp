/*
 * Turns one handled request and its reply into a fixed-column text line for the drive's frame log.
 * frameLogLine joins three parts: requestName, requestFields (the address and value columns read
 * from the request bytes) and replyText (the reply decoded when its size matches what the command
 * expects, raw hex otherwise). Every byte read goes through byteAt, which yields 0 past the end,
 * so short frames decode as zeros instead of reading out of range. Native frames keep the command
 * at byte 3 and a little-endian 24-bit address at bytes 4..6, while Modbus fields are big-endian.
 */
#include "FrameLog.h"

#include <QStringList>

#include "text/Gbk.h"
#include "text/TextUtil.h"

namespace tevra::sim {

namespace {

// Returning 0 beyond the end lets every decoder below run on truncated frames without checking
// sizes first.
uint32_t byteAt(const QByteArray& b, int i) {
    return i < b.size() ? static_cast<uint8_t>(b.at(i)) : 0;
}

// Little-endian: bytes 2C 01 give 0x012C = 300.
uint32_t wordAt(const QByteArray& b, int i) {
    return byteAt(b, i) | (byteAt(b, i + 1) << 8);
}

// A native request address is three bytes, low byte first, starting at offset 4.
uint32_t addressAt(const QByteArray& b, int i) {
    return byteAt(b, i) | (byteAt(b, i + 1) << 8) | (byteAt(b, i + 2) << 16);
}

QString valueText(uint32_t v, int digits) {
    return QStringLiteral("%1 (0x%2)").arg(v).arg(hexText(v, digits));
}

// Tested before the command switch, so a 7-byte frame with AA 55 at offsets 4 and 5 is never
// decoded by its byte-3 code.
bool isControl(const QByteArray& request) {
    return request.size() == 7 && byteAt(request, 4) == 0xAA && byteAt(request, 5) == 0x55;
}

// In a control frame, byte 3 is the control code that requestFields prints.
int commandOf(const QByteArray& request) {
    return static_cast<int>(byteAt(request, 3));
}

// The address and value columns of a request.
QString requestFields(const QByteArray& r, bool modbus) {
    if (modbus) {
        // Big-endian, unlike native fields: bytes 2..3 = 6F C6 give register 6FC6.
        const uint32_t reg = (byteAt(r, 2) << 8) | byteAt(r, 3);
        const uint32_t count = (byteAt(r, 4) << 8) | byteAt(r, 5);
        return QStringLiteral("%1  x %2").arg(hexText(reg, 4)).arg(count);
    }
    if (isControl(r)) {
        return QStringLiteral("code %1").arg(hexText(static_cast<uint32_t>(commandOf(r)), 2));
    }
    switch (commandOf(r)) {
        case 0x10:
        case 0x16:
        case 0x1A:
        case 0x1E:
            return hexText(addressAt(r, 4), 4);
        case 0x11:
        case 0x1B:
            // The 16-bit value follows the 3-byte address, so it starts at offset 7.
            return QStringLiteral("%1  = %2").arg(hexText(addressAt(r, 4), 4)).arg(wordAt(r, 7));
        // The 32-bit value is two little-endian words at offsets 7 and 9, with the low word first.
        case 0x17:
            return QStringLiteral("%1  = %2")
                .arg(hexText(addressAt(r, 4), 4))
                .arg(wordAt(r, 7) | (wordAt(r, 9) << 16));
        case 0x30:
            return QStringLiteral("code %1").arg(byteAt(r, 4));
        case 0x18:
        case 0x19: {
            // Mode byte at 4, sample count word at 5, then one word per slot every 3 bytes from
            // offset 7 (7, 10, 13, 16). 0x18 has four slots and 0x19 has two.
            QStringList slots;
            for (int i = 0; i < (commandOf(r) == 0x18 ? 4 : 2); ++i) {
                slots << hexText(wordAt(r, 7 + 3 * i), 4);
            }
            return QStringLiteral("mode %1, %2 samples of %3")
                .arg(hexText(byteAt(r, 4), 2))
                .arg(wordAt(r, 5))
                .arg(slots.join(QLatin1Char(' ')));
        }
        default:
            // An unknown command shows its whole request in hex.
            return QString::fromLatin1(r.toHex(' ').toUpper());
    }
}

// The reply decoded when it has the shape the request asks for; its bytes otherwise.
QString replyText(const QByteArray& request, bool modbus, const QByteArray& reply) {
    if (reply.isEmpty()) {
        return QStringLiteral("(no reply)");
    }
    const QString raw = QString::fromLatin1(reply.toHex(' ').toUpper());
    if (modbus) {
        // The byte count sits at 1 + 1 + 1 + 2 bytes of framing. For example, two registers give
        // count byte 4, so the reply must be 9 bytes with function 3 at byte 1.
        const int count = static_cast<int>(byteAt(reply, 2)) / 2;
        if (byteAt(reply, 1) != 3 || reply.size() != 5 + 2 * count) {
            return raw;
        }
        QStringList values;
        for (int i = 0; i < count; ++i) {
            // Each register is high byte first.
            values << QString::number((byteAt(reply, 3 + 2 * i) << 8) | byteAt(reply, 4 + 2 * i));
        }
        return values.join(QLatin1Char(' '));
    }
    if (isControl(request)) {
        return reply.size() == 1 ? QStringLiteral("ack %1").arg(hexText(byteAt(reply, 0), 2)) : raw;
    }
    switch (commandOf(request)) {
        case 0x10:
        case 0x11:
        case 0x1A:
        case 0x1B:
        case 0x1E:
            // A word reply is 4 bytes with the value at bytes 1..2. For example, a reply carrying
            // 05 00 there prints "5 (0x0005)".
            return reply.size() == 4 ? valueText(wordAt(reply, 1), 4) : raw;
        case 0x16:
            // A 6-byte reply carries the 32-bit value at bytes 1..4, low word first.
            return reply.size() == 6 ? valueText(wordAt(reply, 1) | (wordAt(reply, 3) << 16), 8)
                                     : raw;
        case 0x17:
            return reply.size() == 1 ? QString(QLatin1Char(reply.at(0))) : raw;
        case 0x30:
            // Byte 1 must equal the whole reply length. The text is bytes 2 up to the second-last
            // byte. For example, an 8-byte reply gives 5 text bytes, decoded from GBK.
            if (reply.size() >= 3 && static_cast<int>(byteAt(reply, 1)) == reply.size()) {
                return QLatin1Char('"') + fromGbk(reply.mid(2, reply.size() - 3)) +
                       QLatin1Char('"');
            }
            return raw;
        default:
            return raw;
    }
}

}  // namespace

// A Modbus request always gets the same name whatever its bytes. Native names follow the byte-3
// code, with the control shape tested first.
QString requestName(const QByteArray& request, bool modbus) {
    if (modbus) {
        return QStringLiteral("ModbusRead");
    }
    if (isControl(request)) {
        return QStringLiteral("Control");
    }
    switch (commandOf(request)) {
        case 0x10:
            return QStringLiteral("ReadWord");
        case 0x11:
            return QStringLiteral("WriteWord");
        case 0x16:
            return QStringLiteral("ReadDWord");
        case 0x17:
            return QStringLiteral("WriteDWord");
        case 0x18:
            return QStringLiteral("WaveStartQuad");
        case 0x19:
            return QStringLiteral("WaveStartDual");
        case 0x1A:
            return QStringLiteral("ReadEepromWord");
        case 0x1B:
            return QStringLiteral("WriteEepromWord");
        case 0x1E:
            return QStringLiteral("ReadEepromByte");
        case 0x30:
            return QStringLiteral("ReadInfoString");
        default:
            return QStringLiteral("Unknown");
    }
}

QString frameLogLine(const FrameLogEntry& e) {
    // Nanoseconds become seconds with six decimals, right-aligned in 12 characters.
    const QString time = QString::number(static_cast<double>(e.timeNs) / 1e9, 'f', 6);
    const QString code =
        e.modbus ? QStringLiteral("M3") : hexText(static_cast<uint32_t>(commandOf(e.request)), 2);
    // Negative field widths left-align the name (16) and fields (18), which keeps the reply arrow
    // in one column.
    QString line = QStringLiteral("%1  %2 %3 %4")
                       .arg(time, 12)
                       .arg(code)
                       .arg(requestName(e.request, e.modbus), -16)
                       .arg(requestFields(e.request, e.modbus), -18);
    if (!e.forThisStation) {
        // The station is byte 0 of a Modbus frame and byte 2 of a native one. Such lines show no
        // reply and no note.
        const uint32_t station = e.modbus ? byteAt(e.request, 0) : byteAt(e.request, 2);
        return line + QStringLiteral(" (station %1, not answered)").arg(station);
    }
    line += QStringLiteral(" -> ") + replyText(e.request, e.modbus, e.reply);
    // The note comes after the decoded reply, as in "-> 300 (0x012C) busy".
    if (!e.note.isEmpty()) {
        line += QLatin1Char(' ') + e.note;
    }
    return line;
}

}  // namespace tevra::sim
