#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "ShellUiSupport.h"
#include "shell/QtTranslations.h"
#include "shell/TfrmHelp.h"

namespace tevra {
namespace {

QStringList buttonTexts(const QWidget* dialog) {
    QStringList texts;
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (b->isVisible() || !b->text().isEmpty()) {
            texts << b->text();
        }
    }
    return texts;
}

// Message boxes and file dialogs speak the program's language: Qt's own Chinese texts
// when the system sets no locale, the system's otherwise.
TEST(StandardDialogs, QtTextsAreChineseWithoutASystemLocale) {
    test::widgetApp();
    EXPECT_EQ(QtTranslationLocale(QLocale::c()).name(), QStringLiteral("zh_CN"));
    EXPECT_EQ(QtTranslationLocale(QLocale(QLocale::German, QLocale::Germany)).name(),
              QStringLiteral("de_DE"));
    ASSERT_TRUE(InstallQtTranslations(QLocale::c()))
        << "Qt's translations are not installed (qt6-translations-l10n)";

    QMessageBox box(QMessageBox::Information, QStringLiteral(u"提示"), QStringLiteral("x"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    const QStringList texts = buttonTexts(&box);
    for (const char16_t* expected : {u"是", u"否", u"确定", u"取消"}) {
        EXPECT_TRUE(texts.filter(QString::fromUtf16(expected)).size() == 1)
            << texts.join(u',').toStdString();
    }

    QFileDialog dialog(nullptr, QStringLiteral(u"打开"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList fileTexts = buttonTexts(&dialog);
    EXPECT_FALSE(fileTexts.filter(QStringLiteral(u"取消")).isEmpty())
        << fileTexts.join(u',').toStdString();

    // An English system: English texts, as before.
    InstallQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    QMessageBox english(QMessageBox::Information, QString(), QString(), QMessageBox::Cancel);
    EXPECT_EQ(buttonTexts(&english), QStringList{QStringLiteral("Cancel")});
}

// No browser can be started: the page opens in the program's own window, in Chinese, and
// its links lead on.
TEST(HelpWindow, ShowsThePageWhenNoViewerStarts) {
    test::ShellFixture f;
    const ProgramFolders program(test::programDir(), f.dir.path());
    QWidget owner;
    OpenHelpTopic(program, f.dialogs, QStringLiteral("new_topic5.htm"), &owner,
                  {QStringLiteral("/bin/false"), f.dir.file(QStringLiteral("no-such-viewer"))});
    QElapsedTimer clock;
    clock.start();
    while ((!HelpWindow() || !HelpWindow()->isVisible()) && clock.elapsed() < 20000) {
        QTest::qWait(20);
    }
    TfrmHelp* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(f.dialogs.shown.empty());
    EXPECT_EQ(help->windowTitle(), QStringLiteral(u"帮助 - 参数设置"));
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral(u"按F5刷新全部参数")));

    // The link "返回目录" by keyboard, as a click would follow it.
    help->browser()->setFocus();
    QTest::keyClick(help->browser(), Qt::Key_Tab);
    QTest::keyClick(help->browser(), Qt::Key_Return);
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("/index.html")));
    EXPECT_TRUE(help->windowTitle().contains(QStringLiteral(u"帮助")));
    QTest::mouseClick(help->findChild<QPushButton*>(QStringLiteral("btnBack")), Qt::LeftButton);
    EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("new_topic5.htm")));

    // A page that is not there is a message, and no window.
    OpenHelpTopic(program, f.dialogs, QStringLiteral("none.htm"), &owner, {});
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_TRUE(f.dialogs.shown[0].text.contains(QStringLiteral("none.htm")));
}

}  // namespace
}  // namespace tevra
