#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ini/IniFile.h"
#include "text/Gbk.h"

using namespace tevra;

namespace {
const QByteArray kSample =
    "; settings\r\n"
    "[Systemset]\r\n"
    "kk = 47318 \r\n"
    "Wve1_1Idx=3\r\n"
    "wve1_1idx=9\r\n"
    "Name=\"quoted\"\r\n"
    "\r\n"
    "[SystemSet]\r\n"
    "Other=1\r\n"
    "[frmOptions]\n"
    "edtCommErrMax=abc\n";
}

TEST(IniFile, ReadsByWindowsProfileRules) {
    IniFile ini = IniFile::fromBytes(kSample);
    // Names compared without case; the first section and the first key win.
    EXPECT_EQ(ini.readString("SYSTEMSET", "KK"), QStringLiteral("47318"));
    EXPECT_EQ(ini.readInt("systemset", "Wve1_1Idx", 0), 3);
    EXPECT_FALSE(ini.hasKey("Systemset", "Other"));
    // Values are neither unquoted nor unescaped.
    EXPECT_EQ(ini.readString("Systemset", "Name"), QStringLiteral("\"quoted\""));
    EXPECT_EQ(ini.readInt("frmOptions", "edtCommErrMax", 10), 10);
    EXPECT_EQ(ini.readString("missing", "key", "dflt"), QStringLiteral("dflt"));
    EXPECT_EQ(ini.keys("systemset"), (QStringList{"kk", "Wve1_1Idx", "Name"}));
}

TEST(IniFile, WritingAKeyKeepsEveryOtherLineByteForByte) {
    IniFile ini = IniFile::fromBytes(kSample);
    ini.writeString("SYSTEMSET", "WVE1_1IDX", "5");
    ini.writeBool("Systemset", "AutoPassWordChecked", true);
    ini.writeString("ComSet", "Port", "/dev/ttyUSB0");
    const QByteArray expected =
        "; settings\r\n"
        "[Systemset]\r\n"
        "kk = 47318 \r\n"
        "WVE1_1IDX=5\r\n"
        "wve1_1idx=9\r\n"
        "Name=\"quoted\"\r\n"
        "AutoPassWordChecked=1\r\n"
        "\r\n"
        "[SystemSet]\r\n"
        "Other=1\r\n"
        "[frmOptions]\r\n"
        "edtCommErrMax=abc\r\n"
        "[ComSet]\r\n"
        "Port=/dev/ttyUSB0\r\n";
    EXPECT_EQ(ini.toBytes(), expected);
    // Read back under the same rules.
    IniFile again = IniFile::fromBytes(ini.toBytes());
    EXPECT_EQ(again.readInt("systemset", "wve1_1idx", 0), 5);
    EXPECT_TRUE(again.readBool("SystemSet", "autopasswordchecked", false));
}

TEST(IniFile, GbkValuesAndAtomicSave) {
    test::ScratchDir dir;
    const QString path = dir.file("Config.ini");
    dir.write("Config.ini", toGbk(QStringLiteral("[DriverType]\r\n0=演示型 A\r\n")));
    IniFile ini(path);
    ASSERT_TRUE(ini.exists());
    EXPECT_EQ(ini.readString("drivertype", "0"), QStringLiteral("演示型 A"));
    ini.writeString("Default", "SelectModel", QStringLiteral("演示型 B"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(dir.read("Config.ini"),
              toGbk(QStringLiteral(
                  "[DriverType]\r\n0=演示型 A\r\n[Default]\r\nSelectModel=演示型 B\r\n")));
    EXPECT_FALSE(IniFile(dir.file("none.ini")).exists());
}

// Names are found through an index kept up to date by every write; it must keep the rules:
// GBK lines are read as text (a "]" byte inside a character is no bracket), names match
// without regard to case beyond ASCII, and the first section and key still win after keys
// are added and deleted around them.
TEST(IniFile, IndexKeepsTheRulesThroughWrites) {
    QByteArray bytes = "k0=before any section\r\n[S]\r\n";
    bytes += "[\x81\x5D=1\r\n";  // a key: the second byte belongs to the character
    bytes += "after=2\r\n";
    bytes += toGbk(QStringLiteral("[ΑΒΓ]\r\nΔ=greek\r\n"));
    bytes += "[A]\r\nk=1\r\nk=2\r\n\r\n[B]\r\nx=1\r\n[a]\r\nz=9\r\n";
    IniFile ini = IniFile::fromBytes(bytes);
    EXPECT_FALSE(ini.hasKey("", "k0"));
    EXPECT_EQ(ini.readString("S", "after"), QStringLiteral("2"));
    EXPECT_EQ(ini.readString("S", QStringLiteral("[") + fromGbk("\x81\x5D")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("αβγ"), QStringLiteral("δ")), QStringLiteral("greek"));

    ini.deleteKey("a", "K");
    EXPECT_EQ(ini.readString("A", "k"), QStringLiteral("2"));
    ini.writeString("A", "new", "3");
    ini.writeString("a", "z", "5");  // the first [A], not the later [a]
    ini.writeString("B", "x", "7");
    ini.writeString("C", "c", "8");
    EXPECT_EQ(ini.keys("A"), (QStringList{"k", "new", "z"}));
    EXPECT_EQ(ini.sections(), (QStringList{"S", QStringLiteral("ΑΒΓ"), "A", "B", "C"}));
    EXPECT_EQ(ini.readString("B", "x"), QStringLiteral("7"));
    EXPECT_EQ(ini.readString("c", "C"), QStringLiteral("8"));
    QByteArray expected = "k0=before any section\r\n[S]\r\n[\x81\x5D=1\r\nafter=2\r\n";
    expected += toGbk(QStringLiteral("[ΑΒΓ]\r\nΔ=greek\r\n"));
    expected += "[A]\r\nk=2\r\nnew=3\r\nz=5\r\n\r\n[B]\r\nx=7\r\n[a]\r\nz=9\r\n[C]\r\nc=8\r\n";
    EXPECT_EQ(ini.toBytes(), expected);
}

// A name repeated many times is indexed once (the first); lookups, listings and writes must
// not notice: later sections of a name, and later keys of a name, stay out of reach until a
// deletion uncovers them.
TEST(IniFile, RepeatedNamesStayOutOfReachUntilUncovered) {
    QByteArray bytes = "[S]\r\n";
    QStringList expectedKeys = {"k"};
    for (int i = 0; i < 200000; ++i) {
        bytes += (i % 2 ? "K=" : "k=") + QByteArray::number(i) + "\r\n";
        if (i % 1000 == 999) {
            bytes += "d" + QByteArray::number(i) + "=x\r\n";
            expectedKeys.append(QStringLiteral("d%1").arg(i));
        }
    }
    bytes += "\r\n[s]\r\nk=later section\r\nz=1\r\n[T]\r\nt=1\r\n[S]\r\n";
    IniFile ini = IniFile::fromBytes(bytes);
    EXPECT_EQ(ini.readString("s", "K"), QStringLiteral("0"));
    EXPECT_FALSE(ini.hasKey("S", "z"));
    EXPECT_EQ(ini.keys("S"), expectedKeys);
    EXPECT_EQ(ini.sections(), (QStringList{"S", "T"}));

    ini.deleteKey("S", "k");
    EXPECT_EQ(ini.readString("S", "k"), QStringLiteral("1"));
    ini.writeString("S", "new", "n");  // after the last non-blank line of the first [S]
    ini.writeString("T", "t", "2");
    ini.writeString("U", "u", "3");
    EXPECT_EQ(ini.readString("S", "new"), QStringLiteral("n"));
    EXPECT_EQ(ini.readString("T", "t"), QStringLiteral("2"));
    EXPECT_EQ(ini.readString("u", "U"), QStringLiteral("3"));
    EXPECT_TRUE(ini.toBytes().endsWith(
        "d199999=x\r\nnew=n\r\n\r\n[s]\r\nk=later section\r\nz=1\r\n[T]\r\nt=2\r\n[S]\r\n"
        "[U]\r\nu=3\r\n"));
    EXPECT_TRUE(ini.toBytes().startsWith("[S]\r\nK=1\r\nk=2\r\n"));
}
