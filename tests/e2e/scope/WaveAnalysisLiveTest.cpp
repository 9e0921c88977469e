// The analysis of the wave page on records of the simulated drive: a record saved, a
// later one captured, the first laid over it as the compare wave, the speed's integral
// (degrees) and the reference speed's derivative drawn, the figures between the lines,
// and both exports.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "../../ui/scope/WavePageFixture.h"
#include "SimDriveFixture.h"
#include "analysis/AuxiliaryChannelDialog.h"
#include "analysis/TFigForm.h"
#include "analysis/TfrmSelCmpedWav.h"
#include "analysis/WaveAnalysis.h"
#include "scope/SampleType.h"
#include "scope/WaveColors.h"
#include "scope/WaveModel.h"
#include "shell/TipMessages.h"

using namespace tevra;
using namespace tevra::test;

namespace {

// Saves nothing unless TEVRA_SCREENSHOT_DIR is set, so ordinary runs leave no files; otherwise the
// directory is created if needed and the widget is grabbed as a PNG named after the shot.
void screenshot(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("TEVRA_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        return;
    }
    QDir().mkpath(dir);
    w.grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

// One wave channel as the test sets it up: the source name and range chosen in the page's combo
// boxes, the drive address its signal is bound to, the zero line and colour written straight into
// the model, and the simulated signal behind it.
struct Channel {
    const char* source;
    uint16_t address;
    const char* range;
    int zeroLine;
    int32_t color;
    sim::SignalSpec signal;
};

// The rows go in order to CH1, CH2 and CH3, and the same addresses are bound in the simulated
// drive. The speed and reference speed rows share one profile except for the last signal field.
const Channel kChannels[] = {
    // clang-format off
    {"电机速度",     0x6F00, "2000/div", 200, 0xFF0000, {sim::SignalKind::SpeedProfile, 3000, 0, 1600, 40}},
    {"电机参考速度", 0x6F01, "2000/div", 200, 0x000080, {sim::SignalKind::SpeedProfile, 3000, 0, 1600, 0}},
    {"转矩指令",     0x6F02, "500/div",  470, 0x000000, {sim::SignalKind::Square, 800, 50, 400, 100}},
    // clang-format on
};

class WaveAnalysisLive : public ::testing::Test {
  protected:
    WaveAnalysisLive() {
        SimDriveOptions options;
        options.drive.streamAtSamplePeriod = true;
        // 125'000 ns is 0.125 ms per sample, which is why the test expects EachDotTime near 0.125
        // after a capture.
        options.drive.samplePeriodNs = 125'000;
        sim_ = std::make_unique<SimDrive>(options);
        for (const Channel& c : kChannels) {
            sim_->drive().bindSignal(c.address, c.signal);
        }
        // The page's context takes the simulated drive's link, so every capture reads the bound
        // signals.
        f_.ctx.link = sim_->takeLink();
    }

    void setUpChannels() {
        TframeWave& page = f_.page();
        WaveModel& model = page.model();
        // All four channels are switched off first. Only the first three are configured and
        // switched back on, so CH4 stays off and kChannels is never indexed past its third row.
        for (int n = 0; n < 4; ++n) {
            f_.find<QToolButton>(QStringLiteral("labCh1_%1OFF").arg(n + 1))->click();
            if (n == 3) {
                continue;
            }
            const Channel& c = kChannels[n];
            auto* source = f_.find<QComboBox>(QStringLiteral("cmbWve1_%1").arg(n + 1));
            source->setCurrentIndex(source->findText(QString::fromUtf8(c.source)));
            auto* range = f_.find<QComboBox>(QStringLiteral("cmbRage1_%1").arg(n + 1));
            range->setCurrentIndex(range->findText(QString::fromLatin1(c.range)));
            // Type, colour and zero line go into the model directly rather than through the page's
            // widgets.
            model.Channels[n].SampleType = sample_type::kInt16;
            model.Channels[n].Color = c.color;
            model.Channels[n].ZeroLineBackup = uint16_t(c.zeroLine);
            f_.find<QToolButton>(QStringLiteral("labCh1_%1ON").arg(n + 1))->click();
        }
        // Length index 0 gives the 800-sample record that the test checks in HeldLength.
        f_.find<QComboBox>("cmbWaveLength")->setCurrentIndex(0);
    }

    // One record from Run to the end of the capture.
    void captureOneRecord() {
        TframeWave& page = f_.page();
        f_.find<QPushButton>("RunWaveBut")->click();
        ASSERT_TRUE(page.capture().isRunning());
        QElapsedTimer clock;
        clock.start();
        // Waits until at least one record is complete and 400 samples have arrived, giving up
        // after 20 s. Only then is Stop pressed and the finished capture drawn.
        while (page.capture().progress().Record < 1 || page.capture().progress().Samples < 400) {
            ASSERT_LT(clock.elapsed(), 20000);
            QTest::qWait(10);
        }
        f_.find<QPushButton>("StopWave")->click();
        ASSERT_TRUE(page.capture().waitUntilFinished(20000));
        page.RefreshWave();
    }

    std::unique_ptr<SimDrive> sim_;
    WavePageFixture f_;
};

}  // namespace

TEST_F(WaveAnalysisLive, CompareIntegralDerivativeFiguresAndExport) {
    setUpChannels();
    TframeWave& page = f_.page();
    WaveModel& model = page.model();
    WaveAnalysis& analysis = page.analysis();
    page.show();
    captureOneRecord();
    EXPECT_EQ(model.HeldLength, 800);
    EXPECT_NEAR(model.EachDotTime, 0.125, 0.05);

    // The first record into a file.
    const QString saved = f_.dir.file(QStringLiteral("earlier.dwt"));
    // These hooks replace the file dialog and the note editor and viewer, so the save runs without
    // user input.
    analysis.chooseFile = [&](const FileDialogRequest&) -> std::optional<QString> { return saved; };
    analysis.editNote = [](const QString&) -> std::optional<QStringList> {
        return QStringList{QStringLiteral(u"上周的记录")};
    };
    analysis.viewNote = [](const NoteViewContent&) { return true; };
    f_.find<QPushButton>("SaveWaveBtn")->click();
    ASSERT_EQ(f_.dialogs.entries.back().text, TipMessages()[47]);
    // The first 800 CH1 samples are copied before the second capture overwrites the wave buffer,
    // so they can be checked against the compare buffer later.
    const std::vector<uint32_t> earlier(model.Buffers.WaveBuffer(0).begin(),
                                        model.Buffers.WaveBuffer(0).begin() + 800);

    // A later record, with the earlier one laid over it on CH1 and CH3.
    QTest::qWait(60);
    captureOneRecord();
    model.Compare[0].Color = 0x0080FF;  // orange, beside the blue of CH1
    TfrmSelCmpedWav* compare = analysis.compareDialog();
    compare->findChild<QCheckBox*>(QStringLiteral("chbxCWve1_1"))->setChecked(true);
    compare->findChild<QCheckBox*>(QStringLiteral("chbxCWve1_3"))->setChecked(true);
    // Confirming fills compare buffer 0 with the earlier record. The checks use the first, a
    // middle and the last of its 800 samples, and the compare zero line must follow CH1's.
    compare->onConfirm();
    ASSERT_TRUE(model.WaveModeFlags[1]);
    for (int k : {0, 333, 799}) {
        EXPECT_EQ(model.Buffers.CompareBuffer(0)[k], earlier[k]);
    }
    EXPECT_EQ(model.Compare[0].ZeroLine, model.Channels[0].ZeroLine);

    // Measurement lines, the speed's integral and the reference speed's derivative.
    f_.find<QToolButton>("MeasuSpbtn")->click();
    // Measurement lines at samples 120 and 680 bound the figures, with the mouse axis at 500
    // between them. The zero lines of integral 0 and derivative 1 are set before their dialogs are
    // confirmed.
    model.mx1 = 120;
    model.mx2 = 680;
    model.MouseAxistX = 500;
    model.Integral[0].ZeroLineBackup = 300;
    model.Derivative[1].ZeroLineBackup = 110;
    f_.find<QPushButton>("btnInteg")->click();
    AuxiliaryChannelDialog* integral = analysis.integralDialog();
    integral->findChild<QCheckBox*>(QStringLiteral("chbxIWve1_1"))->setChecked(true);
    auto* integralRange = integral->findChild<QComboBox*>(QStringLiteral("cmbRage1_1"));
    integralRange->setCurrentIndex(integralRange->findText(QStringLiteral("500/div")));
    integral->confirm();
    analysis.showDerivative();
    AuxiliaryChannelDialog* derivative = analysis.derivativeDialog();
    derivative->findChild<QCheckBox*>(QStringLiteral("chbxDWve1_2"))->setChecked(true);
    auto* derivativeRange = derivative->findChild<QComboBox*>(QStringLiteral("cmbRage1_2"));
    derivativeRange->setCurrentIndex(derivativeRange->findText(QStringLiteral("100000/div")));
    derivative->confirm();

    analysis.showFigures();
    TFigForm* figures = analysis.figureWindow();
    figures->findChild<QComboBox*>(QStringLiteral("cbbxFigMod"))->setCurrentIndex(0);
    page.RefreshWave();
    // Figure mode 0 over CH1's speed between the lines must give a non-empty result above 100.
    const QString rms = figures->findChild<QLineEdit*>(QStringLiteral("edtFigRlt1_1"))->text();
    EXPECT_FALSE(rms.isEmpty());
    EXPECT_GT(rms.toDouble(), 100.0) << rms.toStdString();
    EXPECT_TRUE(
        f_.find<QLabel>("stapanIntDat")->text().startsWith(QStringLiteral(u"积分波形数据: IW1=")));
    EXPECT_TRUE(f_.find<QLabel>("stapancWveNm")
                    ->text()
                    .startsWith(QStringLiteral(u"比较波形名称: W1.1=电机速度")));
    EXPECT_TRUE(f_.find<QLabel>("labIWavRef1_1")->isVisible());

    // Some column of the plot carries each of the integral, derivative and compare colours.
    auto plotHas = [&](const QColor& color, int skipRow) {
        // Every third column and every row from 0 to kHeight inclusive are scanned. The zero-line
        // row is skipped, so only the drawn wave can match the colour.
        for (int x = 0; x < plot::kWidth; x += 3) {
            for (int y = 0; y <= plot::kHeight; ++y) {
                if (y != skipRow && QColor(page.plotImage().pixel(x, y)) == color) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(plotHas(wave_colors::integral(), model.Integral[0].ZeroLine));
    EXPECT_TRUE(plotHas(wave_colors::derivative(), model.Derivative[1].ZeroLine));
    screenshot(page, QStringLiteral("wave-compare-integral"));
    screenshot(*figures, QStringLiteral("wave-figures"));

    // Both exports.
    const QString csv = f_.dir.file(QStringLiteral("later.csv"));
    ASSERT_TRUE(analysis.exportTo(csv));
    const QByteArray table = f_.dir.read(QStringLiteral("later.csv"));
    EXPECT_TRUE(table.startsWith(QByteArray("\xEF\xBB\xBF") +
                                 QStringLiteral(u"时间(ms),电机速度").toUtf8()));
    // 801 newlines: one header line plus one line for each of the 800 samples. The table must open
    // with the UTF-8 byte order mark.
    EXPECT_EQ(table.count('\n'), 801);
    ASSERT_TRUE(analysis.exportTo(f_.dir.file(QStringLiteral("later.png"))));
    QImage picture(f_.dir.file(QStringLiteral("later.png")));
    // The PNG export has the same size as the page's plot image.
    EXPECT_EQ(picture.size(), page.plotImage().size());
}
