#pragma once

#include "description/ProtectedFileEditorWindow.h"

namespace tevra {

// The system description editor "参数文件配置" (\System\SysConfig.ddt): not modal, its size
// kept in Config.ini section frmParaConfig.
class TfrmParaConfig : public ProtectedFileEditorWindow {
    Q_OBJECT
  public:
    TfrmParaConfig(AppContext& ctx, QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace tevra
