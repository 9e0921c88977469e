#pragma once

#include <QDialog>

#include <functional>

#include "description/ProtectedFileEditor.h"

class QPlainTextEdit;
class QPushButton;

namespace tevra {

struct AppContext;

// The window shared by the two editors of the protected system files: a memo and the
// buttons "修   改", "保   存" and "取   消" over ProtectedFileEditor. The subclasses name
// the controls and add what differs (size kept in Config.ini, modality).
class ProtectedFileEditorWindow : public QDialog {
    Q_OBJECT
  public:
    struct Names {
        const char* window;
        const char* memo;
        const char* edit;
        const char* save;
        const char* cancel;
    };

    // Edit and cancel click handlers; Save returns what became of the text.
    void EditClick();
    ProtectedFileEditor::SaveResult SaveClick();
    void CancelClick();

    // Run after a text was saved (the gain window reloads the table).
    std::function<void()> savedAction;

    ProtectedFileEditor& editor() { return editor_; }
    QPlainTextEdit* memo() const { return memo_; }

  protected:
    ProtectedFileEditorWindow(AppContext& ctx, ProtectedFileEditor::Kind kind, const Names& names,
                              const QString& caption, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // The description memo takes the information colour when focused read-only.
    void setInfoBackgroundWhenReadOnly(bool on);
    AppContext& ctx_;

  private:
    void showState();

    ProtectedFileEditor editor_;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool infoBackground_ = false;
};

}  // namespace tevra
