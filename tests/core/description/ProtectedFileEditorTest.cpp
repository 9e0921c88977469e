/*
 * Tests for ProtectedFileEditor, which shows a protected description file as plain text and writes
 * edits back encrypted. The fixture encrypts a small gain table into System/Gain.ddt under a
 * scratch program folder with a temp folder. Load decodes the file, writes a plain copy to the
 * temp folder and leaves the editor read-only with only Edit enabled. Edit unlocks the text and
 * enables Save and Cancel. Save asks for confirmation and then encrypts, declines, refuses or
 * reports a failed write. RecordingDialogs records each dialog and answers questions from its
 * queued answers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TestSupport.h"
#include "description/ProtectedFileEditor.h"
#include "description/ProtectedTextFile.h"
#include "text/Gbk.h"

namespace tevra {
namespace {

using Kind = ProtectedFileEditor::Kind;
using SaveResult = ProtectedFileEditor::SaveResult;

class ProtectedFileEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir(dir.path()).mkpath(QStringLiteral("System"));
        QDir(dir.path()).mkpath(QStringLiteral("temp"));
        folders = ProgramFolders(dir.path(), dir.file(QStringLiteral("temp")));
        ASSERT_TRUE(SaveProtectedFile(folders, protected_file::kGainTable, kGain).ok());
    }
    // The encrypted file as raw bytes, to check that a refused save leaves it unchanged.
    QByteArray gainFileBytes() const { return dir.read(QStringLiteral("System/Gain.ddt")); }
    // The plain copy that Load writes to temp/Gain.dat.
    QString plainCopy() const {
        return QString::fromUtf8(dir.read(QStringLiteral("temp/Gain.dat")));
    }

    // No final line break: the plain copy adds one CR LF, as checked after Load.
    const QString kGain = QStringLiteral("[Model]\r\nLen=1\r\n0=M_1_80\r\n[M_1_80]\r\nJr=1234");
    test::ScratchDir dir;
    ProgramFolders folders;
    test::RecordingDialogs dialogs;
};

TEST_F(ProtectedFileEditorTest, LoadEditCancelAndSave) {
    ProtectedFileEditor editor(Kind::GainTable, folders);
    ASSERT_TRUE(editor.Load(dialogs));
    EXPECT_EQ(editor.text(), kGain);
    EXPECT_TRUE(editor.readOnly());
    EXPECT_TRUE(editor.editEnabled());
    EXPECT_FALSE(editor.saveEnabled());
    EXPECT_FALSE(editor.cancelEnabled());
    EXPECT_EQ(plainCopy(), kGain + QStringLiteral("\r\n"));

    editor.Edit();
    EXPECT_FALSE(editor.readOnly());
    EXPECT_FALSE(editor.editEnabled());
    EXPECT_TRUE(editor.saveEnabled() && editor.cancelEnabled());

    // No to the question is the cancel action: the file's text again, read-only.
    dialogs.answers = {false};
    // The queued false answers the confirmation question, so Save returns Declined and restores
    // the file's text.
    EXPECT_EQ(editor.Save(QStringLiteral("changed"), dialogs), SaveResult::Declined);
    EXPECT_EQ(editor.text(), kGain);
    EXPECT_TRUE(editor.readOnly());
    EXPECT_EQ(dialogs.entries.back().text, QStringLiteral(u"确定将加密后的文件保存？"));

    // Yes encrypts the trimmed text into the file and makes the plain copy again.
    editor.Edit();
    const QString edited = kGain + QStringLiteral(u"\r\nKt=600\r\n; 备注");
    // The memo's line breaks are LF: the file gets CR LF.
    QString typed = QStringLiteral("  ") + edited + QStringLiteral("\r\n\r\n");
    // The typed text has leading blanks, two trailing blank lines and LF breaks. Save trims it and
    // writes CR LF, so the file holds exactly the GBK bytes of edited.
    typed.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(editor.Save(typed, dialogs), SaveResult::Saved);
    // readProtectedFileBytes decrypts without decoding GBK, so this compares bytes.
    EXPECT_EQ(readProtectedFileBytes(dir.file(QStringLiteral("System/Gain.ddt"))).value(),
              toGbk(edited));
    EXPECT_TRUE(editor.readOnly());
    EXPECT_EQ(editor.text(), edited);
    const auto lines = LoadProtectedFile(folders, protected_file::kGainTable);
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(lines->join(QStringLiteral("\r\n")), edited);
    // Saving also rewrote the plain copy from the new file.
    EXPECT_TRUE(plainCopy().startsWith(kGain + QStringLiteral("\r\nKt=600")));

    // An empty memo gives a file whose hex text is empty.
    editor.Edit();
    // Blanks and a line break alone trim to an empty text.
    EXPECT_EQ(editor.Save(QStringLiteral(" \r\n "), dialogs), SaveResult::Saved);
    EXPECT_EQ(gainFileBytes(), QByteArray("\r\n"));
}

TEST_F(ProtectedFileEditorTest, ATextGbkCannotHoldIsRefusedNamingItsLineAndKept) {
    ProtectedFileEditor editor(Kind::GainTable, folders);
    ASSERT_TRUE(editor.Load(dialogs));
    const QByteArray before = gainFileBytes();
    editor.Edit();
    // Line 3 holds a Hangul syllable, line 4 an emoji: the first one is named.
    const QString text = QStringLiteral(u"[Model]\r\n; 电机\r\n; 한\r\n; \U0001F600");
    EXPECT_EQ(FirstLineNotInGbk(text), 3);
    EXPECT_EQ(FirstLineNotInGbk(kGain), 0);
    // Refused leaves the file bytes alone and the editor still editing, so the text can be changed
    // and saved again.
    EXPECT_EQ(editor.Save(text, dialogs), SaveResult::Refused);
    EXPECT_EQ(dialogs.entries.back().caption, QStringLiteral(u"错误"));
    EXPECT_TRUE(dialogs.entries.back().text.startsWith(u"第3行"));
    EXPECT_TRUE(dialogs.entries.back().text.endsWith(u"; 한"));
    EXPECT_EQ(gainFileBytes(), before);
    EXPECT_FALSE(editor.readOnly());
    EXPECT_TRUE(editor.saveEnabled());
}

TEST_F(ProtectedFileEditorTest, AFailedWriteIsReportedAndEditingGoesOn) {
    // The SystemDescription kind works on System/SysConfig.ddt, which the fixture does not create,
    // so the test saves one first.
    ProtectedFileEditor editor(Kind::SystemDescription, folders);
    ASSERT_TRUE(SaveProtectedFile(folders, protected_file::kSystemDescription, kGain).ok());
    ASSERT_TRUE(editor.Load(dialogs));
    editor.Edit();
    // The file's place is taken by a folder: it cannot be replaced.
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("System/SysConfig.ddt"))));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("System/SysConfig.ddt")));
    // Failed reports an error dialog and keeps the editor out of read-only mode.
    EXPECT_EQ(editor.Save(QStringLiteral("[Parameter]"), dialogs), SaveResult::Failed);
    EXPECT_TRUE(dialogs.entries.back().text.startsWith(u"文件保存失败"));
    EXPECT_EQ(dialogs.entries.back().icon, MessageIcon::Error);
    EXPECT_FALSE(editor.readOnly());
}

TEST_F(ProtectedFileEditorTest, MissingFilesAreNamedWithTheirCaptions) {
    ProtectedFileEditor description(Kind::SystemDescription, folders);
    // The fixture never writes SysConfig.ddt, so Load fails, the text stays empty and Edit stays
    // enabled.
    EXPECT_FALSE(description.Load(dialogs));
    EXPECT_EQ(dialogs.entries.back().text,
              QStringLiteral(u"\\System\\SysConfig.ddt原始文件不存在！"));
    EXPECT_EQ(dialogs.entries.back().caption, QStringLiteral(u"提示"));
    EXPECT_EQ(dialogs.entries.back().icon, MessageIcon::Warning);
    EXPECT_TRUE(description.text().isEmpty());
    EXPECT_TRUE(description.editEnabled());

    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("System/Gain.ddt"))));
    ProtectedFileEditor gain(Kind::GainTable, folders);
    EXPECT_FALSE(gain.Load(dialogs));
    EXPECT_EQ(dialogs.entries.back().text, QStringLiteral(u"\\System\\Gain.ddt原始文件不存在！"));
    // Both missing files use the Warning icon; only the caption differs by kind.
    EXPECT_EQ(dialogs.entries.back().caption, QStringLiteral(u"错误"));
    EXPECT_EQ(dialogs.entries.back().icon, MessageIcon::Warning);
}

}  // namespace
}  // namespace tevra
