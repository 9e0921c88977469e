/*
 * Sets up the shared protected-file window for the gain table kind, with its control names and
 * caption, makes it modal and gives it a 640 by 480 starting size.
 */
#include "description/TfrmAutoGainFile.h"

namespace tevra {

TfrmAutoGainFile::TfrmAutoGainFile(AppContext& ctx, QWidget* parent)
    : ProtectedFileEditorWindow(
          ctx, ProtectedFileEditor::Kind::GainTable,
          {"frmAutoGainFile", "moGain", "btnModifyGain", "btnSaveGain", "btnCancelGain"},
          QStringLiteral(u"增益文件"), parent) {
    setModal(true);
    resize(640, 480);
}

}  // namespace tevra
