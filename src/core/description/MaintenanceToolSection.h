#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "description/DescriptionResult.h"

namespace tevra {

// What the maintenance tools need of a model that no other section says, from the
// [MaintenanceTool] section of the model description (key lines, as in [IODat]):
//   InertiaPara=Pr0E       the parameter that receives the motor's rotor inertia (gain write)
//   TorqueCoefPara=Pr0F    the parameter that receives the motor's torque coefficient
//   VolADReg=uBusVoltAd    the register holding the bus voltage's AD value
//   VolReg=uBusVolt        the register holding the bus voltage in 0.1 V
// A key that is absent leaves its item unknown; the tool that needs it then skips that step
// and says so. A parameter number that is not hexadecimal fails the section.
struct MaintenanceToolDefinition {
    std::optional<uint16_t> InertiaPr;
    std::optional<uint16_t> TorqueCoefficientPr;
    QString VoltageAdRegister;  // 50
    QString VoltageRegister;    // 50

    bool hasGainParameters() const { return InertiaPr && TorqueCoefficientPr; }
};

DescriptionResult<MaintenanceToolDefinition> ReadMaintenanceToolSection(
    const QStringList& modelLines, const QString& file = QString());

}  // namespace tevra
