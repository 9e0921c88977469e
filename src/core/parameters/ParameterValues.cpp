/*
 * Converts between a drive parameter's raw values and the text of a parameter grid, and sorts
 * parameters by type code, type name and effect mode. The read side maps a numeric TypeCode to a
 * ReadKind and formats raw register values by that kind. The write side maps a TypeName to a word
 * width and checks a value against that name's range. Every function is stateless and shares only
 * the trimming and case-insensitive comparison helpers.
 */
#include "parameters/ParameterValues.h"

#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {

QString GridValueText(const QString& decimal) {
    return QStringLiteral("   ") + decimal;
}

QString PrNumberText(uint32_t pr) {
    return hexText(pr, 2);
}

std::optional<uint32_t> ParsePrNumberText(const QString& text) {
    // Text of blanks alone trims to empty, so it yields no value before parseHex32 is tried.
    const QString t = trimText(text);
    if (t.isEmpty()) {
        return std::nullopt;
    }
    return parseHex32(t);
}

ReadKind ReadKindOf(uint8_t typeCode) {
    switch (typeCode) {
        case 0:
            return ReadKind::Int16;
        case 1:
            return ReadKind::Uint16;
        case 2:
            return ReadKind::Int32;
        case 3:
            return ReadKind::Uint32;
        default:
            // A code such as 4 maps to None, which ReadValueText turns into empty text.
            return ReadKind::None;
    }
}

bool IsWordRead(ReadKind kind) {
    return kind == ReadKind::Int16 || kind == ReadKind::Uint16;
}

QString ReadValueText(ReadKind kind, uint32_t raw) {
    switch (kind) {
        case ReadKind::Int16:
            // Only the low 16 bits count: raw 0x0001FFFF keeps 0xFFFF, shown as -1 here and as
            // 65535 for Uint16.
            return QString::number(static_cast<int16_t>(static_cast<uint16_t>(raw)));
        case ReadKind::Uint16:
            return QString::number(static_cast<uint16_t>(raw));
        case ReadKind::Int32:
            // Raw 0xFFFFFFFF is shown as -1 here but as 4294967295 for Uint32.
            return QString::number(static_cast<int32_t>(raw));
        case ReadKind::Uint32:
            return QString::number(raw);
        case ReadKind::None:
            break;
    }
    return QString();
}

WriteWidth WriteWidthOf(const QString& typeName) {
    const QString t = trimText(typeName);
    // An empty name writes one word, in line with ValueFitsType's combined −32768..65535 range for
    // it.
    if (t.isEmpty() || equalsNoCase(t, u"Int16") || equalsNoCase(t, u"Uint16")) {
        return WriteWidth::Word;
    }
    if (equalsNoCase(t, u"Int32") || equalsNoCase(t, u"Uint32")) {
        return WriteWidth::DoubleWord;
    }
    return WriteWidth::None;
}

bool ValueFitsType(const QString& typeName, int64_t value) {
    const QString t = trimText(typeName);
    auto within = [value](int64_t low, int64_t high) { return value >= low && value <= high; };
    if (t.isEmpty()) {
        return within(INT16_MIN, UINT16_MAX);
    }
    if (equalsNoCase(t, u"Int16")) {
        return within(INT16_MIN, INT16_MAX);
    }
    if (equalsNoCase(t, u"Uint16")) {
        return within(0, UINT16_MAX);
    }
    if (equalsNoCase(t, u"Int32")) {
        return within(INT32_MIN, INT32_MAX);
    }
    if (equalsNoCase(t, u"Uint32")) {
        return within(0, UINT32_MAX);
    }
    return true;
}

bool IsPowerUpParameter(const ParameterEntry& entry) {
    // The mode is trimmed first, so " 1 " counts as power-up; "01" does not.
    return trimText(entry.EffectMode) == QLatin1String("1");
}

QString EffectModeText(const QString& effectMode) {
    const QString m = trimText(effectMode);
    if (m == QLatin1String("0")) {
        return QStringLiteral(u"即时生效");
    }
    if (m == QLatin1String("1")) {
        return QStringLiteral(u"上电生效");
    }
    if (m == QLatin1String("2")) {
        return QStringLiteral(u"伺服ON生效");
    }
    return QString();
}

int FindParameterIndex(const ParameterList& entries, uint32_t pr) {
    // A linear scan, so when two entries share a Pr number the lower index wins.
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].PrNumber == pr) {
            return i;
        }
    }
    return -1;
}

}  // namespace tevra
