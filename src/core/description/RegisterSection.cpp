/*
 * Reads the "[Register]" sections of a model description into a register list. In each section, up
 * to 10000 lines after its header, every line holding a "%" becomes one entry. The entry comes
 * from the text after the first "=", trimmed: a four-digit hexadecimal number, then a name ended
 * by "%" and a sample type name ended by "%". The first bad number stops the read with an error
 * naming that line.
 */
#include "description/RegisterSection.h"

#include "description/SharedTextReaders.h"
#include "scope/SampleType.h"
#include "text/TextUtil.h"

#include <algorithm>

namespace tevra {

DescriptionResult<RegisterList> ReadRegisterSection(const QStringList& modelLines,
                                                    const QString& file) {
    return ReadRegisterSection(DescriptionText(modelLines, file));
}

DescriptionResult<RegisterList> ReadRegisterSection(const DescriptionText& text) {
    constexpr int kScanLimit = 10000;
    const SectionErrors errors(text, QStringLiteral("[Register]"));
    RegisterList out;
    for (const SectionSpan& span :
         findSections(text, HeaderMatch::Exact, u"[Register]", kScanLimit)) {
        for (qsizetype i = span.begin; i < span.end; ++i) {
            const QStringView line = text.line(i);
            if (!line.contains(u'%')) {
                continue;
            }
            QString s = line.toString();
            // A line with no "=" gives indexOf -1, so nothing is removed and the whole line is
            // read.
            s.remove(0, s.indexOf(u'=') + 1);
            s = trimText(s);

            RegisterEntry e;
            // Exactly four hexadecimal digits: "12  Name" is not register 0x12 named "ame".
            const QString number = s.left(4);
            const bool fourDigits =
                number.size() == 4 && std::all_of(number.begin(), number.end(), [](QChar c) {
                    return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
                });
            auto n = fourDigits ? parseHexField16(number) : std::nullopt;
            if (!n) {
                return errors.badNumber(i, QStringLiteral("Number"), number,
                                        QStringLiteral("a hexadecimal register number"));
            }
            e.Number = *n;
            // Drops the four digits and the one character after them, so "0012 Speed%Word%" leaves
            // "Speed%Word%" for the name "Speed" and the type name "Word".
            s.remove(0, 5);
            e.Name = fitField(trimText(takeField(s, u"%")), 50);
            // takeField needs a closing "%", so a type name without one is read as empty.
            e.TypeCode = sampleTypeFromName(trimText(takeField(s, u"%")));
            out.append(std::move(e));
        }
    }
    return out;
}

}  // namespace tevra
