/*
 * Tests the model selection window inside the main window, with an extra model whose data file
 * does not exist. It checks the order in which the pages reload on a model change and the list
 * built from DriType.dat. A confirm on the missing model must leave everything as it was, while a
 * confirm on a present model must store the selection, load its description and reset the pages.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "../shell/ShellUiSupport.h"
#include "description/ModelList.h"
#include "description/ProtectedTextFile.h"
#include "description/TfrmSourceSelect.h"
#include "scope/TframeWave.h"
#include "shell/ProgramMain.h"
#include "shell/TfrmMain.h"

namespace tevra {
namespace {

TEST(SourceSelect, ListsTheModelsAndSwitchesThePages) {
    test::ShellFixture f;
    // Keys 0, 2, 3 and 4 with no key 1 give four rows in key order: TVD-A02, TVD-A08, Gone,
    // TVD-A04. No data file is written for Gone.
    f.dir.write(QStringLiteral("DriType.dat"),
                "[DriverType]\r\nNumber=4\r\n0=TVD-A02\r\n2=TVD-A08\r\n3=Gone\r\n4=TVD-A04\r\n"
                "[DataFile]\r\nTVD-A02=TVD-A02.ddt\r\nTVD-A04=TVD-A04.ddt\r\n"
                "TVD-A08=TVD-A08.ddt\r\nGone=gone.ddt\r\n"
                "[Default]\r\nSelect=3\r\nSelectModel=TVD-A04\r\n");
    // In administrator mode the source combos list the full register list, which the count check
    // below relies on.
    f.ctx.AdministratorMode = true;
    auto main = CreateWindows(f.ctx, nullptr);
    // Every page built from the model description reloads, the register list first.
    const QStringList names = f.ctx.modelChange.names();
    qsizetype last = -1;
    // Each name must be found after the one before, starting from -1, so a missing name or a wrong
    // order both fail.
    for (const char* name : {"register list", "parameter page", "register debug page",
                             "monitor page", "zero-drift page", "wave page", "alarm page"}) {
        const qsizetype at = names.indexOf(QString::fromLatin1(name));
        EXPECT_GT(at, last) << name;
        last = at;
    }
    TfrmSourceSelect* select = main->frmSourceSelect();
    ASSERT_NE(select, nullptr);
    select->LoadModelList();
    EXPECT_EQ(select->windowTitle(), QStringLiteral(u"请选择设备型号"));
    QListWidget* list = select->DrvListBox();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("TVD-A08"));
    // Row 3 is TVD-A04, the SelectModel entry.
    EXPECT_EQ(list->currentRow(), 3);

    // A model whose file is missing: the window stays, nothing changes.
    auto* wave = main->frameWave();
    auto* source = test::find<QComboBox>(wave, "cmbWve1_2");
    // A non-zero source index shows whether a model change reset the page.
    source->setCurrentIndex(5);
    select->show();
    list->setCurrentRow(2);
    // Row 2 is Gone. The confirm reports failure, and neither the stored selection nor the source
    // combo changes.
    EXPECT_FALSE(select->btnConfirmClick());
    EXPECT_TRUE(select->isVisible());
    EXPECT_EQ(ModelList(f.ctx.folders).selectedModel(), QStringLiteral("TVD-A04"));
    EXPECT_EQ(source->currentIndex(), 5);

    list->setCurrentRow(1);
    EXPECT_TRUE(select->btnConfirmClick());
    EXPECT_FALSE(select->isVisible());
    EXPECT_EQ(ModelList(f.ctx.folders).selectedModel(), QStringLiteral("TVD-A08"));
    // The context's model lines must match the newly selected model's description file as loaded
    // from disk.
    EXPECT_EQ(f.ctx.modelLines,
              *LoadProtectedFile(f.ctx.folders, QStringLiteral("\\Source\\TVD-A08.ddt")));
    EXPECT_EQ(source->currentIndex(), 0);
    EXPECT_GT(source->count(), 60);  // the administrator's register list
    // The one message comes from the failed confirm on Gone.
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral(u"错误，当前资源文件不存在！"));
}

}  // namespace
}  // namespace tevra
