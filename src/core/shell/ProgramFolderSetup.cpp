/*
 * Chooses the program folder and keeps a per-user copy of a read-only template up to date.
 * SetUpProgramFolder picks the executable's folder, or a per-user folder filled from a template by
 * UpdateFromTemplate. That routine records each copied file's SHA-1 in a file it reads first and
 * rewrites last, so a later start can tell an untouched copy from an edited one.
 */
#include "shell/ProgramFolderSetup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>

#include "text/TextFile.h"

namespace tevra {
namespace {

// A folder holds program files when it has the description folder or the settings.
bool HoldsProgramFiles(const QString& folder) {
    const QDir dir(folder);
    return dir.exists(QStringLiteral("System")) || dir.exists(QStringLiteral("Config.ini"));
}

// The user may write the folder and the settings file in it.
bool WritableInPlace(const QString& folder) {
    const QFileInfo dir(folder);
    if (!dir.isDir() || !dir.isWritable()) {
        return false;
    }
    const QFileInfo config(QDir(folder).filePath(QStringLiteral("Config.ini")));
    // A missing Config.ini counts as writable, since the writable folder lets it be created.
    return !config.exists() || config.isWritable();
}

QString Sha1Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// path relative to the folder -> SHA-1 of the copy made from the template.
using TemplateRecord = QMap<QString, QString>;

// A missing or unreadable record gives an empty map, so every existing target is then treated as
// changed by the user and kept.
TemplateRecord ReadRecord(const QString& path) {
    TemplateRecord record;
    const std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes) {
        return record;
    }
    for (const QByteArray& line : bytes->split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Lines without a tab, or starting with one, are skipped; trimming drops a trailing
        // carriage return; a repeated path keeps its last hash.
        if (tab > 0) {
            record.insert(QString::fromUtf8(line.mid(tab + 1)).trimmed(),
                          QString::fromLatin1(line.left(tab)));
        }
    }
    return record;
}

QByteArray RecordBytes(const TemplateRecord& record) {
    QByteArray bytes;
    // QMap iterates by key, so the record is written sorted by path.
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        bytes += it.value().toLatin1() + '\t' + it.key().toUtf8() + '\n';
    }
    return bytes;
}

}  // namespace

QString InstalledTemplateFolder(const QString& executableFolder) {
    const QString folder =
        QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral("../share/tevra")));
    return HoldsProgramFiles(folder) ? folder : QString();
}

QString PerUserProgramFolder() {
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) {
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    }
    return QDir(data).filePath(QStringLiteral("tevra"));
}

ProgramFolderSetup SetUpProgramFolder(const QString& executableFolder, const QString& userFolder) {
    ProgramFolderSetup setup;
    const QString beside = QDir::cleanPath(executableFolder);
    QString source;
    if (HoldsProgramFiles(beside)) {
        if (WritableInPlace(beside)) {
            setup.folder = beside;
            return setup;
        }
        // A read-only folder that holds program files serves as its own template.
        source = beside;
    } else {
        source = InstalledTemplateFolder(beside);
        if (source.isEmpty()) {
            // With no template anywhere the executable folder is used, and templateFolder and
            // error stay empty.
            setup.folder = beside;
            return setup;
        }
    }
    setup.templateFolder = source;
    setup.folder = userFolder.isEmpty() ? PerUserProgramFolder() : QDir::cleanPath(userFolder);
    // The bool result is dropped; a failure shows only in setup.error, and the folder is still
    // returned.
    UpdateFromTemplate(source, setup.folder, &setup.error);
    return setup;
}

bool UpdateFromTemplate(const QString& templateFolder, const QString& userFolder, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    const QDir user(userFolder);
    if (!QDir().mkpath(userFolder)) {
        return fail(QStringLiteral("cannot create %1").arg(userFolder));
    }
    for (const char* sub : {"Log", "WaveSave", "PraSave", "Query"}) {
        if (!user.mkpath(QString::fromLatin1(sub))) {
            return fail(QStringLiteral("cannot create %1").arg(user.filePath(sub)));
        }
    }

    const QString recordPath = user.filePath(QString::fromLatin1(kTemplateRecordName));
    TemplateRecord record = ReadRecord(recordPath);
    const TemplateRecord before = record;
    const QDir from(templateFolder);
    QDirIterator it(templateFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QString firstError;
    while (it.hasNext()) {
        const QString sourcePath = it.next();
        const QString relative = from.relativeFilePath(sourcePath);
        // The record file itself is never copied from the template.
        if (relative == QLatin1String(kTemplateRecordName)) {
            continue;
        }
        const std::optional<QByteArray> bytes = readFileBytes(sourcePath);
        if (!bytes) {
            // Only the first error is kept; the loop goes on so that one bad file does not stop
            // the rest.
            firstError = firstError.isEmpty() ? QStringLiteral("cannot read %1").arg(sourcePath)
                                              : firstError;
            continue;
        }
        const QString templateSum = Sha1Hex(*bytes);
        const QString target = user.filePath(relative);
        if (QFileInfo::exists(target)) {
            const std::optional<QByteArray> current = readFileBytes(target);
            const auto copied = record.constFind(relative);
            // Only a copy the user left as it came from the template is replaced.
            const bool untouched =
                current && copied != record.cend() && Sha1Hex(*current) == copied.value();
            // Example: the record says Config.ini was copied with hash A, the file on disk still
            // hashes A, and the template now hashes B, so the file is overwritten and recorded as
            // B. A disk hash C, or no record entry, keeps the user's file; a template still at A
            // needs no copy.
            if (!untouched || copied.value() == templateSum) {
                continue;
            }
        }
        // This creates the folders of nested template paths before the write.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QString why;
        if (!writeFileAtomically(target, *bytes, &why)) {
            firstError = firstError.isEmpty()
                             ? QStringLiteral("cannot write %1: %2").arg(target, why)
                             : firstError;
            continue;
        }
        // Only files actually written get their hash recorded, so a failed copy is tried again on
        // the next start.
        record.insert(relative, templateSum);
    }
    // Nothing is written on a start that copied no file.
    if (record != before) {
        QString why;
        if (!writeFileAtomically(recordPath, RecordBytes(record), &why) && firstError.isEmpty()) {
            firstError = QStringLiteral("cannot write %1: %2").arg(recordPath, why);
        }
    }
    // fail stores the first error in *error when one is given and returns false.
    return firstError.isEmpty() ? true : fail(firstError);
}

}  // namespace tevra
