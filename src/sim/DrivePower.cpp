// The drive's power and non-volatile memory: the power cycle and the EEPROM file.

#include <QFile>
#include <QSaveFile>

#include "SimCommands.h"
#include "SimulatedDrive.h"
#include "SimulatedDriveInternal.h"

namespace tevra::sim {

using detail::Lock;

// Loads RAM from EEPROM image 0: for each registered parameter, the little-endian word at byte 2 ×
// number, plus the next word for a wide one. RAM words not listed in parameters_ keep their
// values.
void SimulatedDrive::powerCycle() {
    Lock lock(mutex_);
    auto image0 = [this](uint32_t pr) {
        // The byte address wraps at 64 KiB: parameter 0x8000 reads bytes 0x0000 and 0x0001.
        const uint32_t a = 2 * pr;
        return static_cast<uint16_t>(eeprom_[a & 0xFFFF] | (eeprom_[(a + 1) & 0xFFFF] << 8));
    };
    for (const ParameterDefault& p : parameters_) {
        ram_[p.number] = image0(p.number);
        if (p.wide) {
            ram_[static_cast<uint16_t>(p.number + 1)] = image0(p.number + 1u);
        }
    }
}

// The EEPROM is copied under the lock and written out after it is released, so file I/O never
// holds the mutex. QSaveFile replaces the file only on commit, so a failed write leaves any
// earlier file in place.
bool SimulatedDrive::saveEeprom(const QString& path, QString* error) const {
    QByteArray bytes;
    {
        Lock lock(mutex_);
        bytes = QByteArray(reinterpret_cast<const char*>(eeprom_.data()),
                           static_cast<qsizetype>(eeprom_.size()));
    }
    QSaveFile f(path);
    // A short write also counts as a failure; error is filled only when a pointer is given.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
        }
        return false;
    }
    return true;
}

bool SimulatedDrive::loadEeprom(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        }
        return false;
    }
    // Reading one byte more than the EEPROM size lets an oversize file show up as too long; short
    // and long files are both refused and the EEPROM stays unchanged.
    const QByteArray bytes = f.read(kEepromBytes + 1);
    if (bytes.size() != kEepromBytes) {
        if (error) {
            *error = QStringLiteral("%1 holds %2 bytes, not an EEPROM of %3")
                         .arg(path)
                         .arg(bytes.size())
                         .arg(kEepromBytes);
        }
        return false;
    }
    Lock lock(mutex_);
    // Exactly kEepromBytes bytes are copied, as checked above.
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(eeprom_.data()));
    return true;
}

}  // namespace tevra::sim

namespace tevra::sim {

// nullopt means the command is not one of these; each command it knows gets a reply text, errors
// included.
std::optional<QString> powerCommand(SimulatedDrive& drive, const QString& cmd,
                                    const QStringList& args) {
    if (cmd == QLatin1String("power-cycle")) {
        drive.powerCycle();
        return QStringLiteral("power cycled: RAM parameters loaded from the first EEPROM image");
    }
    if (cmd == QLatin1String("eeprom-save") || cmd == QLatin1String("eeprom-load")) {
        if (args.size() != 1) {
            return QStringLiteral("error: %1 FILE").arg(cmd);
        }
        QString error;
        const bool save = cmd == QLatin1String("eeprom-save");
        if (!(save ? drive.saveEeprom(args.at(0), &error) : drive.loadEeprom(args.at(0), &error))) {
            return QStringLiteral("error: ") + error;
        }
        return (save ? QStringLiteral("EEPROM saved to ") : QStringLiteral("EEPROM loaded from ")) +
               args.at(0);
    }
    if (cmd == QLatin1String("busvolt")) {
        if (!args.isEmpty()) {
            bool ok = false;
            const int v = args.at(0).toInt(&ok);
            // Units are 0.1 V, so 20000 is 2000 V; a bad value leaves the voltage unchanged, and
            // with no argument the command only reports it.
            if (!ok || v < 0 || v > 20000) {
                return QStringLiteral("error: busvolt [DECIVOLTS], 0..20000");
            }
            drive.setBusVoltage(v);
        }
        return QStringLiteral("bus voltage %1 (0.1 V)").arg(drive.busVoltage());
    }
    return std::nullopt;
}

}  // namespace tevra::sim
