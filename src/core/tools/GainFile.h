#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

#include "description/DescriptionResult.h"
#include "ini/IniFile.h"

namespace tevra {

// One motor of the gain file (the plain copy Gain.dat of \System\Gain.ddt, an INI text):
//   [Model]  Len=N (default 8), "0".."N-1" the model names, ending at the first empty one;
//   [name]   Jr, Kt, IN (any case), nN, PN, Enc: decimal integers; "00".."15": the 16 rows
//            of the gain table, 8 decimal integers each, separated by tab characters.
// The motor series is the text after the second "_" of the name.
struct GainModel {
    QString name;
    uint16_t Jr = 0;  // rotor inertia, 10^-7 kg m^2
    uint16_t Kt = 0;  // torque coefficient, 0.001 N m/A
    uint16_t In = 0;  // rated current, 0.01 A
    uint16_t nN = 0;  // rated speed, rpm
    uint16_t PN = 0;  // rated power, W
    uint16_t Enc = 0;
    uint16_t Series = 0;
    std::array<std::array<uint16_t, 8>, 16> GainTable{};

    // The motor record the drive keeps at 0x1C00: Jr, Kt, IN, nN, PN, Enc, series.
    std::array<uint16_t, 7> MotorGainInfo() const { return {Jr, Kt, In, nN, PN, Enc, Series}; }
};

// The series text of a model name: everything up to and including the first "_" removed,
// then again up to and including the next "_", trimmed (a name without "_" is kept whole).
QString GainModelSeriesText(const QString& modelName);

// The model names of [Model].
QStringList ReadGainModelNames(const IniFile& gainFile);

// Reads one model strictly: every key must be there and every number must be a decimal
// integer of 0..65535 (the series too); a row must hold exactly 8 numbers. The first fault
// fails the whole model, naming the section and the key; nothing of a faulty model is used.
DescriptionResult<GainModel> ReadGainModel(const IniFile& gainFile, const QString& modelName);

// "0.####": at most four decimals, no trailing zeros ("1.234", "2.5", "0.6", "3").
QString FormatGainNumber(double value);

// The texts of the two information groups for a set of motor words.
struct GainInfoTexts {
    QString Jr;          // "1.234×10^-4"
    QString Kt;          // "0.6"
    QString In;          // "2.5"
    QString Enc;         // "17"
    QString FitMotor;    // "750W/3000RPM\r80系列"
    QString GroupTitle;  // the group caption with "----750W/3000RPM 80系列"
};

// The file group (FileGainInfoGrp) for a model.
GainInfoTexts FileGainInfoTexts(const GainModel& model);

}  // namespace tevra
