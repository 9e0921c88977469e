/*
 * Writes one parameter value into drive RAM, the EEPROM images or both, and reads a value back as
 * decimal text. StepsForEntry picks the steps for a parameter page. WriteParameterValue carries
 * them out through DriveLink and the EEPROM image helpers. WriteDone and ImmediateWriteMessage
 * then judge the resulting ParameterWriteResult.
 */
#include "parameters/ParameterWriter.h"

#include "link/DriveLink.h"
#include "parameters/EepromImages.h"

namespace tevra {

ParameterWriteResult WriteParameterValue(DriveLink& link, uint16_t pr, WriteWidth width,
                                         int64_t value, const ParameterWriteSteps& steps) {
    ParameterWriteResult r;
    if (width == WriteWidth::None) {
        return r;
    }
    // The cast through uint64_t keeps the two's-complement bits: value -1 gives word 0xFFFF and
    // dword 0xFFFFFFFF; no range check happens here.
    const auto word = static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFF);
    const auto dword = static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFF);
    if (steps.ram) {
        r.ramWritten =
            width == WriteWidth::Word ? link.WriteWord(pr, word) : link.WriteDWord(pr, dword);
    }
    // With steps.ram false, ramWritten stays false, so eepromOnlyAfterRam true would skip the
    // images; with it false, the images are written even after a failed RAM write.
    if (steps.eeprom && (r.ramWritten || !steps.eepromOnlyAfterRam)) {
        r.eepromWritten = width == WriteWidth::Word ? WriteEepromImages16(link, pr, word)
                                                    : WriteEepromImages32(link, pr, dword);
    }
    return r;
}

ParameterWriteSteps StepsForEntry(const ParameterEntry& entry, bool eepromTarget) {
    if (IsPowerUpParameter(entry)) {
        // eepromTarget plays no part here: power-up parameters never go into RAM.
        return {.ram = false, .eeprom = true};
    }
    return {.ram = true, .eeprom = eepromTarget};
}

bool WriteDone(const ParameterWriteSteps& steps, const ParameterWriteResult& result) {
    // With steps {ram, eeprom}, a RAM write that succeeded while the images failed still counts as
    // not done.
    return steps.eeprom ? result.eepromWritten : result.ramWritten;
}

int ImmediateWriteMessage(const ParameterWriteResult& result, bool eepromTarget) {
    if (!eepromTarget) {
        return result.ramWritten ? 23 : 22;
    }
    if (!result.eepromWritten) {
        return 27;
    }
    return result.ramWritten ? 26 : 28;
}

std::optional<QString> ReadParameterText(DriveLink& link, uint32_t pr, ReadKind kind,
                                         ReadFailureReporter& reporter) {
    if (IsWordRead(kind)) {
        uint16_t value = 0;
        if (link.ReadWordReported(pr, value, reporter)) {
            return ReadValueText(kind, value);
        }
    } else if (kind != ReadKind::None) {
        uint32_t value = 0;
        if (link.ReadDWord(pr, value)) {
            return ReadValueText(kind, value);
        }
    }
    return std::nullopt;
}

}  // namespace tevra
