/*
 * Checks that the gain window takes its models from the gain file, writes the chosen one to the
 * drive and then shows what the drive holds. The stored index picks a model; writing sets a
 * request flag that the scheduler's refresh service serves, filling the drive-side labels.
 * Repeated blink-service calls then leave the blink state red.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "ToolsUiSupport.h"
#include "shell/TipMessages.h"
#include "tools/TfrmGain.h"

namespace tevra {
namespace {

QString text(QWidget* root, const char* name) {
    return test::find<QLabel>(root, name)->text();
}

TEST(GainWindow, ShowsTheFileModelWritesItAndShowsTheDrive) {
    test::ToolsFixture f;
    f.ctx.config.writeInt("UserEnactment", "ModelCbBx_D", 2);
    auto* gain = f.window<TfrmGain>();
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->windowTitle(), QStringLiteral(u"增益调整"));
    gain->ReloadGainFile();
    auto* combo = test::find<QComboBox>(gain, "ModelCbBx_D");
    ASSERT_EQ(combo->count(), 3);
    combo->setCurrentIndex(2);
    EXPECT_EQ(text(gain, "FitMotLab"), QStringLiteral(u"750W/3000RPM\n80系列"));
    EXPECT_TRUE(test::find<QGroupBox>(gain, "FileGainInfoGrp")->title().endsWith(u"80系列"));
    // The drive-side inertia is unknown until a refresh has read it from the drive.
    EXPECT_EQ(text(gain, "JRLab_D"), QStringLiteral(u"未知"));

    f.dialogs.answers = {true};
    EXPECT_TRUE(gain->WriEepromBtnClick());
    EXPECT_EQ(f.dialogs.shown.back().text, TipMessages()[40]);
    // The scheduler's refresh shows what the drive now holds.
    EXPECT_TRUE(gain->tool().DriveInfoRequested);
    gain->RefreshService();
    EXPECT_FALSE(gain->tool().DriveInfoRequested);
    EXPECT_EQ(text(gain, "FitMotLab_D"), QStringLiteral(u"750W/3000RPM\n80系列"));
    EXPECT_EQ(text(gain, "JRLab_D"), text(gain, "JRLab"));
    // The drive's RAM at 0x0E must hold the chosen model's Jr.
    EXPECT_EQ(f.drive().ram(0x0E), gain->tool().selectedModel()->Jr);

    // 30 calls of the blink service leave the blink state red.
    for (int i = 0; i < 30; ++i) {
        gain->BlinkService();
    }
    EXPECT_TRUE(gain->tool().blinkRed());
    test::saveScreenshot(gain, QStringLiteral("tool-gain"));
}

}  // namespace
}  // namespace tevra
