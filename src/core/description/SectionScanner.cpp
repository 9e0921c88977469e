/*
 * Builds the trimmed line table that the section readers share and finds section spans in it. The
 * DescriptionText constructor records, in one pass, the lines holding "[" and the lines that end a
 * section. findSections tests only those bracket lines as headers, unless an exact header has no
 * "[", and closes each span by a binary search in the section ends. SectionFields records which
 * field each line sets and, after finish(), gives a span's last setter of a field or its first
 * refused line without walking the span. The remaining functions parse number fields, cut fields
 * and build BadNumber errors.
 */
#include "description/SectionScanner.h"

#include <algorithm>

#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

// "[A] x" ends a section because the "]" may sit anywhere after the leading "[", but "x [A]" does
// not.
bool endsSection(QStringView line) {
    return line.startsWith(u'[') && line.contains(u']');
}

bool isHeader(QStringView line, HeaderMatch match, QStringView header) {
    if (match == HeaderMatch::Exact) {
        // Names that differ only in case have the same length.
        return line.size() == header.size() && equalsNoCase(line, header);
    }
    // A line starting with ";" is never a pattern header, and the pattern may sit anywhere after a
    // "[", not only at the line's start.
    return !line.startsWith(u';') && line.contains(u'[') && containsNoCase(line, header);
}

}  // namespace

DescriptionText::DescriptionText(const QStringList& lines, QString file)
    : lines_(lines), file_(std::move(file)) {
    trimmed_.reserve(lines_.size());
    // std::as_const keeps the shared list from detaching while views into its strings are taken.
    for (const QString& l : std::as_const(lines_)) {
        trimmed_.append(trimView(l));
        if (trimmed_.back().contains(u'[')) {
            // Line positions are kept as int32_t in both index tables.
            const auto at = int32_t(trimmed_.size() - 1);
            bracketLines_.push_back(at);
            if (endsSection(trimmed_.back())) {
                // Lines are visited in order, so both tables are ascending; findSections relies on
                // this for lower_bound.
                sectionEnds_.push_back(at);
            }
        }
    }
}

QVector<SectionSpan> findSections(const DescriptionText& text, HeaderMatch match,
                                  QStringView header, int scanLimit) {
    QVector<SectionSpan> spans;
    const qsizetype n = text.size();
    auto add = [&](qsizetype h) {
        if (!isHeader(text.line(h), match, header)) {
            return;
        }
        SectionSpan s;
        s.header = h;
        s.begin = h + 1;
        // A span looks at no more than scanLimit lines after its header, and a negative limit
        // gives an empty span. For example, header 5, limit 100 and 50 lines give last = min(50,
        // 106) = 50.
        const qsizetype last = std::min<qsizetype>(n, h + 1 + std::max(scanLimit, 0));
        // The first line at or after the section's first that ends a section, or the end.
        const std::vector<int32_t>& ends = text.sectionEnds();
        // The search starts after the header, so a header that itself ends a section does not
        // close its own span. For example, ends {5, 20} and header 5 search for 6, find 20 and
        // give the span [6, 20).
        const auto end = std::lower_bound(ends.begin(), ends.end(), int32_t(s.begin));
        s.end = std::min<qsizetype>(last, end == ends.end() ? n : qsizetype(*end));
        spans.append(s);
    };
    // An exact header without "[" can be on any line, so every line is tried.
    if (match == HeaderMatch::Exact && !header.contains(u'[')) {
        for (qsizetype h = 0; h < n; ++h) {
            add(h);
        }
    } else {
        // A header of either kind holds a "[".
        for (const int32_t h : text.bracketLines()) {
            add(h);
        }
    }
    return spans;
}

SectionFields::SectionFields(qsizetype lineCount, int fieldCount)
    : fieldCount_(fieldCount), kind_(size_t(lineCount), kNone) {}

void SectionFields::set(qsizetype line, int field) {
    // The field is narrowed to int8_t, and the values -1 and -2 are taken by kNone and kBad.
    kind_[size_t(line)] = int8_t(field);
}

void SectionFields::setBad(qsizetype line) {
    kind_[size_t(line)] = kBad;
}

void SectionFields::finish() {
    const size_t n = kind_.size();
    // Holds one row of n entries per field.
    lastOf_.assign(size_t(fieldCount_) * n, -1);
    nextBad_.assign(n + 1, -1);
    for (int f = 0; f < fieldCount_; ++f) {
        int32_t* last = lastOf_.data() + size_t(f) * n;
        int32_t seen = -1;
        for (size_t i = 0; i < n; ++i) {
            if (kind_[i] == f) {
                seen = int32_t(i);
            }
            last[i] = seen;
        }
    }
    // Walks backwards so that each entry copies the one after it; nextBad_[n] stays -1 as the end
    // sentinel.
    for (size_t i = n; i-- > 0;) {
        nextBad_[i] = kind_[i] == kBad ? int32_t(i) : nextBad_[i + 1];
    }
}

qsizetype SectionFields::last(const SectionSpan& span, int field) const {
    if (span.end <= span.begin) {
        return -1;
    }
    const int32_t at = lastOf_[size_t(field) * kind_.size() + size_t(span.end - 1)];
    return at >= span.begin ? at : -1;
}

qsizetype SectionFields::firstBad(const SectionSpan& span) const {
    if (span.end <= span.begin) {
        return -1;
    }
    const int32_t at = nextBad_[size_t(span.begin)];
    return at >= 0 && at < span.end ? at : -1;
}

std::optional<QString> keyLineValue(QStringView line, QStringView keyWithEquals,
                                    QStringView prefix) {
    if (!line.contains(keyWithEquals, Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    // The key may appear anywhere in the line, and every copy of the prefix is removed, not only
    // the first.
    return trimText(removeAllNoCase(line.toString(), prefix));
}

DescriptionError SectionErrors::badNumber(qsizetype lineIndex, const QString& field,
                                          const QString& value, const QString& expected) const {
    constexpr int kShownValue = 40;
    DescriptionError e;
    e.kind = DescriptionErrorKind::BadNumber;
    e.file = text_.file();
    e.section = section_;
    // Line numbers in errors count from 1.
    e.lineNumber = static_cast<int>(std::min<qsizetype>(lineIndex + 1, INT32_MAX));
    e.lineText = text_.line(lineIndex).toString();
    e.field = field;
    // At most 40 characters of the value are shown, with "..." added when it was longer.
    QString shown = value.left(kShownValue);
    if (value.size() > kShownValue) {
        shown += QStringLiteral("...");
    }
    e.message = QStringLiteral("\"%1\" is not %2").arg(shown, expected);
    return e;
}

std::optional<uint16_t> parseHexField16(QStringView text) {
    auto v = parseHex32(trimView(text));
    if (!v || *v > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*v);
}

std::optional<uint16_t> parseDecimalField16(QStringView text) {
    auto v = parseInt64(trimView(text));
    // Negative values are refused as well as those above 0xFFFF.
    if (!v || *v < 0 || *v > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*v);
}

std::optional<int32_t> parseDecimalField32(QStringView text) {
    return parseInt32(trimView(text));
}

QString takeField(QString& rest, QStringView delimiter) {
    const qsizetype at = rest.indexOf(delimiter);
    if (at < 0) {
        return QString();
    }
    QString field = rest.left(at);
    // Removes the delimiter together with the field, so the next call starts at the following
    // field.
    rest.remove(0, at + delimiter.size());
    return field;
}

}  // namespace tevra
