/*
 * Tests DebugPage against the simulated drive of SimDriveTest, covering the register list, the
 * monitor grid, single writes, search, the switch between list modes and the RealMoniReg settings.
 * Each test calls page methods the way the window would, then checks grid cells, the detail
 * labels, the drive's request log, the recorded dialogs and link().LinkFailureCount. The fixture's
 * seven registers mix 16-bit, 32-bit and array entries, so each test sees reads and writes of both
 * widths and the array expansion.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <atomic>

#include "../parameters/ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "debug/DebugPage.h"
#include "ini/IniFile.h"
#include "scope/SampleType.h"
#include "shell/TipMessages.h"
#include "text/TextFile.h"

namespace tevra {
namespace {

using test::RecordingDialogs;
using test::RecordingProgress;
using test::Request;
using test::RequestsOf;
using test::ScratchDir;

// Command numbers matched in the drive's log. As the write cases below show, Int16 and Uint16
// registers go out as word commands, and Int32, _IQ and Float32 registers go out as DWord
// commands.
constexpr int kReadWord = 0x10, kWriteWord = 0x11, kReadDWord = 0x16, kWriteDWord = 0x17;

// The type text goes through sampleTypeFromName. A "[n]" suffix stays part of the name, and
// AddToMonitor later expands it into n element rows.
RegisterEntry Reg(uint16_t number, const char* name, const char* type) {
    return {number, QString::fromLatin1(name), sampleTypeFromName(QString::fromLatin1(type))};
}

class DebugPageTest : public test::SimDriveTest {
  protected:
    // The base SetUp runs first, so link() and drive() exist before the page is built on them.
    // Both folders point at the scratch directory, which is where writeDefinitions puts
    // Source/reg28xx.mit.
    void SetUp() override {
        test::SimDriveTest::SetUp();
        folders_ = ProgramFolders(scratch_.path(), scratch_.path());
        directory_.setRegisters({Reg(0x6F00, "iSpeed", "Int16"), Reg(0x6F04, "lPosErr", "Int32"),
                                 Reg(0x6F10, "fAngle", "Float32"), Reg(0x6F24, "qLoad", "_IQ"),
                                 Reg(0x6FD0, "uHist[4]", "Uint16"),
                                 Reg(0x6F40, "lGain[3]", "Int32"),
                                 Reg(0x6FC3, "uStatus", "Uint16")});
        // The page is built after the directory holds its registers, and the tests use rowOf at
        // once, so the list is filled from them here. A later setRegisters needs Reload, as the
        // tests show.
        page_ = std::make_unique<DebugPage>(link(), dialogs_, directory_, folders_, capture_);
    }

    // Starts at row 1 because row 0 is the header. The first matching name wins, and -1 means the
    // name is not listed.
    int rowOf(const char* name) const {
        for (int r = 1; r < page_->list().gridRowCount(); ++r) {
            if (page_->list().cell(r, DebugPage::Name) == QString::fromLatin1(name)) {
                return r;
            }
        }
        return -1;
    }
    // MonitorCount includes the header row (an empty monitor reports 1), so rows 1 to
    // MonitorCount-1 are the filled ones.
    QStringList monitorNames() const {
        QStringList names;
        for (int r = 1; r < page_->monitor().MonitorCount(); ++r) {
            names << page_->monitor().grid().cell(r, RegisterMonitor::Name);
        }
        return names;
    }
    void writeDefinitions(const QStringList& lines) {
        QDir(scratch_.path()).mkpath(QStringLiteral("Source"));
        ASSERT_TRUE(writeTextLines(scratch_.file(QStringLiteral("Source/reg28xx.mit")), lines));
    }

    ScratchDir scratch_;
    ProgramFolders folders_;
    RegisterDirectory directory_;
    RecordingDialogs dialogs_;
    // When this shared flag is set, ChangeClick refuses with TipMessages()[46] and sends nothing.
    std::atomic<bool> capture_{false};
    std::unique_ptr<DebugPage> page_;
};

TEST_F(DebugPageTest, MonitorShowsEveryFormatAndTheSelectedRegister) {
    drive().setRam(0x6F00, 0xFFFF);
    drive().setRam32(0x6F04, 0xFFFFFFFE);
    drive().setRam32(0x6F10, 0x3FC00000);  // 1.5
    drive().setRam32(0x6F24, 0x01800000);
    drive().setRam(0x6FC3, 0x0801);
    for (const char* name : {"iSpeed", "lPosErr", "fAngle", "qLoad"}) {
        page_->AddToMonitor(rowOf(name));
    }
    page_->SelectRow(rowOf("uStatus"));
    // Clearing the log here means the request counts below cover only this one monitor pass.
    drive().clearLog();
    page_->MonitorRegisters();

    const ParameterGridModel& grid = page_->monitor().grid();
    const QStringList expected[] = {{"0xFFFF", "-1"},
                                    {"0xFFFFFFFE", "-2"},
                                    {"0x3FC00000", "1069547520"},
                                    {"0x01800000", "1.50331652164459"}};
    // Monitor rows follow the order of the AddToMonitor calls. Float32 shows its raw bits in Dec
    // until setQFormat(true), while _IQ is converted even without it.
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(grid.cell(r, RegisterMonitor::Hex), expected[r - 1][0]) << r;
        EXPECT_EQ(grid.cell(r, RegisterMonitor::Dec), expected[r - 1][1]) << r;
    }
    EXPECT_EQ(RequestsOf(drive(), kReadWord).size(), 2u);   // iSpeed and the selected one
    EXPECT_EQ(RequestsOf(drive(), kReadDWord).size(), 3u);  // lPosErr, fAngle, qLoad

    // The selected register: labels, its row of the list and the bits.
    EXPECT_EQ(page_->detail().hex, QStringLiteral("0x0801"));
    EXPECT_EQ(page_->detail().dec, QStringLiteral("2049"));
    EXPECT_EQ(page_->detail().bits, 0x0801u);
    EXPECT_EQ(page_->list().cell(rowOf("uStatus"), DebugPage::Hex), QStringLiteral("0x0801"));
    EXPECT_EQ(page_->list().cell(rowOf("uStatus"), DebugPage::Dec), QStringLiteral("2049"));

    // QSWCk: Float32 as a number.
    page_->setQFormat(true);
    page_->MonitorRegisters();
    EXPECT_EQ(grid.cell(3, RegisterMonitor::Dec), QStringLiteral("1.5"));
}

// Every failed read of the monitor feeds LinkFailureCount: ReadWord 1, ReadDWord the
// transaction's ErrorCount (4 for a drive that is silent), the selected register 1.
TEST_F(DebugPageTest, MonitorFailuresFeedTheLinkFailureCount) {
    for (const char* name : {"iSpeed", "lPosErr", "fAngle"}) {
        page_->AddToMonitor(rowOf(name));
    }
    page_->SelectRow(rowOf("uStatus"));
    link().LinkFailureCount = 0;
    // With 0, the drive answers no request, so every read in the pass fails.
    drive().setStopAfterRequests(0);
    page_->MonitorRegisters();
    EXPECT_EQ(link().LinkFailureCount.load(), 1 + 4 + 4 + 1);
    // A failed read leaves the value cell empty instead of keeping stale text.
    EXPECT_TRUE(page_->monitor().grid().cell(1, RegisterMonitor::Dec).isEmpty());
}

// Within a pass, reading stops at the first unanswered request, so only one failure is counted.
// With answered = 4, rows 1 to 4 get values and the flag stays set. With -1 the drive never falls
// silent, all 20 rows are read and the flag is cleared.
TEST_F(DebugPageTest, RefreshRegisterListRetriesUntilEveryRowWasRead) {
    RegisterList many;
    for (int i = 0; i < 20; ++i) {
        many.push_back(Reg(static_cast<uint16_t>(0x100 + i), "r", "Int16"));
        drive().setRam(0x100 + i, static_cast<uint16_t>(i + 1));
    }
    directory_.setRegisters(many);
    page_->Reload();
    RecordingProgress progress;

    struct Case {
        int answered;  // requests the drive answers before it falls silent
        int filled;    // rows that got their values
        bool pending;  // the flag after the pass
    } cases[] = {{4, 4, true}, {19, 19, true}, {-1, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered);
        // FillRegisterGrid empties the values again, so each case shows only what its own pass
        // read.
        page_->FillRegisterGrid();
        page_->RegisterListRefreshPending = true;
        link().LinkFailureCount = 0;
        drive().setStopAfterRequests(c.answered);
        drive().clearLog();
        page_->RefreshRegisterList(&progress);
        for (int r = 1; r <= 20; ++r) {
            EXPECT_EQ(page_->list().cell(r, DebugPage::Dec).isEmpty(), r > c.filled) << r;
        }
        EXPECT_EQ(page_->RegisterListRefreshPending, c.pending);
        EXPECT_EQ(link().LinkFailureCount.load(), c.pending ? 1 : 0);
    }
    // After the last complete pass, row 20 holds 20, shown in Hex padded to four digits for an
    // Int16.
    EXPECT_EQ(page_->list().cell(20, DebugPage::Hex), QStringLiteral("0x0014"));
    EXPECT_EQ(page_->list().cell(20, DebugPage::Dec), QStringLiteral("20"));
    // Twenty rows: a dot every second row.
    EXPECT_EQ(progress.texts.back(), QStringLiteral("正在更新寄存器列表..") + QString(10, u'.'));
}

// A definition without "0x" stays listed but is never read: the pass completes without it.
TEST_F(DebugPageTest, RowsWithoutAUsableAddressAreNeverRead) {
    // The SYS_CLK address has no "0x", so its row is listed with the address text "7010" but never
    // read. The row count of 9 excludes the header row.
    writeDefinitions({"header", "#define SYS_CLK *clock*)7010)", "#define ADC0 *adc*)0x7100)"});
    page_->MoniTypeButClick();
    ASSERT_EQ(page_->list().gridRowCount() - 1, 9);
    page_->RegisterListRefreshPending = true;
    drive().clearLog();
    page_->RefreshRegisterList(nullptr);
    EXPECT_FALSE(page_->RegisterListRefreshPending);
    for (const Request& r : RequestsOf(drive(), kReadWord)) {
        EXPECT_NE(r.address, 0x10u);
    }
    // Eight word reads for nine rows: only the row without a usable address is skipped.
    EXPECT_EQ(RequestsOf(drive(), kReadWord).size(), 8u);
    EXPECT_TRUE(page_->list().cell(8, DebugPage::Dec).isEmpty());

    page_->SelectRow(8);
    EXPECT_EQ(page_->detail().address, QStringLiteral("7010"));
    page_->setChangeDec(QStringLiteral("5"));
    drive().clearLog();
    // Writing to the row without an address sends no frame and shows exactly one error dialog.
    page_->ChangeClick();
    EXPECT_TRUE(drive().frames().empty());
    ASSERT_EQ(dialogs_.entries.size(), 1u);
    EXPECT_EQ(dialogs_.entries[0].icon, MessageIcon::Error);
}

// The register type picks the width. 70000 on an Int16 becomes 70000 - 65536 = 4464 = 0x1170. For
// qLoad and fAngle the decimal text is taken as raw bits, so 25165824 goes out as 0x01800000.
TEST_F(DebugPageTest, ChangeClickWritesByTheRegisterType) {
    struct Case {
        const char* name;
        const char* dec;
        int command;
        uint32_t address;
        uint32_t value;
    } cases[] = {
        {"iSpeed", "70000", kWriteWord, 0x6F00, 0x1170},  // the low 16 bits
        {"uStatus", "65535", kWriteWord, 0x6FC3, 0xFFFF},
        {"lPosErr", "-1", kWriteDWord, 0x6F04, 0xFFFFFFFF},
        {"qLoad", "25165824", kWriteDWord, 0x6F24, 0x01800000},  // raw bits, no conversion
        {"fAngle", "1069547520", kWriteDWord, 0x6F10, 0x3FC00000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page_->SelectRow(rowOf(c.name));
        page_->setChangeDec(QString::fromLatin1(c.dec));
        drive().clearLog();
        dialogs_.entries.clear();
        page_->ChangeClick();
        // Each click sends exactly one native request and shows exactly one success dialog with
        // its caption.
        const std::vector<Request> sent = test::NativeRequests(drive());
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (Request{c.command, c.address, c.value}));
        ASSERT_EQ(dialogs_.entries.size(), 1u);
        EXPECT_EQ(dialogs_.entries[0].text, QStringLiteral("指定数据修改成功！"));
        EXPECT_EQ(dialogs_.entries[0].caption, QStringLiteral("提示"));
    }
    // The drive's RAM now holds the bits written last, unchanged.
    EXPECT_EQ(drive().ram32(0x6F10), 0x3FC00000u);
}

TEST_F(DebugPageTest, ChangeClickRefusals) {
    page_->SelectRow(rowOf("iSpeed"));
    // Each attempt clears the log and the dialogs first. It returns the text of the single dialog,
    // or an empty string when there was not exactly one, so a missing or doubled dialog fails the
    // comparison.
    auto attempt = [&](const QString& dec) {
        page_->setChangeDec(dec);
        drive().clearLog();
        dialogs_.entries.clear();
        page_->ChangeClick();
        EXPECT_TRUE(drive().frames().empty());
        return dialogs_.entries.size() == 1 ? dialogs_.entries[0].text : QString();
    };
    // Each refusal is triggered with only its own condition set: text that is not a number, a
    // running capture, then a lost connection. None of them sends a frame.
    EXPECT_EQ(attempt(QStringLiteral("12a")), TipMessages()[36]);
    capture_ = true;
    EXPECT_EQ(attempt(QStringLiteral("1")), TipMessages()[46]);
    capture_ = false;
    link().setConnected(false);
    EXPECT_EQ(attempt(QStringLiteral("1")), TipMessages()[2]);
    link().setConnected(true);

    // The input is valid here but the drive stays silent, so the request fails and the failure
    // dialog carries the error icon.
    drive().setStopAfterRequests(0);
    page_->setChangeDec(QStringLiteral("1"));
    dialogs_.entries.clear();
    page_->ChangeClick();
    ASSERT_EQ(dialogs_.entries.size(), 1u);
    EXPECT_EQ(dialogs_.entries[0].text, QStringLiteral("指定数据修改失败！"));
    EXPECT_EQ(dialogs_.entries[0].icon, MessageIcon::Error);
}

// DEC -> HEX uses the selected register's width; a HEX text that is not hexadecimal leaves
// the DEC field as it is.
TEST_F(DebugPageTest, EditFieldsFollowTheSelectedWidth) {
    // DEC to HEX uses the selected register's width: -1 gives FFFF on Int16 and FFFFFFFF on Int32.
    // HEX to DEC reads at the same width, so FFFFFFFE gives -2.
    page_->SelectRow(rowOf("iSpeed"));
    page_->setChangeDec(QStringLiteral("-1"));
    EXPECT_EQ(page_->changeHex(), QStringLiteral("FFFF"));
    page_->SelectRow(rowOf("lPosErr"));
    page_->setChangeDec(QStringLiteral("-1"));
    EXPECT_EQ(page_->changeHex(), QStringLiteral("FFFFFFFF"));
    page_->setChangeHex(QStringLiteral("FFFFFFFE"));
    EXPECT_EQ(page_->changeDec(), QStringLiteral("-2"));
    page_->setChangeHex(QStringLiteral("FFZ"));
    EXPECT_EQ(page_->changeDec(), QStringLiteral("-2"));
}

// The return value is the number of rows added. Element addresses step by the element width: lGain
// (Int32 at 0x6F40) puts element 2 at 0x6F44, and uHist (Uint16 at 0x6FD0) puts element 3 at
// 0x6FD3. The duplicate check compares names, so "lGain[3]" is new again while a second iSpeed
// adds nothing.
TEST_F(DebugPageTest, ArraysExpandByElementWidth) {
    EXPECT_EQ(page_->AddToMonitor(rowOf("lGain[3]")), 3);
    EXPECT_EQ(page_->AddToMonitor(rowOf("uHist[4]")), 4);
    EXPECT_EQ(page_->AddToMonitor(rowOf("lGain[3]")), 3);  // the array's own name is new
    EXPECT_EQ(page_->AddToMonitor(rowOf("iSpeed")), 1);
    EXPECT_EQ(page_->AddToMonitor(rowOf("iSpeed")), 0);  // already monitored
    EXPECT_EQ(monitorNames(),
              (QStringList{"lGain[0]", "lGain[1]", "lGain[2]", "uHist[0]", "uHist[1]", "uHist[2]",
                           "uHist[3]", "lGain[0]", "lGain[1]", "lGain[2]", "iSpeed"}));
    const ParameterGridModel& grid = page_->monitor().grid();
    EXPECT_EQ(grid.cell(3, RegisterMonitor::Address), QStringLiteral("0x6F44"));
    EXPECT_EQ(grid.cell(7, RegisterMonitor::Address), QStringLiteral("0x6FD3"));
    EXPECT_EQ(grid.cell(7, RegisterMonitor::Type), QStringLiteral("Uint16"));
}

// The grid has rows 1..99: expansion stops at the last row and a full monitor takes nothing.
TEST_F(DebugPageTest, MonitorEndsAtItsLastRow) {
    directory_.setRegisters({Reg(0x1000, "big[200]", "Uint16"), Reg(0x2000, "one", "Int16")});
    page_->Reload();
    // big[200] stops after 99 elements, which fill rows 1 to 99. A MonitorCount of 100 includes
    // the header row.
    EXPECT_EQ(page_->AddToMonitor(1), 99);
    EXPECT_EQ(page_->monitor().MonitorCount(), 100);
    EXPECT_EQ(page_->monitor().grid().cell(99, RegisterMonitor::Name), QStringLiteral("big[98]"));
    EXPECT_EQ(page_->AddToMonitor(2), 0);

    // Removing the last register empties its row; the rows below a removed one move up.
    EXPECT_TRUE(page_->RemoveFromMonitor(99));
    EXPECT_TRUE(page_->monitor().grid().cell(99, RegisterMonitor::Name).isEmpty());
    EXPECT_TRUE(page_->RemoveFromMonitor(1));
    EXPECT_EQ(page_->monitor().grid().cell(1, RegisterMonitor::Name), QStringLiteral("big[1]"));
    EXPECT_EQ(page_->monitor().MonitorCount(), 98);
    // After two removals the count is 98, so rows 1 to 97 are filled and row 98 is empty. Removing
    // an empty row returns false.
    EXPECT_FALSE(page_->RemoveFromMonitor(98));  // the first free row
    page_->ClearMonitor();
    EXPECT_EQ(page_->monitor().MonitorCount(), 1);
    EXPECT_FALSE(page_->RemoveFromMonitor(1));
}

TEST_F(DebugPageTest, RealMoniRegLoadsWithoutHolesAndSavesBack) {
    struct Case {
        const char* number;
        QStringList keys;  // keys "1", "2", ...
        QStringList names;
    } cases[] = {
        {"5",
         {"0x6F00|iSpeed|Int16", "||", " 0x6F04 | lPosErr | Int32 ", "|stray|Int16"},
         {"iSpeed", "lPosErr"}},
        // 0 would overwrite the header row; a register in the row Number is kept.
        {"0", {"0x6F00|iSpeed|Int16", "0x6F04|lPosErr|Int32"}, {"iSpeed"}},
        {"x", {"0x6F00|iSpeed|Int16", "0x6F04|lPosErr|Int32"}, {"iSpeed"}},
        {"250", {"0x6F00|iSpeed|Int16", "0x6F04|lPosErr|Int32"}, {"iSpeed", "lPosErr"}},
    };
    // Each case loads from a fresh IniFile, and the names of the previous case do not carry over,
    // so LoadSettings replaces the monitor. Empty and address-less keys leave no gap, and spaces
    // around the fields are trimmed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        IniFile config;
        config.writeString(QStringLiteral("RealMoniReg"), QStringLiteral("Number"),
                           QString::fromLatin1(c.number));
        for (int i = 0; i < c.keys.size(); ++i) {
            config.writeString(QStringLiteral("RealMoniReg"), QString::number(i + 1), c.keys[i]);
        }
        page_->LoadSettings(config);
        EXPECT_EQ(monitorNames(), c.names);
        // Loading never touches the header cell, whatever Number holds.
        EXPECT_EQ(page_->monitor().grid().cell(0, RegisterMonitor::Name), QStringLiteral("名称"));
    }

    // Saved back: Number, the rows, the empty first free row; older keys are gone.
    IniFile config;
    // The stale key "7" checks that saving drops keys past the saved rows.
    config.writeString(QStringLiteral("RealMoniReg"), QStringLiteral("7"), QStringLiteral("old"));
    page_->SelectRow(3);
    // The monitor still holds the last case's iSpeed and lPosErr. Number is saved as the first
    // free row, 3, and that row is written as the empty "||". The selected row goes to
    // Systemset/DebugRegSel.
    page_->SaveSettings(config);
    EXPECT_EQ(config.readString(QStringLiteral("RealMoniReg"), QStringLiteral("Number")),
              QStringLiteral("3"));
    EXPECT_EQ(config.keys(QStringLiteral("RealMoniReg")), (QStringList{"Number", "1", "2", "3"}));
    EXPECT_EQ(config.readString(QStringLiteral("RealMoniReg"), QStringLiteral("2")),
              QStringLiteral("0x6F04|lPosErr|Int32"));
    EXPECT_EQ(config.readString(QStringLiteral("RealMoniReg"), QStringLiteral("3")),
              QStringLiteral("||"));
    EXPECT_EQ(config.readInt(QStringLiteral("Systemset"), QStringLiteral("DebugRegSel"), 0), 3);
}

TEST_F(DebugPageTest, SearchAndModeSwitchShowTheSelectedRegister) {
    writeDefinitions({"header", "#define ADC_DATA0 *adc*)0x7110)"});
    // The match ignores case, since "pos" finds lPosErr. The detail labels follow the new
    // selection.
    page_->Find(QStringLiteral("pos"));
    EXPECT_EQ(page_->selectedRow(), rowOf("lPosErr"));
    EXPECT_EQ(page_->detail().name, QStringLiteral("lPosErr"));
    EXPECT_EQ(page_->detail().address, QStringLiteral("0x6F04"));
    EXPECT_EQ(page_->detail().type, QStringLiteral("Int32"));

    drive().setRam(0x6F00, 7);
    // The RAM list is read once, so iSpeed's value of 7 is stored before the mode switch.
    page_->RefreshRegisterList(nullptr);
    page_->MoniTypeButClick();
    EXPECT_EQ(page_->modeButtonText(), QStringLiteral("启动RAM监控 &M"));
    // The definitions just written become rows, and the flag asks the next refresh pass to read
    // them.
    EXPECT_TRUE(page_->RegisterListRefreshPending);  // the new rows are read next
    page_->Find(QStringLiteral("adc"));
    EXPECT_EQ(page_->detail().name, QStringLiteral("ADC_DATA0"));
    EXPECT_EQ(page_->detail().type, QStringLiteral("Uint16"));
    // Back in RAM mode the row is gone: the first register is shown.
    page_->MoniTypeButClick();
    // The selected ADC_DATA0 row does not exist in RAM mode, so the selection falls back to row 1.
    EXPECT_EQ(page_->selectedRow(), 1);
    EXPECT_EQ(page_->detail().name, QStringLiteral("iSpeed"));
    // The model's rows keep the values read for them.
    EXPECT_EQ(page_->listHint(1), QStringLiteral("0x6F00   iSpeed   Int16   0x0007   7"));
}

}  // namespace
}  // namespace tevra
