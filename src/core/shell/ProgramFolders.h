#pragma once

#include <QString>

namespace tevra {

// The program folder (the executable's folder: System/, Source/, Config.ini, DriType.dat,
// Help/, Log/) and the temporary folder for the plain copies. Relative names are written
// as the drive files name them, with backslashes ("\System\SysConfig.ddt"); they are
// appended to the folder with the platform's separators.
class ProgramFolders {
  public:
    ProgramFolders() = default;
    ProgramFolders(QString programFolder, QString tempFolder);

    // The folder of the running executable and the system's temporary folder.
    static ProgramFolders forApplication();

    const QString& programFolder() const { return program_; }
    const QString& tempFolder() const { return temp_; }

    // programFolder() + relative name, separators converted. Names are looked up without
    // regard to case, as on the systems the drive files come from: each part takes the
    // spelling of the existing file or folder ("Source/REG28XX.MIT" for "\Source\reg28xx.mit");
    // parts that match nothing are kept as written.
    QString programPath(const QString& relativeName) const;
    QString tempPath(const QString& name) const;
    QString configIniPath() const { return programPath(QStringLiteral("Config.ini")); }

  private:
    QString program_;  // with a trailing '/'
    QString temp_;     // with a trailing '/'
};

}  // namespace tevra
