#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tevra {

// How a register of the debug page is read, shown and written, by its type name (compared
// without regard to case, after trimming): "Int16", "Uint16", "Int32", "Uint32", "Float32",
// "_IQ", "IQ0".."IQ31" and "uIQ0".."uIQ31". IQ0..IQ15 and uIQ0..uIQ15 are 16-bit words,
// IQ16..IQ31 and uIQ16..uIQ31 double words, like the wave channels of the same type.
struct RegisterType {
    enum class Kind { Unknown, Int16, Uint16, Int32, Uint32, Float32, Iq, IqN, UiqN };
    Kind kind = Kind::Unknown;
    int q = 0;  // IqN and UiqN only

    bool known() const { return kind != Kind::Unknown; }
    // 1 (ReadWord / WriteWord), 2 (ReadDWord / WriteDWord), 0 for an unknown type.
    int words() const;
};

RegisterType registerTypeOf(QStringView typeName);

// The two texts of a register value: HEX ("0x" and upper-case digits) and DEC.
struct RegisterValueTexts {
    QString hex;
    QString dec;

    bool operator==(const RegisterValueTexts&) const = default;
};

// The texts of a raw value read from a register of this type (a 16-bit type uses the low
// half of `raw`):
//   Int16, Uint16   "0x" + at least 4 digits;  signed / unsigned 16-bit decimal
//   Int32, Uint32   "0x" + at least 4 digits;  signed / unsigned 32-bit decimal
//   Float32         "0x" + 8 digits;  with qFormat the bits as a single ("0.######"),
//                   without it the unsigned 32-bit decimal of the bits
//   _IQ             "0x" + 8 digits;  FormatIqValue
//   IQn, uIQn       "0x" + 4 (16-bit) or 8 (32-bit) digits;  the signed / unsigned value
//                   divided by 2^n, up to 15 significant digits
// An unknown type gives empty texts.
RegisterValueTexts formatRegisterValue(const RegisterType& type, uint32_t raw, bool qFormat);

// The _IQ text of a 32-bit value v: with t the top byte and f the low 24 bits, x is
// f * 6e-8 - 1 when t is 0xFF, else (t & 0x7F) + f * 6e-8, negated when bit 31 is set;
// x is rounded to single precision and written with up to 15 significant digits
// (0x01800000 gives 1.50331652164459, 0x81000000 gives -1).
QString FormatIqValue(uint32_t value);

// The 32 bits of a value as a single-precision number, written "0.######" (up to six
// decimals, no trailing zeros); magnitudes of 1e18 and more are written in the 15-digit
// general form, and NAN, INF and -INF as such.
QString FormatFloat32Bits(uint32_t value);

// A number in the shortest general form with up to 15 significant digits: fixed notation
// for magnitudes from 1e-5 up to 1e15, otherwise a mantissa, "E" and the exponent without
// "+" or leading zeros ("6E-8"); never "-0".
QString formatGeneral15(double value);

// The edit area's coupling. The HEX field (ChangeData) gives the DEC field (ChangeDataDEC)
// its value as a signed 32-bit decimal ("FFFFFFFF" gives -1); an empty text or one that is
// not hexadecimal gives none, and the DEC field stays as it is.
std::optional<QString> decimalForHexField(QStringView hex);
// The DEC field gives the HEX field at least four upper-case digits; a negative value
// becomes its two's complement in the register's width (words: 1 or 2). An empty text,
// "-" alone or a text that is not a decimal integer gives none.
std::optional<QString> hexForDecimalField(QStringView decimal, int words);

}  // namespace tevra
