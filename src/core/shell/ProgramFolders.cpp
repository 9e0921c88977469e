#include "shell/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tevra {
namespace {

QString withTrailingSlash(QString folder) {
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

QString joinRelative(const QString& folder, QString name) {
    name.replace(u'\\', u'/');
    while (name.startsWith(u'/')) {
        name.remove(0, 1);
    }
    return folder + name;
}

// The entry of `folder` whose name equals `name` without regard to case: the name as it
// stands when such an entry exists, else the first match in name order, else empty.
QString entryIgnoringCase(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + name)) {
        return name;
    }
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return QString();
}

// The files beside the program come from systems whose file names ignore case: each part
// of the relative name takes the spelling of the entry that exists there. From the first
// part that matches nothing on, the name is kept as written (a file or folder to create).
QString resolveIgnoringCase(const QString& folder, const QString& relative) {
    const QStringList parts = relative.split(u'/');
    QString path = folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString found = (part.isEmpty() || part == u"." || part == u"..")
                                  ? QString()
                                  : entryIgnoringCase(path, part);
        if (found.isEmpty()) {
            return path + QStringList(parts.mid(i)).join(u'/');
        }
        path += found;
        if (i + 1 < parts.size()) {
            path += u'/';
        }
    }
    return path;
}

}  // namespace

ProgramFolders::ProgramFolders(QString programFolder, QString tempFolder)
    : program_(withTrailingSlash(std::move(programFolder))),
      temp_(withTrailingSlash(std::move(tempFolder))) {}

ProgramFolders ProgramFolders::forApplication() {
    return ProgramFolders(QCoreApplication::applicationDirPath(), QDir::tempPath());
}

// Names are looked up without regard to case, as on the systems the drive files come from:
// each part takes the spelling of the existing file or folder ("Source/REG28XX.MIT" for
// "\Source\reg28xx.mit"); parts that match nothing are kept as written.
QString ProgramFolders::programPath(const QString& relativeName) const {
    const QString joined = joinRelative(program_, relativeName);
    return resolveIgnoringCase(program_, joined.mid(program_.size()));
}

QString ProgramFolders::tempPath(const QString& name) const {
    return joinRelative(temp_, name);
}

}  // namespace tevra
