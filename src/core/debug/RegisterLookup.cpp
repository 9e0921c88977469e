/*
 * Resolves a register given on a command line to a row and a usable address. The model's rows are
 * searched before the DSP definition rows, so a model register wins a shared name or address.
 * Array elements are found by offsetting from the listed base row. readDspRegisterRows gives the
 * DSP rows without the directory's mode switch or its message dialog.
 */
#include "debug/RegisterLookup.h"

#include <QFileInfo>

#include "debug/RegisterDefinitionFile.h"
#include "debug/RegisterMonitor.h"
#include "shell/ProgramFolders.h"
#include "text/TextFile.h"
#include "text/TextUtil.h"

namespace tevra {

namespace {

RegisterLookup refused(const QString& error) {
    return {std::nullopt, error};
}

// A name match still needs a parseable address; the refusal quotes the row's own address text.
RegisterLookup found(const RegisterRow& row) {
    const std::optional<uint16_t> address = parseRegisterAddress(row.Address);
    if (!address) {
        return refused(QStringLiteral("register %1: its address \"%2\" cannot be used")
                           .arg(row.Name, row.Address));
    }
    return {RegisterTarget{row, *address, false}, QString()};
}

}  // namespace

RegisterLookup lookupRegister(const QVector<RegisterRow>& modelRows,
                              const QVector<RegisterRow>& dspRows, const QString& nameOrAddress) {
    const QString text = trimText(nameOrAddress);
    const QVector<const QVector<RegisterRow>*> lists = {&modelRows, &dspRows};
    // Any text starting with 0x is treated as an address and never falls through to the name
    // search, even when a register bears such a name.
    if (startsWithNoCase(text, u"0x")) {
        const std::optional<uint16_t> address = parseRegisterAddress(text);
        if (!address) {
            return refused(QStringLiteral("not a register address: %1 (0x and up to four "
                                          "hexadecimal digits)")
                               .arg(text));
        }
        for (const auto* list : lists) {
            for (const RegisterRow& row : *list) {
                if (parseRegisterAddress(row.Address) == address) {
                    return {RegisterTarget{row, *address, false}, QString()};
                }
            }
        }
        // An address that no row lists is still accepted, with an empty name, so any 16-bit
        // address can be reached.
        return {RegisterTarget{{registerAddressText(*address), QString(), QStringLiteral("Uint16")},
                               *address,
                               true},
                QString()};
    }
    if (text.isEmpty()) {
        return refused(QStringLiteral("no register name"));
    }
    for (const auto* list : lists) {
        for (const RegisterRow& row : *list) {
            if (equalsNoCase(trimText(row.Name), text)) {
                return found(row);
            }
        }
    }
    // An element of an array register: base[k] of a listed base[n], k < n.
    if (const auto element = parseRegisterArrayName(text);
        element && text.endsWith(u']') && element->count >= 0) {
        for (const auto* list : lists) {
            for (const RegisterRow& row : *list) {
                const auto array = parseRegisterArrayName(trimText(row.Name));
                // A row named without brackets is not an array row and is skipped, as is one whose
                // declared count does not exceed k.
                if (!array || !equalsNoCase(array->base, element->base) ||
                    element->count >= array->count) {
                    continue;
                }
                const RegisterLookup start = found(row);
                if (!start.target) {
                    return start;
                }
                // The element address is the base address plus k steps of the row's type: element
                // 3 of a 32-bit array at 0x7000 is at 0x7006.
                const uint32_t address =
                    start.target->address +
                    static_cast<uint32_t>(registerElementStep(row.TypeName) * element->count);
                // An element past 16 bits ends the search in this list only; the next list is
                // still tried.
                if (address > 0xFFFF) {
                    break;
                }
                return {RegisterTarget{{registerAddressText(address), text, row.TypeName},
                                       static_cast<uint16_t>(address),
                                       false},
                        QString()};
            }
        }
    }
    return refused(QStringLiteral("register not found: %1").arg(text));
}

QVector<RegisterRow> readDspRegisterRows(const ProgramFolders& folders) {
    const QString path = folders.programPath(QStringLiteral("\\Source\\reg28xx.mit"));
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    const std::optional<QStringList> lines = readTextLines(path);
    return lines ? parseRegisterDefinitions(*lines) : QVector<RegisterRow>();
}

}  // namespace tevra
