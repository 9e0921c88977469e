#pragma once

// The main window connected to a simulated drive in this process (tests that link tevra_ui).

#include <QApplication>

#include <memory>

#include "DriveModel.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "WidgetApp.h"
#include "shell/AppContext.h"
#include "shell/PollingScheduler.h"
#include "shell/ProgramMain.h"
#include "shell/TfrmMain.h"

namespace tevra::test {

// A copy of the build's program folder, a simulated drive set up as its selected demo
// model, and the main window with all its pages, connected to the drive as the connection
// page connects (ShowLinkState, then the connected listeners). Services run when tick()
// calls the scheduler (every tick: ScanTime 0). Messages are recorded, questions answered
// from the dialogs' queue.
class MainWindowFixture {
  public:
    explicit MainWindowFixture(bool administrator = false) {
        widgetApp();
        EXPECT_TRUE(copyProgramDescriptions(dir));
        dir.write(QStringLiteral("Config.ini"), "[SystemSet]\r\n");
        ctx.folders = ProgramFolders(dir.path(), dir.path());
        ctx.config = IniFile(ctx.folders.configIniPath());
        ctx.AdministratorMode = administrator;
        ctx.dialogs = &dialogs;
        model = applySelectedModel(ctx.folders, sim.drive());
        ctx.link = sim.takeLink();
        main = CreateWindows(ctx, nullptr);
        main->scheduler().ScanTime = 0;
        main->ApplyLateSettings();
        main->scheduler().setTimerEnabled(false);
    }
    ~MainWindowFixture() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != main.get() && w->isVisible()) {
                w->hide();
            }
        }
        main.reset();
    }

    void connectLink() {
        ctx.link->setConnected(true);
        main->ShowLinkState(true);
        for (const auto& l : ctx.connectedListeners) {
            l();
        }
    }
    // One scheduler tick with the services (the timer stays off between ticks).
    void tick() {
        main->scheduler().tick();
        main->scheduler().setTimerEnabled(false);
        QCoreApplication::processEvents();
    }
    sim::SimulatedDrive& drive() { return sim.drive(); }

    ScratchDir dir;
    SimDrive sim{[] {
        SimDriveOptions o;
        o.connected = false;
        return o;
    }()};
    std::optional<sim::DriveModel> model;
    RecordingDialogs dialogs;
    AppContext ctx;
    std::unique_ptr<TfrmMain> main;
};

}  // namespace tevra::test
