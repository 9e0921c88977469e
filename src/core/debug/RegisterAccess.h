#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "debug/RegisterValueFormat.h"

namespace tevra {

class DriveLink;

// One read of a register by its type: ReadWord for a 16-bit type, ReadDWord for a 32-bit
// one. None when the type is unknown (nothing is sent) or the transaction failed; the
// caller counts the failure as its rules say (the transaction's ErrorCount is left in the
// link's protocol object).
std::optional<uint32_t> readRegisterRaw(DriveLink& link, uint16_t address,
                                        const RegisterType& type);

// The same read, formatted as the debug page shows it.
std::optional<RegisterValueTexts> readRegisterTexts(DriveLink& link, uint16_t address,
                                                    const RegisterType& type, bool qFormat);

enum class RegisterWriteResult { Written, Failed, TypeNotWritable };

// A write of a raw integer value by the register's type: WriteWord of the low 16 bits for
// a 16-bit type, WriteDWord of the low 32 bits for a 32-bit type. No Q-format or
// floating-point conversion: for _IQ, IQn and Float32 registers the value is the raw bit
// pattern. Nothing is sent for an unknown type.
RegisterWriteResult writeRegisterRaw(DriveLink& link, uint16_t address, const RegisterType& type,
                                     int64_t value);

// The values the register edit accepts: a decimal integer from -2^31 to 2^32 - 1 (a
// 16-bit register takes its low 16 bits, so 70000 writes 4464).
std::optional<int64_t> parseRegisterWriteValue(const QString& text);

}  // namespace tevra
