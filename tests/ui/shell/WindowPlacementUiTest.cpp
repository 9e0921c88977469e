/*
 * Checks where the program's secondary windows appear on the offscreen test screen. PlacedMain
 * builds the main window from a given Config.ini, applies its late settings, centres it on the
 * primary screen's available area and shows it; each test then opens the trigger, tool palette and
 * find windows through that main window. A window with no saved position must open centred on the
 * main window and lie inside the screen, while a saved position is either kept or pulled back onto
 * the screen. Closing the main window writes the positions of shown windows back to Config.ini.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "ShellUiSupport.h"
#include "parameters/TframParameter.h"
#include "parameters/TfrmFind.h"
#include "scope/TframeWave.h"
#include "scope/TfrmChnChse.h"
#include "shell/ProgramMain.h"
#include "shell/TfrmMain.h"
#include "shell/TfrmTool.h"

namespace tevra {
namespace {

// The main window with its centre on the centre of the (offscreen) screen.
struct PlacedMain : test::ShellFixture {
    explicit PlacedMain(const QByteArray& configIni) : test::ShellFixture(configIni) {
        main = CreateWindows(ctx, nullptr);
        main->ApplyLateSettings();
        screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Subtracting the widget's own centre from the screen's centre gives the top-left at which
        // both centres coincide.
        main->move(screen.center() - main->rect().center());
        main->show();
    }
    // Destroying the main window here, in the destructor's body, ends it before the base fixture's
    // destructor closes any leftover message boxes.
    ~PlacedMain() { main.reset(); }
    TfrmFind* openFind() {
        main->framParameter()->OpenFind();
        return main->framParameter()->findWindow();
    }
    std::unique_ptr<TfrmMain> main;
    QRect screen;
};

// Top-level position plus size: the rectangle compared against the screen and the main window's
// centre.
QRect outer(const QWidget* w) {
    return QRect(w->pos(), w->size());
}

TEST(WindowPlacement, WindowsWithoutASavedPositionOpenCentredOnTheMainWindow) {
    PlacedMain f("[Systemset]\r\n");
    const QPoint centre = f.main->frameGeometry().center();
    f.main->btnWaveClick();
    TfrmChnChse* trigger = f.main->frameWave()->triggerWindow();
    trigger->show();
    TfrmTool* palette = f.main->frmTool();
    palette->show();
    TfrmFind* find = f.openFind();
    ASSERT_NE(find, nullptr);
    for (QWidget* w : {static_cast<QWidget*>(trigger), static_cast<QWidget*>(palette),
                       static_cast<QWidget*>(find)}) {
        // Within the rounding of odd sizes.
        EXPECT_LE((outer(w).center() - centre).manhattanLength(), 4)
            << w->objectName().toStdString();
        EXPECT_TRUE(f.screen.contains(outer(w))) << w->objectName().toStdString();
    }
    // Shown again after the user moved it: it stays where it was put.
    palette->hide();
    // A position the user set by hand must win over the centring, so the palette is hidden, moved
    // and shown again.
    palette->move(f.screen.topLeft() + QPoint(30, 40));
    palette->show();
    EXPECT_EQ(palette->pos(), f.screen.topLeft() + QPoint(30, 40));
}

TEST(WindowPlacement, SavedPositionsAreKeptOrMovedOntoTheScreen) {
    PlacedMain f(
        "[Systemset]\r\n[frmTool]\r\nLeft=9000\r\nTop=-4000\r\n"
        "[frmFind]\r\nLeft=30\r\nTop=40\r\n");
    TfrmTool* palette = f.main->frmTool();
    palette->show();
    EXPECT_TRUE(f.screen.contains(outer(palette)));
    // Left=9000 and Top=-4000 lie off the screen, so the palette is pulled back until its right
    // edge meets the screen's right edge and its top meets the screen's top.
    EXPECT_EQ(outer(palette).right(), f.screen.right());
    EXPECT_EQ(outer(palette).top(), f.screen.top());
    TfrmFind* find = f.openFind();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->pos(), QPoint(30, 40));

    // Closing saves where the windows are; a window never shown saves nothing.
    f.dialogs.answers = {true};
    f.main->close();
    const IniFile saved = f.savedConfig();
    EXPECT_EQ(saved.readInt("frmTool", "Left", -1), palette->x());
    EXPECT_EQ(saved.readInt("frmTool", "Top", -1), palette->y());
    // The saved file must hold no Left key under "frmFindWveHead", since that window was never
    // shown.
    EXPECT_FALSE(saved.hasKey("frmFindWveHead", "Left"));
}

}  // namespace
}  // namespace tevra
