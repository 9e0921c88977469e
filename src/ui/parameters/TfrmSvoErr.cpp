/*
 * The alarm page window. It takes its width and height from the frmSvoErr section of the
 * configuration when it is shown, and writes them back, saving the file, each time it hides.
 */
#include "parameters/TfrmSvoErr.h"

#include "shell/AppContext.h"

namespace tevra {

TfrmSvoErr::TfrmSvoErr(AppContext& ctx, QWidget* parent)
    : PageWindow(QStringLiteral("frmSvoErr"), QStringLiteral(u"报警信息"), parent), ctx_(ctx) {}

void TfrmSvoErr::setVisible(bool visible) {
    // The size is applied only on the hidden-to-shown change, so calling show again does not undo
    // a resize by the user.
    if (visible && !isVisible()) {
        const QString section = QStringLiteral("frmSvoErr");
        resize(ctx_.config.readInt(section, QStringLiteral("Width"), 426),
               ctx_.config.readInt(section, QStringLiteral("Height"), 500));
    }
    PageWindow::setVisible(visible);
}

void TfrmSvoErr::hideEvent(QHideEvent* event) {
    const QString section = QStringLiteral("frmSvoErr");
    ctx_.config.writeInt(section, QStringLiteral("Width"), width());
    ctx_.config.writeInt(section, QStringLiteral("Height"), height());
    ctx_.config.save();
    PageWindow::hideEvent(event);
}

}  // namespace tevra
