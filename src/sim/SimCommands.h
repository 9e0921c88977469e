#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFile;

namespace tevra::sim {

class SimulatedDrive;

// The power and analogue commands (DrivePower.cpp): power-cycle, eeprom-save FILE,
// eeprom-load FILE, busvolt [DECIVOLTS]; nothing for any other command.
std::optional<QString> powerCommand(SimulatedDrive& drive, const QString& cmd,
                                    const QStringList& args);

// The text commands of the simulated drive program (one per line on its standard input,
// or given with --exec on its command line): faults, alarms, memory, identity, signals
// and what the drive has seen. `help` lists them.
class SimCommands {
  public:
    explicit SimCommands(SimulatedDrive& drive) : drive_(drive) {}
    ~SimCommands();

    // Runs one command line; returns what to print (an error starts with "error:").
    // Blank lines and lines starting with '#' do nothing.
    QString execute(const QString& line);
    bool quitRequested() const { return quit_; }

    static QString helpText();

  private:
    QString encoderCommand(const QStringList& args);
    QString logCommand(const QStringList& args);

    SimulatedDrive& drive_;
    std::shared_ptr<QFile> log_;
    bool quit_ = false;
};

}  // namespace tevra::sim
