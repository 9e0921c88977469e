#pragma once

#include <QString>

namespace tevra {

// Which program folder a program uses when none is given on its command line.
//
// - A folder that holds the program files beside the executable (a build tree, or a copy
//   of the program folder) is used in place when the user may write into it.
// - An installation keeps the program files as a read-only template in
//   "<prefix>/share/tevra" beside "<prefix>/bin". Such a template, and a program folder
//   beside the executable that the user may not write into, are never used in place: the
//   program uses the per-user program folder "tevra" in the user's XDG data folder
//   ($XDG_DATA_HOME, by default ~/.local/share), made from the template on the first start.
// - Without program files anywhere the executable's folder is used (the start-up check then
//   lists what is missing).
struct ProgramFolderSetup {
    // The program folder in use.
    QString folder;
    // The read-only template the per-user folder was made from; empty when the folder is
    // used in place.
    QString templateFolder;
    // Why the per-user folder could not be made or brought up to date (the program still
    // starts on what is there).
    QString error;

    bool perUser() const { return !templateFolder.isEmpty(); }
};

// The installed template of a program in `executableFolder`: "../share/tevra" when it
// holds program files, else empty.
QString InstalledTemplateFolder(const QString& executableFolder);

// The per-user program folder: "tevra" in the user's XDG data folder.
QString PerUserProgramFolder();

// Chooses the program folder by the rule above and, when it is the per-user folder, makes
// it or brings it up to date from the template (UpdateFromTemplate). userFolder replaces
// PerUserProgramFolder() (tests).
ProgramFolderSetup SetUpProgramFolder(const QString& executableFolder,
                                      const QString& userFolder = QString());

// Makes the per-user folder from the template or brings it up to date: every file of the
// template (System/, Source/, Help/, Config.ini, DriType.dat and whatever else it holds)
// that the user folder lacks is copied; a file the user has not changed since it was copied
// is replaced when the template's copy changed (a newer installation); a file the user
// changed (settings, a model selection, an edited description) is never touched. The
// folders Log/, WaveSave/, PraSave/ and Query/ are created. What was copied is recorded
// in the user folder (kTemplateRecordName). False, with the reason, when a file could not
// be copied or the record not written.
bool UpdateFromTemplate(const QString& templateFolder, const QString& userFolder,
                        QString* error = nullptr);

// The record of the copied template files: one line per file, its SHA-1 in hexadecimal, a
// tab and its path relative to the folder.
inline constexpr char kTemplateRecordName[] = ".tevra-template";

}  // namespace tevra
