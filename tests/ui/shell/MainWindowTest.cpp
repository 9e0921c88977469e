/*
 * Drives the main window and its dialogs as built by CreateWindows on a ShellFixture context,
 * checking what each shows and how it answers clicks, keys and typed values. Message boxes are not
 * shown on screen: each one is recorded in the fixture's dialogs.shown, and questions take their
 * answers from dialogs.answers, so a test checks text, caption and icon there. Flags on the shared
 * context, such as AdministratorMode, CaptureRunning and the link's connected state, are set
 * directly to put the window in the state under test. The administrator flag must be set before
 * the windows are built, and a test that sets CaptureRunning or the link clears it again before it
 * ends.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ShellUiSupport.h"
#include "description/ProtectedTextFile.h"
#include "parameters/TframParameter.h"
#include "scope/TframeWave.h"
#include "shell/BalloonHint.h"
#include "shell/PollingScheduler.h"
#include "shell/ProgramMain.h"
#include "shell/TframConnect.h"
#include "shell/TfrmCommSet.h"
#include "shell/TfrmMain.h"
#include "shell/TfrmOptions.h"
#include "shell/TfrmTool.h"
#include "shell/TfrmToolWord.h"
#include "shell/TipMessages.h"
#include "tools/TfrmZero.h"

namespace tevra {
namespace {

// Builds the full window set for one test; the administrator flag goes into the context before
// CreateWindows, so the windows are made for that permission level, and the late settings are
// applied before the window is shown.
struct MainFixture : test::ShellFixture {
    explicit MainFixture(bool administrator = false) {
        ctx.AdministratorMode = administrator;
        main = CreateWindows(ctx, nullptr);
        main->ApplyLateSettings();
        main->show();
    }
    // The window is destroyed here, in the destructor body, so it goes before the ShellFixture
    // part that holds the context it was built on.
    ~MainFixture() { main.reset(); }
    QAction* action(const char* name) { return test::find<QAction>(main.get(), name); }
    QPushButton* button(const char* name) { return test::find<QPushButton>(main.get(), name); }
    // The page heading: the text of the spnlTitle label, which changes with each page switch.
    QString title() { return test::find<QLabel>(main.get(), "spnlTitle")->text(); }
    std::unique_ptr<TfrmMain> main;
};

TEST(MainWindow, CaptionSizeAndFirstPage) {
    MainFixture f;
    EXPECT_EQ(f.main->windowTitle(), QStringLiteral(u"Tevra系列伺服监控软件 V2.000"));
    // The normal size of the main window when the screen is large enough for it.
    EXPECT_EQ(f.main->size(), QSize(1080, 768));
    EXPECT_TRUE(f.main->framParameter()->isVisible());
    EXPECT_TRUE(f.main->framConnect()->isVisible());
    EXPECT_EQ(f.title(), QStringLiteral(u"参   数"));
    EXPECT_TRUE(f.ctx.MainReady);
    EXPECT_TRUE(f.main->scheduler().timerEnabled());
    EXPECT_TRUE(f.button("btnHelp")->isHidden());
    // The selected model and the system records were read without complaint.
    EXPECT_FALSE(f.ctx.modelLines.isEmpty());
    EXPECT_FALSE(f.ctx.outputStatusRegister.Name.isEmpty());
    EXPECT_NE(f.ctx.io.XRegNumber, 0xFFFF);
    // Start-up, with the demo files unchanged, shows no message at all.
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// A [Register] line that cannot be read is reported once at start-up, naming the model
// file, the section, the line and the field, whichever pages look registers up.
TEST(MainWindow, AnUnreadableRegisterSectionIsReportedOnce) {
    for (bool admin : {false, true}) {
        SCOPED_TRACE(admin);
        test::ShellFixture f;
        // The plain-text model file is read, one register entry is broken, and the result is
        // written protected where CreateWindows reads the model from.
        QFile plain(test::sourceDir() + QStringLiteral("/demo/program/Source/TVD-A04.ddt.txt"));
        ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
        QByteArray text = plain.readAll();
        const qsizetype at = text.indexOf("=6F00%");
        ASSERT_GE(at, 0);
        // Six bytes are replaced by six, so "=6F00%" becomes "=6F  %" and nothing else in the file
        // moves.
        text.replace(at, 6, "=6F  %");
        ASSERT_TRUE(
            writeProtectedFileBytes(f.dir.file(QStringLiteral("Source/TVD-A04.ddt")), text));
        f.ctx.AdministratorMode = admin;
        auto main = CreateWindows(f.ctx, nullptr);
        // Exactly one message at both permission levels, however many pages look registers up.
        ASSERT_EQ(f.dialogs.shown.size(), 1u);
        const QString shown = f.dialogs.shown[0].text;
        // The message must carry the file path with backslashes, the section, the broken text as
        // it stands and the field that failed.
        for (const char* part : {"\\Source\\TVD-A04.ddt", "[Register]", "=6F  %", "field Number"}) {
            EXPECT_TRUE(shown.contains(QString::fromUtf8(part))) << part << shown.toStdString();
        }
        // The window is destroyed inside the loop, while the fixture that owns its context still
        // exists.
        main.reset();
    }
}

TEST(MainWindow, PermissionLevelDecidesWhatIsShown) {
    for (bool admin : {false, true}) {
        MainFixture f(admin);
        SCOPED_TRACE(admin);
        EXPECT_EQ(f.button("btnDebug")->isVisible(), admin);
        // The debug button is disabled at both levels until the developer password is given.
        EXPECT_FALSE(f.button("btnDebug")->isEnabled());
        EXPECT_EQ(f.action("pmiDeveloperToolItem")->isVisible(), admin);
        EXPECT_EQ(f.action("N3")->isVisible(), admin);
        EXPECT_EQ(test::find<QLabel>(f.main.get(), "SoftDateLab")->isVisible(), admin);
        EXPECT_TRUE(test::find<QLabel>(f.main.get(), "SoftNoteLab")->isVisible());
        EXPECT_FALSE(test::find<QLabel>(f.main.get(), "DriInfNumLab")->isVisible());
        // These tool items stay disabled at both permission levels until the developer password is
        // accepted.
        for (const char* item : {"pmiGain", "pmiVoltageCoefficient", "pmiEncoder", "pmiEEPROM",
                                 "pmiUserConfig", "pmAutoGainFile"}) {
            EXPECT_FALSE(f.action(item)->isEnabled()) << item;
        }
    }
}

TEST(MainWindow, DeveloperToolPasswordEnablesTheTools) {
    MainFixture f(true);
    TfrmToolWord* dialog = f.main->frmToolWord();
    EXPECT_EQ(dialog->PassWordEdit()->toolTip(), QStringLiteral(u"密码提示：91..."));
    // A wrong password keeps the dialog open; then the right one closes it.
    QTimer::singleShot(0, dialog, [&] {
        dialog->PassWordEdit()->setText(QStringLiteral("12345678"));
        dialog->Confirm();
        EXPECT_TRUE(dialog->isVisible());
        dialog->PassWordEdit()->setText(QStringLiteral("91536047"));
        dialog->Confirm();
    });
    f.action("pmiToolWord")->trigger();
    // The wrong password is reported once, as an error; the right one then grants the permission
    // and enables the tools.
    ASSERT_GE(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral(u"密码错误，请重新输入！"));
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral(u"提示"));
    EXPECT_EQ(f.dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(f.ctx.DeveloperToolPermission);
    EXPECT_TRUE(f.action("pmiGain")->isEnabled());
    EXPECT_TRUE(f.action("pmAutoGainFile")->isEnabled());
    EXPECT_TRUE(f.button("btnDebug")->isEnabled());
}

TEST(MainWindow, PageSwitchingIsRefusedDuringACapture) {
    MainFixture f;
    f.button("btnWave")->click();
    EXPECT_TRUE(f.main->frameWave()->isVisible());
    EXPECT_FALSE(f.main->framParameter()->isVisible());
    EXPECT_EQ(f.title(), QStringLiteral(u"波   形"));
    // Showing the wave page starts timer2.
    EXPECT_TRUE(f.main->timer2().isActive());

    // With a capture running, each of these buttons is refused with message 46 and the wave page
    // stays, heading included.
    f.ctx.CaptureRunning = true;
    for (const char* name : {"btnLPCM", "btnParameter", "btnSystemStus", "btnError"}) {
        // Cleared on each pass so that the count checks only this button's message.
        f.dialogs.shown.clear();
        f.button(name)->click();
        ASSERT_EQ(f.dialogs.shown.size(), 1u) << name;
        EXPECT_EQ(f.dialogs.shown[0].text, TipMessages()[46]);
        EXPECT_EQ(f.dialogs.shown[0].caption, f.main->windowTitle());
        EXPECT_EQ(f.dialogs.shown[0].icon, MessageIcon::Information);
        EXPECT_TRUE(f.main->frameWave()->isVisible()) << name;
        EXPECT_EQ(f.title(), QStringLiteral(u"波   形"));
    }
    f.ctx.CaptureRunning = false;
    f.button("btnLPCM")->click();
    EXPECT_FALSE(f.main->frameWave()->isVisible());
    EXPECT_EQ(f.title(), QStringLiteral("iPLC"));
    // Closing all pages leaves the heading at its ready text.
    f.action("mmiCloseAll")->trigger();
    EXPECT_EQ(f.title(), QStringLiteral(u"准备"));
}

TEST(MainWindow, CtrlShiftTTogglesTheShiftToolOnlyOnTheWavePage) {
    MainFixture f;
    TfrmTool* tool = f.main->frmTool();
    // The same keys outside the wave page leave the tool hidden.
    QTest::keyClick(f.main->framParameter(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(tool->isVisible());
    f.button("btnWave")->click();
    QTest::keyClick(f.main->frameWave(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->mode(), TfrmTool::ShiftMode::Unrestricted);
    QTest::keyClick(f.main->frameWave(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(tool->isVisible());
}

// The window's keys reach it wherever the keyboard focus sits in it: the arrows and A, W,
// D, S move it by 10 pixels and never change which shift button is down.
TEST(ShiftToolWindow, KeysMoveTheWindowAndKeepTheMode) {
    MainFixture f;
    TfrmTool* tool = f.main->frmTool();
    tool->move(200, 200);
    tool->show();
    tool->activateWindow();
    QApplication::processEvents();
    // Keys go to the focus widget when it sits inside the tool, otherwise to the tool itself, so
    // the test holds wherever focus lands.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != tool) {
        target = tool;
    }
    const struct {
        Qt::Key key;
        QPoint step;
    } cases[] = {{Qt::Key_Left, {-10, 0}}, {Qt::Key_Up, {0, -10}}, {Qt::Key_Right, {10, 0}},
                 {Qt::Key_Down, {0, 10}},  {Qt::Key_A, {-10, 0}},  {Qt::Key_W, {0, -10}},
                 {Qt::Key_D, {10, 0}},     {Qt::Key_S, {0, 10}}};
    for (const auto& c : cases) {
        const QPoint before = tool->pos();
        QTest::keyClick(target, c.key);
        // Steps add up from the last position: from (200, 200), Left gives (190, 200), then Up
        // gives (190, 190).
        EXPECT_EQ(tool->pos(), before + c.step) << QKeySequence(c.key).toString().toStdString();
        EXPECT_EQ(tool->mode(), TfrmTool::ShiftMode::Unrestricted);
    }
    // Shift+T hides the tool window.
    QTest::keyClick(target, Qt::Key_T, Qt::ShiftModifier);
    EXPECT_FALSE(tool->isVisible());
}

TEST(MainWindow, LinkStateSwitchesButtonLampAndModelMenu) {
    MainFixture f;
    std::vector<bool> heard;
    // Records each state the link reports, so the pair below checks both the order and that there
    // are only two calls.
    f.ctx.linkStateListeners.push_back([&](bool c) { heard.push_back(c); });
    QPushButton* linkBut = f.main->framConnect()->LinkBut();
    EXPECT_EQ(linkBut->text(), QStringLiteral(u"连 接"));
    EXPECT_EQ(linkBut->toolTip(),
              QStringLiteral(u"设备进行通信参数设置及网络测试，以证实机器与计算机连接无误"));
    f.main->ShowLinkState(true);
    EXPECT_EQ(linkBut->text(), QStringLiteral(u"断 开"));
    EXPECT_FALSE(f.action("pmiSelectModel")->isEnabled());
    f.main->ShowLinkState(false);
    EXPECT_EQ(linkBut->text(), QStringLiteral(u"连 接"));
    EXPECT_TRUE(f.action("pmiSelectModel")->isEnabled());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // The shortcuts of the menus.
    EXPECT_EQ(f.action("pmiSelectModel")->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(f.action("N11")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    EXPECT_EQ(f.action("mmiOptions")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
    EXPECT_EQ(f.action("mmiAbout")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
}

TEST(ConnectionPage, PortListFollowsTheSystemAndKeepsTypedPaths) {
    MainFixture f;
    QStringList system = {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")};
    // The lambda reads `system` by reference, so reassigning the list below changes what the next
    // refresh sees.
    f.ctx.listSerialPorts = [&] { return system; };
    TframConnect* page = f.main->framConnect();
    page->RefreshPortList();
    EXPECT_EQ(page->portItems(), system);
    page->addPortItem(QStringLiteral("/tmp/pts-link"));
    // The adapter is unplugged and another appears: the list follows when it opens.
    system = {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyACM0")};
    // Opening the popup refreshes the list: /dev/ttyUSB0 is dropped, /dev/ttyACM0 is added, and
    // the typed path stays last.
    page->cbxPort()->showPopup();
    page->cbxPort()->hidePopup();
    EXPECT_EQ(page->portItems(), (QStringList{"/dev/ttyS0", "/dev/ttyACM0", "/tmp/pts-link"}));
    // 256 stations, shown in hexadecimal.
    EXPECT_EQ(page->MachNoCom()->count(), 256);
    // Station numbers are two hexadecimal digits: index 10 shows as 0A.
    EXPECT_EQ(page->MachNoCom()->itemText(10), QStringLiteral(u"0A号"));
    EXPECT_EQ(page->cbxBaud()->count(), 5);
    EXPECT_EQ(page->cbxBaud()->currentText(), QStringLiteral("115200bps"));
}

TEST(MainWindow, HotKeyDigitsComeFromTheDigitRow) {
    // The shifted symbols of the digit row count as their digits.
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"));
    // Shift+1 comes as Key_Exclam with the text "!", and still counts as digit 1.
    EXPECT_EQ(MainKeyboardDigit(shifted), 1);
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_7, Qt::AltModifier);
    EXPECT_EQ(MainKeyboardDigit(alt), 7);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier);
    // A key outside the digit row gives -1.
    EXPECT_EQ(MainKeyboardDigit(letter), -1);
}

TEST(MainWindow, InversionKeysTypedIntoAnEditAreText) {
    MainFixture f;
    // The link is set connected for the test and set back at its end.
    f.ctx.link->setConnected(true);
    f.main->activateWindow();
    // The window must be active before the key clicks below reach its widgets.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.main.get()));
    auto* y2 = test::find<QCheckBox>(f.main.get(), "Y2ChK");
    auto* edit = test::find<QLineEdit>(f.main.get(), "ParValEdit");
    edit->setFocus();
    // Ctrl+2 typed into the value edit stays text and leaves Y2 unchecked.
    QTest::keyClick(edit, Qt::Key_2, Qt::ControlModifier);
    EXPECT_FALSE(y2->isChecked());
    // The same key anywhere else toggles the box.
    auto* grid = test::find<QWidget>(f.main.get(), "sgPara");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(y2->isChecked());
    // A box the user cannot click is never toggled by a key.
    QTest::keyClick(grid, Qt::Key_Exclam, Qt::ShiftModifier);
    EXPECT_FALSE(test::find<QCheckBox>(f.main.get(), "X11ChK")->isChecked());
    f.ctx.link->setConnected(false);
}

TEST(MainWindow, ClosingAsksAndSavesOnYes) {
    MainFixture f;
    f.main->framConnect()->setStationIndex(10);
    // Answering no keeps the window open and writes nothing, so the station index is not saved.
    f.dialogs.answers = {false};
    f.main->close();
    EXPECT_TRUE(f.main->isVisible());
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].text, TipMessages()[45]);
    EXPECT_EQ(f.dialogs.shown[0].caption, f.main->windowTitle());
    EXPECT_TRUE(f.dialogs.shown[0].question);
    EXPECT_FALSE(f.savedConfig().hasKey("framConnect", "MachNoCom"));

    // Answering yes closes the window and saves the station index, 10.
    f.dialogs.answers = {true};
    f.main->close();
    EXPECT_FALSE(f.main->isVisible());
    const IniFile saved = f.savedConfig();
    EXPECT_EQ(saved.readInt("framConnect", "MachNoCom", -1), 10);
    // The wave-shift palette was never shown: it has no position to save.
    EXPECT_FALSE(saved.hasKey("frmTool", "Top"));
}

TEST(OptionsDialog, OutOfRangeFrequencyShowsABalloonAndStaysOpen) {
    MainFixture f;
    TfrmOptions* options = f.main->frmOptions();
    options->show();
    auto* freq = test::find<QLineEdit>(options, "edtCalcimineFrqncy");
    auto* limit = test::find<QLineEdit>(options, "edtCommErrMax");
    EXPECT_EQ(freq->text(), "10");
    // Only digits can be typed into the frequency.
    freq->clear();
    // The letter is dropped, so "1a6" becomes "16".
    QTest::keyClicks(freq, QStringLiteral("1a6"));
    EXPECT_EQ(freq->text(), "16");
    QTest::keyClick(freq, Qt::Key_Backspace);
    EXPECT_EQ(freq->text(), "16");

    // A frequency of 0 is out of range: Confirm shows a balloon, keeps the dialog open and applies
    // nothing, so commErrMax stays 10 rather than 3.
    freq->setText(QStringLiteral("0"));
    limit->setText(QStringLiteral("3"));
    test::find<QPushButton>(options, "btnConfirm")->click();
    EXPECT_TRUE(options->isVisible());
    BalloonHint* balloon = nullptr;
    // The balloon is found as a visible top-level BalloonHint, since it is not a child of the
    // dialog.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* b = qobject_cast<BalloonHint*>(w); b && b->isVisible()) {
            balloon = b;
        }
    }
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->text(), QStringLiteral(u"输入数值超出范围。"));
    EXPECT_EQ(balloon->title(), QStringLiteral(u"提示"));
    EXPECT_EQ(balloon->icon(), BalloonInfo);
    EXPECT_EQ(f.ctx.link->commErrMax.load(), 10);

    // Cancel restores what was saved; a valid frequency closes the dialog.
    test::find<QPushButton>(options, "btnCancel")->click();
    // Cancel puts back the saved limit of 10, dropping the typed 3.
    EXPECT_EQ(limit->text(), "10");
    options->show();
    freq->setText(QStringLiteral("16"));
    test::find<QPushButton>(options, "btnConfirm")->click();
    EXPECT_FALSE(options->isVisible());
    // 16 per second gives 1000 / 16 = 62.5 ms, cut to 62 by integer division.
    EXPECT_EQ(f.main->timer2().interval(), 62);
    // 1000 per second asks for 1 ms; the timer ticks no faster than the floor.
    options->show();
    freq->setText(QStringLiteral("1000"));
    test::find<QPushButton>(options, "btnConfirm")->click();
    // 1000 per second asks for 1000 / 1000 = 1 ms; the requested value is kept, while both timers
    // run at kTimerFloorMs.
    EXPECT_EQ(f.main->timer2().requestedInterval(), 1);
    EXPECT_EQ(f.main->timer2().interval(), kTimerFloorMs);
    EXPECT_EQ(f.main->scheduler().timer().interval(), kTimerFloorMs);
}

TEST(CommSetDialog, ConfirmReportsWhetherThePortTookTheValues) {
    MainFixture f;
    TfrmCommSet* dialog = f.main->frmCommSet();
    dialog->show();
    EXPECT_EQ(dialog->edit(0)->text(), "20");
    dialog->edit(0)->setText(QStringLiteral("35"));
    // Confirm applies 35 to the port's read interval, reports success and saves the value under
    // TimesOut1.
    dialog->Confirm();
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral(u"通信延时设置成功。"));
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral(u"提示"));
    EXPECT_EQ(f.ctx.link->port().timeouts().readInterval, 35);
    EXPECT_EQ(f.savedConfig().readString("TimesOut1", "edtReadInterval1"), "35");
    dialog->show();
    // A value that is not a number fails: the dialog stays open with the failure message.
    dialog->edit(1)->setText(QStringLiteral("x"));
    dialog->Confirm();
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral(u"通信延时设置失败。"));
    EXPECT_TRUE(dialog->isVisible());

    // During a capture the confirm is refused: neither the port nor Config.ini change.
    f.ctx.CaptureRunning = true;
    dialog->edit(0)->setText(QStringLiteral("50"));
    dialog->edit(1)->setText(QStringLiteral("20"));
    dialog->Confirm();
    f.ctx.CaptureRunning = false;
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral(u"正在收取波形，请停止波形先。"));
    // The refused Confirm leaves the port at 35 and leaves Config.ini with the "x" saved by the
    // failed attempt, not with the 20 typed during the capture.
    EXPECT_EQ(f.ctx.link->port().timeouts().readInterval, 35);
    EXPECT_EQ(f.savedConfig().readString("TimesOut1", "edtReadInterval1"), "35");
    EXPECT_EQ(f.savedConfig().readString("TimesOut1", "edtReadTotalConstant1"), "x");
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace tevra
