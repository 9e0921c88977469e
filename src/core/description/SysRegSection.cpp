/*
 * Reads the "[SysReg]" sections to pick the register named on an "OutStus=" line. Within each
 * section the first line holding "OutStus=" gives a name. The result is the register of exactly
 * that name from the given list, or a fresh entry with only the name set. A later section with
 * such a line replaces an earlier one's result, and with no such line the result is a default
 * RegisterEntry.
 */
#include "description/SysRegSection.h"

#include "description/SharedTextReaders.h"
#include "text/TextUtil.h"

namespace tevra {

DescriptionResult<RegisterEntry> ReadSysRegSection(const QStringList& systemLines,
                                                   const RegisterList& registers,
                                                   const QString& file) {
    return ReadSysRegSection(DescriptionText(systemLines, file), registers);
}

DescriptionResult<RegisterEntry> ReadSysRegSection(const DescriptionText& text,
                                                   const RegisterList& registers) {
    constexpr int kScanLimit = 100;
    RegisterEntry out;
    for (const SectionSpan& span :
         findSections(text, HeaderMatch::Exact, u"[SysReg]", kScanLimit)) {
        for (qsizetype i = span.begin; i < span.end; ++i) {
            const QStringView line = text.line(i);
            // The key is found with regard to case here, but it is removed without regard to case.
            if (!line.contains(u"OutStus=")) {
                continue;
            }
            const QString name = trimText(removeAllNoCase(line.toString(), u"OutStus="));
            out = RegisterEntry{};
            out.Name = fitField(name, 50);
            for (const RegisterEntry& r : registers) {
                // Compared with the name before fitField, and with regard to case.
                if (r.Name == name) {
                    // Copies the whole register, replacing the fitted name set above.
                    out = r;
                    break;
                }
            }
            // Ends only this section's scan; later sections are still read.
            break;
        }
    }
    return out;
}

DescriptionResult<RegisterEntry> ReadSysRegSection(const ProgramFolders& folders,
                                                   const QString& relativeName,
                                                   const RegisterList& registers) {
    return readProtectedSections(folders, relativeName,
                                 [&registers](const QStringList& l, const QString& f) {
                                     return ReadSysRegSection(l, registers, f);
                                 });
}

}  // namespace tevra
