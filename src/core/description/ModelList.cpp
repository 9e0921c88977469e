#include "description/ModelList.h"

#include <QFileInfo>

#include <algorithm>

#include "description/ProtectedTextFile.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

const QString kDriverType = QStringLiteral("DriverType");
const QString kDataFile = QStringLiteral("DataFile");
const QString kDefault = QStringLiteral("Default");

// A key written as a plain decimal number ("0", "12"; no sign, no leading zero).
std::optional<int> canonicalIndex(const QString& key) {
    // Nine digits at most keeps v within int, since the largest such key, 999999999, is below
    // 2147483647. "012" is refused for its leading zero, but "0" is accepted.
    if (key.isEmpty() || key.size() > 9 || (key.size() > 1 && key[0] == u'0')) {
        return std::nullopt;
    }
    int v = 0;
    for (QChar c : key) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        // Accumulates digits left to right: "12" gives 1 and then 12.
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

}  // namespace

ModelList::ModelList(const ProgramFolders& folders)
    : ModelList(IniFile(folders.programPath(fileName()))) {}

ModelList::ModelList(IniFile ini) : ini_(std::move(ini)) {
    readNames();
}

void ModelList::readNames() {
    // The keys "0".."N" in order. Only the keys present are visited, so a huge Number
    // costs nothing.
    const int last = ini_.readInt(kDriverType, QStringLiteral("Number"), 0);
    QVector<int> indexes;
    ini_.forEachKey(kDriverType, [&](const QString& key, const QString&) {
        auto i = canonicalIndex(trimText(key));
        // Keys above Number are ignored. With Number 3, the keys "0", "2" and "5" give 0 and 2.
        if (i && *i <= last) {
            indexes.append(*i);
        }
        return true;
    });
    std::sort(indexes.begin(), indexes.end());
    // Keys that trim to the same index are read only once.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    names_.clear();
    for (int i : indexes) {
        const QString name = trimText(ini_.readString(kDriverType, QString::number(i)));
        // Empty names are skipped, so a name's position in names_ need not equal its key. Keys 0
        // and 2 give positions 0 and 1.
        if (!name.isEmpty()) {
            names_.append(name);
        }
    }
}

int ModelList::selectedIndex() const {
    return ini_.readInt(kDefault, QStringLiteral("Select"), 0);
}

QString ModelList::selectedModel() const {
    return ini_.readString(kDefault, QStringLiteral("SelectModel"));
}

QString ModelList::dataFile(const QString& modelName) const {
    // A blank name yields an empty file name, which the loaders treat as no data file.
    if (trimText(modelName).isEmpty()) {
        return QString();
    }
    return trimText(ini_.readString(kDataFile, trimText(modelName)));
}

void ModelList::setSelectedIndex(int index) {
    ini_.writeInt(kDefault, QStringLiteral("Select"), index);
}

void ModelList::setSelectedModel(const QString& modelName) {
    ini_.writeString(kDefault, QStringLiteral("SelectModel"), modelName);
}

bool ModelList::save(QString* error) {
    return ini_.save(error);
}

QString modelRelativeName(const QString& dataFile) {
    // The result is relative to the program path; "A.ddt" gives "\Source\A.ddt".
    return QStringLiteral("\\Source\\") + dataFile;
}

bool modelFileExists(const ProgramFolders& folders, const QString& dataFile) {
    if (dataFile.isEmpty()) {
        return false;
    }
    // Only a regular file counts, and an empty name is refused before any path is built.
    return QFileInfo(folders.programPath(modelRelativeName(dataFile))).isFile();
}

ModelDescription LoadModelDescription(const ProgramFolders& folders, const ModelList& models,
                                      const QString& model) {
    ModelDescription d;
    d.model = trimText(model);
    if (d.model.isEmpty()) {
        d.status = ModelDescription::Status::NoModelSelected;
        d.message = QStringLiteral("No model is selected in %1").arg(ModelList::fileName());
        return d;
    }
    const QString dataFile = models.dataFile(d.model);
    if (dataFile.isEmpty()) {
        d.status = ModelDescription::Status::NoDataFile;
        d.message = QStringLiteral("%1 names no data file for the model \"%2\"")
                        .arg(ModelList::fileName(), d.model);
        return d;
    }
    d.relativeName = modelRelativeName(dataFile);
    auto lines = LoadProtectedFile(folders, d.relativeName);
    if (!lines) {
        // FileMissing is kept apart, and every other load error becomes Unreadable.
        d.status = lines.error().kind == DescriptionErrorKind::FileMissing
                       ? ModelDescription::Status::FileMissing
                       : ModelDescription::Status::Unreadable;
        d.message = lines.error().toString();
        return d;
    }
    d.status = ModelDescription::Status::Loaded;
    d.lines = std::move(*lines);
    return d;
}

ModelDescription LoadSelectedModelDescription(const ProgramFolders& folders,
                                              const ModelList& models) {
    return LoadModelDescription(folders, models, models.selectedModel());
}

}  // namespace tevra
