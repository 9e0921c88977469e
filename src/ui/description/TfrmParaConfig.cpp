/*
 * Sets up the shared protected-file window for the system description: not modal, with the
 * information background while read-only. Its size is read from the frmParaConfig section of the
 * configuration on each show and written back on close.
 */
#include "description/TfrmParaConfig.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "shell/AppContext.h"

namespace tevra {
namespace {

const QString kSection = QStringLiteral("frmParaConfig");

}  // namespace

TfrmParaConfig::TfrmParaConfig(AppContext& ctx, QWidget* parent)
    : ProtectedFileEditorWindow(
          ctx, ProtectedFileEditor::Kind::SystemDescription,
          {"frmParaConfig", "moDefine", "btnReadDefine", "btnSaveDefine", "btnCancelDefine"},
          QStringLiteral(u"参数文件配置"), parent) {
    setModal(false);
    setInfoBackgroundWhenReadOnly(true);
    resize(760, 526);
}

void TfrmParaConfig::showEvent(QShowEvent* event) {
    const int width = ctx_.config.readInt(kSection, QStringLiteral("Width"), 760);
    const int height = ctx_.config.readInt(kSection, QStringLiteral("Height"), 526);
    // A stored width or height of zero or less keeps the current size instead of shrinking the
    // window; missing keys give 760 by 526.
    if (width > 0 && height > 0) {
        resize(width, height);
    }
    // The base call comes after the resize, and it also reloads the file through CancelClick.
    ProtectedFileEditorWindow::showEvent(event);
}

void TfrmParaConfig::closeEvent(QCloseEvent* event) {
    // The size is written on every close, whether or not the text was saved.
    ctx_.config.writeInt(kSection, QStringLiteral("Width"), width());
    ctx_.config.writeInt(kSection, QStringLiteral("Height"), height());
    ProtectedFileEditorWindow::closeEvent(event);
}

}  // namespace tevra
