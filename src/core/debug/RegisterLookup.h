#pragma once

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

#include "debug/RegisterDirectory.h"

namespace tevra {

class ProgramFolders;

// A register named on a command line: its row (address text, name, type) and address.
struct RegisterTarget {
    RegisterRow row;
    uint16_t address = 0;
    // The address is in neither list; it is read and written as "Uint16".
    bool unlisted = false;
};

struct RegisterLookup {
    std::optional<RegisterTarget> target;
    QString error;  // why there is no target
};

// Looks NAME or ADDR up as the debug page would find it: first in the model's registers,
// then in the DSP definitions. A name is compared without regard to case; "base[k]" also
// finds element k of a listed array "base[n]" (k < n) at its element address. An address
// ("0x" and hexadecimal digits) takes the type of the first row at that address, "Uint16"
// when none lists it. A row whose address cannot be used is refused.
RegisterLookup lookupRegister(const QVector<RegisterRow>& modelRows,
                              const QVector<RegisterRow>& dspRows, const QString& nameOrAddress);

// The rows of Source/reg28xx.mit in the program folder; empty when the file is missing.
QVector<RegisterRow> readDspRegisterRows(const ProgramFolders& folders);

}  // namespace tevra
