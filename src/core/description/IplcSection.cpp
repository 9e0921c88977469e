/*
 * Reads the [LpcmPara] sections of the system description into a list of IPLC parameter entries,
 * one for each line that carries a value. Each value after '=' is split at '*' into name, default,
 * lower and upper bound, unit, address, description, type, effect mode and a trailing index. The
 * bounds, address and index must all parse, or the whole read fails at the first bad line. The
 * list overload wraps the lines in a DescriptionText, and the folder overload passes the same
 * reader to readProtectedSections.
 */
#include "description/IplcSection.h"

#include "description/SharedTextReaders.h"
#include "scope/SampleType.h"
#include "text/TextUtil.h"

namespace tevra {

DescriptionResult<IplcParameterList> ReadIplcSection(const QStringList& systemLines,
                                                     const QString& file) {
    return ReadIplcSection(DescriptionText(systemLines, file));
}

DescriptionResult<IplcParameterList> ReadIplcSection(const DescriptionText& text) {
    constexpr int kScanLimit = 1000;
    const SectionErrors errors(text, QStringLiteral("[LpcmPara]"));
    IplcParameterList out;
    for (const SectionSpan& span :
         findSections(text, HeaderMatch::Exact, u"[LpcmPara]", kScanLimit)) {
        for (qsizetype i = span.begin; i < span.end; ++i) {
            const QStringView line = text.line(i);
            // Blank lines, lines starting with ';' and lines without '=' produce no entry.
            if (line.isEmpty() || line.startsWith(u';') || !line.contains(u'=')) {
                continue;
            }
            QString s = line.toString();
            // Drops the key and its '='. Only the first '=' ends the key, so any later '=' stays
            // in the value.
            s.remove(0, s.indexOf(u'=') + 1);
            s = trimText(s);
            // Three stars count as one separator, so "a***b" splits like "a*b".
            s.replace(QStringLiteral("***"), QStringLiteral("*"));

            IplcParameterEntry e;
            e.Name = fitField(takeField(s, u"*"), 100);
            e.DefaultText = fitField(takeField(s, u"*"), 20);
            const QString lower = trimText(takeField(s, u"*"));
            const QString upper = trimText(takeField(s, u"*"));
            // The range is the two trimmed bounds joined by '~', so "0" and "100" give "0~100",
            // fitted to 31.
            e.RangeText = fitField(lower + u'~' + upper, 31);
            e.UnitText = fitField(trimText(takeField(s, u"*")), 10);
            const QString address = trimText(takeField(s, u"*"));
            e.Description = fitField(trimText(takeField(s, u"*")), 2000);
            e.TypeName = fitField(trimText(takeField(s, u"*")), 20);
            e.EffectMode = fitField(trimText(takeField(s, u"*")), 100);
            // Whatever remains after the ninth field has been cut off is the index.
            const QString index = trimText(s);

            // The numbers are checked only after every field is cut. A bad one returns the section
            // error for this line, and none of the entries collected so far are returned.
            auto lo = parseDecimalField32(lower);
            if (!lo) {
                return errors.badNumber(i, QStringLiteral("LowerBound"), lower,
                                        QStringLiteral("a 32-bit decimal integer"));
            }
            auto hi = parseDecimalField32(upper);
            if (!hi) {
                return errors.badNumber(i, QStringLiteral("UpperBound"), upper,
                                        QStringLiteral("a 32-bit decimal integer"));
            }
            auto addr = parseHexField16(address);
            if (!addr) {
                return errors.badNumber(i, QStringLiteral("Address"), address,
                                        QStringLiteral("a 16-bit hexadecimal number"));
            }
            auto idx = parseDecimalField32(index);
            if (!idx) {
                return errors.badNumber(i, QStringLiteral("Index"), index,
                                        QStringLiteral("a decimal integer"));
            }
            e.LowerBound = *lo;
            e.UpperBound = *hi;
            e.Address = *addr;
            e.Index = *idx;
            // The type code comes from the trimmed and fitted type name.
            e.TypeCode = sampleTypeFromName(e.TypeName);
            out.append(std::move(e));
        }
    }
    return out;
}

DescriptionResult<IplcParameterList> ReadIplcSection(const ProgramFolders& folders,
                                                     const QString& relativeName) {
    // Decodes the protected file and runs the list reader on its lines.
    return readProtectedSections(folders, relativeName, [](const QStringList& l, const QString& f) {
        return ReadIplcSection(l, f);
    });
}

}  // namespace tevra
