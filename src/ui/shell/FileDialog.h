#pragma once

#include <QString>

#include <optional>

#include "parameters/ParameterFiles.h"

class QWidget;

namespace tevra {

// "desc|pattern|desc|pattern" as a file dialog's filter list.
QString QtFileFilters(const QString& filter);

// The open or save dialog of a request; the chosen file, nothing when cancelled.
std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request);

}  // namespace tevra
