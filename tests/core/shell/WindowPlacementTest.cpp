/*
 * Tests the window placement geometry helpers and the reading of a saved position from an ini
 * file. CentredOn, OntoNearestScreen and FittedWindowSize are checked with table cases on fixed
 * rectangles, each carrying a reason string that is streamed into failure messages.
 * ReadWindowPosition is checked against a scratch Config.ini.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ini/IniFile.h"
#include "shell/WindowPlacement.h"

namespace tevra {
namespace {

TEST(WindowPlacement, CentresOnTheAnchor) {
    // The anchor's centre is (100 + 540, 50 + 384) = (640, 434); subtracting half of 200 x 100
    // gives (540, 384).
    EXPECT_EQ(CentredOn(QRect(0, 0, 200, 100), QRect(100, 50, 1080, 768)),
              QRect(540, 384, 200, 100));
}

// Two screens side by side, the right one lower and smaller, as a laptop with a monitor.
TEST(WindowPlacement, SavedPositionsAreMovedOntoTheNearestScreen) {
    // The second screen spans x 1920 to 3285 and y 200 to 937, so a 300-wide window beyond it
    // lands at 3286 - 300 = 2986, with its top raised to 200.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1050), QRect(1920, 200, 1366, 738)};
    const struct {
        QRect window;
        QPoint expected;
        const char* why;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100}, "on a screen: kept"},
        {{2000, 300, 300, 200}, {2000, 300}, "on the second screen: kept"},
        {{-5000, -3000, 300, 200}, {0, 0}, "far off the top-left: the first screen's corner"},
        {{1700, 500, 300, 200}, {1620, 500}, "across the edge, mostly on the first screen"},
        {{1850, 500, 300, 200}, {1920, 500}, "across the edge, mostly on the second screen"},
        {{4000, 100, 300, 200}, {2986, 200}, "beyond the right: onto the second screen"},
        {{500, 1040, 300, 200}, {500, 850}, "hanging below the first screen"},
        {{1900, 1000, 300, 200}, {1620, 850}, "only a corner on the first screen"},
        {{10, 10, 2500, 1500}, {0, 0}, "larger than the screen: its corner on it"},
    };
    // Example: at x 1700, 220 of the 300 pixels lie on the first screen, so the window is pushed
    // left to 1920 - 300 = 1620.
    for (const auto& c : cases) {
        EXPECT_EQ(OntoNearestScreen(c.window, screens).topLeft(), c.expected) << c.why;
        EXPECT_EQ(OntoNearestScreen(c.window, screens).size(), c.window.size()) << c.why;
    }
    // With no screens the rectangle comes back unchanged.
    EXPECT_EQ(OntoNearestScreen(QRect(-900, 5, 10, 10), {}), QRect(-900, 5, 10, 10));
}

TEST(WindowPlacement, SizesAreFittedToTheFreeAreaOfTheScreen) {
    // 1366 x 768 with a 40-pixel panel; the frame takes 8 x 34.
    const QRect laptop(0, 0, 1366, 728);
    const QRect desktop(0, 0, 1920, 1050);
    const struct {
        QSize wanted, minimum;
        QRect area;
        QSize expected;
        const char* why;
    } cases[] = {
        {{1080, 768}, {900, 400}, desktop, {1080, 768}, "fits: as wanted"},
        {{1080, 768}, {900, 400}, laptop, {1080, 694}, "too high: as high as fits"},
        {{1600, 900}, {900, 400}, laptop, {1358, 694}, "a size saved on a larger screen"},
        {{1080, 768}, {900, 720}, laptop, {1080, 720}, "never below the minimum"},
        {{1080, 768}, {900, 400}, QRect(), {1080, 768}, "no screen: as wanted"},
    };
    // The minimum wins over the fit: 720 stays although only 694 fits.
    for (const auto& c : cases) {
        EXPECT_EQ(FittedWindowSize(c.wanted, c.minimum, c.area), c.expected) << c.why;
    }
}

// Left and Top are both required. The section name matches whatever its case (FRMTOOL finds
// frmTool), a negative value is kept, and a missing section or a lone Left gives nullopt.
TEST(WindowPlacement, APositionIsSavedOnlyWithBothKeys) {
    test::ScratchDir dir;
    dir.write(QStringLiteral("Config.ini"),
              "[frmTool]\r\nLeft=-20\r\nTop=35\r\n[frmFind]\r\nLeft=5\r\n");
    const IniFile config(dir.file(QStringLiteral("Config.ini")));
    EXPECT_EQ(ReadWindowPosition(config, QStringLiteral("FRMTOOL")), QPoint(-20, 35));
    EXPECT_EQ(ReadWindowPosition(config, QStringLiteral("frmFind")), std::nullopt);
    EXPECT_EQ(ReadWindowPosition(config, QStringLiteral("frmFindWveHead")), std::nullopt);
}

}  // namespace
}  // namespace tevra
