/*
 * Collects the parameter numbers listed in the [ProhibitedImportParameter] sections of the system
 * description. On each line that contains "Pr", every "Pr" is removed regardless of case and the
 * rest is parsed as hexadecimal. A single bad value fails the read. Count is set to the number of
 * collected values at the end.
 */
#include "description/NoImportSection.h"

#include "description/SharedTextReaders.h"
#include "text/TextUtil.h"

namespace tevra {

DescriptionResult<TNoImportPr> ReadNoImportSection(const QStringList& systemLines,
                                                   const QString& file) {
    return ReadNoImportSection(DescriptionText(systemLines, file));
}

DescriptionResult<TNoImportPr> ReadNoImportSection(const DescriptionText& text) {
    constexpr int kScanLimit = 100;
    const SectionErrors errors(text, QStringLiteral("[ProhibitedImportParameter]"));
    TNoImportPr out;
    for (const SectionSpan& span :
         findSections(text, HeaderMatch::Exact, u"[ProhibitedImportParameter]", kScanLimit)) {
        for (qsizetype i = span.begin; i < span.end; ++i) {
            const QStringView line = text.line(i);
            // Only lines containing "Pr" in exactly that case are read; every other line is
            // skipped.
            if (!line.contains(u"Pr")) {
                continue;
            }
            // "Pr0A" becomes "0A", which is stored as 10.
            const QString value = trimText(removeAllNoCase(line.toString(), u"Pr"));
            auto n = parseHexField16(value);
            if (!n) {
                return errors.badNumber(i, QStringLiteral("Numbers"), value,
                                        QStringLiteral("a hexadecimal parameter number"));
            }
            out.Numbers.append(*n);
        }
    }
    // Count always equals the number of entries in Numbers.
    out.Count = static_cast<int32_t>(out.Numbers.size());
    return out;
}

DescriptionResult<TNoImportPr> ReadNoImportSection(const ProgramFolders& folders,
                                                   const QString& relativeName) {
    return readProtectedSections(folders, relativeName, [](const QStringList& l, const QString& f) {
        return ReadNoImportSection(l, f);
    });
}

}  // namespace tevra
