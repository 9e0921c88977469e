/*
 * Reads the five inversion group parameter numbers and the XReg and YReg names from every [IODat]
 * section of the system description. It then finds the register numbers of those names in the
 * register list. Numbers are set as their lines come, with later lines overwriting earlier ones.
 * The lookup runs once, after all sections, using the last names read.
 */
#include "description/IoSection.h"

#include <array>

#include "description/SectionScanner.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

// The register numbers of XReg and YReg. The list is searched from its end; the search
// stops at the first entry that matches neither name once both numbers are known.
void findIoRegisters(IoDefinition& io, const RegisterList& registers) {
    // Reset first, so a name absent from the list gives 0xFFFF.
    io.XRegNumber = 0xFFFF;
    io.YRegNumber = 0xFFFF;
    bool haveX = false;
    bool haveY = false;
    for (qsizetype i = registers.size() - 1; i >= 0; --i) {
        const RegisterEntry& r = registers[i];
        // A name equal to both XReg and YReg only ever sets XRegNumber. Matches keep overwriting
        // as the loop walks down, so among adjacent matching entries the one nearest the list's
        // start wins.
        if (r.Name == io.XReg) {
            io.XRegNumber = r.Number;
            haveX = true;
        } else if (r.Name == io.YReg) {
            io.YRegNumber = r.Number;
            haveY = true;
        } else if (haveX && haveY) {
            break;
        }
    }
}

}  // namespace

DescriptionResult<IoDefinition> ReadIoSection(const QStringList& systemLines,
                                              const RegisterList& registers, const QString& file) {
    constexpr int kScanLimit = 100;
    const DescriptionText text(systemLines, file);
    const SectionErrors errors(text, QStringLiteral("[IODat]"));
    IoDefinition io;
    struct NumberKey {
        const char16_t* key;  // with its "="
        const char16_t* prefix;
        std::optional<uint16_t> IoDefinition::*field;
        const char16_t* fieldName;
    };
    // Each key is passed to keyLineValue with its "=Pr" form as the prefix; the first key it
    // matches on a line takes that line.
    static constexpr std::array<NumberKey, 5> kNumbers{{
        {u"X0_4=", u"X0_4=Pr", &IoDefinition::X0_4, u"X0_4"},
        {u"X5_9=", u"X5_9=Pr", &IoDefinition::X5_9, u"X5_9"},
        {u"X10_14=", u"X10_14=Pr", &IoDefinition::X10_14, u"X10_14"},
        {u"Y0_4=", u"Y0_4=Pr", &IoDefinition::Y0_4, u"Y0_4"},
        {u"Y5_9=", u"Y5_9=Pr", &IoDefinition::Y5_9, u"Y5_9"},
    }};
    for (const SectionSpan& span : findSections(text, HeaderMatch::Exact, u"[IODat]", kScanLimit)) {
        for (qsizetype i = span.begin; i < span.end; ++i) {
            const QStringView line = text.line(i);
            bool taken = false;
            for (const NumberKey& k : kNumbers) {
                if (auto v = keyLineValue(line, QStringView(k.key), QStringView(k.prefix))) {
                    auto n = parseHexField16(*v);
                    if (!n) {
                        // One unreadable number ends the read with this error, and the definition
                        // gathered so far is dropped.
                        return errors.badNumber(i, QString::fromUtf16(k.fieldName), *v,
                                                QStringLiteral("a hexadecimal parameter number"));
                    }
                    io.*k.field = *n;
                    taken = true;
                    break;
                }
            }
            // A line that set a number is not tried as XReg or YReg.
            if (taken) {
                continue;
            }
            if (auto v = keyLineValue(line, u"XReg=", u"XReg=")) {
                io.XReg = fitField(*v, 50);
            } else if (auto v = keyLineValue(line, u"YReg=", u"YReg=")) {
                io.YReg = fitField(*v, 50);
            }
        }
    }
    findIoRegisters(io, registers);
    return io;
}

DescriptionResult<IoDefinition> ReadIoSection(const ProgramFolders& folders,
                                              const QString& relativeName,
                                              const RegisterList& registers) {
    // readProtectedSections loads the named file and passes its lines and file name to the
    // overload above, together with the captured register list.
    return readProtectedSections(folders, relativeName,
                                 [&registers](const QStringList& l, const QString& f) {
                                     return ReadIoSection(l, registers, f);
                                 });
}

}  // namespace tevra
