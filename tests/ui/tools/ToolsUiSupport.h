#pragma once

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

#include "../shell/ShellUiSupport.h"
#include "SimDriveFixture.h"
#include "description/ProtectedTextFile.h"
#include "shell/ProgramMain.h"
#include "shell/TfrmMain.h"

namespace tevra::test {

// The program's windows as the administrator, connected to a simulated drive, with the
// plain copies of the system files in the temporary folder (as the start-up check makes).
struct ToolsFixture : ShellFixture {
    explicit ToolsFixture(bool administrator = true) {
        EXPECT_TRUE(ExtractSystemPlainCopies(ctx.folders).ok());
        ctx.AdministratorMode = administrator;
        ctx.DeveloperToolPermission = administrator;
        sim = std::make_unique<SimDrive>();
        ctx.link = sim->takeLink();
        ctx.link->setConnected(true);
        main = CreateWindows(ctx, nullptr);
    }
    ~ToolsFixture() { main.reset(); }

    template <typename T>
    T* window() {
        return main->findChild<T*>();
    }
    sim::SimulatedDrive& drive() { return sim->drive(); }

    std::unique_ptr<SimDrive> sim;
    std::unique_ptr<TfrmMain> main;
};

// When TEVRA_SCREENSHOT_DIR is set, saves the window there as NAME.png.
inline void saveScreenshot(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("TEVRA_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        return;
    }
    window->show();
    QApplication::processEvents();
    window->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

}  // namespace tevra::test
