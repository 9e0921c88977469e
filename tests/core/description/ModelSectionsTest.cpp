/*
 * Tests for the four readers that turn a model description's sections into entries:
 * ReadParameterSection, ReadRegisterSection, ReadWaveRegDefSection and ReadAlarmSection. Each
 * reader takes the file's lines, reads only the lines under its own header, and returns either the
 * entries or a DescriptionError that names the section, the 1-based line and the field. Reading
 * parameters also collects warnings for bounds it cannot read, while still listing the entry. The
 * cases trace one line shape per section, the lengths fields are cut to, and which malformed
 * numbers are fatal.
 */
#include <gtest/gtest.h>

#include <limits>

#include "description/AlarmSection.h"
#include "description/ParameterSection.h"
#include "description/RegisterSection.h"
#include "description/WaveRegDefSection.h"

namespace tevra {
namespace {

// The value the tests expect in LowerBound or UpperBound when the bound's text is not a readable
// int64, such as "abc" or a 20-digit number.
constexpr int64_t kNotANumber = std::numeric_limits<int64_t>::max();

// Builds the reader input from UTF-8 literals, so Chinese names such as 转矩 reach the readers
// decoded.
QStringList lines(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) {
        out.append(QString::fromUtf8(s));
    }
    return out;
}

// Shape traced on P100: after "=" the text splits at "." into name, default, lower bound, upper
// bound, unit and relation. After ".." come the hex parameter number, "(R)", the access level and
// effect mode around "*", "{description}" and "(*type*)". Blanks around the line and around "="
// are dropped.
TEST(ParameterSection, ReadsEveryFieldOfTheLineShape) {
    auto r = ReadParameterSection(lines({
        "[Parameter]",
        "TalNum=3",
        "  P100 = Speed gain.40.1.2000.Hz.P002..100 (R),1*2{Speed loop gain}(*Uint16*)  ",
        "",
        "P101=转矩.0.-300.300.%.P003..101 (T),2*0(*Int32*)",
        "P102=Mode.0.0.5.-.-..2 (M),1*1{Mode select}",
        "P103=X.0.0.1.-.-..3 (X),1*0{a (*IQ15*) b}(*Uint32*)",
        "P104=Y.0.0.1.-.-..4 (Y),1*0{y}(* float32 *)",
    }));
    ASSERT_TRUE(r) << r.error().toString().toStdString();
    // Six lines follow the header but only five are entries: the TalNum line and the empty line
    // give none.
    ASSERT_EQ(r->entries.size(), 5);
    EXPECT_TRUE(r->warnings.isEmpty());

    const ParameterEntry& p = r->entries[0];
    // The number comes from the "100" after "..", read as hexadecimal, not from the key "P100";
    // later tests use a bare "P" key.
    EXPECT_EQ(p.PrNumber, 0x100);
    EXPECT_EQ(p.Name, QStringLiteral("Speed gain"));
    EXPECT_EQ(p.DefaultText, QStringLiteral("40"));
    // RangeText joins the two bound texts with "-", here "1" and "2000".
    EXPECT_EQ(p.RangeText, QStringLiteral("1-2000"));
    EXPECT_EQ(p.LowerBound, 1);
    EXPECT_EQ(p.UpperBound, 2000);
    EXPECT_EQ(p.UnitText, QStringLiteral("Hz"));
    EXPECT_EQ(p.RelationText, QStringLiteral("P002"));
    EXPECT_EQ(p.BracketText, QStringLiteral("R"));
    EXPECT_EQ(p.AccessLevel, QStringLiteral("1"));
    EXPECT_EQ(p.EffectMode, QStringLiteral("2"));
    EXPECT_EQ(p.Description, QStringLiteral("Speed loop gain"));
    EXPECT_EQ(p.TypeName, QStringLiteral("Uint16"));
    EXPECT_EQ(p.TypeCode, 1);

    // No description: the name stands in for it.
    EXPECT_EQ(r->entries[1].Name, QStringLiteral("转矩"));
    EXPECT_EQ(r->entries[1].Description, QStringLiteral("转矩"));
    // A leading minus is kept, so "-300" reads as -300.
    EXPECT_EQ(r->entries[1].LowerBound, -300);
    EXPECT_EQ(r->entries[1].TypeCode, 2);
    // No type: empty name, code 0.
    EXPECT_TRUE(r->entries[2].TypeName.isEmpty());
    EXPECT_EQ(r->entries[2].TypeCode, 0);
    // A "(*" inside the description supplies the type.
    EXPECT_EQ(r->entries[3].Description, QStringLiteral("a (*IQ15*) b"));
    // Entry 3 carries two types: the "(*IQ15*)" inside the braces comes first and wins over the
    // trailing "(*Uint32*)".
    EXPECT_EQ(r->entries[3].TypeName, QStringLiteral("IQ15"));
    EXPECT_EQ(r->entries[3].TypeCode, 20);
    // The type name is kept as written and matched trimmed, without regard to case.
    EXPECT_EQ(r->entries[4].TypeName, QStringLiteral(" float32 "));
    EXPECT_EQ(r->entries[4].TypeCode, 69);
}

TEST(ParameterSection, FaultyBoundsWarnAndStillList) {
    auto r = ReadParameterSection(lines({
        "[Parameter]",
        "P1=A.0.abc.10.-.-..1F (A),1*0{a}",
        "P2=B.0.0.99999999999999999999.-.-..5 (B),1*0{b}",
        "P3=C.0.0.10.-.-..6 (C),1*0{c}",
    }));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->entries.size(), 3);
    // Unreadable bounds do not drop the entry: the bad side gets kNotANumber, the readable side
    // gets its value, and RangeText keeps both texts as written.
    EXPECT_EQ(r->entries[0].LowerBound, kNotANumber);
    EXPECT_EQ(r->entries[0].UpperBound, 10);
    EXPECT_EQ(r->entries[0].RangeText, QStringLiteral("abc-10"));
    EXPECT_EQ(r->entries[1].UpperBound, kNotANumber);
    ASSERT_EQ(r->warnings.size(), 2);
    EXPECT_EQ(r->warnings[0].PrNumber, 0x1F);
    EXPECT_EQ(r->warnings[0].lineNumber, 2);
    EXPECT_EQ(r->warnings[0].message, QStringLiteral("解析参数文件错误，参数号：1F！"));
    // The number in the message has at least two upper-case hex digits: 0x1F prints as "1F" and 5
    // prints as "05".
    EXPECT_EQ(r->warnings[1].message, QStringLiteral("解析参数文件错误，参数号：05！"));
}

TEST(ParameterSection, FieldsAreCutToTheirCapacity) {
    // Each long field exceeds its limit: the name 150 against 100, the default 30 against 20, the
    // type 30 against 20, and the unit, relation and bracket texts (12, 16 and 14 characters)
    // against 10.
    const QString longName(150, QLatin1Char('n'));
    const QString longDefault(30, QLatin1Char('1'));
    const QString longType(30, QLatin1Char('t'));
    QStringList text{QStringLiteral("[Parameter]"),
                     QStringLiteral("P=%1.%2.1.2.unitunitunit.relationrelation..7 "
                                    "(bracketbracket),1*0(*%3*)")
                         .arg(longName, longDefault, longType)};
    auto r = ReadParameterSection(text);
    ASSERT_TRUE(r);
    const ParameterEntry& p = r->entries[0];
    EXPECT_EQ(p.Name.size(), 100);
    EXPECT_EQ(p.Description.size(), 100);  // a copy of the cut name
    EXPECT_EQ(p.DefaultText.size(), 20);
    EXPECT_EQ(p.UnitText.size(), 10);
    EXPECT_EQ(p.RelationText.size(), 10);
    EXPECT_EQ(p.BracketText.size(), 10);
    EXPECT_EQ(p.TypeName.size(), 20);
}

// The lower-case "[parameter]" header is accepted. The "[Register]" header ends the first section,
// so R0 is not read as a parameter, and the second [Parameter] section adds to the same list.
TEST(ParameterSection, SectionsAppendAndStopAtTheNextHeader) {
    auto r = ReadParameterSection(lines({
        "[parameter]",
        "P1=A.0.0.1.-.-..1 (A),1*0",
        "[Register]",
        "R0=0100%Speed%Int16%",
        "[Parameter]",
        "P2=B.0.0.1.-.-..2 (B),1*0",
    }));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->entries.size(), 2);
    EXPECT_EQ(r->entries[0].PrNumber, 1);
    EXPECT_EQ(r->entries[1].PrNumber, 2);
}

// All keys are "P" and the numbers are i in hex, at most 2710 for i = 10000, so every line is
// valid and only the scan limit keeps the last one out.
TEST(ParameterSection, ScanLimitIsTenThousandLines) {
    QStringList text{QStringLiteral("[Parameter]")};
    for (int i = 0; i < 10001; ++i) {
        text.append(QStringLiteral("P=A.0.0.1.-.-..%1 (A),1*0").arg(i % 0x10000, 0, 16));
    }
    auto r = ReadParameterSection(text);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->entries.size(), 10000);
}

// One fatal case: a label for failure output, the input lines, and the 1-based line and the field
// name the error must carry.
struct BadLine {
    const char* name;
    QStringList text;
    int line;
    const char* field;
};

// Malformed numbers in fields without a default fail the reader with the line and field.
TEST(ModelSections, MalformedNumbersNameTheLineAndField) {
    // A 1 MiB line with no "." at all; its error text must still stay under 400 characters, so the
    // message cannot quote the whole line.
    const QString huge = QStringLiteral("P=") + QString(1 << 20, QLatin1Char('a'));
    const BadLine cases[] = {
        {"pr not hex", lines({"[Parameter]", "P=A.0.0.1.-.-..XYZ (A),1*0"}), 2, "PrNumber"},
        {"pr too wide", lines({"[Parameter]", "P=A.0.0.1.-.-..10000 (A),1*0"}), 2, "PrNumber"},
        {"pr missing blank", lines({"[Parameter]", "", "P=A.0.0.1.-.-..12"}), 3, "PrNumber"},
        {"section cut short", lines({"[Parameter]", "P=Speed gain.40.1"}), 2, "PrNumber"},
        {"megabyte line", QStringList{QStringLiteral("[Parameter]"), huge}, 2, "PrNumber"},
    };
    for (const auto& c : cases) {
        // The file name given here must appear in the text from toString.
        auto r = ReadParameterSection(c.text, QStringLiteral("\\Source\\M1.ddt"));
        ASSERT_FALSE(r) << c.name;
        const DescriptionError& e = r.error();
        EXPECT_EQ(e.kind, DescriptionErrorKind::BadNumber) << c.name;
        EXPECT_EQ(e.lineNumber, c.line) << c.name;
        EXPECT_EQ(e.field, QString::fromUtf8(c.field)) << c.name;
        EXPECT_EQ(e.section, QStringLiteral("[Parameter]")) << c.name;
        const QString shown = e.toString();
        EXPECT_TRUE(shown.contains(QStringLiteral("\\Source\\M1.ddt"))) << c.name;
        EXPECT_LT(shown.size(), 400) << c.name;
    }
}

// "0100%Speed feedback%Int32%" and "01A2   Gain[4]  % uiq3 %" show that name and type sit between
// "%" signs, that the "%" right after the number may be missing, and that blanks around the
// number, name and type are dropped.
TEST(RegisterSection, ReadsNumberNameAndType) {
    auto r = ReadRegisterSection(lines({
        "[Register]",
        "R0=0100%Speed feedback%Int32%",
        "R1 = 01A2   Gain[4]  % uiq3 %",
        "no percent sign here",
        "R2=0003%Flags",
        "R3=0004%Status%",
    }));
    ASSERT_TRUE(r) << r.error().toString().toStdString();
    // Five lines follow the header; the line with neither "=" nor "%" gives no entry.
    ASSERT_EQ(r->size(), 4);
    EXPECT_EQ((*r)[0].Number, 0x100);
    EXPECT_EQ((*r)[0].Name, QStringLiteral("Speed feedback"));
    EXPECT_EQ((*r)[0].TypeCode, 2);
    EXPECT_EQ((*r)[1].Number, 0x1A2);
    EXPECT_EQ((*r)[1].Name, QStringLiteral("Gain[4]"));
    EXPECT_EQ((*r)[1].TypeCode, 40);
    // Without a closing "%" there is neither name nor type.
    EXPECT_TRUE((*r)[2].Name.isEmpty());
    EXPECT_EQ((*r)[3].Name, QStringLiteral("Status"));
    // "0004%Status%" has a name but an empty type, which reads as type code 0.
    EXPECT_EQ((*r)[3].TypeCode, 0);

    // The number is exactly the first four characters, all hexadecimal digits.
    for (const char* line :
         {"R0=0x10%Speed%Int16%", "R0=12  Name%Int16%", "R0=12%Name%Int16%", "R0=1%"}) {
        // Each line must fail on Number: "0x10" and "12  N" and "12%N" put non-hex characters
        // among the first four, and "1%" is shorter than four. The error text quotes the offending
        // line.
        auto bad = ReadRegisterSection(lines({"[Register]", line}), QStringLiteral("M1.ddt"));
        ASSERT_FALSE(bad) << line;
        EXPECT_EQ(bad.error().field, QStringLiteral("Number")) << line;
        EXPECT_EQ(bad.error().lineNumber, 2) << line;
        EXPECT_TRUE(bad.error().toString().contains(QString::fromUtf8(line))) << line;
    }
}

// Wave lines read as "index = NNNN : name * unit * hint * tag * coefficient", with blanks around
// each part dropped. Lines without ":" are skipped, which is why six lines give five entries.
TEST(WaveRegDefSection, ReadsMonitorEntriesWithDefaultCoefficient) {
    auto r = ReadWaveRegDefSection(lines({
        "[WaveRegDefing]",
        "1 = 0100 : Speed * rpm * Motor speed * SPEED1 * 10",
        "2=0102:Torque*%*Torque*TQ*x",
        "ignored without colon",
        "3=0104:Bare",
        "4=0100:Speed*rpm*motor speed",
        "5=0101:Torque*%",
    }));
    ASSERT_TRUE(r) << r.error().toString().toStdString();
    ASSERT_EQ(r->size(), 5);
    const MonitorEntry& m = (*r)[0];
    EXPECT_EQ(m.Number, 0x100);
    EXPECT_EQ(m.Name, QStringLiteral("Speed"));
    EXPECT_EQ(m.Unit, QStringLiteral("rpm"));
    EXPECT_EQ(m.Hint, QStringLiteral("Motor speed"));
    EXPECT_EQ(m.Tag, QStringLiteral("SPEED"));  // 5 characters
    // The coefficient "10" is read as a number; entry 1's "x" cannot be read and falls back to 1
    // without an error.
    EXPECT_EQ(m.Coefficient, 10);
    // This reader leaves RegisterName empty.
    EXPECT_TRUE(m.RegisterName.isEmpty());
    EXPECT_EQ((*r)[1].Coefficient, 1);
    // A line with fewer than four "*" keeps the fields it has; the missing ones are empty.
    const struct {
        const char *name, *unit, *hint;
    } shortLines[] = {{"Bare", "", ""}, {"Speed", "rpm", "motor speed"}, {"Torque", "%", ""}};
    for (int k = 0; k < 3; ++k) {
        const MonitorEntry& e = (*r)[2 + k];
        EXPECT_EQ(e.Name, QString::fromUtf8(shortLines[k].name)) << k;
        EXPECT_EQ(e.Unit, QString::fromUtf8(shortLines[k].unit)) << k;
        EXPECT_EQ(e.Hint, QString::fromUtf8(shortLines[k].hint)) << k;
        EXPECT_TRUE(e.Tag.isEmpty()) << k;
        EXPECT_EQ(e.Coefficient, 1) << k;
    }

    // A "G" among the four number digits is fatal, unlike an unreadable coefficient.
    auto bad = ReadWaveRegDefSection(lines({"[WaveRegDefing]", "1=01G0:Speed*rpm*h*t*1"}));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().field, QStringLiteral("Number"));
}

// Status register keys match without regard to case. Alarm lines read as "code=name{description}",
// and a line is listed only when it has a "{" and its name is not NC in any case, so of the seven
// lines below the registers only codes 1, 65535 and 6 become alarms.
TEST(AlarmSection, StatusRegistersAndAlarms) {
    auto r = ReadAlarmSection(lines({
        "[ErrStuDefine]",
        "ErrStuReg1=0A10",
        "errstureg2= 0A12",
        "1=Overcurrent{Output current too high}",
        "2 = NC {unused}",
        "3=nc{unused}",
        "4=No brace",
        "comment without anything",
        "65535= Last {  Highest code  }",
        "6=Open{never closed",
    }));
    ASSERT_TRUE(r) << r.error().toString().toStdString();
    EXPECT_EQ(r->statusRegisters.ErrStuReg1, 0x0A10);
    EXPECT_EQ(r->statusRegisters.ErrStuReg2, 0xFFFF);  // a blank makes it unreadable
    EXPECT_EQ(r->statusRegisters.ErrStuReg3, 0xFFFF);  // absent
    ASSERT_EQ(r->alarms.size(), 3);
    EXPECT_EQ(r->alarms[0].Code, 1);
    EXPECT_EQ(r->alarms[0].Name, QStringLiteral("Overcurrent"));
    EXPECT_EQ(r->alarms[0].Description, QStringLiteral("Output current too high"));
    // The top code 65535 is accepted, and the blanks around the description are trimmed.
    EXPECT_EQ(r->alarms[1].Code, 65535);
    EXPECT_EQ(r->alarms[1].Description, QStringLiteral("Highest code"));
    // A missing "}" keeps the entry with an empty description.
    EXPECT_EQ(r->alarms[2].Name, QStringLiteral("Open"));
    EXPECT_TRUE(r->alarms[2].Description.isEmpty());

    // Each line is fatal on Code: "x" is not a number, 65536 exceeds 65535, and an empty code
    // cannot be read.
    for (const char* bad : {"x=Overcurrent{}", "65536=Overflow{}", "=Nameless code{}"}) {
        auto e = ReadAlarmSection(lines({"[ErrStuDefine]", bad}));
        ASSERT_FALSE(e) << bad;
        EXPECT_EQ(e.error().field, QStringLiteral("Code")) << bad;
    }
}

}  // namespace
}  // namespace tevra
