/*
 * Reads the "[WaveRegDefing]" sections of a model description into a monitor list. In each section
 * every line holding ":" is an entry, read from the text after the first "=". That text holds a
 * hexadecimal number up to ":", then a name, unit, hint and tag split by "*", and a decimal
 * coefficient in what remains. A number that is not hexadecimal or is above 0xFFFF stops the read
 * with an error.
 */
#include "description/WaveRegDefSection.h"

#include "description/SharedTextReaders.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

// The text up to the next "*", removed with it; the whole rest when there is no "*", so a
// line that ends early keeps its last field.
QString takeStarField(QString& rest) {
    const qsizetype at = rest.indexOf(u'*');
    QString field = at < 0 ? rest : rest.left(at);
    rest.remove(0, at < 0 ? rest.size() : at + 1);
    return trimText(field);
}

}  // namespace

DescriptionResult<MonitorList> ReadWaveRegDefSection(const QStringList& modelLines,
                                                     const QString& file) {
    return ReadWaveRegDefSection(DescriptionText(modelLines, file));
}

DescriptionResult<MonitorList> ReadWaveRegDefSection(const DescriptionText& text) {
    constexpr int kScanLimit = 10000;
    const SectionErrors errors(text, QStringLiteral("[WaveRegDefing]"));
    MonitorList out;
    for (const SectionSpan& span :
         findSections(text, HeaderMatch::Exact, u"[WaveRegDefing]", kScanLimit)) {
        for (qsizetype i = span.begin; i < span.end; ++i) {
            const QStringView line = text.line(i);
            if (!line.contains(u':')) {
                continue;
            }
            QString s = line.toString();
            s.remove(0, s.indexOf(u'=') + 1);
            s = trimText(s);

            MonitorEntry e;
            // If the ":" lies before the "=", none is left here. For example, "a:b=0012" leaves
            // "0012", so the number is empty and the line is an error.
            const QString number = trimText(takeField(s, u":"));
            auto n = parseHexField16(number);
            if (!n) {
                return errors.badNumber(i, QStringLiteral("Number"), number,
                                        QStringLiteral("a hexadecimal number"));
            }
            e.Number = *n;
            // For example, "0012:Speed*rpm*Motor speed*S*10" gives Name "Speed", Unit "rpm", Hint
            // "Motor speed", Tag "S" and leaves "10" for the coefficient.
            e.Name = fitField(takeStarField(s), 50);
            e.Unit = fitField(takeStarField(s), 10);
            e.Hint = fitField(takeStarField(s), 100);
            e.Tag = fitField(takeStarField(s), 5);
            // An empty or non-numeric rest gives 1 rather than an error. So "0012:Speed*rpm" has
            // an empty hint and tag and a coefficient of 1.
            e.Coefficient = parseDecimalField32(s).value_or(1);
            out.append(std::move(e));
        }
    }
    return out;
}

}  // namespace tevra
