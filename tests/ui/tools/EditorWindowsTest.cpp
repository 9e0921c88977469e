/*
 * Exercises the windows that edit the protected description files and the windows that read them.
 * The gain file editor opens read-only, becomes editable on EditClick, and on SaveClick either
 * saves and locks the text again or refuses and keeps the edit; a saved model list immediately
 * changes the gain window's model combo box. The gain window must keep its stored model choice
 * when the gain file is gone, and the parameter description editor restores and saves its size
 * through Config.ini.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ToolsUiSupport.h"
#include "description/TfrmAutoGainFile.h"
#include "description/TfrmParaConfig.h"
#include "description/TfrmSourceSelect.h"
#include "tools/TfrmGain.h"

namespace tevra {
namespace {

// Looks the button up by object name; a wrong name gives a null pointer.
bool enabled(QWidget* root, const char* name) {
    return test::find<QPushButton>(root, name)->isEnabled();
}

TEST(GainFileEditor, ASavedTableIsWhatTheGainWindowOffers) {
    test::ToolsFixture f;
    auto* editor = f.window<TfrmAutoGainFile>();
    auto* gain = f.window<TfrmGain>();
    ASSERT_TRUE(editor && gain);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral(u"增益文件"));
    EXPECT_TRUE(editor->isModal());
    editor->show();
    QPlainTextEdit* memo = test::find<QPlainTextEdit>(editor, "moGain");
    ASSERT_TRUE(memo->toPlainText().startsWith(u"[Model]"));
    EXPECT_TRUE(memo->isReadOnly());
    // Before editing only Modify is enabled; Save and Cancel need an edit in progress.
    EXPECT_TRUE(enabled(editor, "btnModifyGain"));
    EXPECT_FALSE(enabled(editor, "btnSaveGain") || enabled(editor, "btnCancelGain"));
    test::saveScreenshot(editor, QStringLiteral("tool-gain-file"));

    // A fourth motor appended to the model list and described.
    editor->EditClick();
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_TRUE(enabled(editor, "btnSaveGain") && enabled(editor, "btnCancelGain"));
    QString text = memo->toPlainText();
    // Raising Len from 3 to 4 and adding the entry "3=TVM_1K0_90" appends a fourth model to the
    // list; the new section below describes it.
    text.replace(QStringLiteral("Len=3"), QStringLiteral("Len=4\n3=TVM_1K0_90"));
    text += QStringLiteral("\n[TVM_1K0_90]\nJr=2000\nKt=700\nIN=600\nnN=2000\nPN=1000\nEnc=1");
    ASSERT_TRUE(text.contains(u"3=TVM_1K0_90"));
    memo->setPlainText(text);
    // The memo's own text is read back so the comparison after saving uses exactly what the widget
    // holds.
    text = memo->toPlainText();
    f.dialogs.answers = {true};
    EXPECT_EQ(editor->SaveClick(), ProtectedFileEditor::SaveResult::Saved);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), text);
    auto* combo = test::find<QComboBox>(gain, "ModelCbBx_D");
    // The gain window's combo box now has four models, the new one at index 3, so saving reloads
    // the list the gain window offers.
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(3), QStringLiteral("TVM_1K0_90"));

    // A text GBK cannot hold stays in the memo, still editable, and the file is kept.
    editor->EditClick();
    // A Korean character cannot be encoded in GBK, so saving this text must be refused.
    memo->setPlainText(text + QStringLiteral(u"\n; 한"));
    f.dialogs.answers = {true};
    EXPECT_EQ(editor->SaveClick(), ProtectedFileEditor::SaveResult::Refused);
    EXPECT_TRUE(memo->toPlainText().endsWith(u"; 한"));
    EXPECT_FALSE(memo->isReadOnly());
    // Cancel reads the file again.
    editor->CancelClick();
    // The memo shows the text saved earlier again, so the refused save left the file untouched.
    EXPECT_EQ(memo->toPlainText(), text);
    editor->close();
}

TEST(GainWindow, KeepsTheStoredModelWhenTheGainFileCannotBeRead) {
    test::ToolsFixture f;
    // The stored model index 2 must survive even though the combo box ends up empty.
    f.ctx.config.writeInt("UserEnactment", "ModelCbBx_D", 2);
    auto* gain = f.window<TfrmGain>();
    // Deleting the temporary plain copy of Gain.dat makes the next reload find no file.
    ASSERT_TRUE(QFile::remove(f.ctx.folders.tempPath(QStringLiteral("Gain.dat"))));
    gain->ReloadGainFile();
    EXPECT_EQ(test::find<QComboBox>(gain, "ModelCbBx_D")->count(), 0);
    // Running every registered settings saver is what closing the program would do to Config.ini.
    for (const auto& save : f.ctx.settingsSavers) {
        save();
    }
    // -9 is returned only if the key is missing, so this checks that the value is still 2.
    EXPECT_EQ(f.ctx.config.readInt("UserEnactment", "ModelCbBx_D", -9), 2);
}

TEST(DescriptionEditor, KeepsItsSizeAndShowsTheSystemDescription) {
    test::ToolsFixture f;
    // The editor's size is taken from its section in Config.ini when it is shown.
    f.ctx.config.writeInt("frmParaConfig", "Width", 700);
    f.ctx.config.writeInt("frmParaConfig", "Height", 500);
    auto* editor = f.window<TfrmParaConfig>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral(u"参数文件配置"));
    // Unlike the gain file editor this one is not modal.
    EXPECT_FALSE(editor->isModal());
    editor->show();
    EXPECT_EQ(editor->size(), QSize(700, 500));
    QPlainTextEdit* memo = test::find<QPlainTextEdit>(editor, "moDefine");
    EXPECT_TRUE(memo->toPlainText().contains(u"Zero]"));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(enabled(editor, "btnReadDefine"));
    EXPECT_FALSE(enabled(editor, "btnSaveDefine"));
    test::saveScreenshot(editor, QStringLiteral("tool-para-config"));
    // The model selection window beside it, for the pictures of the tool windows.
    auto* select = f.window<TfrmSourceSelect>();
    ASSERT_NE(select, nullptr);
    select->LoadModelList();
    test::saveScreenshot(select, QStringLiteral("tool-source-select"));
    select->hide();
    // Resizing and then closing must save the new size back to Config.ini.
    editor->resize(720, 510);
    editor->close();
    EXPECT_EQ(f.ctx.config.readInt("frmParaConfig", "Width", 0), 720);
    EXPECT_EQ(f.ctx.config.readInt("frmParaConfig", "Height", 0), 510);
}

}  // namespace
}  // namespace tevra
