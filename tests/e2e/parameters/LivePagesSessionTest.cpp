// A new user's session on the live pages against the demo drive program: every button of
// the monitor and alarm windows, the iPLC page and the encoder window pressed before
// connecting (each says why it cannot act) and after (each does what its caption says,
// checked in the drive), alarms switched on and off in the drive with the lamp following,
// and an .edp backup, change and import through the encoder window. The scheduler runs on
// its own timer as in the program. Saves screenshots when TEVRA_SCREENSHOT_DIR is set.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>

#include "SessionFixture.h"
#include "ini/IniFile.h"
#include "parameters/AlarmPage.h"
#include "parameters/EncoderDialog.h"
#include "parameters/IplcPage.h"
#include "parameters/MonitorPage.h"
#include "parameters/TframLPCM.h"
#include "parameters/TframMonitor.h"
#include "parameters/TframServoError.h"
#include "parameters/TfrmEncoder.h"
#include "parameters/TfrmMoni.h"
#include "parameters/TfrmSvoErr.h"
#include "shell/LampShape.h"
#include "shell/PollingScheduler.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

int RowOf(const ParameterGridModel& grid, const QString& key) {
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        if (grid.cell(r, 0) == key) {
            return r;
        }
    }
    return -1;
}

class LivePagesSession : public test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(openWindows(Role::User, QSize(1180, 760)));  // a new user
        // The developer tools, as after the permission password.
        main_->EnableDeveloperTools();
        // One more service after the alarm service: counts the service ticks.
        main_->scheduler().registerService(
            PollingScheduler::EncoderRead, [] { return true; }, [this] { ++serviceTicks_; });
    }

    // A radio button takes clicks on its indicator and caption only, not on the blank space
    // a layout gives it beyond them.
    static void clickRadio(QRadioButton* b) {
        ASSERT_NE(b, nullptr);
        click(b, QPoint(6, b->height() / 2));
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    }
    // Waits for the next service tick to end.
    void nextServiceTick() {
        const int now = serviceTicks_;
        ASSERT_TRUE(waitUntil([&] { return serviceTicks_ > now; }));
    }
    uint16_t ram(uint16_t address) {
        uint16_t v = 0;
        EXPECT_TRUE(ctx_.link->ReadWord(address, v)) << address;
        return v;
    }
    uint16_t eeprom(uint32_t address) {
        uint16_t v = 0;
        EXPECT_TRUE(ctx_.link->ReadEepromWord(address, v)) << address;
        return v;
    }

    int serviceTicks_ = 0;
};

TEST_F(LivePagesSession, BeforeConnectingEveryButtonSaysWhy) {
    const std::vector<QString> notConnected{TipMessages()[2]};
    // The two windows open and close with their button, showing their lists.
    ASSERT_TRUE(main_->btnSystemStusClick());
    EXPECT_TRUE(main_->frmMoni()->isVisible());
    EXPECT_EQ(main_->framMonitor()->page().grid().gridRowCount(), 23);
    EXPECT_TRUE(press(main_->frmMoni(), "btnConfirm").empty());
    EXPECT_FALSE(main_->frmMoni()->isVisible());
    ASSERT_TRUE(main_->btnErrorClick());
    EXPECT_GT(main_->framServoError()->page().grid().gridRowCount(), 40);
    EXPECT_TRUE(press(main_->frmSvoErr(), "btnConfirm").empty());
    EXPECT_FALSE(main_->frmSvoErr()->isVisible());

    ASSERT_TRUE(main_->btnLPCMClick());
    TframLPCM* iplc = main_->framLPCM();
    for (const char* button :
         {"btnSetSectLPCMPara", "btnSetLPCMCoffPara", "btnSetFindORG", "btnSetSectLPCMCtrlWord"}) {
        EXPECT_EQ(press(iplc, button), notConnected) << button;
    }

    main_->findChild<QAction*>(QStringLiteral("pmiEncoder"))->trigger();
    TfrmEncoder* encoder = main_->frmEncoder();
    ASSERT_TRUE(encoder->isVisible());
    for (const char* button : {"btnWriteParaToRam", "btnReadParaFromEnc", "btnWriteParaToEnc",
                               "BackupParaBtn", "ImportParaBtn"}) {
        EXPECT_EQ(press(encoder, button), notConnected) << button;
    }
    encoder->close();
}

TEST_F(LivePagesSession, MonitorAndAlarmsFollowTheDrive) {
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_TRUE(main_->btnSystemStusClick());
    const ParameterGridModel& monitor = main_->framMonitor()->page().grid();
    const int volt = RowOf(monitor, QStringLiteral(u"母线电压"));
    ASSERT_GT(volt, 0);
    ASSERT_TRUE(waitUntil([&] { return !monitor.cell(volt, 1).isEmpty(); }));
    // About 311 V with the demo drive's noise, one blank before it, two decimals.
    const QString text = monitor.cell(volt, 1);
    EXPECT_TRUE(text.startsWith(u' ') && text.indexOf(u'.') == text.size() - 3)
        << text.toStdString();
    EXPECT_NEAR(text.toDouble(), 311.0, 5.0);
    screenshot(main_->frmMoni(), "monitor");
    press(main_->frmMoni(), "btnConfirm");

    ASSERT_TRUE(main_->btnErrorClick());
    const AlarmPage& alarms = main_->framServoError()->page();
    const int err03 = RowOf(alarms.grid(), QStringLiteral("Err03"));
    const int err66 = RowOf(alarms.grid(), QStringLiteral("Err66"));
    ASSERT_GT(err03, 0);
    ASSERT_GT(err66, 0);
    nextServiceTick();
    EXPECT_EQ(alarms.grid().cell(err03, 3), QStringLiteral(u"未报警"));
    EXPECT_EQ(main_->shpServoError()->color(), LampShape::grey());

    // On: once the drive holds the alarm, the next service tick shows it.
    const AlarmStatusRegisters regs = alarms.statusRegisters();
    auto status = [&](uint16_t reg) {
        uint32_t v = 0;
        EXPECT_TRUE(ctx_.link->ReadDWord(reg, v));
        return v;
    };
    drive_.sendCommand(QStringLiteral("alarm 3 on"));
    drive_.sendCommand(QStringLiteral("alarm 66 on"));
    ASSERT_TRUE(waitUntil([&] { return status(regs.ErrStuReg3) != 0; }));
    nextServiceTick();
    EXPECT_EQ(main_->shpServoError()->color(), LampShape::red());
    EXPECT_TRUE(main_->findChild<QPushButton*>(QStringLiteral("btnError"))
                    ->styleSheet()
                    .contains(QStringLiteral("red")));
    EXPECT_EQ(alarms.grid().cell(err03, 3), QStringLiteral(u"报警"));
    EXPECT_EQ(alarms.grid().cell(err66, 3), QStringLiteral(u"报警"));
    screenshot(main_->frmSvoErr(), "alarms");
    screenshot(main_.get(), "main-alarm");

    // Off: the same.
    drive_.sendCommand(QStringLiteral("alarm 3 off"));
    drive_.sendCommand(QStringLiteral("alarm 66 off"));
    ASSERT_TRUE(
        waitUntil([&] { return status(regs.ErrStuReg1) == 0 && status(regs.ErrStuReg3) == 0; }));
    nextServiceTick();
    EXPECT_EQ(main_->shpServoError()->color(), LampShape::grey());
    EXPECT_EQ(alarms.grid().cell(err03, 3), QStringLiteral(u"未报警"));
    EXPECT_EQ(alarms.grid().cell(err66, 3), QStringLiteral(u"未报警"));
    press(main_->frmSvoErr(), "btnConfirm");
}

TEST_F(LivePagesSession, IplcButtonsDoWhatTheySay) {
    ASSERT_TRUE(main_->btnLPCMClick());
    ASSERT_NO_FATAL_FAILURE(connect());
    TframLPCM* page = main_->framLPCM();
    IplcPage& iplc = page->page();
    ASSERT_TRUE(waitUntil([&] {
        return !iplc.IplcRefreshRequested && !iplc.IplcControlWordRefreshPending &&
               !iplc.IplcOriginRefreshPending;
    }));
    messages();
    // Segment 2 and its control word 0x3102.
    page->findChild<QListWidget*>(QStringLiteral("lbLPCMTitle"))->setCurrentRow(1);
    EXPECT_TRUE(page->findChild<QRadioButton*>(QStringLiteral("rbtnTigMod2"))->isChecked());
    EXPECT_TRUE(page->findChild<QRadioButton*>(QStringLiteral("rbtnOrientationMod1"))->isChecked());
    screenshot(main_.get(), "iplc");

    // The control word: continuous run, end output, torque mode into RAM and EEPROM.
    for (const char* radio :
         {"rbtnTigMod3", "rbtnStartupOutPutMod0", "rbtnEndOutPutMod1", "rbtnStopSignal0",
          "rbtnOrientationMod3", "rbtnWriteEEPROMCtrlWord"}) {
        clickRadio(page->findChild<QRadioButton*>(QString::fromLatin1(radio)));
    }
    EXPECT_EQ(press(page, "btnSetSectLPCMCtrlWord"), std::vector<QString>{TipMessages()[26]});
    EXPECT_EQ(ram(0xC8), 0x6203);
    EXPECT_EQ(eeprom(0x1400 + 2 * 0xC8), 0x6203);
    EXPECT_EQ(iplc.grid().cell(RowOf(iplc.grid(), QStringLiteral("C8")), 2),
              QStringLiteral("   25091"));

    // A 32-bit segment parameter: the travel of segment 2, typed into the value box.
    auto* grid = page->findChild<QTableView*>(QStringLiteral("sgLPCMSectPara"));
    const int c9 = RowOf(iplc.grid(), QStringLiteral("C9"));
    click(grid->viewport(), grid->visualRect(grid->model()->index(c9 - 1, 1)).center());
    auto* value = page->findChild<QLineEdit*>(QStringLiteral("ParValEdit"));
    EXPECT_EQ(value->text(), QStringLiteral("20000"));
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("-70000"));
    EXPECT_EQ(press(page, "btnSetSectLPCMPara"), std::vector<QString>{TipMessages()[23]});
    EXPECT_EQ(ram(0xC9), static_cast<uint16_t>(-70000 & 0xFFFF));
    EXPECT_EQ(ram(0xCA), 0xFFFE);
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("edtCurrPara"))->text(),
              QStringLiteral("-70000"));
    // Not a number: refused before anything is sent.
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("12X"));
    EXPECT_EQ(press(page, "btnSetSectLPCMPara"), std::vector<QString>{TipMessages()[36]});
    EXPECT_EQ(ram(0xCA), 0xFFFE);

    // The origin group: one edit changed, the whole group written.
    auto* speed = page->findChild<QLineEdit*>(QStringLiteral("edtLpcmJogSp"));
    speed->selectAll();
    QTest::keyClicks(speed, QStringLiteral("450"));
    EXPECT_EQ(press(page, "btnSetFindORG"), std::vector<QString>{TipMessages()[23]});
    EXPECT_EQ(ram(0xB7), 450);
    // The system group, into EEPROM too.
    clickRadio(page->findChild<QRadioButton*>(QStringLiteral("rbtnWriteEEPROMLPCMCoff")));
    auto* pulse = page->findChild<QLineEdit*>(QStringLiteral("edtLpcmPulseCoff"));
    pulse->selectAll();
    QTest::keyClicks(pulse, QStringLiteral("3"));
    EXPECT_EQ(press(page, "btnSetLPCMCoffPara"), std::vector<QString>{TipMessages()[26]});
    EXPECT_EQ(ram(0xB1), 3);
    EXPECT_EQ(eeprom(0x1800 + 2 * 0xB1), 3);
    // A click on an edit explains it.
    click(pulse);
    EXPECT_TRUE(pulse->toolTip().startsWith(QStringLiteral(u"  参数号：B1\r\n  参数名：")));

    // The refresh item reads the drive again.
    drive_.sendCommand(QStringLiteral("ram C5 1234"));
    ASSERT_TRUE(waitUntil([&] { return ram(0xC5) == 1234; }));
    grid->findChild<QAction*>(QStringLiteral("pmiRefresh"))->trigger();
    const int c5 = RowOf(iplc.grid(), QStringLiteral("C5"));
    ASSERT_TRUE(waitUntil([&] { return iplc.grid().cell(c5, 2) == QStringLiteral("   1234"); }));
    EXPECT_TRUE(messages().empty());
}

TEST_F(LivePagesSession, EncoderButtonsDoWhatTheySayWithAnEdpRoundTrip) {
    ASSERT_NO_FATAL_FAILURE(connect());
    main_->findChild<QAction*>(QStringLiteral("pmiEncoder"))->trigger();
    TfrmEncoder* window = main_->frmEncoder();
    EncoderDialog& d = window->dialog();
    const ParameterGridModel& grid = d.page().grid();
    ASSERT_TRUE(waitUntil([&] { return !d.EncoderRefreshRequested; }));
    const int r195 = RowOf(grid, QStringLiteral("195"));
    ASSERT_GT(r195, 0);
    EXPECT_EQ(grid.cell(r195, 2), QStringLiteral("   105"));
    screenshot(window, "encoder");
    auto* table = window->findChild<QTableView*>(QStringLiteral("sgEncoderPara"));
    auto select = [&](const char* pr) {
        const int r = RowOf(grid, QString::fromLatin1(pr));
        click(table->viewport(), table->visualRect(table->model()->index(r - 1, 1)).center());
    };
    auto* value = window->findChild<QLineEdit*>(QStringLiteral("ParValEdit"));

    // The version is read-only.
    select("1A0");
    EXPECT_EQ(press(window, "btnWriteParaToRam"), std::vector<QString>{TipMessages()[59]});
    // A change into RAM.
    select("195");
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("110"));
    EXPECT_EQ(press(window, "btnWriteParaToRam"), std::vector<QString>{TipMessages()[23]});
    EXPECT_EQ(ram(0x195), 110);

    // Backup, change, import.
    const QString file = program_.file(QStringLiteral("PraSave/motor.edp"));
    window->setFileChooser([&](const FileDialogRequest&) { return std::optional<QString>(file); });
    window->setNoteEditor(
        [](const QString&) { return std::optional<QStringList>(QStringList{"motor 1"}); });
    window->setNoteViewer([](const NoteViewContent&) { return true; });
    EXPECT_EQ(press(window, "BackupParaBtn"), std::vector<QString>{TipMessages()[60]});
    EXPECT_TRUE(IniFile(file).readString(QStringLiteral("PraVal"), QStringLiteral("195")) ==
                QStringLiteral("110"));
    drive_.sendCommand(QStringLiteral("ram 195 7"));
    drive_.sendCommand(QStringLiteral("ram 19B 9"));
    ASSERT_TRUE(waitUntil([&] { return ram(0x19B) == 9; }));
    EXPECT_EQ(press(window, "ImportParaBtn"), std::vector<QString>{TipMessages()[61]});
    EXPECT_EQ(ram(0x195), 110);
    EXPECT_EQ(ram(0x19B), 5);
    ASSERT_TRUE(waitUntil([&] { return grid.cell(r195, 2) == QStringLiteral("   110"); }));

    // Save into the encoder: the button rests a second, then the encoder keeps 110.
    d.controlDelayMs = 1000;
    auto* save = window->findChild<QPushButton*>(QStringLiteral("btnWriteParaToEnc"));
    EXPECT_TRUE(press(window, "btnWriteParaToEnc").empty());
    EXPECT_FALSE(save->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return save->isEnabled(); }));
    EXPECT_TRUE(messages().empty());
    // Another value in RAM; reading the encoder brings 110 back.
    drive_.sendCommand(QStringLiteral("ram 195 1"));
    ASSERT_TRUE(waitUntil([&] { return ram(0x195) == 1; }));
    auto* load = window->findChild<QPushButton*>(QStringLiteral("btnReadParaFromEnc"));
    EXPECT_TRUE(press(window, "btnReadParaFromEnc").empty());
    EXPECT_FALSE(load->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return load->isEnabled(); }));
    EXPECT_EQ(ram(0x195), 110);
    ASSERT_TRUE(waitUntil([&] { return grid.cell(r195, 2) == QStringLiteral("   110"); }));
    // An encoder that does not answer the load.
    drive_.sendCommand(QStringLiteral("silence on 50"));
    ASSERT_TRUE(waitUntil([&] { return !ctx_.link->SendControlCode(0x50); }));
    EXPECT_EQ(press(window, "btnReadParaFromEnc"), std::vector<QString>{TipMessages()[8]});
    EXPECT_TRUE(load->isEnabled());
    window->close();
}

}  // namespace
}  // namespace tevra
