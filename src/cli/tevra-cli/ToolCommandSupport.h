#pragma once

#include <QTextStream>

#include <optional>

#include "CliCommand.h"
#include "description/MaintenanceToolSection.h"
#include "description/ModelList.h"
#include "parameters/StatusProgress.h"

namespace tevra::cli {

// Progress of the maintenance tools on the terminal: the status text, then a dot every 16
// steps of the bar.
class ToolConsoleProgress : public StatusProgress {
  public:
    explicit ToolConsoleProgress(QTextStream& out) : out_(out) {}
    void showStatus(const QString& text) override {
        out_ << text << Qt::flush;
        open_ = true;
    }
    void setStatusText(const QString&) override {}
    void showProgressBar(int) override { steps_ = 0; }
    void stepProgressBar() override {
        if (++steps_ % 16 == 0) {
            out_ << '.' << Qt::flush;
        }
    }
    void hideProgressBar() override {}
    void closeStatus() override {
        if (open_) {
            out_ << Qt::endl;
        }
        open_ = false;
    }

  private:
    QTextStream& out_;
    int steps_ = 0;
    bool open_ = false;
};

// The selected model's description of the program folder, decoded; prints why it cannot be
// and returns nothing then.
std::optional<ModelDescription> SelectedModel(CliContext& ctx);

// The [MaintenanceTool] section of the selected model (empty when the model cannot be read;
// the reason is printed).
MaintenanceToolDefinition SelectedModelTools(CliContext& ctx);

}  // namespace tevra::cli
