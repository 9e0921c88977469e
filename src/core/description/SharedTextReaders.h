#pragma once

// The section readers over one text whose trimmed line table is built once, for callers
// that run several readers over the same lines (a model snapshot, the fuzz targets). Each
// gives what its overload on a line list gives for the same lines and file name.
#include "description/AlarmSection.h"
#include "description/EncoderSection.h"
#include "description/IoSection.h"
#include "description/IplcSection.h"
#include "description/MaintenanceToolSection.h"
#include "description/NoImportSection.h"
#include "description/ParameterSection.h"
#include "description/RegisterSection.h"
#include "description/SectionScanner.h"
#include "description/SignalSections.h"
#include "description/SysRegSection.h"
#include "description/WaveRegDefSection.h"
#include "description/ZeroSections.h"

namespace tevra {

DescriptionResult<ParameterSection> ReadParameterSection(const DescriptionText& text);
DescriptionResult<RegisterList> ReadRegisterSection(const DescriptionText& text);
DescriptionResult<MonitorList> ReadWaveRegDefSection(const DescriptionText& text);
DescriptionResult<AlarmSection> ReadAlarmSection(const DescriptionText& text);
DescriptionResult<MaintenanceToolDefinition> ReadMaintenanceToolSection(
    const DescriptionText& text);
DescriptionResult<EncoderDescription> ReadEncoderDescription(const DescriptionText& text);
DescriptionResult<WaveSourceList> ReadWaveSections(const DescriptionText& text);
DescriptionResult<MonitorList> ReadUserMonitorSections(const DescriptionText& text);
DescriptionResult<ZeroList> ReadZeroSections(const DescriptionText& text);
DescriptionResult<IplcParameterList> ReadIplcSection(const DescriptionText& text);
DescriptionResult<IoDefinition> ReadIoSection(const DescriptionText& text,
                                              const RegisterList& registers);
DescriptionResult<RegisterEntry> ReadSysRegSection(const DescriptionText& text,
                                                   const RegisterList& registers);
DescriptionResult<TNoImportPr> ReadNoImportSection(const DescriptionText& text);

}  // namespace tevra
