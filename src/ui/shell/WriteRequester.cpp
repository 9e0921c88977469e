/*
 * Finds the name of the window the user is working in, so that link writes can be tagged with a
 * requester. The start point is the active modal widget, else the active window, else the main
 * window. From there it walks up past message boxes, progress dialogs, the two named status
 * windows and untitled windows. The main window is named by its page title label plus "页".
 * InstallWindowWriteRequester gives the link a callback that works this out on the GUI thread and
 * keeps the last non-empty name under a mutex.
 */
#include "shell/WriteRequester.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

#include <memory>
#include <mutex>

#include "link/DriveLink.h"

namespace tevra {
namespace {

// Windows that only report on what another window does.
bool isTransient(const QWidget* w) {
    if (qobject_cast<const QMessageBox*>(w) || qobject_cast<const QProgressDialog*>(w)) {
        return true;
    }
    const QString name = w->objectName();
    return name == QLatin1String("frmSystMes") || name == QLatin1String("frmAutoExamCom") ||
           w->windowTitle().trimmed().isEmpty();
}

QString pageRequester(QWidget* mainWindow) {
    const auto* title = mainWindow->findChild<QLabel*>(QStringLiteral("spnlTitle"));
    QString page = title ? title->text() : QString();
    // Spaces are removed before "页" is appended; for example, a title "参 数" gives "参数页". An empty
    // title falls back to the main window's own title.
    page.remove(u' ');
    return page.isEmpty() ? mainWindow->windowTitle() : page + QStringLiteral(u"页");
}

// The requester of a window, or nothing for a transient window without a sound parent.
QString requesterOf(QWidget* w, QWidget* mainWindow) {
    // Each step jumps to the parent's top-level window. A transient window without a parent ends
    // the walk at null, which gives an empty name.
    while (w && isTransient(w)) {
        w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    }
    if (!w) {
        return QString();
    }
    return w == mainWindow ? pageRequester(mainWindow) : w->windowTitle().trimmed();
}

}  // namespace

QString WindowWriteRequester(QWidget* mainWindow) {
    QWidget* active = QApplication::activeModalWidget();
    if (!active) {
        active = QApplication::activeWindow();
    }
    if (!active && mainWindow) {
        active = mainWindow;
    }
    return requesterOf(active, mainWindow);
}

void InstallWindowWriteRequester(DriveLink& link, QWidget* mainWindow) {
    struct State {
        std::mutex mutex;
        QString last;
    };
    auto state = std::make_shared<State>();
    QPointer<QWidget> main(mainWindow);
    link.setRequesterSource([state, main]() -> QString {
        // Widgets are only queried on the GUI thread. Other threads get only the cached name,
        // which stays empty until a GUI-thread call has found one.
        if (QThread::currentThread() == qApp->thread()) {
            const QString now = WindowWriteRequester(main.data());
            std::lock_guard<std::mutex> lock(state->mutex);
            // An empty result leaves the cached name in place, so a write made while only a
            // transient window shows keeps the previous requester.
            if (!now.isEmpty()) {
                state->last = now;
            }
            return state->last;
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->last;
    });
}

}  // namespace tevra
