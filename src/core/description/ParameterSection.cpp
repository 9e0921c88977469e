/*
 * Parses the [Parameter] sections of a model description into parameter entries, one for each
 * non-empty line without "TalNum=". Each value is cut at '.' into name, default, bounds, unit and
 * relation. After these come the hex parameter number, a bracketed text, the access level, the
 * effect mode, a braced description and a type in "(*...*)". A parameter number that is not
 * hexadecimal fails the read. Bounds that are not integers only add a warning that carries the
 * line's 1-based number, and the entry is still kept.
 */
#include "description/ParameterSection.h"

#include <limits>

#include "description/SharedTextReaders.h"
#include "scope/SampleType.h"
#include "shell/TipMessages.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

constexpr int kScanLimit = 10000;
// The value a bound receives when its text is not an integer, so the entry still has a value for
// it.
constexpr int64_t kNotANumber = std::numeric_limits<int64_t>::max();

// Returns false when the bound is not an integer (it is then INT64_MAX).
bool readBound(const QString& text, int64_t& bound) {
    auto v = parseInt64(QStringView(text));
    bound = v.value_or(kNotANumber);
    return v.has_value();
}

}  // namespace

DescriptionResult<ParameterSection> ReadParameterSection(const QStringList& modelLines,
                                                         const QString& file) {
    return ReadParameterSection(DescriptionText(modelLines, file));
}

DescriptionResult<ParameterSection> ReadParameterSection(const DescriptionText& text) {
    const SectionErrors errors(text, QStringLiteral("[Parameter]"));
    ParameterSection out;
    for (const SectionSpan& span :
         findSections(text, HeaderMatch::Exact, u"[Parameter]", kScanLimit)) {
        for (qsizetype i = span.begin; i < span.end; ++i) {
            const QStringView line = text.line(i);
            if (line.isEmpty() || containsNoCase(line, u"TalNum=")) {
                continue;
            }
            QString s = line.toString();
            s.remove(0, s.indexOf(u'=') + 1);
            s = trimText(s);

            ParameterEntry e;
            const QString name = takeField(s, u".");
            e.Name = fitField(name, 100);
            e.DefaultText = fitField(takeField(s, u"."), 20);
            const QString lower = trimText(takeField(s, u"."));
            const QString upper = trimText(takeField(s, u"."));
            e.RangeText = fitField(lower + u'-' + upper, 31);
            const bool lowerOk = readBound(lower, e.LowerBound);
            const bool upperOk = readBound(upper, e.UpperBound);
            e.UnitText = fitField(takeField(s, u"."), 10);
            // The relation runs up to "..", which ends the single-dot fields before the number.
            e.RelationText = fitField(takeField(s, u".."), 10);

            // The parameter number runs up to the next space.
            const QString number = takeField(s, u" ");
            auto pr = parseHexField16(number);
            if (!pr) {
                return errors.badNumber(i, QStringLiteral("PrNumber"), number,
                                        QStringLiteral("a 16-bit hexadecimal number"));
            }
            e.PrNumber = *pr;

            const qsizetype close = s.indexOf(u')');
            // The bracketed text starts at s[1], just after the opening character, and is empty
            // when ')' is absent or is the first character.
            e.BracketText = close >= 1 ? fitField(s.mid(1, close - 1), 10) : QString();
            // The access level is the character after the first ',' and the effect mode is the
            // character after the first '*'. When a mark is absent, indexOf gives -1, nothing is
            // removed, and the first character is taken.
            s.remove(0, s.indexOf(u',') + 1);
            e.AccessLevel = s.left(1);
            s.remove(0, s.indexOf(u'*') + 1);
            e.EffectMode = s.left(1);
            s.remove(0, 1);

            // Without a '{', or without a closing '}', the description falls back to the name.
            QString description = e.Name;
            const qsizetype brace = s.indexOf(u'{');
            if (brace >= 0) {
                s.remove(0, brace + 1);
                const qsizetype end = s.indexOf(u'}');
                if (end >= 0) {
                    description = s.left(end);
                }
            }
            e.Description = fitField(description, 2000);

            // The type may also be found inside the description text, as it always was.
            const qsizetype typeAt = s.indexOf(u"(*");
            if (typeAt >= 0) {
                s.remove(0, typeAt + 2);
                const qsizetype end = s.indexOf(u"*)");
                e.TypeName = end >= 0 ? fitField(s.left(end), 20) : QString();
            }
            e.TypeCode = sampleTypeFromName(trimText(e.TypeName));

            if (!lowerOk || !upperOk) {
                // Tip message 58 with its %s replaced by hexText(PrNumber, 2).
                QString message = TipMessages()[58];
                message.replace(QStringLiteral("%s"), hexText(e.PrNumber, 2));
                // Stores the 1-based line number, i + 1.
                out.warnings.append({e.PrNumber, static_cast<int>(i + 1), message});
            }
            out.entries.append(std::move(e));
        }
    }
    return out;
}

}  // namespace tevra
