/*
 * Drives one editor of a protected file through its ReadOnly and Editing states. Load decodes the
 * file, rewrites its plain copy in the temp folder and keeps the text; on failure it shows a
 * message and leaves the text empty. Save asks first, then checks that every line survives GBK,
 * writes the encrypted file and rebuilds the plain copy. The kind chooses both the protected file
 * and the name of its plain copy.
 */
#include "description/ProtectedFileEditor.h"

#include "description/ProtectedTextFile.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Gbk.h"
#include "text/TextUtil.h"

namespace tevra {

ProtectedFileEditor::ProtectedFileEditor(Kind kind, ProgramFolders folders)
    : kind_(kind), folders_(std::move(folders)) {}

QString ProtectedFileEditor::relativeName() const {
    return kind_ == Kind::SystemDescription ? protected_file::kSystemDescription
                                            : protected_file::kGainTable;
}

QString ProtectedFileEditor::plainName() const {
    return kind_ == Kind::SystemDescription ? protected_file::kDefinePlain
                                            : protected_file::kGainPlain;
}

bool ProtectedFileEditor::Load(UserDialogs& dialogs) {
    // State and text are reset first, so a failed Load leaves an empty, read-only memo. Declining
    // a save relies on this.
    state_ = State::ReadOnly;
    text_.clear();
    auto text = ExtractProtectedFileText(folders_, relativeName(), plainName());
    if (text) {
        text_ = *text;
        return true;
    }
    if (text.error().kind == DescriptionErrorKind::FileMissing) {
        // The two editors have always differed in the caption of this message.
        dialogs.showMessage(
            relativeName() + QStringLiteral(u"原始文件不存在！"),
            kind_ == Kind::SystemDescription ? caption::information() : caption::error(),
            MessageIcon::Warning);
    } else {
        dialogs.showMessage(
            relativeName() + QStringLiteral(u"文件无法读取！\n") + text.error().toString(),
            caption::error(), MessageIcon::Error);
    }
    return false;
}

void ProtectedFileEditor::Edit() {
    state_ = State::Editing;
}

ProtectedFileEditor::SaveResult ProtectedFileEditor::Save(const QString& memoText,
                                                          UserDialogs& dialogs) {
    if (!dialogs.askYesNo(QStringLiteral(u"确定将加密后的文件保存？"), caption::information(),
                          MessageIcon::Information)) {
        // Declining reloads from disk, which drops the typed text and returns to ReadOnly.
        Load(dialogs);
        return SaveResult::Declined;
    }
    // Lines end in CR LF in the file, whatever the memo gives.
    const QString plain = trimText(joinLinesCrLf(splitLines(memoText)));
    // A line that GBK would change refuses the save before anything is written, and the state
    // stays Editing.
    if (const int line = FirstLineNotInGbk(plain); line > 0) {
        const QStringList lines = splitLines(plain);
        dialogs.showMessage(QStringLiteral(u"第%1行含有不能以GBK编码保存的字符，文件未保存！\n%2")
                                .arg(line)
                                .arg(lines.value(line - 1)),
                            caption::error(), MessageIcon::Error);
        return SaveResult::Refused;
    }
    const DescriptionStatus saved = SaveProtectedFile(folders_, relativeName(), plain);
    // On a failed write, text_ and state_ stay as they were, so editing goes on.
    if (!saved) {
        dialogs.showMessage(
            QStringLiteral(u"文件保存失败，原文件未改变！\n") + saved.error().toString(),
            caption::error(), MessageIcon::Error);
        return SaveResult::Failed;
    }
    // The stored text is the trimmed CR LF form, not the memo's raw text.
    text_ = plain;
    state_ = State::ReadOnly;
    // The plain copy is what the gain window and other readers of the temporary folder see.
    const DescriptionStatus copied = ExtractProtectedFile(folders_, relativeName(), plainName());
    // A failed plain copy is only a warning, because the protected file is already saved and Saved
    // is still returned.
    if (!copied) {
        dialogs.showMessage(QStringLiteral(u"文件已保存，但临时文件%1未能更新！\n%2")
                                .arg(plainName(), copied.error().toString()),
                            caption::warning(), MessageIcon::Warning);
    }
    return SaveResult::Saved;
}

int FirstLineNotInGbk(const QString& text) {
    const QStringList lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // A line is outside GBK when encoding and decoding it does not give the same string back.
        if (fromGbk(toGbk(line)) != line) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

}  // namespace tevra
