#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "parameters/ParameterValues.h"

namespace tevra {

class DriveLink;
class ReadFailureReporter;

// The write of one parameter value into the drive, shared by every page that writes
// parameters (the parameter page, the iPLC page, the encoder dialog): the RAM write at the
// Pr number, one word or a double word, then the three EEPROM images, image by image (a
// 32-bit value low half then high half in each image), each write only after the one
// before it succeeded.
struct ParameterWriteSteps {
    bool ram = true;
    bool eeprom = false;
    // The images only when the RAM write succeeded (otherwise whatever the RAM write did).
    bool eepromOnlyAfterRam = false;
};

struct ParameterWriteResult {
    bool ramWritten = false;
    bool eepromWritten = false;
};

// The parameter page's rule for an entry: a power-up parameter goes into the EEPROM images
// only; any other into RAM and, with the EEPROM target, into the images too.
ParameterWriteSteps StepsForEntry(const ParameterEntry& entry, bool eepromTarget);
// Whether a write did what its steps asked: the images when they were asked for, else RAM.
bool WriteDone(const ParameterWriteSteps& steps, const ParameterWriteResult& result);

// Writes the low 16 (Word) or low 32 (DoubleWord) bits of `value`; a width of None writes
// nothing and fails.
ParameterWriteResult WriteParameterValue(DriveLink& link, uint16_t pr, WriteWidth width,
                                         int64_t value, const ParameterWriteSteps& steps);

// The message (TipMessages index) after an immediate write, the same on every page:
//   RAM target: 23 (written to RAM) or 22 (failed);
//   EEPROM target: 27 when the images were not written, 26 when RAM and the images were,
//   28 when only the images were (the value takes effect at the next power-up).
int ImmediateWriteMessage(const ParameterWriteResult& result, bool eepromTarget);

// Reads a parameter's value by its read kind: 16-bit values with ReadWordReported (a
// failure is reported), 32-bit ones with ReadDWord (silent). The decimal text, or nothing
// when the read failed or the kind is not read.
std::optional<QString> ReadParameterText(DriveLink& link, uint32_t pr, ReadKind kind,
                                         ReadFailureReporter& reporter);

}  // namespace tevra
