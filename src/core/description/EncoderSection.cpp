#include "description/EncoderSection.h"

#include "description/ProtectedTextFile.h"
#include "description/SectionScanner.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

constexpr int kScanLimit = 100;

// "Addres=": decimal, or hexadecimal after "$" or "0x"; a 16-bit number.
std::optional<uint16_t> parseAddress(QStringView text) {
    const QStringView t = trimView(text);
    std::optional<uint64_t> v;
    if (t.startsWith(u'$')) {
        v = parseHex64(t.mid(1));
    } else if (startsWithNoCase(t, u"0x")) {
        v = parseHex64(t.mid(2));
    } else if (const auto d = parseInt64(t); d && *d >= 0) {
        v = static_cast<uint64_t>(*d);
    }
    if (!v || *v > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*v);
}

uint8_t typeCodeOf(const QString& name) {
    if (equalsNoCase(name, u"Uint32")) {
        return 3;
    }
    if (equalsNoCase(name, u"Int32")) {
        return 2;
    }
    if (equalsNoCase(name, u"Uint16")) {
        return 1;
    }
    return 0;
}

}  // namespace

DescriptionResult<EncoderDescription> ReadEncoderDescription(const QStringList& lines,
                                                             const QString& file) {
    const DescriptionText text(lines, file);
    EncoderDescription out;
    static const QStringView kKeys[] = {u"Addres=",       u"Range=",       u"Unit=",
                                        u"Coefficient=",  u"DefultValue=", u"DataType=",
                                        u"EffectiveWay=", u"Name=",        u"Hint="};
    for (qsizetype h = 0; h < text.size(); ++h) {
        const QStringView header = text.line(h);
        if (!containsNoCase(header, u"[pr") || !header.contains(u']')) {
            continue;
        }
        const SectionErrors errors(text, header.toString());
        ParameterEntry e;
        const QString number = trimText(removeAllNoCase(header.toString(), u"[pr").remove(u']'));
        const auto headerNumber = parseHex32(number);
        e.PrNumber = headerNumber && *headerNumber <= 0xFFFF ? *headerNumber : 0;
        std::optional<DescriptionError> bad;
        for (qsizetype i = h + 1; i < text.size() && i <= h + kScanLimit; ++i) {
            const QStringView line = text.line(i);
            if (line.contains(u'[') && line.contains(u']')) {
                break;
            }
            int key = -1;
            for (int k = 0; k < 9 && key < 0; ++k) {
                if (containsNoCase(line, kKeys[k])) {
                    key = k;
                }
            }
            if (key < 0) {
                continue;
            }
            const QString value = removeAllNoCase(line.toString(), kKeys[key]);
            switch (key) {
                case 0:
                    if (const auto a = parseAddress(value)) {
                        e.PrNumber = *a;
                    } else if (!bad) {
                        bad = errors.badNumber(
                            i, QStringLiteral("Addres"), trimText(value),
                            QStringLiteral(
                                "a parameter number 0..65535 (decimal, or $/0x hexadecimal)"));
                    }
                    break;
                case 1: {
                    const QString range = trimText(value);
                    e.RangeText = fitField(range, 31);
                    const qsizetype tilde = range.indexOf(u'~');
                    const auto lower = tilde < 0
                                           ? std::nullopt
                                           : parseDecimalField32(QStringView(range).left(tilde));
                    const auto upper = tilde < 0
                                           ? std::nullopt
                                           : parseDecimalField32(QStringView(range).mid(tilde + 1));
                    if (lower && upper) {
                        e.LowerBound = *lower;
                        e.UpperBound = *upper;
                    } else if (!bad) {
                        bad = errors.badNumber(i, QStringLiteral("Range"), range,
                                               QStringLiteral("two 32-bit integers around \"~\""));
                    }
                    break;
                }
                case 2:
                    e.UnitText = fitField(trimText(value), 10);
                    break;
                case 3:
                    e.BracketText = fitField(trimText(value), 10);
                    break;
                case 4:
                    e.DefaultText = fitField(trimText(value), 20);
                    break;
                case 5:
                    e.TypeName = fitField(value, 20);
                    e.TypeCode = typeCodeOf(e.TypeName);
                    break;
                case 6:
                    e.EffectMode = fitField(value, 100);
                    break;
                case 7:
                    e.Name = fitField(trimText(value), 100);
                    break;
                default:
                    e.Description = fitField(trimText(value), 2000);
                    break;
            }
        }
        if (bad) {
            if (!out.error) {
                out.error = bad;
            }
            continue;
        }
        out.entries.append(e);
    }
    return out;
}

DescriptionResult<EncoderDescription> LoadEncoderDescription(const ProgramFolders& folders) {
    auto lines = LoadProtectedFile(folders, protected_file::kEncoderTable);
    if (!lines) {
        if (lines.error().kind == DescriptionErrorKind::FileMissing) {
            return EncoderDescription{};
        }
        return lines.error();
    }
    return ReadEncoderDescription(*lines, protected_file::kEncoderTable);
}

}  // namespace tevra
