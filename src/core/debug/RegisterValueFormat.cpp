/*
 * Turns a register's type name into a RegisterType, a raw value read from the register into its
 * HEX and DEC texts, and one edit field's text into the other's. registerTypeOf gives the kind
 * and, for IQn and uIQn, the q; words() and formatRegisterValue both use that q to pick the
 * register's width.
 */
#include "debug/RegisterValueFormat.h"

#include <bit>
#include <cmath>

#include "scope/SampleType.h"
#include "scope/ValueFormat.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {

namespace {

QString hex4(uint32_t value) {
    return QStringLiteral("0x") + hexText(value, 4);
}

QString hex8(uint32_t value) {
    return QStringLiteral("0x") + hexText(value, 8);
}

}  // namespace

int RegisterType::words() const {
    switch (kind) {
        case Kind::Unknown:
            return 0;
        case Kind::Int16:
        case Kind::Uint16:
            return 1;
        case Kind::IqN:
        case Kind::UiqN:
            // The q decides the width: IQ15 is one word, IQ16 is two.
            return q < 16 ? 1 : 2;
        default:
            return 2;
    }
}

RegisterType registerTypeOf(QStringView typeName) {
    const QString name = trimText(typeName);
    const uint8_t code = sampleTypeFromName(name);
    // sampleTypeFromName takes an unknown name for Int16: only a name that is the code's
    // own name counts.
    if (name.isEmpty() || !equalsNoCase(sampleTypeName(code), name)) {
        return {};
    }
    using Kind = RegisterType::Kind;
    switch (code) {
        case sample_type::kInt16:
            return {Kind::Int16, 0};
        case sample_type::kUint16:
            return {Kind::Uint16, 0};
        case sample_type::kInt32:
            return {Kind::Int32, 0};
        case sample_type::kUint32:
            return {Kind::Uint32, 0};
        case sample_type::kUnusedIq:
            return {Kind::Iq, 0};
        case sample_type::kFloat32:
            return {Kind::Float32, 0};
        default:
            break;
    }
    // These range tests depend on the code order: the IQ codes run from kIqBase up to kUiqBase,
    // the uIQ codes from there up to kFloat32, and q is the offset from the base.
    if (code >= sample_type::kIqBase && code < sample_type::kUiqBase) {
        return {Kind::IqN, code - sample_type::kIqBase};
    }
    if (code >= sample_type::kUiqBase && code < sample_type::kFloat32) {
        return {Kind::UiqN, code - sample_type::kUiqBase};
    }
    return {};
}

QString formatGeneral15(double value) {
    // Handled first so that -0.0, which compares equal to 0.0, gives "0" and never "-0".
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    if (!std::isfinite(value)) {
        return std::isnan(value) ? QStringLiteral("NAN")
                                 : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    }
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e < 0) {
        return text;
    }
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    bool negative = false;
    if (exponent.startsWith(u'+') || exponent.startsWith(u'-')) {
        negative = exponent.startsWith(u'-');
        exponent.remove(0, 1);
    }
    // Trace: 6e-8 formats as "6e-08", giving mantissa "6" and exponent "-08"; the sign is taken
    // off, the leading zero dropped, and the result is "6E-8". At least one digit always stays.
    while (exponent.size() > 1 && exponent.startsWith(u'0')) {
        exponent.remove(0, 1);
    }
    return mantissa + QStringLiteral("E") + (negative ? QStringLiteral("-") : QString()) + exponent;
}

QString FormatIqValue(uint32_t value) {
    constexpr double kStep = 6e-8;
    const uint32_t top = value >> 24;
    const uint32_t fraction = value & 0xFFFFFFu;
    double x = 0.0;
    // With a top byte of 0xFF, x runs upward from -1 by the fraction, and bit 31 does not negate
    // it: 0xFF000000 gives -1.
    if (top == 0xFF) {
        x = fraction * kStep - 1.0;
    } else {
        x = (top & 0x7Fu) + fraction * kStep;
        if ((value & 0x80000000u) != 0) {
            x = -x;
        }
    }
    // Rounding to float first makes the text show the single-precision value rather than the exact
    // double sum.
    return formatGeneral15(static_cast<double>(static_cast<float>(x)));
}

QString FormatFloat32Bits(uint32_t value) {
    const double number = std::bit_cast<float>(value);
    // Only finite magnitudes of at least 1e18 take the general form; NAN and the infinities go to
    // formatDecimal.
    if (std::isfinite(number) && std::fabs(number) >= 1e18) {
        return formatGeneral15(number);
    }
    return formatDecimal(number, 0, 6);
}

RegisterValueTexts formatRegisterValue(const RegisterType& type, uint32_t raw, bool qFormat) {
    using Kind = RegisterType::Kind;
    // The 16-bit kinds and the one-word IQ types show only this low half; the high half of raw is
    // ignored for them.
    const auto low = static_cast<uint16_t>(raw & 0xFFFFu);
    switch (type.kind) {
        case Kind::Unknown:
            return {};
        case Kind::Int16:
            return {hex4(low), QString::number(static_cast<int16_t>(low))};
        case Kind::Uint16:
            return {hex4(low), QString::number(low)};
        case Kind::Int32:
            return {hex4(raw), QString::number(static_cast<int32_t>(raw))};
        case Kind::Uint32:
            return {hex4(raw), QString::number(raw)};
        case Kind::Float32:
            // Without qFormat the DEC text is the bits as an unsigned integer, not the float
            // value.
            return {hex8(raw), qFormat ? FormatFloat32Bits(raw) : QString::number(raw)};
        case Kind::Iq:
            return {hex8(raw), FormatIqValue(raw)};
        case Kind::IqN:
        case Kind::UiqN:
            break;
    }
    const uint8_t code =
        type.kind == Kind::IqN ? sample_type::iq(type.q) : sample_type::uiq(type.q);
    // IQ0..IQ15 show four hex digits of the low half; IQ16 and up show eight digits of all of raw.
    const bool wide = type.words() == 2;
    return {wide ? hex8(raw) : hex4(low), formatGeneral15(ConvertSample(code, raw))};
}

std::optional<QString> decimalForHexField(QStringView hex) {
    const QString text = trimText(hex);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<uint32_t> value = parseHex32(text);
    if (!value) {
        return std::nullopt;
    }
    // The cast makes a value with bit 31 set negative: "80000000" gives -2147483648. A text that
    // parseHex32 rejects gives nothing.
    return QString::number(static_cast<int32_t>(*value));
}

std::optional<QString> hexForDecimalField(QStringView decimal, int words) {
    const QString text = trimText(decimal);
    if (text.isEmpty() || text == QStringLiteral("-")) {
        return std::nullopt;
    }
    const std::optional<int64_t> value = parseInt64(text);
    if (!value) {
        return std::nullopt;
    }
    uint64_t shown = static_cast<uint64_t>(*value);
    if (*value < 0) {
        // Only negative values are masked: "-1" gives FFFF with words 1 and FFFFFFFF with words 2,
        // and any words other than 2 takes the 16-bit mask. A non-negative value keeps all its
        // digits, and no "0x" is added.
        shown &= words == 2 ? 0xFFFFFFFFull : 0xFFFFull;
    }
    return hexText(shown, 4);
}

}  // namespace tevra
