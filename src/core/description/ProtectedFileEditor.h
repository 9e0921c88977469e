#pragma once

#include <QString>

#include "shell/ProgramFolders.h"

namespace tevra {

class UserDialogs;

// The editors of the two protected system files: the system description
// (\System\SysConfig.ddt, plain copy Define.dat) and the gain table (\System\Gain.ddt,
// plain copy Gain.dat). Without its window: the text the memo shows, whether it may be
// edited, which buttons are enabled, and the messages.
//
//   Load (show, cancel): the file is extracted to its plain copy and its text shown,
//       read-only; only "修改" is enabled. A missing or undecodable file shows its message
//       and leaves the memo empty.
//   Edit: the text becomes writable; "修改" is disabled, "保存" and "取消" are enabled.
//   Save: asks "确定将加密后的文件保存？"; No cancels (Load). Yes refuses a text that GBK
//       cannot hold, naming its first such line, and reports a failed write; in both cases
//       the text stays as typed and editing goes on. A saved text (trimmed, its lines ended
//       with CR LF) is encrypted into the file,
//       its plain copy made again, and the memo becomes read-only with the text as it is.
class ProtectedFileEditor {
  public:
    enum class Kind { SystemDescription, GainTable };
    enum class State { ReadOnly, Editing };
    enum class SaveResult { Saved, Declined, Refused, Failed };

    ProtectedFileEditor(Kind kind, ProgramFolders folders);

    Kind kind() const { return kind_; }
    QString relativeName() const;
    QString plainName() const;

    // Show and cancel: extracts the file and returns whether its text was read.
    bool Load(UserDialogs& dialogs);
    void Edit();
    // The memo's text when "保存" is pressed.
    SaveResult Save(const QString& memoText, UserDialogs& dialogs);

    State state() const { return state_; }
    bool readOnly() const { return state_ == State::ReadOnly; }
    bool editEnabled() const { return state_ == State::ReadOnly; }
    bool saveEnabled() const { return state_ == State::Editing; }
    bool cancelEnabled() const { return state_ == State::Editing; }
    // The text the memo shows after Load, or after Save as saved (trimmed).
    const QString& text() const { return text_; }

  private:
    Kind kind_;
    ProgramFolders folders_;
    State state_ = State::ReadOnly;
    QString text_;
};

// The first line (1-based) of `text` that does not come back unchanged from GBK, 0 when
// every line does. Lines are split at CR LF, lone CR or lone LF.
int FirstLineNotInGbk(const QString& text);

}  // namespace tevra
