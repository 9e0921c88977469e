/*
 * Checks the text layer the tools build on: GBK conversion both ways, trimming and line splitting,
 * case-insensitive helpers, strict integer and double parsing, and GBK text files with CRLF
 * breaks. The GBK decoder is compared with the system iconv converter, run through the helper
 * below so that each invalid byte becomes U+FFFD and decoding resumes at the next byte. Each test
 * stands alone, and only the file test touches disk, in a scratch directory.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>

#include <QRandomGenerator>

#include "TestSupport.h"
#include "text/Gbk.h"
#include "text/Numbers.h"
#include "text/TextFile.h"
#include "text/TextUtil.h"

using namespace tevra;

TEST(Gbk, RoundTripsChineseAndAscii) {
    const QString text = QStringLiteral("参数号 Pr0A 速度增益€");
    const QByteArray bytes = toGbk(text);
    // 参 is B2 CE in code page 936; the euro sign is the single byte 0x80.
    EXPECT_EQ(bytes.left(2), QByteArray("\xB2\xCE"));
    EXPECT_EQ(bytes.right(1), QByteArray("\x80"));
    // Decoding the same bytes must give back the exact string, so no character is lost either way.
    EXPECT_EQ(fromGbk(bytes), text);
}

TEST(Gbk, InvalidBytesAndUnmappableCharactersDoNotStopConversion) {
    // The literal is split after \xFF because a hex escape would otherwise swallow the b that
    // follows. The invalid byte becomes U+FFFD, and the b after it is still decoded.
    EXPECT_EQ(fromGbk(QByteArray("a\xFF"
                                 "b")),
              QStringLiteral("a\uFFFDb"));
    // The emoji is a surrogate pair in the QString, yet it yields a single question mark, and the
    // b after it is still encoded.
    EXPECT_EQ(toGbk(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
}

namespace {

// The system converter byte by byte: what a reader must give, an invalid byte replaced
// and conversion going on after it.
QString referenceFromGbk(const QByteArray& bytes) {
    // Converts to UTF-16LE so that the output bytes can be read as QChar units at the end.
    iconv_t cd = iconv_open("UTF-16LE", "CP936");
    QByteArray out;
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char buffer[256];
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, o - buffer);
        // E2BIG only means the buffer filled, and the next round carries on. Any other error, an
        // illegal pair or a lead byte cut off at the end, resets the converter, appends U+FFFD in
        // little-endian order and skips exactly one byte. A bad lead byte's follower is then
        // decoded on its own: a, 0x81, space gives a, U+FFFD, space.
        if (r == size_t(-1) && errno != E2BIG) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out.append("\xFD\xFF", 2);
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    // out holds two bytes per UTF-16 unit, so half its size is the character count.
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size() / 2);
}

}  // namespace

TEST(Gbk, DecodesEveryByteAndPairAsTheSystemConverter) {
    // Every byte pair between ASCII neighbours, each lead byte at the end of the text, and
    // runs of random bytes.
    QByteArray pairs;
    // 128 lead bytes times 256 trail bytes make 32768 triples, each led by 'a', all checked as one
    // string.
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            pairs += 'a';
            pairs += char(lead);
            pairs += char(trail);
        }
        // A lead byte as the last byte has no trail, which exercises truncated input for each
        // lead.
        const QByteArray last = QByteArray("x") + char(lead);
        ASSERT_EQ(fromGbk(last), referenceFromGbk(last)) << lead;
    }
    ASSERT_EQ(fromGbk(pairs), referenceFromGbk(pairs));
    // The fixed seed makes the 2000 random runs the same every time, and the hex dump printed on
    // failure reproduces the case. Lengths run from 1 to 63 bytes.
    QRandomGenerator random(936);
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes(random.bounded(1, 64), Qt::Uninitialized);
        for (char& b : bytes) {
            b = char(random.bounded(256));
        }
        ASSERT_EQ(fromGbk(bytes), referenceFromGbk(bytes)) << bytes.toHex().constData();
    }
}

TEST(TextUtil, TrimRemovesEveryControlCharacterAndBlank) {
    // The array's last element is the terminating NUL, so size minus one keeps the leading \0
    // inside the view. Control characters and blanks go from both ends, and the blank between x
    // and y stays.
    const char16_t raw[] = u"\0\t \r\n x y \x1f\x20";
    EXPECT_EQ(trimText(QStringView(raw, std::size(raw) - 1)), QStringLiteral("x y"));
    EXPECT_EQ(trimText(u"   "), QString());
}

TEST(TextUtil, SplitLinesAtEveryKindOfBreak) {
    EXPECT_EQ(splitLines(u"a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
    // An empty line between breaks is kept, but a break at the very end adds no empty last line.
    EXPECT_EQ(splitLines(u"a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(splitLines(u"").isEmpty());
    // \r, \r\n, \n and \r make four breaks, so \r\n counts as one and four empty lines come before
    // x.
    EXPECT_EQ(splitLines(u"\r\r\n\n\rx"), (QStringList{"", "", "", "", "x"}));
    // Every line, the last included, is followed by CRLF.
    EXPECT_EQ(joinLinesCrLf({"a", "", "b"}), QStringLiteral("a\r\n\r\nb\r\n"));
}

TEST(TextUtil, CaseInsensitiveHelpers) {
    EXPECT_TRUE(equalsNoCase(u"SystemSet", u"systemset"));
    EXPECT_EQ(removeAllNoCase(QStringLiteral("X0_4=Pr1A"), u"x0_4=pr"), QStringLiteral("1A"));
    // Hex text is uppercase and unpadded unless a width is given, as 5 with width 4 gives 0005.
    EXPECT_EQ(hexText(0x0A), QStringLiteral("0A"));
    EXPECT_EQ(hexText(0x1F4), QStringLiteral("1F4"));
    EXPECT_EQ(hexText(5, 4), QStringLiteral("0005"));
}

TEST(Numbers, DecimalAndHexadecimalWithExplicitFailure) {
    struct Case {
        const char* text;
        std::optional<int64_t> dec;
        std::optional<uint64_t> hex;
    };
    // Each text goes through both parsers. Decimal allows a sign and hex allows none, neither
    // allows blanks or an empty string, and overflow fails instead of wrapping.
    // 9223372036854775808 is one past INT64_MAX, and 10000000000000000 is valid decimal but 17 hex
    // digits, too wide for 64 bits.
    const Case cases[] = {
        {"0", 0, 0},
        {"-12", -12, std::nullopt},
        {"+7", 7, std::nullopt},
        {"1A", std::nullopt, 0x1A},
        {"ff", std::nullopt, 0xFF},
        {"", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"9223372036854775807", INT64_MAX, std::nullopt},
        {"-9223372036854775808", INT64_MIN, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"FFFFFFFFFFFFFFFF", std::nullopt, UINT64_MAX},
        {"10000000000000000", 10000000000000000, std::nullopt},
        {"FFFFFFFFFFFFFFFF0", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(parseInt64(t), c.dec) << c.text;
        EXPECT_EQ(parseHex64(t), c.hex) << c.text;
    }
    // 2147483648 is one past INT32_MAX and 0x100000000 needs 33 bits, so the narrow parsers refuse
    // both.
    EXPECT_EQ(parseInt32(u"2147483648"), std::nullopt);
    EXPECT_EQ(parseHex32(u"100000000"), std::nullopt);
    // Settings take hex after a $ or 0x prefix, so 10 in either form is 16.
    EXPECT_EQ(parseIntSetting(u"$10"), 16);
    EXPECT_EQ(parseIntSetting(u"0x10"), 16);
    EXPECT_EQ(parseIntSetting(u"abc"), std::nullopt);
}

TEST(Numbers, DoublesAreLocaleFree) {
    EXPECT_EQ(parseDouble(u"0.5"), 0.5);
    EXPECT_EQ(parseDouble(u"-3"), -3.0);
    EXPECT_EQ(parseDouble(u"1e3"), 1000.0);
    EXPECT_EQ(parseDouble(u".5"), 0.5);
    // A comma, a dangling exponent, inf and the empty string all fail, while a leading point is
    // accepted.
    EXPECT_EQ(parseDouble(u"0,5"), std::nullopt);
    EXPECT_EQ(parseDouble(u"1e"), std::nullopt);
    EXPECT_EQ(parseDouble(u"inf"), std::nullopt);
    EXPECT_EQ(parseDouble(u""), std::nullopt);
}

TEST(TextFile, WritesGbkWithCrLfAndReadsAnyBreak) {
    test::ScratchDir dir;
    ASSERT_TRUE(writeTextLines(dir.file("a.txt"), {QStringLiteral("名称"), "x"}));
    // Two GBK bytes per Chinese character, and CRLF after each line including the last.
    EXPECT_EQ(dir.read("a.txt"), QByteArray("\xC3\xFB\xB3\xC6\r\nx\r\n"));
    dir.write("b.txt", "one\ntwo\rthree");
    EXPECT_EQ(readTextLines(dir.file("b.txt")), (QStringList{"one", "two", "three"}));
    // A missing file gives nullopt, not an empty list.
    EXPECT_EQ(readTextLines(dir.file("missing.txt")), std::nullopt);
}
