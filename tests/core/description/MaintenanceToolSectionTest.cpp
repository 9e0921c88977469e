/*
 * Checks the reader of the [MaintenanceTool] section: keys match without regard to case, values
 * are trimmed, "Pr"-prefixed numbers are read in base 16, and lines outside the section are
 * ignored. hasGainParameters needs both gain parameters to be present, and a malformed number
 * fails the whole read, reporting the key and its line.
 */
#include <gtest/gtest.h>

#include "description/MaintenanceToolSection.h"

namespace tevra {
namespace {

TEST(MaintenanceToolSection, ReadsTheToolNumbersAndNames) {
    const QStringList lines = {"[Register]",
                               "Reg000=6F0A%uBusVolt%Uint16%",
                               "[MaintenanceTool]",
                               "; gain write",
                               " InertiaPara=Pr0E ",
                               "torquecoefpara=pr10F",
                               "VolADReg= uBusVoltAd",
                               "VolReg=uBusVolt",
                               "[Other]",
                               "VolReg=ignored"};
    const auto t = ReadMaintenanceToolSection(lines);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t->InertiaPr, std::optional<uint16_t>(0x0E));
    EXPECT_EQ(t->TorqueCoefficientPr, std::optional<uint16_t>(0x10F));
    EXPECT_EQ(t->VoltageAdRegister, QStringLiteral("uBusVoltAd"));
    EXPECT_EQ(t->VoltageRegister, QStringLiteral("uBusVolt"));
    EXPECT_TRUE(t->hasGainParameters());

    // Absent keys stay unknown; a bad number fails naming the key.
    const auto partial = ReadMaintenanceToolSection({"[MaintenanceTool]", "InertiaPara=Pr0E"});
    ASSERT_TRUE(partial.ok());
    EXPECT_FALSE(partial->hasGainParameters());
    EXPECT_TRUE(partial->VoltageRegister.isEmpty());
    const auto bad = ReadMaintenanceToolSection({"[MaintenanceTool]", "TorqueCoefPara=PrXY"});
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().field, QStringLiteral("TorqueCoefPara"));
    EXPECT_EQ(bad.error().lineNumber, 2);
}

}  // namespace
}  // namespace tevra
