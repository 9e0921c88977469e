/*
 * Tests for SwitchModel, which reads a chosen model's protected file into a ModelSnapshot, saves
 * the choice in DriType.dat, stores the model's lines in AppContext and then runs the model-change
 * listeners. The fixture builds a program folder with the demo model files and three broken
 * choices, and registers three recording listeners. A successful switch is checked for its saved
 * choice, its lines, the listener order and the progress texts. Each failing switch must show one
 * error dialog and leave the file, the lines and the listeners untouched. A last test checks
 * ModelChangeListeners on its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QObject>

#include <memory>

#include "TestSupport.h"
#include "description/ModelList.h"
#include "description/ModelSnapshot.h"
#include "description/ProtectedTextFile.h"
#include "parameters/StatusProgress.h"
#include "shell/AppContext.h"
#include "shell/ModelSwitch.h"

namespace tevra {
namespace {

// Records every status text in order and whether the status was closed; the progress-bar calls are
// ignored because the tests check only texts.
class TextProgress : public StatusProgress {
  public:
    void showStatus(const QString& text) override { texts << text; }
    void setStatusText(const QString& text) override { texts << text; }
    void showProgressBar(int) override {}
    void stepProgressBar() override {}
    void hideProgressBar() override {}
    void closeStatus() override { closed = true; }
    QStringList texts;
    bool closed = false;
};

// The demo program folder with two more models: one whose [Register] holds a bad number
// and one whose file is not hexadecimal text.
class ModelSwitch : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir(dir.path()).mkpath(QStringLiteral("Source"));
        QDir(dir.path()).mkpath(QStringLiteral("System"));
        const QDir program(test::programDir());
        for (const QString& name :
             {QStringLiteral("System/SysConfig.ddt"), QStringLiteral("Source/TVD-A04.ddt"),
              QStringLiteral("Source/TVD-A08.ddt")}) {
            ASSERT_TRUE(QFile::copy(program.filePath(name), dir.file(name))) << name.toStdString();
        }
        // Five choices: indexes 0 and 1 name the copied models, 2 names a file that is never
        // created, 3 a valid protected file with a bad register number, and 4 a plain-text file.
        // [Default] holds the saved choice that a switch rewrites.
        dir.write(QStringLiteral("DriType.dat"),
                  "[DriverType]\r\nNumber=4\r\n0=TVD-A04\r\n1=TVD-A08\r\n2=Gone\r\n3=Broken\r\n"
                  "4=Garbled\r\n"
                  "[DataFile]\r\nTVD-A04=TVD-A04.ddt\r\nTVD-A08=TVD-A08.ddt\r\nGone=gone.ddt\r\n"
                  "Broken=broken.ddt\r\nGarbled=garbled.ddt\r\n"
                  "[Default]\r\nSelect=0\r\nSelectModel=TVD-A04\r\n");
        // The scratch folder serves as both the program folder and the temp folder.
        ctx.folders = ProgramFolders(dir.path(), dir.path());
        // The hex layer of broken.ddt decodes, so the failure comes from "ZZZZ" in its [Register]
        // section.
        ASSERT_TRUE(SaveProtectedFile(ctx.folders, QStringLiteral("\\Source\\broken.ddt"),
                                      QStringLiteral("[Parameter]\r\n[Register]\r\n"
                                                     "Var1=ZZZZ %iBad%Int16%\r\n"))
                        .ok());
        // Not hexadecimal text, so decoding fails before any section is read.
        dir.write(QStringLiteral("Source/garbled.ddt"), "this is not a protected file\r\n");
        ctx.dialogs = &dialogs;
        // A marker the failing cases check to show that the model lines stay unchanged.
        ctx.modelLines = QStringList{QStringLiteral("the model before")};
        // Registered out of order: they run by order number.
        for (int order : {ModelChangeListeners::Wave, ModelChangeListeners::RegisterList,
                          ModelChangeListeners::Parameter}) {
            // Each listener records its order number with the model name and the register count it
            // saw; a null owner means it is never skipped.
            ctx.modelChange.add(order, QString::number(order), nullptr,
                                [this, order](const ModelSnapshot& m) {
                                    ran << QStringLiteral("%1:%2").arg(order).arg(m.name);
                                    registerCounts << m.registers.size();
                                });
        }
    }

    test::ScratchDir dir;
    AppContext ctx;
    test::RecordingDialogs dialogs;
    TextProgress progress;
    QStringList ran;
    QList<qsizetype> registerCounts;
};

TEST_F(ModelSwitch, ReadsEverythingThenSavesTheChoiceAndRunsTheListenersInOrder) {
    // Index 1 is TVD-A08 in DriType.dat.
    ASSERT_EQ(SwitchModel(ctx, 1, progress, 0), ModelSwitchResult::Switched);
    EXPECT_TRUE(dialogs.entries.empty());
    const ModelList saved(ctx.folders);
    EXPECT_EQ(saved.selectedIndex(), 1);
    EXPECT_EQ(saved.selectedModel(), QStringLiteral("TVD-A08"));
    EXPECT_EQ(ctx.modelLines,
              *LoadProtectedFile(ctx.folders, QStringLiteral("\\Source\\TVD-A08.ddt")));
    // The three numbers come out ascending, although the listeners were added in another order.
    EXPECT_EQ(ran, (QStringList{"10:TVD-A08", "20:TVD-A08", "60:TVD-A08"}));
    // Every listener sees the same snapshot, with the 64 registers of TVD-A08.
    EXPECT_EQ(registerCounts, (QList<qsizetype>{64, 64, 64}));
    // One "." for the decoding and one per listener.
    EXPECT_EQ(progress.texts.first(), QStringLiteral(u"正在更新监控资源.."));
    // Two starting dots, plus one for decoding and three for the listeners, make six.
    EXPECT_EQ(progress.texts.last(), QStringLiteral(u"正在更新监控资源......"));
    EXPECT_TRUE(progress.closed);
}

TEST_F(ModelSwitch, AFailedSwitchChangesNothing) {
    // Indexes -1 and 5 lie outside the five choices, 2 lacks its file, and 3 and 4 both fail while
    // reading, as Unreadable.
    const struct {
        int index;
        ModelSwitchResult result;
        const char16_t* message;
    } cases[] = {
        {-1, ModelSwitchResult::NoSelection, u"请选择正确的设备型号！"},
        {5, ModelSwitchResult::NoSelection, u"请选择正确的设备型号！"},
        {2, ModelSwitchResult::FileMissing, u"错误，当前资源文件不存在！"},
        {3, ModelSwitchResult::Unreadable, u"错误，当前资源文件无法读取，型号未更改！"},
        {4, ModelSwitchResult::Unreadable, u"错误，当前资源文件无法读取，型号未更改！"},
    };
    const QByteArray before = dir.read(QStringLiteral("DriType.dat"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // The dialog list is cleared so that each case must add exactly one entry.
        dialogs.entries.clear();
        EXPECT_EQ(SwitchModel(ctx, c.index, progress, 0), c.result);
        ASSERT_EQ(dialogs.entries.size(), 1u);
        EXPECT_TRUE(dialogs.entries[0].text.startsWith(QString::fromUtf16(c.message)))
            << dialogs.entries[0].text.toStdString();
        EXPECT_EQ(dialogs.entries[0].caption, QStringLiteral(u"错误"));
        EXPECT_EQ(dialogs.entries[0].icon, MessageIcon::Error);
        if (c.index == 3) {
            // The section and the line of the bad register number are named.
            EXPECT_TRUE(dialogs.entries[0].text.contains(QStringLiteral("[Register]")));
            EXPECT_TRUE(dialogs.entries[0].text.contains(QStringLiteral("ZZZZ")));
        }
    }
    // The saved choice file is byte for byte as before.
    EXPECT_EQ(dir.read(QStringLiteral("DriType.dat")), before);
    EXPECT_EQ(ctx.modelLines, QStringList{QStringLiteral("the model before")});
    EXPECT_TRUE(ran.isEmpty());
    // No progress text appears, so each failure is found before the status is shown.
    EXPECT_TRUE(progress.texts.isEmpty());
}

// Listeners run by order number, ZeroDrift before Alarm here, and equal orders keep the order of
// add. Once the owner QObject is destroyed its listener is skipped, and remove with the id from
// add drops the other listener.
TEST(ModelChangeListeners, ListenersOfADestroyedOwnerAreSkipped) {
    ModelChangeListeners list;
    QStringList ran;
    auto owner = std::make_unique<QObject>();
    list.add(ModelChangeListeners::Alarm, QStringLiteral("alarm"), nullptr,
             [&](const ModelSnapshot&) { ran << "alarm"; });
    list.add(ModelChangeListeners::ZeroDrift, QStringLiteral("zero"), owner.get(),
             [&](const ModelSnapshot&) { ran << "zero"; });
    const int id = list.add(ModelChangeListeners::ZeroDrift, QStringLiteral("second zero"), nullptr,
                            [&](const ModelSnapshot&) { ran << "second zero"; });
    EXPECT_EQ(list.names(), (QStringList{"zero", "second zero", "alarm"}));
    const ModelSnapshot model;
    list.run(model);
    EXPECT_EQ(ran, (QStringList{"zero", "second zero", "alarm"}));
    ran.clear();
    owner.reset();
    list.remove(id);
    list.run(model);
    EXPECT_EQ(ran, QStringList{"alarm"});
}

}  // namespace
}  // namespace tevra
