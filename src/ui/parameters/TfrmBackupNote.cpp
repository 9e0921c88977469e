/*
 * A tool dialog for typing the note saved with a backup; it returns the note as lines. editNote
 * fills the box with a prompt, selects it, centres the window on the primary screen and runs it
 * modally. The event filter on the text viewport clears the box on a click while it still holds
 * only one of the two known prompts.
 */
#include "parameters/TfrmBackupNote.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include "parameters/ParameterFiles.h"
#include "shell/DialogButtons.h"
#include "text/TextUtil.h"

namespace tevra {

TfrmBackupNote::TfrmBackupNote(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBackupNote"));
    setWindowTitle(QStringLiteral(u"备分参数备注"));
    setWindowFlag(Qt::Tool, true);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    redtBackup_ = new QTextEdit(this);
    redtBackup_->setObjectName(QStringLiteral("redtBackup"));
    redtBackup_->setAcceptRichText(false);
    redtBackup_->viewport()->installEventFilter(this);
    layout->addWidget(redtBackup_, 1);
    const DialogButtons buttons =
        AddDialogButtons(this, layout, QStringLiteral(u"确定"), QStringLiteral("btnOK"));
    btnOK_ = buttons.confirm;
    btnCancel_ = buttons.cancel;
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QStringList> TfrmBackupNote::editNote(const QString& text) {
    // The wave prompt selects the wave-note title; any other text selects the parameter-note
    // title.
    setWindowTitle(text == QString::fromUtf16(kWaveNotePrompt) ? QStringLiteral(u"保存波形备注")
                                                               : QStringLiteral(u"保存参数备注"));
    QFont font(QStringLiteral(u"宋体"));
    font.setPointSize(10);
    redtBackup_->setFont(font);
    redtBackup_->setPlainText(text);
    // Selecting all lets the first keystroke replace the prompt.
    redtBackup_->selectAll();
    redtBackup_->setFocus();
    resize(380, 260);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    // Cancel, or closing the window, returns no value, so the caller can tell a cancelled note
    // from an empty one.
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return noteLines();
}

QStringList TfrmBackupNote::noteLines() const {
    return splitLines(redtBackup_->toPlainText());
}

bool TfrmBackupNote::eventFilter(QObject* watched, QEvent* event) {
    // The text is compared after trimming, so leading or trailing whitespace in the box still
    // matches a prompt.
    if (watched == redtBackup_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QString t = trimText(redtBackup_->toPlainText());
        if (t == QString::fromUtf16(kParameterNotePrompt) ||
            t == QString::fromUtf16(kWaveNotePrompt)) {
            redtBackup_->clear();
        }
    }
    // The press is passed on after clearing, so the click still places the cursor.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tevra
