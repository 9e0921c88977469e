#include "shell/WindowPlacer.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include "shell/WindowPlacement.h"

namespace tevra {
namespace {

// Set on a window once it was placed; later shows only keep it on the screens.
constexpr char kPlacedProperty[] = "tevraWindowPlaced";

bool isPlacedWindowType(const QWidget* w) {
    switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Tool:
            return true;
        default:
            return false;  // popups, tooltips, splash screens, the desktop
    }
}

QList<QRect> screenAreas() {
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens()) {
        areas << s->availableGeometry();
    }
    return areas;
}

// The window's outer rectangle at its position: the frame once the window system gave it
// one, else its size at its position.
QRect outerRect(const QWidget* w) {
    const QRect frame = w->frameGeometry();
    return frame.isValid() ? frame : QRect(w->pos(), w->size());
}

// The frame around the window: the window system's once it gave one, else a typical one.
QMargins frameOf(const QWidget* w) {
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    if (frame.isValid() && frame != client) {
        return {client.left() - frame.left(), client.top() - frame.top(),
                frame.right() - client.right(), frame.bottom() - client.bottom()};
    }
    return kTypicalWindowFrame;
}

const QScreen* screenOf(const QRect& r) {
    const QScreen* s = QGuiApplication::screenAt(r.center());
    return s != nullptr ? s : QGuiApplication::primaryScreen();
}

// Shrinks `window` (a resizable one, as far as its minimum size lets it) to fit the free
// area of the screen `r` lies on; returns the outer rectangle at its new size.
QRect fitted(QWidget* window, const QRect& r) {
    const QScreen* s = screenOf(r);
    if (s == nullptr) {
        return r;
    }
    const QMargins frame = frameOf(window);
    const QSize size = FittedWindowSize(window->size(),
                                        window->minimumSizeHint().expandedTo(window->minimumSize()),
                                        s->availableGeometry(), frame)
                           .boundedTo(window->size());
    if (size == window->size()) {
        return r;
    }
    window->resize(size);
    return QRect(r.topLeft(), size.grownBy(frame));
}

}  // namespace

void FitOnScreen(QWidget* window) {
    const QScreen* s = window->screen();
    if (s == nullptr) {
        return;
    }
    const QSize wanted = window->size();
    const QSize size = FittedWindowSize(wanted, window->minimumSizeHint(), s->availableGeometry());
    if (size == wanted) {
        return;
    }
    window->resize(size);
    window->move(s->availableGeometry().topLeft());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

WindowPlacer::WindowPlacer(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
    qApp->installEventFilter(this);
}

WindowPlacer::~WindowPlacer() {
    qApp->removeEventFilter(this);
}

bool WindowPlacer::hasPosition(const QWidget* window) {
    return window->property(kPlacedProperty).toBool() || window->testAttribute(Qt::WA_Moved);
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow()) {
            place(w);
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacer::place(QWidget* window) const {
    if (window == main_ || !isPlacedWindowType(window)) {
        return;
    }
    const bool firstShow = !window->property(kPlacedProperty).toBool();
    window->setProperty(kPlacedProperty, true);
    QRect r = outerRect(window);
    if (firstShow && !window->testAttribute(Qt::WA_Moved)) {
        const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QWidget* anchor = parent && parent->isVisible() ? parent : main_.data();
        if (anchor == nullptr || !anchor->isVisible()) {
            return;
        }
        r = CentredOn(r, anchor->frameGeometry());
        // Centred on a window that spans two screens: the screen of the anchor's centre.
        if (const QScreen* s = QGuiApplication::screenAt(anchor->frameGeometry().center())) {
            r = OntoNearestScreen(r, {s->availableGeometry()});
        }
    }
    r = OntoNearestScreen(fitted(window, r), screenAreas());
    if (r.topLeft() != window->pos()) {
        window->move(r.topLeft());
    }
}

}  // namespace tevra
