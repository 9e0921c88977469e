// The monitor and alarm pages in the main window, against the simulated drive.

#include <gtest/gtest.h>

#include <QGroupBox>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "MainWindowFixture.h"
#include "description/ModelList.h"
#include "description/ModelSnapshot.h"
#include "parameters/AlarmPage.h"
#include "parameters/EncoderDialog.h"
#include "parameters/IplcPage.h"
#include "parameters/MonitorPage.h"
#include "parameters/ParameterPage.h"
#include "parameters/TframLPCM.h"
#include "parameters/TframMonitor.h"
#include "parameters/TframParameter.h"
#include "parameters/TframServoError.h"
#include "parameters/TfrmEncoder.h"
#include "parameters/TfrmMoni.h"
#include "parameters/TfrmSvoErr.h"
#include "shell/LampShape.h"
#include "shell/TipMessages.h"

namespace tevra {
namespace {

// Row 0 holds the grid header, so the search starts at row 1. The first row whose column 0 equals
// the code wins, and -1 means absent.
int RowOfCode(const ParameterGridModel& grid, const QString& code) {
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        if (grid.cell(r, 0) == code) {
            return r;
        }
    }
    return -1;
}

TEST(AlarmPageWindow, LampCaptionAndRowsFollowTheDriveWithinATick) {
    test::MainWindowFixture f;
    TfrmMain& main = *f.main;
    main.show();
    QPushButton* btnError = main.findChild<QPushButton*>(QStringLiteral("btnError"));
    // btnErrorClick returns whether the alarm window opened.
    ASSERT_TRUE(main.btnErrorClick());
    EXPECT_TRUE(main.frmSvoErr()->isVisible());
    const ParameterGridModel& grid = main.framServoError()->page().grid();
    const int err03 = RowOfCode(grid, QStringLiteral("Err03"));
    const int err66 = RowOfCode(grid, QStringLiteral("Err66"));
    ASSERT_GT(err03, 0);
    ASSERT_GT(err66, 0);

    // The alarm page is only read after the link is connected and a tick has passed.
    f.connectLink();
    f.tick();
    EXPECT_EQ(main.shpServoError()->color(), LampShape::grey());
    EXPECT_EQ(grid.cell(err03, 3), QStringLiteral(u"未报警"));

    // Alarms set on the drive must show in both the lamp and the grid after one tick.
    f.drive().setAlarm(3, true);
    f.drive().setAlarm(66, true);
    f.tick();
    EXPECT_EQ(main.shpServoError()->color(), LampShape::red());
    EXPECT_TRUE(btnError->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(grid.cell(err03, 3), QStringLiteral(u"报警"));
    EXPECT_EQ(grid.cell(err66, 3), QStringLiteral(u"报警"));
    // A click shows the row in the grid's hint.
    QTableView* view = main.framServoError()->grid();
    // The view has no row for the grid's header row, so grid row r is view row r - 1.
    view->selectRow(err03 - 1);
    // selectRow does not emit clicked, so the signal is emitted by hand to trigger the hint.
    Q_EMIT view->clicked(view->model()->index(err03 - 1, 0));
    EXPECT_TRUE(view->toolTip().startsWith(QStringLiteral(u"报警号:Err03  报警名称：")));

    f.drive().clearAlarms();
    f.tick();
    EXPECT_EQ(main.shpServoError()->color(), LampShape::grey());
    EXPECT_FALSE(btnError->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(grid.cell(err03, 3), QStringLiteral(u"未报警"));

    // The window keeps its size in Config.ini.
    main.frmSvoErr()->resize(500, 420);
    main.frmSvoErr()->hide();
    EXPECT_EQ(f.ctx.config.readInt(QStringLiteral("frmSvoErr"), QStringLiteral("Width"), 0), 500);
}

TEST(MonitorPageWindow, ValuesOnlyWhileShowing) {
    test::MainWindowFixture f;
    TfrmMain& main = *f.main;
    main.show();
    f.connectLink();
    const ParameterGridModel& grid = main.framMonitor()->page().grid();
    ASSERT_GT(grid.gridRowCount(), 10);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral(u"电机速度"));
    f.tick();
    // One tick with the window closed must leave the value column empty.
    EXPECT_TRUE(grid.cell(1, 1).isEmpty()) << "not read while the window is closed";
    ASSERT_TRUE(main.btnSystemStusClick());
    // 399 by 533 is the monitor window's opening size.
    EXPECT_EQ(main.frmMoni()->size(), QSize(399, 533));
    f.tick();
    // Bus voltage: 3110 raw, coefficient 10 (the demo drive's noise is frozen at sample 0).
    int volt = -1;
    // The loop keeps the last matching row, and the label is expected only once.
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        if (grid.cell(r, 0) == QStringLiteral(u"母线电压")) {
            volt = r;
        }
    }
    ASSERT_GT(volt, 0);
    // Values are right-aligned with leading spaces, so the check starts with a space.
    EXPECT_TRUE(grid.cell(volt, 1).startsWith(QStringLiteral(" 31")))
        << grid.cell(volt, 1).toStdString();
    EXPECT_EQ(grid.cell(volt, 2), QStringLiteral("V"));
}

TEST(IplcPageWindow, ShowsTheDrivesSegmentsAndWritesThroughTheButtons) {
    test::MainWindowFixture f;
    TfrmMain& main = *f.main;
    main.show();
    // Set before the page opens and the link connects, so the first read sees 0x3102.
    f.drive().setRam(0xC8, 0x3102);
    ASSERT_TRUE(main.btnLPCMClick());
    f.connectLink();
    f.tick();
    TframLPCM* page = main.framLPCM();
    IplcPage& iplc = page->page();
    // The refresh request is cleared once the tick has read the page.
    EXPECT_FALSE(iplc.IplcRefreshRequested);
    EXPECT_EQ(iplc.grid().cell(2, 2).trimmed(), QString::number(f.drive().ram32(0xC1)));
    // Segment 2: its control word in the buttons.
    auto* list = page->findChild<QListWidget*>(QStringLiteral("lbLPCMTitle"));
    // Row 1 of the title list is segment 2.
    list->setCurrentRow(1);
    EXPECT_EQ(page->findChild<QGroupBox*>(QStringLiteral("gbxCtrlWord"))->title(),
              QStringLiteral(u"段2控制字设置"));
    EXPECT_TRUE(page->findChild<QRadioButton*>(QStringLiteral("rbtnTigMod2"))->isChecked());
    EXPECT_TRUE(page->findChild<QRadioButton*>(QStringLiteral("rbtnOrientationMod1"))->isChecked());
    EXPECT_TRUE(page->findChild<QRadioButton*>(QStringLiteral("rbtnStopSignal1"))->isChecked());

    // Torque mode, end output, continuous run: written and read back into both grids.
    page->findChild<QRadioButton*>(QStringLiteral("rbtnOrientationMod3"))->click();
    page->findChild<QRadioButton*>(QStringLiteral("rbtnTigMod3"))->click();
    page->findChild<QRadioButton*>(QStringLiteral("rbtnEndOutPutMod1"))->click();
    page->findChild<QRadioButton*>(QStringLiteral("rbtnStartupOutPutMod0"))->click();
    page->findChild<QRadioButton*>(QStringLiteral("rbtnStopSignal0"))->click();
    page->findChild<QPushButton*>(QStringLiteral("btnSetSectLPCMCtrlWord"))->click();
    // 0x6203 is 25091, which the parameter grid shows right-aligned in row C8.
    EXPECT_EQ(f.drive().ram(0xC8), 0x6203);
    const ParameterGridModel& params = main.framParameter()->page().grid();
    for (int r = 1; r < params.gridRowCount(); ++r) {
        if (params.cell(r, 0) == QStringLiteral("C8")) {
            EXPECT_EQ(params.cell(r, 2), QStringLiteral("   25091"));
        }
    }
    // The origin group: the edits as read, one changed and written.
    auto* speed = page->findChild<QLineEdit*>(QStringLiteral("edtLpcmJogSp"));
    EXPECT_EQ(speed->text(), QString::number(f.drive().ram(0xB7)));
    // The origin group's button writes the edited speed, 450, into RAM at 0xB7.
    speed->setText(QStringLiteral("450"));
    page->findChild<QPushButton*>(QStringLiteral("btnSetFindORG"))->click();
    EXPECT_EQ(f.drive().ram(0xB7), 450);
    ASSERT_FALSE(f.dialogs.entries.empty());
    EXPECT_EQ(f.dialogs.entries.back().text, TipMessages()[23]);
}

// A write on the parameter page, typed or not, RAM or EEPROM, shows on the iPLC page: its
// group buttons write every edit of the group and must not send the value from before.
TEST(IplcPageWindow, ParameterPageWritesShowOnTheIplcPage) {
    test::MainWindowFixture f;
    TfrmMain& main = *f.main;
    main.show();
    ASSERT_TRUE(main.btnLPCMClick());
    f.connectLink();
    f.tick();
    ParameterPage& params = main.framParameter()->page();
    IplcPage& iplc = main.framLPCM()->page();
    // Selects the row of the given code, sets where the write goes and the new text, then writes.
    // The same path a user takes on the parameter page.
    auto write = [&](const QString& pr, const QString& value, ParameterPage::WriteTarget target) {
        for (int r = 1; r < params.grid().gridRowCount(); ++r) {
            if (params.grid().cell(r, 0) == pr) {
                params.SelectRow(r);
            }
        }
        params.setWriteTarget(target);
        params.setNewValueText(value);
        params.WriteParameter();
    };
    write(QStringLiteral("C1"), QStringLiteral("-70000"), ParameterPage::WriteTarget::Eeprom);
    // An Int32 written to EEPROM must also reach RAM. -70000 is stored as its two's complement.
    EXPECT_EQ(f.drive().ram32(0xC1), static_cast<uint32_t>(-70000));
    EXPECT_EQ(iplc.grid().cell(2, 2), QStringLiteral("   -70000")) << "Int32, EEPROM";
    write(QStringLiteral("B1"), QStringLiteral("7"), ParameterPage::WriteTarget::Ram);
    EXPECT_EQ(iplc.fieldText(IplcField::PulseCoefficient), QStringLiteral("7"));
    // Segment index 1 is segment 2, whose control word was C8 in the test above.
    iplc.SelectSegment(1);
    write(QStringLiteral("C8"), QStringLiteral("25091"), ParameterPage::WriteTarget::Ram);
    EXPECT_EQ(iplc.controlWord().positioning, 3) << "0x6203: torque mode";
    // The system group's button now writes the pulse coefficient as it is.
    main.framLPCM()->findChild<QPushButton*>(QStringLiteral("btnSetLPCMCoffPara"))->click();
    EXPECT_EQ(f.drive().ram(0xB1), 7);
}

TEST(EncoderWindow, BackupChangeImportThroughTheDialog) {
    test::MainWindowFixture f;
    TfrmMain& main = *f.main;
    main.show();
    f.connectLink();
    TfrmEncoder* window = main.frmEncoder();
    ASSERT_NE(window, nullptr);
    window->show();
    f.tick();
    EncoderDialog& d = window->dialog();
    // Opening the window and ticking once reads the encoder and clears the request.
    EXPECT_FALSE(d.EncoderRefreshRequested) << "read on the first tick after connecting";
    const ParameterGridModel& grid = d.page().grid();
    ASSERT_EQ(grid.gridRowCount(), 18);
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("   2"));
    EXPECT_TRUE(window->findChild<QGroupBox*>(QStringLiteral("gbxHidden"))->isHidden());

    const QString file = f.dir.file(QStringLiteral("enc.edp"));
    // The file chooser and both note dialogs are replaced, so backup and import run without
    // dialogs.
    window->setFileChooser([&](const FileDialogRequest&) { return std::optional<QString>(file); });
    window->setNoteEditor(
        [](const QString&) { return std::optional<QStringList>(QStringList{"note"}); });
    window->setNoteViewer([](const NoteViewContent&) { return true; });
    window->findChild<QPushButton*>(QStringLiteral("BackupParaBtn"))->click();
    EXPECT_EQ(f.dialogs.entries.back().text, TipMessages()[60]);

    // The encoder and RAM change; the import writes the backup back into RAM, and saving
    // puts it into the encoder.
    f.drive().setRam(0x195, 77);
    f.drive().setEncoderValue(0x195, 77);
    window->findChild<QPushButton*>(QStringLiteral("ImportParaBtn"))->click();
    EXPECT_EQ(f.dialogs.entries.back().text, TipMessages()[61]);
    EXPECT_EQ(f.drive().ram(0x195), 105);
    // A short delay between control steps lets the save finish within the 3 s wait.
    d.controlDelayMs = 20;
    QPushButton* save = window->findChild<QPushButton*>(QStringLiteral("btnWriteParaToEnc"));
    save->click();
    // The save button stays disabled until the write to the encoder is done. qWaitFor keeps the
    // event loop running while it waits.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return save->isEnabled(); }, 3000));
    EXPECT_EQ(f.drive().encoderStored().value(0x195), 105);
    // A tick rereads the grid, and row 6 now shows the value stored in the encoder.
    f.tick();
    EXPECT_EQ(grid.cell(6, 2), QStringLiteral("   105"));
}

TEST(LivePages, AnotherModelRebuildsTheAlarmAndMonitorLists) {
    test::MainWindowFixture f(true);
    TfrmMain& main = *f.main;
    const ParameterGridModel& alarms = main.framServoError()->page().grid();
    EXPECT_EQ(RowOfCode(alarms, QStringLiteral("Err65")), -1) << "NC on the TVD-A04";
    const ModelList models(f.ctx.folders);
    // The model's index in the list built from DriType.dat is what ReadModelSnapshot takes.
    const int a08 = static_cast<int>(models.names().indexOf(QStringLiteral("TVD-A08")));
    ASSERT_GE(a08, 0);
    auto snapshot = ReadModelSnapshot(f.ctx.folders, models, a08);
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().toString().toStdString();
    // The lines are set before run, as a model change in the main window would do.
    f.ctx.modelLines = snapshot->lines;
    f.ctx.modelChange.run(*snapshot);
    EXPECT_GT(RowOfCode(alarms, QStringLiteral("Err65")), 0) << "the fan alarm of the TVD-A08";
    const MonitorPage& monitor = main.framMonitor()->page();
    // One grid row per monitor in the snapshot, plus the header row.
    EXPECT_EQ(monitor.grid().gridRowCount(), snapshot->monitors.size() + 1);
    // Every monitor item of the new model must be found in the reloaded register list.
    EXPECT_TRUE(std::all_of(monitor.items().resolved.begin(), monitor.items().resolved.end(),
                            [](bool r) { return r; }));
}

}  // namespace
}  // namespace tevra
