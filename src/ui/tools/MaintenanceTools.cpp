#include "tools/MaintenanceTools.h"

#include "description/TfrmAutoGainFile.h"
#include "description/TfrmParaConfig.h"
#include "shell/AppContext.h"
#include "shell/TfrmMain.h"
#include "tools/TfrmEEPROMTool.h"
#include "tools/TfrmGain.h"
#include "tools/TfrmVolAndCurrZero.h"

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
    // "电压系数&" shows the voltage window, or closes it when it is showing.
    auto* voltage = new TfrmVolAndCurrZero(ctx, &main);
    main.setMenuAction(QStringLiteral("pmiVoltageCoefficient"), [voltage] {
        if (voltage->isVisible()) {
            voltage->close();
        } else {
            showTool(voltage);
        }
    });
    main.setMenuAction(QStringLiteral("pmiGain"), [gain] { showTool(gain); });
    // The two file editors under "文件配置&"; a saved gain table is read by the gain window.
    auto* paraConfig = new TfrmParaConfig(ctx, &main);
    main.setMenuAction(QStringLiteral("pmiUserConfig"), [paraConfig] { showTool(paraConfig); });
    auto* gainFile = new TfrmAutoGainFile(ctx, &main);
    gainFile->savedAction = [gain] { gain->ReloadGainFile(); };
    main.setMenuAction(QStringLiteral("pmAutoGainFile"), [gainFile] { gainFile->exec(); });
    // "连接后自动弹出": the gain window opens after connecting, for the administrator who
    // has opened the developer tools.
    ctx.connectedListeners.push_back([&ctx, gain] {
        if (ctx.AdministratorMode && ctx.DeveloperToolPermission && gain->openAfterConnecting()) {
            showTool(gain);
        }
    });
}

}  // namespace tevra
