#pragma once

#include <QString>
#include <QStringList>

#include "description/AlarmSection.h"
#include "description/DescriptionResult.h"
#include "description/DriveDescription.h"
#include "description/MaintenanceToolSection.h"
#include "description/ModelList.h"
#include "description/ParameterSection.h"
#include "shell/ProgramFolders.h"

namespace tevra {

// A model's description decoded and every section the pages take from it parsed, before
// anything in the program changes: a model is switched to only when all of it reads.
struct ModelSnapshot {
    int index = -1;  // in the model list
    QString name;
    QString dataFile;
    QString relativeName;  // "\Source\" + data file
    QStringList lines;

    ParameterSection parameters;      // [Parameter] (bound warnings included)
    RegisterList registers;           // [Register]
    AlarmSection alarms;              // [ErrStuDefine]
    MonitorList monitors;             // [WaveRegDefing]
    MaintenanceToolDefinition tools;  // [MaintenanceTool]
    ZeroList zeroEntries;             // [...Zero] of the system description
};

// Decodes the model at `index` of the list and reads every section above. Fails with
// FileMissing when the model has no data file or the file does not exist, and with the
// first decoding or section error otherwise.
DescriptionResult<ModelSnapshot> ReadModelSnapshot(const ProgramFolders& folders,
                                                   const ModelList& models, int index);

// Reads the sections of an already decoded description (the start-up model).
DescriptionResult<ModelSnapshot> ReadModelSnapshot(const ProgramFolders& folders, QStringList lines,
                                                   const QString& relativeName = QString());

}  // namespace tevra
