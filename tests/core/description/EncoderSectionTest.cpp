// The encoder description reader (\System\Encoder.ddt).

#include <gtest/gtest.h>

#include <QDir>

#include "TestSupport.h"
#include "description/EncoderSection.h"

namespace tevra {
namespace {

// Converts each UTF-8 literal into one QString line, keeping their order.
QStringList lines(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) {
        out.append(QString::fromUtf8(s));
    }
    return out;
}

TEST(EncoderSection, ReadsEveryKeyAndHeadersWithoutKeys) {
    const auto r = ReadEncoderDescription(lines({
        "; a comment line is no key",
        "[pr1A]",
        "  [PR 190 ]  ",
        "addres=400",
        "Name=  Baud rate ",
        "RANGE= -100 ~ 100 ",
        "Unit=bit",
        "Coefficient=1",
        "DefultValue=2",
        "DataType=uint16",
        "EffectiveWay=1",
        "Hint=the rate",
        "Name=Unit=x",
        "[pr191]",
        "Addres=$1B0",
        "DataType=Int32",
        "[other]",
        "[pr192]",
        "Addres=0x1c0",
        "DataType= Uint32",
        "[prXYZ]",
    }));
    // Five entries result, from [pr1A], [PR 190 ], [pr191], [pr192] and [prXYZ]; "[other]" starts
    // none. The second header shows that surrounding blanks, case and inner spaces are tolerated.
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r->error);
    const ParameterList& e = r->entries;
    ASSERT_EQ(e.size(), 5);
    // Header numbers are read in base 16.
    EXPECT_EQ(e[0].PrNumber, 0x1A);
    EXPECT_TRUE(e[0].Name.isEmpty() && e[0].RangeText.isEmpty());
    EXPECT_EQ(e[1].PrNumber, 400) << "Addres= takes the decimal number over the header's";
    EXPECT_EQ(e[1].Name, QStringLiteral("Baud rate"));
    EXPECT_EQ(e[1].RangeText, QStringLiteral("-100 ~ 100"));
    EXPECT_EQ(e[1].LowerBound, -100);
    EXPECT_EQ(e[1].UpperBound, 100);
    // On "Name=Unit=x" the Unit key is taken: "Unit=" is removed, leaving "Name=x", and Name keeps
    // "Baud rate".
    EXPECT_EQ(e[1].UnitText, QStringLiteral("Name=x")) << "keys are tried in their order";
    EXPECT_EQ(e[1].BracketText, QStringLiteral("1"));
    EXPECT_EQ(e[1].DefaultText, QStringLiteral("2"));
    // "uint16" gives code 1 and "Int32" gives code 2, whatever the case of the name.
    EXPECT_EQ(e[1].TypeCode, 1);
    EXPECT_EQ(e[1].EffectMode, QStringLiteral("1"));
    EXPECT_EQ(e[1].Description, QStringLiteral("the rate"));
    EXPECT_EQ(e[2].PrNumber, 0x1B0);
    EXPECT_EQ(e[2].TypeCode, 2);
    EXPECT_EQ(e[3].PrNumber, 0x1C0);
    EXPECT_EQ(e[3].TypeCode, 0) << "the type name is taken as written, blank included";
    EXPECT_EQ(e[4].PrNumber, 0) << "a header that is no number";
}

TEST(EncoderSection, EveryOccurrenceOfTheKeyIsRemovedWhereverItStands) {
    struct Case {
        const char* line;
        QString ParameterEntry::*field;
        const char* value;
    };
    // Every occurrence of the key, in any case and anywhere in the line, is removed and the rest
    // is kept, so "xName=yNAME=z" gives "xyz". Name is tried before Hint, which is why
    // "Hint=Name=x" sets Name.
    const Case cases[] = {
        {"Hint=a hint=b HINT=", &ParameterEntry::Description, "a b"},
        {"xName=yNAME=z", &ParameterEntry::Name, "xyz"},
        {"Name=Name=", &ParameterEntry::Name, ""},
        {"EffectiveWay= 1 effectiveway=", &ParameterEntry::EffectMode, " 1 "},
        {"Hint=Name=x", &ParameterEntry::Name, "Hint=x"},
        {"==Hint==", &ParameterEntry::Description, "==="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto r = ReadEncoderDescription(lines({"[pr1]", c.line}));
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r->entries.size(), 1);
        EXPECT_EQ(r->entries[0].*c.field, QString::fromUtf8(c.value));
    }
}

TEST(EncoderSection, MalformedNumbersNameFileAndLineAndKeepTheOtherEntries) {
    struct Case {
        const char* line;
        const char* field;
    };
    // 70000 and 0x10000 exceed 16 bits and -1 is negative; a range needs "~" between two numbers
    // that fit.
    const Case cases[] = {
        {"Addres=4x0", "Addres"},         {"Addres=70000", "Addres"}, {"Addres=-1", "Addres"},
        {"Addres=0x10000", "Addres"},     {"Range=0-100", "Range"},   {"Range=a~5", "Range"},
        {"Range=0~99999999999", "Range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto r = ReadEncoderDescription(
            lines({"[pr190]", "Addres=400", "[pr191]", "Name=bad", c.line, "[pr192]"}),
            QStringLiteral("\\System\\Encoder.ddt"));
        ASSERT_TRUE(r.ok());
        ASSERT_TRUE(r->error.has_value());
        EXPECT_EQ(r->error->file, QStringLiteral("\\System\\Encoder.ddt"));
        EXPECT_EQ(r->error->lineNumber, 5);
        EXPECT_EQ(r->error->field, QString::fromLatin1(c.field));
        ASSERT_EQ(r->entries.size(), 2);
        EXPECT_EQ(r->entries[0].PrNumber, 400);
        EXPECT_EQ(r->entries[1].PrNumber, 0x192);
    }
}

TEST(EncoderSection, DemoFileAndMissingFile) {
    const ProgramFolders folders(test::programDir(), QDir::tempPath());
    const auto demo = LoadEncoderDescription(folders);
    ASSERT_TRUE(demo.ok()) << demo.error().toString().toStdString();
    EXPECT_FALSE(demo->error);
    // The demo holds 17 entries, 0x190 through 0x1A0.
    ASSERT_EQ(demo->entries.size(), 17);
    EXPECT_EQ(demo->entries.front().PrNumber, 0x190);
    EXPECT_EQ(demo->entries.back().PrNumber, 0x1A0);
    test::ScratchDir empty;
    // A folder without the file gives an ok result with no entries, not an error.
    const auto none = LoadEncoderDescription(ProgramFolders(empty.path(), empty.path()));
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->entries.isEmpty());
}

}  // namespace
}  // namespace tevra
