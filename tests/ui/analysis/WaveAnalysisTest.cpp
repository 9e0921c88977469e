/*
 * GUI tests of the oscilloscope page's analysis tools. Each test fills a page with the same held
 * record, then drives the real buttons and dialogs. The file dialog and the note dialogs are
 * swapped for lambdas, so saving and importing need no user. The tests check the figures window
 * against the measurement lines, the integral and derivative traces and their markers, and the
 * find-source window following the focused channel combo.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "../scope/WavePageFixture.h"
#include "analysis/AuxiliaryChannelDialog.h"
#include "analysis/TFigForm.h"
#include "analysis/TfrmFindWveHead.h"
#include "analysis/WaveAnalysis.h"
#include "scope/SampleType.h"
#include "scope/WaveColors.h"
#include "scope/WaveModel.h"
#include "shell/TipMessages.h"

using namespace tevra;
using namespace tevra::test;

namespace {

template <typename T>
T* child(QWidget* w, const char* name) {
    // A missing child is reported with a non-fatal expectation and nullptr is returned, so the
    // caller must not use the result after a failure.
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// A held record on CH1 and CH2 of the demo page: CH1 a constant 1000 on the motor speed
// source, CH2 a ramp.
void holdRecord(WaveModel& m) {
    // 800 samples per buffer. CH1 is 1000 everywhere and CH2 holds its own index, so the mean of
    // CH2 between two lines is the midpoint of their positions.
    for (int k = 0; k < 800; ++k) {
        m.Buffers.WaveBuffer(0)[k] = 1000;
        m.Buffers.WaveBuffer(1)[k] = uint32_t(k);
    }
    for (int n : {0, 1}) {
        // Both channels are read as 16-bit signed samples, whatever the buffers' 32-bit storage
        // holds.
        m.Channels[n].SampleType = sample_type::kInt16;
    }
    m.Channels[0].IntegralScale = 6.0;
    m.Channels[0].IntegralUnit = QStringLiteral("°");
    // HeldLength covers all 800 samples, which marks the record as held rather than live.
    m.HeldLength = 800;
    m.ScreenCount = 1;
    m.EachDotTime = 1.0;
    // Measurement lines sit at samples 200 and 300. For CH2 the figures window's mean over that
    // stretch is (200 + 300) / 2 = 250.
    m.mx1 = 200;
    m.mx2 = 300;
    m.MouseAxistX = 300;
}

}  // namespace

// Save through the page's button, import into a fresh page: the same samples in the same
// slots, the imported names in the status bar.
TEST(WaveAnalysisPage, SaveAndImportThroughTheButtons) {
    WavePageFixture f;
    TframeWave& page = f.page();
    holdRecord(page.model());
    WaveAnalysis& a = page.analysis();
    const QString file = f.dir.file(QStringLiteral("page.dwt"));
    // Replaces the file dialog. Checking the title proves the save path asked for a save, and the
    // same path is reused for the import.
    a.chooseFile = [&](const FileDialogRequest& r) -> std::optional<QString> {
        EXPECT_EQ(r.title, QStringLiteral(u"保存波形"));
        return file;
    };
    // Stands in for the note editor, so the save gets a one-line note without a dialog.
    a.editNote = [](const QString& prompt) -> std::optional<QStringList> {
        EXPECT_EQ(prompt, QStringLiteral(u"在此输入波形备注"));
        return QStringList{QStringLiteral("page")};
    };
    f.find<QPushButton>("SaveWaveBtn")->click();
    ASSERT_FALSE(f.dialogs.entries.empty());
    // The last recorded message is compared with the tip table entry rather than with literal
    // text.
    EXPECT_EQ(f.dialogs.entries.back().text, TipMessages()[47]);

    // A second fixture gives a fresh page with no record, so every sample it holds after the
    // import came from the file.
    WavePageFixture g;
    TframeWave& other = g.page();
    WaveAnalysis& b = other.analysis();
    b.chooseFile = [&](const FileDialogRequest& r) -> std::optional<QString> {
        EXPECT_EQ(r.title, QStringLiteral(u"导入波形文件"));
        return file;
    };
    int viewed = 0;
    // The counter shows that the imported note is shown exactly once.
    b.viewNote = [&](const NoteViewContent& content) {
        ++viewed;
        EXPECT_EQ(content.caption, QStringLiteral(u"导入波形备注"));
        return true;
    };
    g.find<QPushButton>("ImportWaveBtn")->click();
    EXPECT_EQ(viewed, 1);
    ASSERT_FALSE(g.dialogs.entries.empty());
    EXPECT_EQ(g.dialogs.entries.back().text, TipMessages()[51]);
    for (int n : {0, 1}) {
        // First, second, middle and last samples of each channel are enough to catch a shifted or
        // truncated import.
        for (int k : {0, 1, 400, 799}) {
            EXPECT_EQ(other.model().Buffers.WaveBuffer(n)[k],
                      page.model().Buffers.WaveBuffer(n)[k]);
        }
    }
    // The status bar labels are checked only after a redraw.
    other.RefreshWave();
    EXPECT_TRUE(
        g.find<QLabel>("stapanImWveNm")->text().startsWith(QStringLiteral(u"导入波形名称: W1.1=")));
    EXPECT_EQ(g.find<QLabel>("stapanImFleNm")->text(), QStringLiteral(u"文件名: ") + file);
}

// The calculation window follows the measurement lines on each tick; the integral and
// oscillation modes use every sample.
TEST(WaveAnalysisPage, FiguresWindowRefreshesWithTheLines) {
    WavePageFixture f;
    TframeWave& page = f.page();
    holdRecord(page.model());
    // The measurement lines must be on before the figures window has a stretch to compute over.
    f.find<QToolButton>("MeasuSpbtn")->click();
    ASSERT_TRUE(page.model().MeasureLinesOn);
    f.find<QPushButton>("btnFigure")->click();
    TFigForm* fig = page.analysis().figureWindow();
    ASSERT_TRUE(fig->isVisible());
    auto* mode = child<QComboBox>(fig, "cbbxFigMod");
    mode->setCurrentIndex(1);
    page.RefreshWave();
    // Mode 1 gives means: 1000 for the constant CH1 and 250 for the CH2 ramp between the lines at
    // 200 and 300.
    EXPECT_EQ(child<QLineEdit>(fig, "edtFigRlt1_1")->text(), QStringLiteral("1000"));
    EXPECT_EQ(child<QLineEdit>(fig, "edtFigRlt1_2")->text(), QStringLiteral("250"));
    EXPECT_EQ(child<QGroupBox>(fig, "grbxFigMod")->title(), QStringLiteral(u"平均值"));
    // The third result field stays empty because the record has only two channels.
    EXPECT_EQ(child<QLineEdit>(fig, "edtFigRlt1_3")->text(), QString());

    // Hits3 is chosen first so the test can show that mode 3 moves the choice back to Hits1 and
    // disables Hits2.
    child<QRadioButton>(fig, "rbtnHits3")->setChecked(true);
    mode->setCurrentIndex(3);
    EXPECT_TRUE(child<QRadioButton>(fig, "rbtnHits1")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(fig, "rbtnHits2")->isEnabled());
    page.RefreshWave();
    EXPECT_EQ(child<QLineEdit>(fig, "edtFigRlt1_1")->text(), QStringLiteral("606°"));
    // Going back to mode 0 makes Hits2 available again.
    mode->setCurrentIndex(0);
    EXPECT_TRUE(child<QRadioButton>(fig, "rbtnHits2")->isEnabled());

    // Switching the lines off empties the results.
    f.find<QToolButton>("MeasuSpbtn")->click();
    EXPECT_FALSE(page.model().MeasureLinesOn);
    EXPECT_EQ(child<QLineEdit>(fig, "edtFigRlt1_1")->text(), QString());
}

// Integral and derivative traces: the dialog's confirm shows the traces in their colours
// with their markers and readout; leaving hides them.
TEST(WaveAnalysisPage, IntegralAndDerivativeTraces) {
    WavePageFixture f;
    TframeWave& page = f.page();
    holdRecord(page.model());
    // Set directly on the model rather than through the button, so the traces have a stretch
    // without opening the figures window.
    page.model().MeasureLinesOn = true;
    // The integral's zero line at y = 400 is what the pixel check at (100, 400) below depends on.
    page.model().Integral[0].ZeroLineBackup = 400;
    page.model().Derivative[1].ZeroLineBackup = 100;
    page.show();

    f.find<QPushButton>("btnInteg")->click();
    AuxiliaryChannelDialog* integral = page.analysis().integralDialog();
    ASSERT_TRUE(integral->isVisible());
    // A confirm with no channel checked records tip 13 and keeps the dialog open.
    child<QPushButton>(integral, "btnOpenInte")->click();
    EXPECT_TRUE(integral->isVisible()) << "nothing checked: the dialog stays";
    EXPECT_EQ(f.dialogs.entries.back().text, TipMessages()[13]);
    child<QCheckBox>(integral, "chbxIWve1_1")->setChecked(true);
    child<QPushButton>(integral, "btnOpenInte")->click();
    EXPECT_FALSE(integral->isVisible());

    // Opens the derivative dialog without a button, through the analysis object.
    page.analysis().showDerivative();
    AuxiliaryChannelDialog* derivative = page.analysis().derivativeDialog();
    child<QCheckBox>(derivative, "chbxDWve1_2")->setChecked(true);
    child<QPushButton>(derivative, "btnOpenDeri")->click();

    // Markers, readout and plot image are only current after a redraw.
    page.RefreshWave();
    auto* marker = f.find<QLabel>("labIWavRef1_1");
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->text(), QStringLiteral("I1.1->"));
    EXPECT_EQ(f.find<QLabel>("labDWavRef1_2")->text(), QStringLiteral("D1.2->"));
    EXPECT_EQ(f.find<QLabel>("stapanIntDat")->text(),
              QStringLiteral(u"积分波形数据: IW1=606°   求导波形数据: DW2=1000/s "));
    // Left of the stretch the integral is 0: its trace lies on its zero line, in teal.
    EXPECT_EQ(QColor(page.plotImage().pixel(100, 400)), wave_colors::integral());

    // Leaving clears the integral's mode flag and hides its markers.
    page.analysis().leaveIntegral();
    EXPECT_FALSE(page.model().WaveModeFlags[2]);
    EXPECT_FALSE(marker->isVisible());
}

// Ctrl+F in a source combo opens the search for that channel; entering another combo
// binds it there; closing stores the text of the channel it is bound to.
TEST(WaveAnalysisPage, FindWaveSourceFollowsTheCombos) {
    WavePageFixture f(true);
    TframeWave& page = f.page();
    page.show();
    auto* ch1 = f.find<QComboBox>("cmbWve1_1");
    auto* ch2 = f.find<QComboBox>("cmbWve1_2");
    // Focus must be on CH1's combo for Ctrl+F to open the search for CH1.
    ch1->setFocus();
    QTest::keyClick(ch1, Qt::Key_F, Qt::ControlModifier);
    TfrmFindWveHead* find = page.analysis().findWindow();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->windowTitle(), QStringLiteral(u"查找 CH1"));
    auto* text = child<QLineEdit>(find, "edtFind");
    text->setText(QStringLiteral("curr"));
    // The first confirm selects the first match and writes it through to the model's source index.
    // A second confirm moves on to the next match.
    child<QPushButton>(find, "btnConfirm")->click();
    const int first = ch1->currentIndex();
    EXPECT_TRUE(ch1->currentText().contains(QStringLiteral("curr"), Qt::CaseInsensitive));
    EXPECT_EQ(page.model().Channels[0].SourceIndex, first);
    child<QPushButton>(find, "btnConfirm")->click();
    EXPECT_NE(ch1->currentIndex(), first);

    // The FocusIn event is sent directly, so the find window rebinds to CH2 without real keyboard
    // focus moving.
    QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(ch2, &entered);
    EXPECT_EQ(find->windowTitle(), QStringLiteral(u"查找 CH2"));
    text->setText(QStringLiteral("volt"));
    // Cancel still stores the search text, under the section of the channel the window is bound to
    // at that moment.
    child<QPushButton>(find, "btnCancel")->click();
    EXPECT_EQ(f.ctx.config.readString(QStringLiteral("cmbWveFind12"), QStringLiteral("edtFind")),
              QStringLiteral("volt"));
    // CH1's section never gets the key, because the window was rebound before any close.
    EXPECT_FALSE(f.ctx.config.hasKey(QStringLiteral("cmbWveFind11"), QStringLiteral("edtFind")));
}
