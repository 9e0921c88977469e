/*
 * Builds a scratch program folder for the wave page: the demo Config.ini is copied, the plain
 * system description is written in its protected form, the model's description lines are decoded
 * from GBK into the context, and the register list is loaded. Messages go to a recorder so tests
 * can check them. The page is created only on the first page() or find() call, so a test may
 * change the files or settings after construction and before the page reads them.
 */
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>

#include "TestSupport.h"
#include "WidgetApp.h"
#include "description/ProtectedTextFile.h"
#include "scope/TframeWave.h"
#include "shell/AppContext.h"
#include "shell/ModelRegisters.h"
#include "text/Gbk.h"
#include "text/TextFile.h"
#include "text/TextUtil.h"

namespace tevra::test {

// A program folder with the demo drive's settings, system description and the TVD-A04
// model's lines, and a wave page on it (user level unless asked otherwise).
class WavePageFixture {
  public:
    explicit WavePageFixture(bool administrator = false) {
        widgetApp();
        const QString demo = sourceDir() + QStringLiteral("/demo/program/");
        QDir().mkpath(dir.file(QStringLiteral("System")));
        QFile::copy(demo + QStringLiteral("Config.ini"), dir.file(QStringLiteral("Config.ini")));
        QFile plain(demo + QStringLiteral("System/SysConfig.ddt.txt"));
        // If a demo file cannot be opened, that step is skipped and nothing is written for it.
        if (plain.open(QIODevice::ReadOnly)) {
            (void)writeProtectedFileBytes(dir.file(QStringLiteral("System/SysConfig.ddt")),
                                          plain.readAll());
        }
        // ctx.config is opened only after Config.ini has been copied, from the path the folders
        // give.
        ctx.folders = ProgramFolders(dir.path(), dir.path());
        ctx.config = IniFile(ctx.folders.configIniPath());
        ctx.AdministratorMode = administrator;
        QFile model(demo + QStringLiteral("Source/TVD-A04.ddt.txt"));
        if (model.open(QIODevice::ReadOnly)) {
            ctx.modelLines = splitLines(fromGbk(model.readAll()));
        }
        (void)LoadRegisterList(ctx);
        ctx.dialogs = &dialogs;
    }

    TframeWave& page() {
        if (!page_) {
            page_ = std::make_unique<TframeWave>(ctx, nullptr);
            // Sized to its minimum size so every test sees the same plot geometry.
            page_->resize(page_->minimumSize());
        }
        return *page_;
    }

    // Looks up a descendant of the page by object name, creating the page first if needed; returns
    // null when no child has that name.
    template <typename T>
    T* find(const QString& name) {
        return page().findChild<T*>(name);
    }

    ScratchDir dir;
    AppContext ctx;
    RecordingDialogs dialogs;

  private:
    // Declared last, so it is destroyed before dialogs, ctx and dir.
    std::unique_ptr<TframeWave> page_;
};

}  // namespace tevra::test
