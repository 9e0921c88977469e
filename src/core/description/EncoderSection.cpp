#include "description/EncoderSection.h"

#include <QVarLengthArray>

#include <algorithm>

#include "description/ProtectedTextFile.h"
#include "description/SharedTextReaders.h"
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

// The first `capacity` characters of `text`, as a string of its own.
QString fitView(QStringView text, qsizetype capacity) {
    return text.left(capacity).toString();
}

// The keys of an entry, in the order they are tried. Each ends in its only "=", and none
// ends another: at most one key ends at any "=" of a line, and two never overlap.
constexpr QStringView kKeys[] = {u"Addres=",       u"Range=",       u"Unit=",
                                 u"Coefficient=",  u"DefultValue=", u"DataType=",
                                 u"EffectiveWay=", u"Name=",        u"Hint="};
constexpr int kKeyCount = 9;

// Where a key ends in a line: the place of its "=" and the key.
struct KeyEnd {
    qsizetype at;
    int key;
};
using KeyEnds = QVarLengthArray<KeyEnd, 4>;

// The key that ends at the "=" at `at` of `line` (without regard to case), or -1.
int keyEndingAt(QStringView line, qsizetype at) {
    const QChar* data = line.data();
    // An ASCII character before the "=" can only be a key's last letter in either case;
    // any other character is left to the full comparison.
    const char16_t before = at > 0 ? data[at - 1].unicode() : 0;
    const char16_t letter = before < 0x80 ? char16_t(before | 0x20) : 0;
    for (int k = 0; k < kKeyCount; ++k) {
        const QStringView key = kKeys[k];
        const qsizetype begin = at + 1 - key.size();
        if (begin < 0 || (letter != 0 && letter != key.data()[key.size() - 2].unicode())) {
            continue;
        }
        if (equalsNoCase(QStringView(data + begin, key.size()), key)) {
            return k;
        }
    }
    return -1;
}

// The line without every occurrence of `key` (without regard to case), given where keys
// end in it. A single piece left is a view of the line; several are joined in `joined`.
QStringView withoutKey(QStringView line, const KeyEnds& ends, int key, QString& joined) {
    const qsizetype size = kKeys[key].size();
    const auto eachPiece = [&](auto&& use) {
        qsizetype from = 0;
        for (const KeyEnd& e : ends) {
            if (e.key == key) {
                const qsizetype begin = e.at + 1 - size;
                if (begin > from) {
                    use(line.sliced(from, begin - from));
                }
                from = e.at + 1;
            }
        }
        if (from < line.size()) {
            use(line.sliced(from));
        }
    };
    int pieces = 0;
    QStringView only = line.sliced(line.size());  // empty, not null, like a removal's result
    eachPiece([&](QStringView piece) {
        ++pieces;
        only = piece;
    });
    if (pieces <= 1) {
        return only;
    }
    joined.resize(0);  // keeps its room for the next line
    eachPiece([&](QStringView piece) { joined.append(piece); });
    return joined;
}

// The header's number text: the header without every "[pr" (without regard to case) and
// every "]", trimmed.
QStringView headerNumberText(QStringView header, QString& joined) {
    joined.resize(0);  // keeps its room for the next line
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (header[i] == u'[' && startsWithNoCase(header.sliced(i), u"[pr")) {
            i += 2;
        } else if (header[i] != u']') {
            joined.append(header[i]);
        }
    }
    return trimView(joined);
}

}  // namespace

DescriptionResult<EncoderDescription> ReadEncoderDescription(const QStringList& lines,
                                                             const QString& file) {
    return ReadEncoderDescription(DescriptionText(lines, file));
}

DescriptionResult<EncoderDescription> ReadEncoderDescription(const DescriptionText& text) {
    EncoderDescription out;
    KeyEnds ends;
    QString joined;
    for (qsizetype h = 0; h < text.size(); ++h) {
        const QStringView header = text.line(h);
        if (!header.contains(u']') || !containsNoCase(header, u"[pr")) {
            continue;
        }
        ParameterEntry e;
        const auto headerNumber = parseHex32(headerNumberText(header, joined));
        e.PrNumber = headerNumber && *headerNumber <= 0xFFFF ? *headerNumber : 0;
        std::optional<DescriptionError> bad;
        const auto badNumber = [&](qsizetype i, const QString& field, const QString& value,
                                   const QString& expected) {
            if (!bad) {
                bad = SectionErrors(text, header.toString()).badNumber(i, field, value, expected);
            }
        };
        for (qsizetype i = h + 1; i < text.size() && i <= h + kScanLimit; ++i) {
            const QStringView line = text.line(i);
            if (line.contains(u'[') && line.contains(u']')) {
                break;
            }
            ends.clear();
            int key = kKeyCount;
            for (qsizetype at = line.indexOf(u'='); at >= 0; at = line.indexOf(u'=', at + 1)) {
                if (const int k = keyEndingAt(line, at); k >= 0) {
                    ends.append({at, k});
                    key = std::min(key, k);
                }
            }
            if (key == kKeyCount) {
                continue;
            }
            const QStringView value = withoutKey(line, ends, key, joined);
            switch (key) {
                case 0:
                    if (const auto a = parseAddress(value)) {
                        e.PrNumber = *a;
                    } else {
                        badNumber(
                            i, QStringLiteral("Addres"), trimText(value),
                            QStringLiteral(
                                "a parameter number 0..65535 (decimal, or $/0x hexadecimal)"));
                    }
                    break;
                case 1: {
                    const QStringView range = trimView(value);
                    e.RangeText = fitView(range, 31);
                    const qsizetype tilde = range.indexOf(u'~');
                    const auto lower =
                        tilde < 0 ? std::nullopt : parseDecimalField32(range.left(tilde));
                    const auto upper =
                        tilde < 0 ? std::nullopt : parseDecimalField32(range.mid(tilde + 1));
                    if (lower && upper) {
                        e.LowerBound = *lower;
                        e.UpperBound = *upper;
                    } else {
                        badNumber(i, QStringLiteral("Range"), range.toString(),
                                  QStringLiteral("two 32-bit integers around \"~\""));
                    }
                    break;
                }
                case 2:
                    e.UnitText = fitView(trimView(value), 10);
                    break;
                case 3:
                    e.BracketText = fitView(trimView(value), 10);
                    break;
                case 4:
                    e.DefaultText = fitView(trimView(value), 20);
                    break;
                case 5:
                    e.TypeName = fitView(value, 20);
                    e.TypeCode = typeCodeOf(e.TypeName);
                    break;
                case 6:
                    e.EffectMode = fitView(value, 100);
                    break;
                case 7:
                    e.Name = fitView(trimView(value), 100);
                    break;
                default:
                    e.Description = fitView(trimView(value), 2000);
                    break;
            }
        }
        if (bad) {
            if (!out.error) {
                out.error = std::move(bad);
            }
            continue;
        }
        out.entries.append(std::move(e));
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
