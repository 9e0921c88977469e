/*
 * Checks how register values and addresses become texts. registerTypeOf reads a type name, and
 * words() gives its width in 16-bit words. formatRegisterValue then gives the hex and decimal
 * texts of a raw value for that type. parseRegisterAddress reads address texts. decimalForHexField
 * and hexForDecimalField convert a hex edit field's text to decimal and back.
 */
#include <gtest/gtest.h>

#include "debug/RegisterDirectory.h"
#include "debug/RegisterValueFormat.h"

namespace tevra {
namespace {

// Type names match in any case. 16-bit types use the low half of the raw value, so 0x12345 gives
// 0x2345 = 9029. Int32 pads hex only to four digits, while Float32 and _IQ show eight. Without
// qFormat, a Float32 prints its raw bits as an unsigned number. IQn divides the signed raw value
// by 2^n, and uIQn divides the unsigned one: IQ12 0xF800 gives -2048 / 4096 = -0.5. An unknown or
// empty type gives empty texts.
TEST(RegisterValueFormatTest, TextsByType) {
    struct Case {
        const char* type;
        uint32_t raw;
        bool qFormat;
        const char* hex;
        const char* dec;
    } cases[] = {
        {"Int16", 0xFFFF, false, "0xFFFF", "-1"},
        {"INT16", 0x12345, false, "0x2345", "9029"},  // the low half only
        {"Uint16", 0xFFFF, false, "0xFFFF", "65535"},
        {"uint16", 0x000A, false, "0x000A", "10"},
        {"Int32", 0xFFFFFFFF, false, "0xFFFFFFFF", "-1"},
        {"Int32", 0x10, false, "0x0010", "16"},
        {"Uint32", 0x80000000, false, "0x80000000", "2147483648"},
        {"Float32", 0x3FC00000, true, "0x3FC00000", "1.5"},
        {"Float32", 0x3FC00000, false, "0x3FC00000", "1069547520"},
        {"FLOAT32", 0x00000000, true, "0x00000000", "0"},
        {"Float32", 0x3DCCCCCD, true, "0x3DCCCCCD", "0.1"},
        {"Float32", 0xB3D6BF95, true, "0xB3D6BF95", "0"},  // -1e-7: no "-0"
        {"Float32", 0x7FC00000, true, "0x7FC00000", "NAN"},
        {"Float32", 0x60AD78EC, true, "0x60AD78EC", "1.00000002004088E20"},
        {"_IQ", 0x01800000, false, "0x01800000", "1.50331652164459"},
        {"_iq", 0xFF800000, false, "0xFF800000", "-0.49668350815773"},
        {"_IQ", 0x00000000, false, "0x00000000", "0"},
        {"_IQ", 0x7F000000, false, "0x7F000000", "127"},
        {"_IQ", 0x81000000, false, "0x81000000", "-1"},
        {"_IQ", 0x92345678, false, "0x92345678", "-18.2058010101318"},
        {"_IQ", 0x00000001, false, "0x00000001", "5.99999978589949E-8"},
        {"IQ12", 0x1000, false, "0x1000", "1"},
        {"IQ12", 0xF800, false, "0xF800", "-0.5"},
        {"IQ15", 0x0001, false, "0x0001", "3.0517578125E-5"},
        {"uIQ15", 0xC000, false, "0xC000", "1.5"},
        {"IQ24", 0xFF000000, false, "0xFF000000", "-1"},
        {"uIQ20", 0x00180000, false, "0x00180000", "1.5"},
        {"IQ6", 0xFD00, false, "0xFD00", "-12"},
        {"Int8", 0x1234, false, "", ""},
        {"", 0x1234, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.raw));
        const RegisterValueTexts texts =
            formatRegisterValue(registerTypeOf(QString::fromLatin1(c.type)), c.raw, c.qFormat);
        EXPECT_EQ(texts.hex, QString::fromLatin1(c.hex));
        EXPECT_EQ(texts.dec, QString::fromLatin1(c.dec));
    }
}

// The cases show IQ0 and IQ15 at one word and IQ16 and uIQ31 at two. IQ32, a bare IQ and Int are
// unknown and report 0. Blanks around a name are ignored.
TEST(RegisterValueFormatTest, WidthsOfTypes) {
    struct Case {
        const char* type;
        int words;
    } cases[] = {{"Int16", 1}, {"Uint16", 1}, {"Int32", 2}, {"Uint32", 2},  {"Float32", 2},
                 {"_IQ", 2},   {"IQ0", 1},    {"IQ15", 1},  {"IQ16", 2},    {"uIQ31", 2},
                 {"IQ32", 0},  {"IQ", 0},     {"Int", 0},   {" uint16 ", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(registerTypeOf(QString::fromLatin1(c.type)).words(), c.words) << c.type;
    }
}

// Only "0x" or "0X" and hexadecimal digits of a 16-bit number make an address; a definition
// written without the prefix must never be read as the digits after its first two.
TEST(RegisterValueFormatTest, AddressTexts) {
    struct Case {
        const char16_t* text;
        std::optional<uint16_t> address;
    } cases[] = {
        {u"0x0B00", 0x0B00},      {u" 0x0b00 ", 0x0B00},      {u"0X7010", 0x7010},
        {u"0xFFFF", 0xFFFF},      {u"0x1", 0x0001},           {u"7010", std::nullopt},
        {u"7010)", std::nullopt}, {u"0x7010)", std::nullopt}, {u"", std::nullopt},
        {u"0x", std::nullopt},    {u"0xG1", std::nullopt},    {u"0x10000", std::nullopt},
        {u"0x-1", std::nullopt},  {u"x7010", std::nullopt},   {u"00x10", std::nullopt},
        {u"0x 10", std::nullopt}, {u"$7010", std::nullopt},
    };
    // Blanks are allowed only around the text. A blank after the prefix, a trailing ')' and any
    // prefix other than 0x or 0X are refused.
    for (const Case& c : cases) {
        EXPECT_EQ(parseRegisterAddress(QStringView(c.text)), c.address)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(RegisterValueFormatTest, EditFieldCoupling) {
    // The hex text, written without a prefix, is read as a 32-bit signed number. So FFFF stays
    // 65535, while FFFFFFFF becomes -1.
    EXPECT_EQ(decimalForHexField(u"FFFFFFFF"), QStringLiteral("-1"));
    EXPECT_EQ(decimalForHexField(u"FFFF"), QStringLiteral("65535"));
    EXPECT_EQ(decimalForHexField(u"7FFFFFFF"), QStringLiteral("2147483647"));
    EXPECT_EQ(decimalForHexField(u""), std::nullopt);
    EXPECT_EQ(decimalForHexField(u"G1"), std::nullopt);  // the DEC field stays

    // A negative decimal wraps to the given width, so -70000 in one word is -70000 mod 65536 =
    // 61072 = 0xEE90. A positive decimal wider than the width is kept whole, so 70000 gives 11170.
    // Results pad to four or eight digits. Empty text, a lone '-' or non-digit text gives no
    // value.
    struct Case {
        const char* dec;
        int words;
        std::optional<QString> hex;
    } cases[] = {
        {"65535", 1, QStringLiteral("FFFF")},
        {"-1", 1, QStringLiteral("FFFF")},
        {"-1", 2, QStringLiteral("FFFFFFFF")},
        {"10", 1, QStringLiteral("000A")},
        {"70000", 1, QStringLiteral("11170")},
        {"-70000", 1, QStringLiteral("EE90")},
        {"-2147483648", 2, QStringLiteral("80000000")},
        {"-", 1, std::nullopt},
        {"", 2, std::nullopt},
        {"abc", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexForDecimalField(QString::fromLatin1(c.dec), c.words), c.hex)
            << c.dec << " " << c.words;
    }
}

}  // namespace
}  // namespace tevra
