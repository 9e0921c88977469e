#pragma once

namespace tevra {

struct AppContext;
class TfrmMain;

// Creates the administrator's maintenance tool windows (gain adjustment, EEPROM tool,
// voltage calibration, description and gain-table editors) as children of the main window
// and hooks them to their menu items. Tests find them with findChild by object name.
void CreateMaintenanceTools(AppContext& ctx, TfrmMain& main);

}  // namespace tevra
