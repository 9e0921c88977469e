#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "description/DescriptionResult.h"
#include "description/DriveDescription.h"
#include "shell/ProgramFolders.h"

namespace tevra {

// The encoder parameters of \System\Encoder.ddt.
struct EncoderDescription {
    ParameterList entries;
    // The first malformed number (file, line and field); the entry it belongs to is left
    // out, every other entry is kept.
    std::optional<DescriptionError> error;
};

// Reads an encoder description. A header is a trimmed line that contains "[pr" (any case)
// and "]": the text between them is the Pr number in hexadecimal (0 when it is none), and
// starts one entry, added even without keys. Up to 100 following lines are examined, up to
// the first one that contains "[" and "]". In each trimmed line the first key found (any
// case), in the order "Addres=", "Range=", "Unit=", "Coefficient=", "DefultValue=",
// "DataType=", "EffectiveWay=", "Name=", "Hint=", is removed to give the value:
//   Addres=        PrNumber, decimal ("$" or "0x" before hexadecimal digits), 0..0xFFFF
//   Range=         RangeText; lower and upper bound (32-bit decimal) around "~"
//   Unit=, Coefficient= (kept as BracketText), DefultValue=, Name=, Hint= (Description)
//   DataType=      TypeName as written; TypeCode 3 "Uint32", 2 "Int32", 1 "Uint16", else 0
//   EffectiveWay=  EffectMode as written
DescriptionResult<EncoderDescription> ReadEncoderDescription(const QStringList& lines,
                                                             const QString& file = QString());
// \System\Encoder.ddt of the program folder, decoded. A missing file gives an empty list
// without an error; a file that cannot be decoded is an error.
DescriptionResult<EncoderDescription> LoadEncoderDescription(const ProgramFolders& folders);

}  // namespace tevra
