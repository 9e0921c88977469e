/*
 * Turns a pipe-separated filter string into Qt's filter list and runs a modal open or save dialog
 * from a request.
 */
#include "shell/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace tevra {

QString QtFileFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken as description/pattern pairs, and an unpaired last part is dropped. For
    // example "Waves|*.wav|All|*.*" gives "Waves (*.wav);;All (*)". A description that already has
    // a bracket is kept unchanged.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString pattern = parts[i + 1] == QLatin1String("*.*") ? QStringLiteral("*") : parts[i + 1];
        if (!description.contains(QLatin1Char('('))) {
            description += QStringLiteral(" (") + pattern + QLatin1Char(')');
        }
        out.append(description);
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& r) {
    QFileDialog dialog(parent, r.title, r.startFolder, QtFileFilters(r.filter));
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QString suffix = r.defaultExtension;
    // The leading dot is stripped because Qt's default suffix takes the extension without it.
    if (suffix.startsWith(QLatin1Char('.'))) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    // A name holding a wildcard is a pattern rather than a file, so nothing is preselected in that
    // case.
    if (!r.fileName.isEmpty() && !r.fileName.contains(QLatin1Char('*'))) {
        dialog.selectFile(r.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

}  // namespace tevra
