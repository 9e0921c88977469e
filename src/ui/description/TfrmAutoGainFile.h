#pragma once

#include "description/ProtectedFileEditorWindow.h"

namespace tevra {

// The gain table editor "增益文件" (\System\Gain.ddt), modal. After a save the gain window
// reads the new table (savedAction).
class TfrmAutoGainFile : public ProtectedFileEditorWindow {
    Q_OBJECT
  public:
    TfrmAutoGainFile(AppContext& ctx, QWidget* parent);
};

}  // namespace tevra
