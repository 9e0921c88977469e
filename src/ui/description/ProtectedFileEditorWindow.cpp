/*
 * Builds a dialog around a ProtectedFileEditor: a memo with line wrapping off, over a
 * right-aligned row of edit, save and cancel buttons whose object names come from the subclass's
 * Names. The editor holds the text and decides the read-only flag and which buttons are enabled.
 * Each handler calls into the editor first and then showState copies its state onto the memo and
 * buttons. Every show runs CancelClick, so the file is read again and any unsaved typing is
 * dropped. A successful save runs savedAction.
 */
#include "description/ProtectedFileEditorWindow.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/AppContext.h"
#include "shell/UserDialogs.h"

namespace tevra {
namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

ProtectedFileEditorWindow::ProtectedFileEditorWindow(AppContext& ctx,
                                                     ProtectedFileEditor::Kind kind,
                                                     const Names& names, const QString& caption,
                                                     QWidget* parent)
    : QDialog(parent), ctx_(ctx), editor_(kind, ctx.folders) {
    setObjectName(QString::fromLatin1(names.window));
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QString::fromLatin1(names.memo));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(memo_, 1);
    auto* row = new QHBoxLayout;
    edit_ = button(this, names.edit, QStringLiteral(u"修   改"));
    save_ = button(this, names.save, QStringLiteral(u"保   存"));
    cancel_ = button(this, names.cancel, QStringLiteral(u"取   消"));
    row->addStretch(1);
    row->addWidget(edit_);
    row->addWidget(save_);
    row->addWidget(cancel_);
    layout->addLayout(row);
    connect(edit_, &QPushButton::clicked, this, &ProtectedFileEditorWindow::EditClick);
    connect(save_, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(cancel_, &QPushButton::clicked, this, &ProtectedFileEditorWindow::CancelClick);
    // Run once so the memo's read-only flag and the buttons match the editor before anything has
    // been loaded.
    showState();
}

void ProtectedFileEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base show on every show, not just the first, so reopening the window always
    // shows the file as it is stored.
    CancelClick();
}

void ProtectedFileEditorWindow::setInfoBackgroundWhenReadOnly(bool on) {
    infoBackground_ = on;
    showState();
}

void ProtectedFileEditorWindow::EditClick() {
    editor_.Edit();
    showState();
    memo_->setFocus();
}

ProtectedFileEditor::SaveResult ProtectedFileEditorWindow::SaveClick() {
    // Without dialogs the editor cannot ask or report anything, so nothing is written and Failed
    // is returned at once.
    if (!ctx_.dialogs) {
        return ProtectedFileEditor::SaveResult::Failed;
    }
    const auto result = editor_.Save(memo_->toPlainText(), *ctx_.dialogs);
    switch (result) {
        case ProtectedFileEditor::SaveResult::Saved:
            // The memo keeps what was typed; only the state changes.
            showState();
            if (savedAction) {
                savedAction();
            }
            break;
        case ProtectedFileEditor::SaveResult::Declined:
            // A declined save puts the editor's text back into the memo, so the typed changes
            // disappear from view.
            memo_->setPlainText(editor_.text());
            showState();
            break;
        case ProtectedFileEditor::SaveResult::Refused:
        case ProtectedFileEditor::SaveResult::Failed:
            break;  // the text stays as typed, still editable
    }
    return result;
}

void ProtectedFileEditorWindow::CancelClick() {
    // Without dialogs the file is not read again, but the memo is still reset to whatever text the
    // editor already holds.
    if (ctx_.dialogs) {
        editor_.Load(*ctx_.dialogs);
    }
    memo_->setPlainText(editor_.text());
    showState();
}

void ProtectedFileEditorWindow::showState() {
    // showState keeps no state of its own; the memo, its style sheet and all three buttons are
    // derived from the editor and infoBackground_ on each call.
    const bool readOnly = editor_.readOnly();
    memo_->setReadOnly(readOnly);
    // Read-only, the focused memo takes the colour of an information box.
    memo_->setStyleSheet(readOnly && infoBackground_
                             ? QStringLiteral("QPlainTextEdit:focus { background: "
                                              "palette(tooltip-base); }")
                             : QString());
    edit_->setEnabled(editor_.editEnabled());
    save_->setEnabled(editor_.saveEnabled());
    cancel_->setEnabled(editor_.cancelEnabled());
}

}  // namespace tevra
