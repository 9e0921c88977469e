/*
 * Builds a ModelSnapshot by reading a model description's sections in a fixed order. Parameters,
 * registers, alarms, monitors and maintenance tools come from the model's lines, then the zero
 * entries come from the system description. The first section that fails ends the read with its
 * error, so a snapshot is returned only when every section parses. The index overload first
 * resolves the list position to a name and data file and decodes that file, then fills those
 * fields on success.
 */
#include "description/ModelSnapshot.h"

#include "description/DescriptionReaders.h"
#include "description/MaintenanceToolSection.h"
#include "description/ProtectedTextFile.h"
#include "description/SharedTextReaders.h"

namespace tevra {

DescriptionResult<ModelSnapshot> ReadModelSnapshot(const ProgramFolders& folders, QStringList lines,
                                                   const QString& relativeName) {
    ModelSnapshot s;
    s.relativeName = relativeName;
    s.lines = std::move(lines);
    // The text is built over s.lines after the move, so the sections read the lines the snapshot
    // keeps.
    const DescriptionText text(s.lines, relativeName);
    auto parameters = ReadParameterSection(text);
    if (!parameters) {
        return parameters.error();
    }
    s.parameters = std::move(*parameters);
    auto registers = ReadRegisterSection(text);
    if (!registers) {
        return registers.error();
    }
    s.registers = std::move(*registers);
    auto alarms = ReadAlarmSection(text);
    if (!alarms) {
        return alarms.error();
    }
    s.alarms = std::move(*alarms);
    auto monitors = ReadWaveRegDefSection(text);
    if (!monitors) {
        return monitors.error();
    }
    s.monitors = std::move(*monitors);
    auto tools = ReadMaintenanceToolSection(text);
    if (!tools) {
        return tools.error();
    }
    s.tools = std::move(*tools);
    // The zero entries are read from the system description, not from this model's lines, which is
    // why folders is needed even when the lines are given.
    auto zero = ReadZeroSections(folders, protected_file::kSystemDescription);
    if (!zero) {
        return zero.error();
    }
    s.zeroEntries = std::move(*zero);
    return s;
}

DescriptionResult<ModelSnapshot> ReadModelSnapshot(const ProgramFolders& folders,
                                                   const ModelList& models, int index) {
    // An index outside the name list is reported as FileMissing against the model list file.
    if (index < 0 || index >= models.names().size()) {
        DescriptionError e;
        e.kind = DescriptionErrorKind::FileMissing;
        e.file = ModelList::fileName();
        e.message = QStringLiteral("no model at list index %1").arg(index);
        return e;
    }
    const QString name = models.names().at(index);
    const QString dataFile = models.dataFile(name);
    if (!modelFileExists(folders, dataFile)) {
        DescriptionError e;
        e.kind = DescriptionErrorKind::FileMissing;
        // With no data file, the error names the list file; otherwise it names the model file that
        // is absent.
        e.file = dataFile.isEmpty() ? ModelList::fileName() : modelRelativeName(dataFile);
        e.message = dataFile.isEmpty()
                        ? QStringLiteral("no data file for the model \"%1\"").arg(name)
                        : QStringLiteral("the model file does not exist");
        return e;
    }
    const QString relative = modelRelativeName(dataFile);
    auto lines = LoadProtectedFile(folders, relative);
    if (!lines) {
        return lines.error();
    }
    auto snapshot = ReadModelSnapshot(folders, std::move(*lines), relative);
    // The list fields are set only on success. A snapshot from the lines overload keeps index -1
    // and an empty name.
    if (snapshot) {
        snapshot->index = index;
        snapshot->name = name;
        snapshot->dataFile = dataFile;
    }
    return snapshot;
}

}  // namespace tevra
