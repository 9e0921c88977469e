#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace tevra {

class IniFile;

// Where dialogs and tool windows open. A window without a saved position opens centred on
// the window it belongs to (the main window); a saved position is used as it is when it
// lies on a screen, and moved onto the nearest screen when the screens changed since (a
// second monitor unplugged, a smaller resolution). The window layer applies these rules
// to every dialog and tool window when it is first shown (ui/shell/WindowPlacement.h).

// `window` moved so that its centre lies on the centre of `anchor`.
QRect CentredOn(const QRect& window, const QRect& anchor);

// `window` moved, not resized, so that it lies on the screen it overlaps most, or, when it
// overlaps none, on the screen nearest to it: as far as it fits, whole; a window larger
// than the screen keeps its top-left corner (and so its title bar) on it. Unchanged when
// there is no screen.
QRect OntoNearestScreen(const QRect& window, const QList<QRect>& screens);

// The frame a window system puts around a window, for sizes chosen before the window has
// one: borders and a title bar.
inline constexpr QMargins kTypicalWindowFrame(4, 30, 4, 4);

// The client size a window of client size `wanted` gets on a screen whose free area (less
// panels and task bars) is `area`, with `frame` around it: as wanted where it fits, else
// as large as fits, never below `minimum` (a window that cannot shrink further is moved
// by OntoNearestScreen so that its title bar stays on the screen). On a 1366 x 768 screen
// the main window's 1080 x 768 does not fit, and neither does a size saved on a larger
// screen.
QSize FittedWindowSize(const QSize& wanted, const QSize& minimum, const QRect& area,
                       const QMargins& frame = kTypicalWindowFrame);

// A window position saved in Config.ini as the keys Left and Top of `section`; nothing
// when either key is missing (the window has never been placed).
std::optional<QPoint> ReadWindowPosition(const IniFile& config, const QString& section);

}  // namespace tevra
