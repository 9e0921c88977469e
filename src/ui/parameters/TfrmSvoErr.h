#pragma once

#include "shell/PageWindow.h"

namespace tevra {

struct AppContext;

// The window "报警信息" that shows the alarm page; sizable, its size kept in Config.ini
// section frmSvoErr (Width 426, Height 500 by default). The saved size is taken before the
// window shows, so that it is placed, and fitted to the screen, at that size.
class TfrmSvoErr : public PageWindow {
    Q_OBJECT
  public:
    TfrmSvoErr(AppContext& ctx, QWidget* parent);

    void setVisible(bool visible) override;

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    AppContext& ctx_;
};

}  // namespace tevra
