// The iPLC page: control words, the write sequences of segment parameters, labelled edits
// and control words as the simulated drive received them, and the refresh services.

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>

#include "ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "description/IplcSection.h"
#include "description/ProtectedTextFile.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/IplcPage.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

using test::Request;
using Target = IplcPage::Target;

// Logged command codes: word read, word write, double-word write for 32-bit parameters, and the
// EEPROM word write used for each image.
constexpr int kReadWord = 0x10, kWriteWord = 0x11, kWriteDWord = 0x17, kWriteEeprom = 0x1B;

// fromWord decodes a word given the previous buttons, and word() encodes them. The last field
// comes from the top bits: 0x8000 gives 4, while 0xA000 and above keep previous's 3. {2, true,
// false, true, 1} is checked both ways, as 0x3102.
TEST(IplcControlWord, WordsAndButtons) {
    struct Case {
        uint16_t word;
        IplcControlWord buttons;
    };
    IplcControlWord previous;
    previous.positioning = 3;
    const Case decoded[] = {
        {0x3102, {2, true, false, true, 1}},   {0x0001, {1, false, false, false, 0}},
        {0x4203, {3, false, true, false, 2}},  {0x8000, {0, false, false, false, 4}},
        {0xA000, {0, false, false, false, 3}},  // 0xA000 and above keep the mode
        {0xE3FF, {3, true, true, false, 3}},
    };
    for (const Case& c : decoded) {
        EXPECT_EQ(IplcControlWord::fromWord(c.word, previous), c.buttons) << std::hex << c.word;
    }
    EXPECT_EQ((IplcControlWord{3, false, true, false, 3}).word(), 0x6203);
    EXPECT_EQ((IplcControlWord{2, true, false, true, 1}).word(), 0x3102);
    EXPECT_EQ((IplcControlWord{0, false, false, false, 4}).word(), 0x8000);
}

// Loads the iPLC section of the system description for each test; page() builds pages from it.
class IplcPageTest : public test::SimDriveTest {
  protected:
    void SetUp() override {
        test::SimDriveTest::SetUp();
        const ProgramFolders folders(test::programDir(), QDir::tempPath());
        auto list = ReadIplcSection(folders, protected_file::kSystemDescription);
        ASSERT_TRUE(list.ok()) << list.error().toString().toStdString();
        entries_ = *list;
    }

    // Each call replaces page_ with a new page, so a reference from an earlier call must not be
    // used after the next one. setParameterCell keeps the last text handed to the parameter page
    // for each Pr.
    IplcPage& page(bool administrator = false, IplcParameterList entries = {}) {
        page_ = std::make_unique<IplcPage>(link(), dialogs_, readFailures_, administrator);
        page_->SetEntries(entries.isEmpty() ? entries_ : entries);
        page_->setParameterCell = [this](uint16_t pr, const QString& cell) {
            parameterCells_[pr] = cell;
        };
        return *page_;
    }
    // Rows are matched by the upper-case hex number in column 0, from row 1 since row 0 is the
    // heading. FAIL() returns only from this helper, so the caller goes on with the old selection.
    void select(IplcPage& p, uint16_t pr) {
        for (int r = 1; r < p.grid().gridRowCount(); ++r) {
            if (p.grid().cell(r, 0) == QString::number(pr, 16).toUpper()) {
                p.SelectRow(r);
                return;
            }
        }
        FAIL() << "no row for Pr" << std::hex << pr;
    }
    // Word, double-word and EEPROM writes in the order sent; reads are left out.
    std::vector<Request> writes() {
        std::vector<Request> out;
        for (const Request& r : test::NativeRequests(drive())) {
            if (r.command == kWriteWord || r.command == kWriteDWord || r.command == kWriteEeprom) {
                out.push_back(r);
            }
        }
        return out;
    }
    // Each dialog maps to the first tip number in 1..63 whose text it equals. A tip starting with
    // %s also matches any text ending with the rest of the tip, so a message prefixed with a name,
    // like 57 below, is still found. Empty tips never match.
    std::vector<int> messages() const {
        std::vector<int> out;
        for (const auto& e : dialogs_.entries) {
            for (int i = 1; i <= 63; ++i) {
                const QString t = TipMessages()[i];
                if (!t.isEmpty() &&
                    (e.text == t || (t.startsWith("%s") && e.text.endsWith(t.mid(2))))) {
                    out.push_back(i);
                    break;
                }
            }
        }
        return out;
    }

    IplcParameterList entries_;
    test::RecordingDialogs dialogs_;
    DialogReadFailures readFailures_{dialogs_};
    std::unique_ptr<IplcPage> page_;
    std::map<uint16_t, QString> parameterCells_;
};

// 57 rows are the heading plus 8 segments of 7 parameters. Segment n starts at Pr C0 + 8n:
// SelectSegment(2) selects D0, and E9 lies in segment (0xE9 - 0xC0) / 8 = 5, captioned as segment
// 6. Unread values show 未知 without padding here.
TEST_F(IplcPageTest, SegmentsRowsAndCaptions) {
    IplcPage& p = page();
    EXPECT_EQ(IplcPage::SegmentTitles().at(7), QStringLiteral(u"第8段定长行程参数"));
    ASSERT_EQ(p.grid().gridRowCount(), 57);  // 8 segments x 7 parameters
    EXPECT_EQ(p.grid().cell(1, 0), QStringLiteral("C0"));
    EXPECT_EQ(p.grid().cell(1, 2), QStringLiteral(u"未知"));
    p.SelectSegment(2);
    EXPECT_EQ(p.grid().cell(p.selectedRow(), 0), QStringLiteral("D0"));
    EXPECT_EQ(p.controlWordCaption(), QStringLiteral(u"段3控制字设置"));
    select(p, 0xE9);
    EXPECT_EQ(p.selectedSegment(), 5);
    EXPECT_EQ(p.controlWordCaption(), QStringLiteral(u"段6控制字"));
    // The description without the relation line.
    for (const DetailParagraph& d : p.details()) {
        for (const StyledRun& r : d.runs) {
            EXPECT_NE(r.text, QStringLiteral(u"参数关联： "));
        }
    }
    // The hint for the origin compensation has six lines, among them Pr B8, its still unread value
    // and the range ±99999999.
    const QStringList hint = p.FieldHint(IplcField::OriginCompensation).split("\r\n");
    ASSERT_EQ(hint.size(), 6);
    EXPECT_EQ(hint[0], QStringLiteral(u"  参数号：B8"));
    EXPECT_EQ(hint[2], QStringLiteral(u"  参数值：未知"));
    EXPECT_EQ(hint[3], QStringLiteral(u"参数范围：-99999999~99999999"));
}

// An EEPROM target writes RAM first, then the three images. e16 gives a 16-bit Pr's addresses:
// byte address 2 × Pr in image 0, plus 0x1400 and 0x1800 for images 1 and 2, so Pr C3 goes to
// 0x186, 0x1586 and 0x1986.
TEST_F(IplcPageTest, SegmentParameterWritesByWidthAndTarget) {
    struct Case {
        const char* name;
        uint16_t pr;
        QString text;
        Target target;
        std::vector<Request> writes;
        int message;
        QString shown;
    };
    const auto e16 = [](uint32_t pr, uint32_t v) {
        return std::vector<Request>{{kWriteWord, pr, v},
                                    {kWriteEeprom, 2 * pr, v},
                                    {kWriteEeprom, 0x1400 + 2 * pr, v},
                                    {kWriteEeprom, 0x1800 + 2 * pr, v}};
    };
    // A 32-bit value goes to RAM as one double word (-70000 as 0xFFFEEE90), and to each image as
    // two words, low then high: 123456 = 0x1E240 becomes 0xE240 at 2 × Pr and 0x0001 two bytes
    // above. Message 23 follows a RAM write, 26 a RAM and EEPROM write.
    const Case cases[] = {
        {"16-bit RAM", 0xC5, "1500", Target::Ram, {{kWriteWord, 0xC5, 1500}}, 23, "   1500"},
        {"16-bit EEPROM", 0xC3, "250", Target::Eeprom, e16(0xC3, 250), 26, "   250"},
        {"32-bit RAM",
         0xC1,
         "-70000",
         Target::Ram,
         {{kWriteDWord, 0xC1, 0xFFFEEE90}},
         23,
         "   -70000"},
        {"32-bit EEPROM, image by image",
         0xC1,
         "123456",
         Target::Eeprom,
         {{kWriteDWord, 0xC1, 123456},
          {kWriteEeprom, 0x182, 0xE240},
          {kWriteEeprom, 0x184, 0x0001},
          {kWriteEeprom, 0x1582, 0xE240},
          {kWriteEeprom, 0x1584, 0x0001},
          {kWriteEeprom, 0x1982, 0xE240},
          {kWriteEeprom, 0x1984, 0x0001}},
         26,
         "   123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IplcPage& p = page();
        select(p, c.pr);
        p.segmentTarget = c.target;
        p.setNewValueText(c.text);
        dialogs_.entries.clear();
        drive().clearLog();
        p.WriteSegmentParameter();
        EXPECT_EQ(writes(), c.writes);
        EXPECT_EQ(messages(), std::vector<int>{c.message});
        EXPECT_EQ(p.grid().cell(p.selectedRow(), 2), c.shown);
        // The cell text, three spaces then the value read back, is also handed to the parameter
        // page.
        EXPECT_EQ(parameterCells_[c.pr], c.shown) << "the parameter page shows the value read back";
    }
}

// Pr C1 starts at 10000 in every image. The sequence is RAM, image 0 low and high, image 1 low,
// then image 1 high, which fails busy. Image 1 therefore holds the low half of 70000 (0x1170)
// under the high half of 10000 (0), image 2 keeps 10000, and message 22 is shown.
TEST_F(IplcPageTest, SegmentWriteFailuresAndRefusals) {
    IplcPage& p = page();
    select(p, 0xC1);
    drive().setParameterDefaults({{0xC1, 10000, true}});
    // A failure between the images: the high half of image 1 is busy. Image 0 holds the
    // whole new value, image 2 the whole old one; nothing is sent after the failed word.
    drive().addFault({sim::FaultKind::BusyReply, kWriteEeprom, sim::kForever, 0, uint32_t{0x1584}});
    p.segmentTarget = Target::Eeprom;
    p.setNewValueText("70000");
    drive().clearLog();
    p.WriteSegmentParameter();
    EXPECT_EQ(messages(), std::vector<int>{22});
    EXPECT_EQ(drive().parameterImage(0, 0xC1, true), 70000u);
    EXPECT_EQ(drive().parameterImage(1, 0xC1, true), (70000u & 0xFFFF) | (10000u & 0xFFFF0000));
    EXPECT_EQ(drive().parameterImage(2, 0xC1, true), 10000u);
    for (const Request& r : writes()) {
        EXPECT_LT(r.address, 0x1800u) << "nothing after the failed word";
    }
    drive().clearFaults();

    // RAM write failed, images written: not "written to RAM and EEPROM".
    dialogs_.entries.clear();
    // The double-word RAM write never answers while the images succeed, giving message 28 instead
    // of 26.
    drive().addFault({sim::FaultKind::NoReply, kWriteDWord, sim::kForever, 0});
    p.setNewValueText("5");
    p.WriteSegmentParameter();
    EXPECT_EQ(messages(), std::vector<int>{28});
    drive().clearFaults();

    // Refused before anything is sent: not an integer, out of range for a user, too wide
    // for its type even for the administrator.
    const struct {
        bool administrator;
        uint16_t pr;
        QString text;
        int message;
    } refusals[] = {{false, 0xC1, QStringLiteral(u"未知"), 36},
                    {false, 0xC5, "7000", 30},
                    {true, 0xC5, "70000", 30}};
    for (const auto& r : refusals) {
        IplcPage& q = page(r.administrator);
        select(q, r.pr);
        q.setNewValueText(r.text);
        dialogs_.entries.clear();
        drive().clearLog();
        q.WriteSegmentParameter();
        EXPECT_TRUE(writes().empty()) << r.text.toStdString();
        EXPECT_EQ(messages(), std::vector<int>{r.message});
    }
    // The administrator is asked about a value out of the description's range.
    IplcPage& admin = page(true);
    select(admin, 0xC5);
    admin.setNewValueText("7000");
    dialogs_.entries.clear();
    // The administrator is asked instead, and the answer no gives message 29.
    dialogs_.answers = {false};
    admin.WriteSegmentParameter();
    EXPECT_EQ(messages(), std::vector<int>{29});
    // During a capture each of the three writes shows 46 and nothing is sent; with the link down,
    // the segment write shows 2.
    std::atomic<bool> capture{true};
    admin.captureRunning = &capture;
    dialogs_.entries.clear();
    drive().clearLog();
    admin.WriteSegmentParameter();
    admin.WriteOriginParameters();
    admin.WriteControlWord();
    EXPECT_EQ(messages(), (std::vector<int>{46, 46, 46}));
    EXPECT_EQ(drive().totalRequests(), 0);
    capture = false;
    link().setConnected(false);
    dialogs_.entries.clear();
    admin.WriteSegmentParameter();
    EXPECT_EQ(messages(), std::vector<int>{2});
}

// Two system fields written to EEPROM give 8 writes, RAM plus three images each, and message 26;
// the travel coefficient lands in Pr B2, whose image 2 then holds 5.
TEST_F(IplcPageTest, GroupButtonsWriteEveryEditAndStopAtTheFirstFailure) {
    IplcPage& p = page();
    p.setFieldText(IplcField::PulseCoefficient, "4");
    p.setFieldText(IplcField::TravelCoefficient, "5");
    p.systemTarget = Target::Eeprom;
    drive().clearLog();
    p.WriteSystemParameters();
    EXPECT_EQ(writes().size(), 8u);
    EXPECT_EQ(messages(), std::vector<int>{26});
    EXPECT_TRUE(p.IplcCoefficientRefreshPending);
    EXPECT_EQ(drive().parameterImage(2, 0xB2), 5u);

    // The origin group with one text that is not a number: nothing is sent.
    for (int f = static_cast<int>(IplcField::OriginMode); f < kIplcFieldCount; ++f) {
        p.setFieldText(static_cast<IplcField>(f), "1");
    }
    p.setFieldText(IplcField::OriginSpeed, "1.5");
    dialogs_.entries.clear();
    drive().clearLog();
    p.WriteOriginParameters();
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(messages(), std::vector<int>{36});

    // The 32-bit compensation travel goes out as a double word.
    p.setFieldText(IplcField::OriginSpeed, "200");
    p.setFieldText(IplcField::OriginCompensation, "-100000");
    p.originTarget = Target::Ram;
    dialogs_.entries.clear();
    p.WriteOriginParameters();
    EXPECT_EQ(messages(), std::vector<int>{23});
    // -100000 goes out as a double word and is read back from B8 as its two's complement.
    EXPECT_EQ(drive().ram32(0xB8), static_cast<uint32_t>(-100000));

    // A failed edit is reported by name, nothing after it is sent and no success follows:
    // here the search speed fails, so compensation, Z pulses and low speed keep their values.
    p.setFieldText(IplcField::OriginCompensation, "-7");
    p.setFieldText(IplcField::OriginLowSpeed, "3");
    // Fields are written in Pr order, so after the fault at B7, B8 keeps -100000 and BB keeps 1.
    // Message 57 names the failed field, and the origin refresh is still left pending.
    drive().addFault({sim::FaultKind::NoReply, kWriteWord, sim::kForever, 0, uint32_t{0xB7}});
    dialogs_.entries.clear();
    drive().clearLog();
    p.WriteOriginParameters();
    EXPECT_EQ(messages(), std::vector<int>{57});
    EXPECT_TRUE(dialogs_.entries.front().text.startsWith(QStringLiteral(u"找原点电机速度")));
    for (const Request& r : writes()) {
        EXPECT_LT(r.address, 0xB8u) << "nothing after the failed edit";
    }
    EXPECT_EQ(drive().ram32(0xB8), static_cast<uint32_t>(-100000));
    EXPECT_EQ(drive().ram(0xBB), 1);
    EXPECT_TRUE(p.IplcOriginRefreshPending);
    drive().clearFaults();

    // A missing pulse coefficient entry: message 55 for it, and the travel coefficient is
    // not written after it.
    IplcParameterList without;
    // Keeps every entry except those whose name contains 脉冲系数.
    for (const IplcParameterEntry& e : entries_) {
        if (!e.Name.contains(QStringLiteral(u"脉冲系数"))) {
            without.append(e);
        }
    }
    IplcPage& q = page(false, without);
    q.setFieldText(IplcField::TravelCoefficient, "9");
    dialogs_.entries.clear();
    drive().clearLog();
    q.WriteSystemParameters();
    EXPECT_EQ(messages(), std::vector<int>{55});
    EXPECT_TRUE(writes().empty());
}

// Selecting segment index 1 while connected reads its control word from Pr C8, and 0x3102 decodes
// as in WordsAndButtons. The write goes to RAM, then to images at 2 × C8 = 0x190, 0x1590 and
// 0x1990, and the parameter page gets 0x6203 as decimal 25091.
TEST_F(IplcPageTest, ControlWordLoadsWritesAndReadsBack) {
    drive().setRam(0xC8, 0x3102);
    IplcPage& p = page();
    p.SelectSegment(1);  // connected: loads segment 2's word
    EXPECT_EQ(p.controlWord(), (IplcControlWord{2, true, false, true, 1}));
    p.setControlWord({3, false, true, false, 3});
    p.controlWordTarget = Target::Eeprom;
    drive().clearLog();
    p.WriteControlWord();
    EXPECT_EQ(writes(), (std::vector<Request>{{kWriteWord, 0xC8, 0x6203},
                                              {kWriteEeprom, 0x190, 0x6203},
                                              {kWriteEeprom, 0x1590, 0x6203},
                                              {kWriteEeprom, 0x1990, 0x6203}}));
    EXPECT_EQ(messages(), std::vector<int>{26});
    EXPECT_EQ(parameterCells_[0xC8], QStringLiteral("   25091"));
    // A failed RAM write sends no EEPROM word.
    drive().addFault({sim::FaultKind::NoReply, kWriteWord});
    dialogs_.entries.clear();
    drive().clearLog();
    p.WriteControlWord();
    for (const Request& r : writes()) {
        EXPECT_EQ(r.command, kWriteWord);
    }
    EXPECT_EQ(messages(), std::vector<int>{27});
}

// Connecting sets four refresh flags, and one RunService serves and clears all of them and calls
// showParameterDetails once. It fills C1 as the 32-bit 250000 in row 2, B1 as pulse coefficient 4,
// B8 as signed -5, and trigger 1 from C0 = 0x0001.
TEST_F(IplcPageTest, ServicesServeTheFlagsSetAtConnect) {
    drive().setRam(0xB1, 4);
    drive().setRam32(0xB8, static_cast<uint32_t>(-5));
    drive().setRam(0xC0, 0x0001);
    drive().setRam32(0xC1, 250000);
    IplcPage& p = page();
    int shown = 0;
    p.showParameterDetails = [&] { ++shown; };
    p.LinkStateChanged(true);
    drive().clearLog();
    p.RunService(nullptr);
    EXPECT_FALSE(p.IplcRefreshRequested || p.IplcCoefficientRefreshPending ||
                 p.IplcOriginRefreshPending || p.IplcControlWordRefreshPending);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(p.grid().cell(2, 2), QStringLiteral("   250000"));
    EXPECT_EQ(p.fieldText(IplcField::PulseCoefficient), QStringLiteral("4"));
    EXPECT_EQ(p.fieldText(IplcField::OriginCompensation), QStringLiteral("-5"));
    EXPECT_EQ(p.controlWord().trigger, 1);
    // The parameter page wrote Pr C0: its row and the control word are read again.
    drive().setRam(0xC0, 0x0203);
    // RefreshIplcRow re-reads C0 both for its row, 0x0203 shown as 515, and for the segment's
    // control word, now trigger 3 with end output.
    p.RefreshIplcRow(0xC0);
    EXPECT_EQ(p.grid().cell(1, 2), QStringLiteral("   515"));
    EXPECT_EQ(p.controlWord().trigger, 3);
    EXPECT_TRUE(p.controlWord().endOutput);
    EXPECT_FALSE(test::RequestsOf(drive(), kReadWord).empty());
}

}  // namespace
}  // namespace tevra
