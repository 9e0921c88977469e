/*
 * Turns a register's type into one link transaction: the type's word count picks a 16-bit or
 * 32-bit read or write. Reads can be passed on to the value formatter for the page's HEX and DEC
 * texts. Before a write, parseRegisterWriteValue bounds the edit text and the value is masked to
 * the register's width.
 */
#include "debug/RegisterAccess.h"

#include "link/DriveLink.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {

std::optional<uint32_t> readRegisterRaw(DriveLink& link, uint16_t address,
                                        const RegisterType& type) {
    switch (type.words()) {
        case 1: {
            uint16_t value = 0;
            if (!link.ReadWord(address, value)) {
                return std::nullopt;
            }
            return value;
        }
        case 2: {
            uint32_t value = 0;
            if (!link.ReadDWord(address, value)) {
                return std::nullopt;
            }
            return value;
        }
        default:
            return std::nullopt;
    }
}

std::optional<RegisterValueTexts> readRegisterTexts(DriveLink& link, uint16_t address,
                                                    const RegisterType& type, bool qFormat) {
    // A failed or refused read stops here, so the formatter only ever sees a value the link
    // returned.
    const std::optional<uint32_t> raw = readRegisterRaw(link, address, type);
    if (!raw) {
        return std::nullopt;
    }
    return formatRegisterValue(type, *raw, qFormat);
}

RegisterWriteResult writeRegisterRaw(DriveLink& link, uint16_t address, const RegisterType& type,
                                     int64_t value) {
    bool ok = false;
    switch (type.words()) {
        case 1:
            // A negative value keeps its two's-complement low bits, so -1 writes 0xFFFF.
            ok = link.WriteWord(address, static_cast<uint16_t>(value & 0xFFFF));
            break;
        case 2:
            ok = link.WriteDWord(address, static_cast<uint32_t>(value & 0xFFFFFFFF));
            break;
        default:
            return RegisterWriteResult::TypeNotWritable;
    }
    return ok ? RegisterWriteResult::Written : RegisterWriteResult::Failed;
}

std::optional<int64_t> parseRegisterWriteValue(const QString& text) {
    const std::optional<int64_t> value = parseInt64(trimText(text));
    // The range admits both signed and unsigned 32-bit texts, so -1 and 4294967295 both pass and
    // write the same 32-bit pattern.
    if (!value || *value < INT32_MIN || *value > int64_t{UINT32_MAX}) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tevra
