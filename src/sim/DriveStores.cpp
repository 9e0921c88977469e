/*
 * Holds the simulated drive's memory: a RAM of 16-bit words, a byte-addressed EEPROM with three
 * parameter images, identity strings, working and stored encoder maps, and alarm bits kept in RAM.
 * initialiseMemory seeds demo values and the setters let a description replace them. Addresses are
 * masked to 16 bits throughout, so out-of-range addresses wrap instead of failing. Public
 * accessors take the mutex and call the Locked helpers, which take none. RAM reads go through
 * bound signals first, so a signal can override a stored word.
 */
#include <algorithm>

#include "SimulatedDrive.h"
#include "SimulatedDriveInternal.h"

// The drive's stores: RAM, EEPROM with its parameter images, identity, encoder copies and
// alarm status registers.

namespace tevra::sim {

using detail::Lock;

// Takes no lock of its own.
void SimulatedDrive::initialiseMemory() {
    // Identity of the demo drive's middle model until a description says otherwise.
    info_[3] = QStringLiteral("TVD-A04");
    info_[4] = QStringLiteral("GENERAL");
    info_[5] = QStringLiteral("V1.06");
    info_[6] = QStringLiteral("TVDA04-2403");
    info_[7] = QStringLiteral("TVDA-DSP-0106");
    const QByteArray infoNumber = QByteArrayLiteral("TVD-A04-220V");
    // The 30-byte identity number at EEPROM 0x500, padded with 0xFF after the text.
    for (int i = 0; i < 30; ++i) {
        eeprom_[static_cast<size_t>(0x500 + i)] =
            i < infoNumber.size() ? static_cast<uint8_t>(infoNumber.at(i)) : 0xFF;
    }
    // Written little-endian into the same four bytes setSerialNumberBytes sets: 0x520..0x523 hold
    // 03 24 20 11.
    writeEepromWordLocked(0x520, 0x2403);
    writeEepromWordLocked(0x522, 0x1120);
    // Parameter error record: no errors.
    for (uint32_t a = 0x800; a < 0x806; ++a) {
        eeprom_[a] = 0;
    }
    // Motor record and gain table of the gain adjustment window: a 750 W, 3000 rpm motor.
    const uint16_t motor[8] = {1300, 530, 450, 3000, 750, 17, 80, 0};
    for (uint32_t k = 0; k < 8; ++k) {
        writeEepromWordLocked(0x1C00 + 2 * k, motor[k]);
    }
    for (uint32_t r = 0; r < 16; ++r) {
        for (uint32_t c = 0; c < 8; ++c) {
            // 16 rows of 8 words, rows 16 bytes apart: row 2, column 3 sits at 0x1C66 and holds
            // 123.
            writeEepromWordLocked(0x1C40 + 16 * r + 2 * c, static_cast<uint16_t>(100 + 10 * r + c));
        }
    }
    // Adaptive filter values: 24 double words at odd addresses.
    for (uint32_t k = 0; k < 24; ++k) {
        // For k = 0, v is 0x00010100: low word 0x0100 goes to 0x63F and high word 0x0001 to 0x641;
        // entries are 4 bytes apart.
        const uint32_t v = 0x00010000u * (k + 1) + 0x0100u + k;
        writeEepromWordLocked(0x63F + 4 * k, static_cast<uint16_t>(v & 0xFFFF));
        writeEepromWordLocked(0x641 + 4 * k, static_cast<uint16_t>(v >> 16));
    }
    // Encoder parameters Pr190..Pr1A0, the last one the encoder's version.
    for (uint16_t pr = 0x190; pr <= kEncoderVersionPr; ++pr) {
        // The encoder maps and RAM start equal, so control 0x50 and 0x51 start as no-ops.
        const uint16_t v = pr == kEncoderVersionPr ? 0x0203 : 0;
        encoderWorking_[pr] = v;
        ram_[pr] = v;
    }
    encoderStored_ = encoderWorking_;
    // Three double-word registers, 32 alarm codes each; setAlarm and clearAlarms use them.
    alarmRegs_ = {0x6FC4, 0x6FC6, 0x6FC8};
}

// A signal bound to the address answers with its value at the live sample index; otherwise the
// stored RAM word is returned. The empty check skips working out the live index when nothing is
// bound.
uint16_t SimulatedDrive::readRamLocked(uint32_t address) const {
    const uint16_t a = static_cast<uint16_t>(address & 0xFFFF);
    if (!signals_.empty()) {
        if (auto w = signals_.word(a, liveIndexLocked(), ram_.data())) {
            return *w;
        }
    }
    return ram_[a];
}

// Low byte first; for address 0xFFFF the high byte wraps to byte 0.
void SimulatedDrive::writeEepromWordLocked(uint32_t address, uint16_t value) {
    eeprom_[address & 0xFFFF] = static_cast<uint8_t>(value & 0xFF);
    eeprom_[(address + 1) & 0xFFFF] = static_cast<uint8_t>(value >> 8);
}

uint16_t SimulatedDrive::ram(uint32_t address) const {
    Lock lock(mutex_);
    return readRamLocked(address);
}

void SimulatedDrive::setRam(uint32_t address, uint16_t value) {
    Lock lock(mutex_);
    ram_[address & 0xFFFF] = value;
}

uint32_t SimulatedDrive::ram32(uint32_t address) const {
    Lock lock(mutex_);
    // Low word at address, high word at address + 1, each read through any bound signal.
    return readRamLocked(address) | (static_cast<uint32_t>(readRamLocked(address + 1)) << 16);
}

void SimulatedDrive::setRam32(uint32_t address, uint32_t value) {
    Lock lock(mutex_);
    ram_[address & 0xFFFF] = static_cast<uint16_t>(value & 0xFFFF);
    ram_[(address + 1) & 0xFFFF] = static_cast<uint16_t>(value >> 16);
}

uint8_t SimulatedDrive::eepromByte(uint32_t address) const {
    Lock lock(mutex_);
    return eeprom_[address & 0xFFFF];
}

void SimulatedDrive::setEepromByte(uint32_t address, uint8_t value) {
    Lock lock(mutex_);
    eeprom_[address & 0xFFFF] = value;
}

uint16_t SimulatedDrive::eepromWord(uint32_t address) const {
    Lock lock(mutex_);
    return static_cast<uint16_t>(eeprom_[address & 0xFFFF] |
                                 (eeprom_[(address + 1) & 0xFFFF] << 8));
}

void SimulatedDrive::setEepromWord(uint32_t address, uint16_t value) {
    Lock lock(mutex_);
    writeEepromWordLocked(address, value);
}

// image is clamped to 0..2, and parameter n sits at image base + 2n. Image 1, parameter 0x10,
// wide: low word at 0x1420, high word at 0x1422. Each eepromWord call takes the lock separately.
uint32_t SimulatedDrive::parameterImage(int image, uint16_t number, bool wide) const {
    static constexpr uint32_t kBase[3] = {0, 0x1400, 0x1800};
    const uint32_t a = kBase[std::clamp(image, 0, 2)] + 2u * number;
    const uint32_t lo = eepromWord(a);
    return wide ? lo | (static_cast<uint32_t>(eepromWord(a + 2)) << 16) : lo;
}

// Parameters are appended, so duplicates stay listed for powerCycle. Each value goes to RAM and to
// all three EEPROM images; a narrow parameter keeps only its low 16 bits.
void SimulatedDrive::setParameterDefaults(const QVector<ParameterDefault>& parameters) {
    Lock lock(mutex_);
    for (const ParameterDefault& p : parameters) {
        parameters_.push_back(p);
        const uint16_t lo = static_cast<uint16_t>(p.value & 0xFFFF);
        const uint16_t hi = static_cast<uint16_t>(p.value >> 16);
        ram_[p.number] = lo;
        if (p.wide) {
            ram_[static_cast<uint16_t>(p.number + 1)] = hi;
        }
        for (const uint32_t base : {0u, 0x1400u, 0x1800u}) {
            const uint32_t a = base + 2u * p.number;
            writeEepromWordLocked(a, lo);
            if (p.wide) {
                writeEepromWordLocked(a + 2, hi);
            }
        }
    }
}

void SimulatedDrive::setInfoString(uint8_t code, const QString& text) {
    Lock lock(mutex_);
    info_[code] = text;
}

QString SimulatedDrive::infoString(uint8_t code) const {
    Lock lock(mutex_);
    const auto it = info_.find(code);
    return it == info_.end() ? QString() : it->second;
}

void SimulatedDrive::setRawInfoReply(uint8_t code, const QByteArray& reply) {
    Lock lock(mutex_);
    // An empty reply removes the override, so answers fall back to the info string.
    if (reply.isEmpty()) {
        rawInfo_.erase(code);
    } else {
        rawInfo_[code] = reply;
    }
}

void SimulatedDrive::setInfoNumber(const QByteArray& text) {
    Lock lock(mutex_);
    // At most 30 bytes: shorter text is padded with 0xFF, longer text is cut.
    for (int i = 0; i < 30; ++i) {
        eeprom_[static_cast<size_t>(0x500 + i)] =
            i < text.size() ? static_cast<uint8_t>(text.at(i)) : 0xFF;
    }
}

void SimulatedDrive::setSerialNumberBytes(const std::array<uint8_t, 4>& bytes) {
    Lock lock(mutex_);
    for (size_t i = 0; i < 4; ++i) {
        eeprom_[0x520 + i] = bytes[i];
    }
}

void SimulatedDrive::setEncoderParameters(const QMap<uint16_t, uint16_t>& values) {
    Lock lock(mutex_);
    // Both maps are replaced; RAM words of keys not in values keep whatever they held.
    encoderWorking_ = values;
    encoderStored_ = values;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        ram_[it.key()] = it.value();
    }
}

QMap<uint16_t, uint16_t> SimulatedDrive::encoderWorking() const {
    Lock lock(mutex_);
    return encoderWorking_;
}

QMap<uint16_t, uint16_t> SimulatedDrive::encoderStored() const {
    Lock lock(mutex_);
    return encoderStored_;
}

// Changes both encoder maps but not RAM, until control 0x50 copies it in.
void SimulatedDrive::setEncoderValue(uint16_t pr, uint16_t value) {
    Lock lock(mutex_);
    encoderWorking_[pr] = value;
    encoderStored_[pr] = value;
}

void SimulatedDrive::setAlarmRegisters(uint16_t reg1, uint16_t reg2, uint16_t reg3) {
    Lock lock(mutex_);
    alarmRegs_ = {reg1, reg2, reg3};
}

std::array<uint16_t, 3> SimulatedDrive::alarmRegisters() const {
    Lock lock(mutex_);
    return alarmRegs_;
}

// Codes 1..96 map to the three registers, 32 bits each: code 33 is register 1, bit 0. A register
// of 0xFFFF turns its group off and returns false. The handler runs only on a 0 to 1 change, while
// the lock is held.
bool SimulatedDrive::setAlarm(int code, bool on) {
    if (code < 1 || code > 96) {
        return false;
    }
    Lock lock(mutex_);
    const uint16_t reg = alarmRegs_[static_cast<size_t>((code - 1) / 32)];
    if (reg == 0xFFFF) {
        return false;
    }
    const int bit = (code - 1) % 32;
    // Low word at reg, high word at reg + 1.
    uint32_t v = ram_[reg] | (static_cast<uint32_t>(ram_[static_cast<uint16_t>(reg + 1)]) << 16);
    const bool raised = on && (v & (1u << bit)) == 0;
    v = on ? (v | (1u << bit)) : (v & ~(1u << bit));
    ram_[reg] = static_cast<uint16_t>(v & 0xFFFF);
    ram_[static_cast<uint16_t>(reg + 1)] = static_cast<uint16_t>(v >> 16);
    if (raised && alarmRaised_) {
        alarmRaised_(code, ram_.data());
    }
    return true;
}

void SimulatedDrive::setAlarmRaisedHandler(AlarmRaisedHandler handler) {
    Lock lock(mutex_);
    alarmRaised_ = std::move(handler);
}

// Disabled registers are skipped, and no handler is called.
void SimulatedDrive::clearAlarms() {
    Lock lock(mutex_);
    for (const uint16_t reg : alarmRegs_) {
        if (reg != 0xFFFF) {
            ram_[reg] = 0;
            ram_[static_cast<uint16_t>(reg + 1)] = 0;
        }
    }
}

}  // namespace tevra::sim
