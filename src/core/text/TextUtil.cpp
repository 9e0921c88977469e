/*
 * Text helpers that the file readers and tools share: trimming of spaces and control characters,
 * splitting on CR, LF or CR LF and joining with CR LF, case-insensitive tests, and upper-case
 * hexadecimal with zero padding.
 */
#include "text/TextUtil.h"

#include <algorithm>

namespace tevra {

QStringView trimView(QStringView text) {
    // Through the data pointer: every line of a file passes here.
    const QChar* begin = text.data();
    const QChar* end = begin + text.size();
    // Every code unit up to 32 counts as blank: the space, tab and every other C0 control
    // character, but no other Unicode space. An empty or all-blank text gives an empty view.
    while (begin < end && begin->unicode() <= 32) {
        ++begin;
    }
    while (end > begin && end[-1].unicode() <= 32) {
        --end;
    }
    return QStringView(begin, end);
}

QString trimText(QStringView text) {
    return trimView(text).toString();
}

// A line ends at CR, at LF, or at CR LF taken as one break. A break at the very end adds no empty
// line, so "a\n\n" gives "a" and "", and "" gives no lines at all.
QStringList splitLines(QStringView text) {
    QStringList lines;
    const qsizetype n = text.size();
    // The next CR and the next LF, each found by the library's search rather than a loop
    // over every character: a long text has few line breaks per character.
    qsizetype cr = text.indexOf(u'\r');
    qsizetype lf = text.indexOf(u'\n');
    qsizetype start = 0;
    while (cr >= 0 || lf >= 0) {
        const qsizetype at = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        lines.append(text.sliced(start, at - start).toString());
        start = at + 1;
        // Only a CR directly followed by LF is merged, so "\n\r" counts as two breaks.
        if (at == cr && lf == at + 1) {
            ++start;  // CR LF
        }
        // A cached position is searched for again only once the scan has passed it. One that is
        // already -1 stays -1, since no later break of that kind exists.
        if (cr >= 0 && cr < start) {
            cr = text.indexOf(u'\r', start);
        }
        if (lf >= 0 && lf < start) {
            lf = text.indexOf(u'\n', start);
        }
    }
    if (start < n) {
        lines.append(text.sliced(start).toString());
    }
    return lines;
}

// Every line gets CR LF, the last one included, and the exact total length is reserved before
// appending.
QString joinLinesCrLf(const QStringList& lines) {
    QString out;
    qsizetype total = 0;
    for (const QString& l : lines) {
        total += l.size() + 2;
    }
    out.reserve(total);
    for (const QString& l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

bool equalsNoCase(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool containsNoCase(QStringView haystack, QStringView needle) {
    return haystack.contains(needle, Qt::CaseInsensitive);
}

bool startsWithNoCase(QStringView text, QStringView prefix) {
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

QString removeAllNoCase(QString text, QStringView pattern) {
    // An empty pattern returns the text unchanged.
    if (pattern.isEmpty()) {
        return text;
    }
    return text.remove(pattern.toString(), Qt::CaseInsensitive);
}

// Digits are upper case and padded with zeros on the left only: 0x3F with minDigits 4 gives
// "003F". A longer number is never cut.
QString hexText(uint64_t value, int minDigits) {
    QString s = QString::number(value, 16).toUpper();
    if (s.size() < minDigits) {
        s = QString(minDigits - s.size(), QLatin1Char('0')) + s;
    }
    return s;
}

// Keeps the first `capacity` code units. A text that is short enough is returned as it is.
QString fitField(const QString& text, int capacity) {
    return text.size() > capacity ? text.left(capacity) : text;
}

}  // namespace tevra
