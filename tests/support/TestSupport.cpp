#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace tevra::test {

QString sourceDir() {
    // TEVRA_SOURCE_DIR and TEVRA_PROGRAM_DIR are compile-time definitions that the build supplies.
    return QStringLiteral(TEVRA_SOURCE_DIR);
}

QString programDir() {
    return QStringLiteral(TEVRA_PROGRAM_DIR);
}

ScratchDir::ScratchDir() = default;

void ScratchDir::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    // If the file cannot be opened, nothing is written and no error is reported.
    if (f.open(QIODevice::WriteOnly)) {
        f.write(bytes);
    }
}

QByteArray ScratchDir::read(const QString& name) const {
    QFile f(file(name));
    // A missing or unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool copyProgramDescriptions(const ScratchDir& dir) {
    const QDir from(programDir());
    QStringList files{QStringLiteral("DriType.dat")};
    for (const QString& sub : {QStringLiteral("System"), QStringLiteral("Source")}) {
        // QFile::copy does not create folders, so each subfolder is made before its files are
        // copied.
        QDir(dir.path()).mkpath(sub);
        // Only plain files directly inside System and Source are listed. Nested folders are not
        // copied.
        for (const QString& name : QDir(from.filePath(sub)).entryList(QDir::Files)) {
            files << sub + u'/' + name;
        }
    }
    bool ok = true;
    for (const QString& file : files) {
        // QFile::copy does not overwrite, so a target that already exists counts as a failure. The
        // loop keeps going and reports each file that fails.
        if (!QFile::copy(from.filePath(file), dir.file(file))) {
            ADD_FAILURE() << "cannot copy " << file.toStdString() << " of the program folder";
            ok = false;
        }
    }
    return ok;
}

void RecordingDialogs::showMessage(const QString& text, const QString& caption, MessageIcon icon) {
    entries.push_back({text, caption, icon, false});
}

bool RecordingDialogs::askYesNo(const QString& text, const QString& caption, MessageIcon icon) {
    // Each question is recorded like a message, with question set to true.
    entries.push_back({text, caption, icon, true});
    if (answers.empty()) {
        return defaultAnswer;
    }
    // Answers are used in FIFO order. With answers {false, true}, the first question gets false,
    // the second true, and any later one gets defaultAnswer.
    const bool a = answers.front();
    answers.erase(answers.begin());
    return a;
}

}  // namespace tevra::test
