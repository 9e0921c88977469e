#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tevra::sim {

// One request the drive handled, as its frame log shows it.
struct FrameLogEntry {
    int64_t timeNs = 0;  // since the drive started
    QByteArray request;  // the frame as received (checksum valid)
    bool modbus = false;
    bool forThisStation = true;
    QByteArray reply;  // the bytes queued in answer (after a truncation); empty: none
    QString note;      // what else happened: a fault, a stream, silence
};

// The name of a request's command: "ReadWord", "WriteEepromWord", "Control", "ModbusRead"...
QString requestName(const QByteArray& request, bool modbus);

// One line: the time in seconds, the command code and name, the address, the value sent,
// and the reply decoded (a value, an echo, a text) or what kept it back:
//   "    1.204512  10 ReadWord         6FC4              -> 5 (0x0005)"
//   "    1.210877  1B WriteEepromWord  1590  = 300        -> 300 (0x012C) busy"
QString frameLogLine(const FrameLogEntry& entry);

}  // namespace tevra::sim
