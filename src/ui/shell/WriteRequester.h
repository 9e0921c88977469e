#pragma once

#include <QString>

class QWidget;

namespace tevra {

class DriveLink;

// Who asks for a write in the windows: the window the user works in when the write goes
// out. The main window stands for its visible page ("参数页", "内部调试页"), another window
// for its title; message boxes and the status windows stand for the window behind them.
QString WindowWriteRequester(QWidget* mainWindow);

// Makes the link name the window above as the requester of every write that no scope
// names. Writes from another thread name the window of the last write from the windows.
void InstallWindowWriteRequester(DriveLink& link, QWidget* mainWindow);

}  // namespace tevra
