#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tevra {

class DriveLink;
class StatusProgress;

// A sequence of writes to the drive that must all land or stop at the first failure, as
// the maintenance tools write: RAM words (WriteWord) and EEPROM words (WriteEepromWord).
// Each step runs only after the one before it succeeded. When every step succeeded, every
// EEPROM word of the chain is read back; a word that reads back otherwise (or cannot be
// read) fails the chain, naming its address.
class WriteChain {
  public:
    enum class Target { Ram, Eeprom };
    struct Step {
        Target target = Target::Eeprom;
        uint32_t address = 0;
        uint16_t value = 0;
    };

    void ram(uint32_t address, uint16_t value) { steps_.push_back({Target::Ram, address, value}); }
    void eeprom(uint32_t address, uint16_t value) {
        steps_.push_back({Target::Eeprom, address, value});
    }
    // The three EEPROM images of a 16-bit parameter (2·P, 0x1400 + 2·P, 0x1800 + 2·P).
    void eepromImages(uint16_t pr, uint16_t value);

    const std::vector<Step>& steps() const { return steps_; }
    int size() const { return static_cast<int>(steps_.size()); }
    bool empty() const { return steps_.empty(); }

    struct Result {
        bool ok = false;
        int written = 0;      // steps that succeeded, from the first
        int failedStep = -1;  // the step whose write failed, or -1
        int verifyStep = -1;  // the step whose read-back failed or differed, or -1
        QString failure;      // one sentence: what failed, at which address
    };

    // Runs the steps; the progress bar (when given) steps once per write.
    Result run(DriveLink& link, StatusProgress* progress = nullptr) const;

    // "RAM 0x0006" or "EEPROM 0x1C52".
    static QString stepName(const Step& step);

  private:
    std::vector<Step> steps_;
};

}  // namespace tevra
