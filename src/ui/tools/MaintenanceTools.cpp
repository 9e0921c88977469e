#include "tools/MaintenanceTools.h"

#include "shell/AppContext.h"
#include "shell/TfrmMain.h"
#include "tools/TfrmEEPROMTool.h"
#include "tools/TfrmGain.h"

namespace tevra {
namespace {

void showTool(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

void CreateMaintenanceTools(AppContext& ctx, TfrmMain& main) {
    auto* gain = new TfrmGain(ctx, &main);
    auto* eeprom = new TfrmEEPROMTool(ctx, &main);
    main.setMenuAction(QStringLiteral("pmiEEPROM"), [eeprom] { showTool(eeprom); });
    main.setMenuAction(QStringLiteral("pmiGain"), [gain] { showTool(gain); });
    // "连接后自动弹出": the gain window opens after connecting, for the administrator who
    // has opened the developer tools.
    ctx.connectedListeners.push_back([&ctx, gain] {
        if (ctx.AdministratorMode && ctx.DeveloperToolPermission && gain->openAfterConnecting()) {
            showTool(gain);
        }
    });
}

}  // namespace tevra
