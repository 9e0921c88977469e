#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tevra {

// Places every dialog and tool window of the program when it is shown (the rules are in
// core shell/WindowPlacement.h). Installed once on the application by the main window, so
// a window needs no code of its own for it:
// - shown for the first time without a position of its own: centred on the window it
//   belongs to (its parent's window when that is showing, else the main window) and kept
//   on that screen;
// - a window that took a position itself before it was shown (a saved position, which it
//   moves to only when one was saved: ReadWindowPosition) keeps it, moved onto the nearest
//   screen when it lies off the screens; so does a window shown again.
// - a window larger than the free area of its screen (a size saved on a larger screen) is
//   made smaller, as far as its minimum size lets it.
// Menus, tooltips, balloon hints and the main window itself are left alone.
class WindowPlacer : public QObject {
    Q_OBJECT
  public:
    explicit WindowPlacer(QWidget* mainWindow);
    ~WindowPlacer() override;

    // Applies the rules to `window` now (the show event does this by itself).
    void place(QWidget* window) const;

    // Whether the window has a position to save: it was placed on screen or moved to a
    // saved position. A window never shown has none, and saving its (0, 0) would put it at
    // the corner of the screen on the next start.
    static bool hasPosition(const QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> main_;
};

// For a window about to be shown for the first time at its design size (the main window):
// where that size does not fit the free area of the screen with a frame, the window is
// made as large as fits and opens maximized.
void FitOnScreen(QWidget* window);

}  // namespace tevra
