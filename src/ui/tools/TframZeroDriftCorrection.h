#pragma once

#include <QWidget>

#include "description/DriveDescription.h"

namespace tevra {

struct AppContext;

// The zero-drift page (shown in TfrmZero).
class TframZeroDriftCorrection : public QWidget {
    Q_OBJECT
  public:
    TframZeroDriftCorrection(AppContext& ctx, QWidget* parent);

    // The [...Zero] entries of the system description.
    const ZeroList& entries() const { return entries_; }

  private:
    [[maybe_unused]] AppContext& ctx_;
    ZeroList entries_;
};

}  // namespace tevra
