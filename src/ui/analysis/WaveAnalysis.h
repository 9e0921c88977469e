#pragma once

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

#include "analysis/AuxiliaryTraces.h"
#include "parameters/ParameterFiles.h"
#include "scope/WaveFile.h"
#include "scope/WaveRenderer.h"
#include "scope/display/ScrollRules.h"

class QAction;
class QComboBox;
class QMenu;
class QWidget;

namespace tevra {

struct AppContext;
class AuxiliaryChannelDialog;
class StatusProgress;
class TFigForm;
class TfrmFindWveHead;
class TfrmSelCmpedWav;
class UserDialogs;
class WaveModel;
struct WaveStatusTexts;

// What the analysis needs from the wave page.
struct WaveAnalysisHost {
    std::function<bool()> captureRunning;
    std::function<WaveShiftMode()> shiftMode;
    // Something the plot shows changed: redraw it now.
    std::function<void()> redraw;
    // The plot as last drawn.
    std::function<const QImage&()> plotImage;
    // The identity labels of the connection page.
    std::function<WaveFileIdentity()> identity;
    // Select item `index` of a source combo without its change action (the find window).
    std::function<void(int channel, int index)> selectSource;
    // The wave-shift tool: shown after a compare import; set to "无限制" and closed when
    // compare mode is left or nothing was chosen.
    std::function<void()> showShiftTool;
    std::function<void()> closeShiftTool;
    std::function<void()> help;
    std::function<void(QWidget* control, const QString& text, const QString& title, int icon)>
        balloon;
};

// The wave page's files and analysis, wired in one place so the page only forwards its
// buttons and menu items: save and import of wave files, export, the calculation window,
// the integral and derivative traces, the compare wave and the source search. Owns the
// windows and the trace buffers.
class WaveAnalysis : public QObject {
    Q_OBJECT
  public:
    WaveAnalysis(AppContext& ctx, WaveModel& model, WaveStatusTexts& texts, UserDialogs& dialogs,
                 WaveAnalysisHost host, QWidget* page);
    ~WaveAnalysis() override;

    // Connects the page's buttons (SaveWaveBtn, ImportWaveBtn, btnCompare, btnInteg,
    // btnFigure) and adds the popup menu's items (compare, integral, derivative and their
    // leave items, "导出&") before `before`.
    void wire(QWidget* page, QMenu* popup, QAction* before);

    // SaveWaveBtn and ImportWaveBtn (nothing while a capture runs).
    bool SaveWave();
    bool ImportWave();
    // "导出": the held record as CSV or the plot as PNG, by the chosen name's extension
    // (nothing while a capture runs).
    bool ExportWave();
    bool exportTo(const QString& fileName);

    // btnFigure, btnInteg / pmiInteg, pmiExitInteg, pmiDerivative, pmiExitDerivative,
    // btnCompare / pmiCompare, pmiExitCompare.
    void showFigures();
    void showIntegral();
    void leaveIntegral();
    void showDerivative();
    void leaveDerivative();
    void showCompare();
    void leaveCompare();
    // Ctrl+F in a source combo; the focus entering a source combo.
    void findSource(int channel, QComboBox* combo);
    void sourceComboEntered(int channel, QComboBox* combo);

    // The wave part of the refresh tick before the redraw: the figures, then the integral
    // and derivative traces (while the measurement lines are on and no capture runs).
    void tick();
    // The traces to draw over the received ones, and their readout at the mouse axis.
    std::vector<OverlayTrace> overlays();
    // The measurement lines were switched off.
    void measureLinesOff();
    void setChannelColours(const std::array<QColor, 4>& colours);

    AuxiliaryTraces& traces() { return traces_; }
    TFigForm* figureWindow();
    AuxiliaryChannelDialog* integralDialog();
    AuxiliaryChannelDialog* derivativeDialog();
    TfrmSelCmpedWav* compareDialog();
    TfrmFindWveHead* findWindow() const { return find_; }

    // The dialogs the file actions run; tests replace them.
    FileChooser chooseFile;
    NoteEditor editNote;
    NoteViewer viewNote;

  private:
    struct FileContext;
    void saveClicked();
    void importClicked();
    void exportClicked();
    int receivedOffset() const;
    void confirmCompare();
    void changed();
    void saveSettings();

    AppContext& ctx_;
    WaveModel& model_;
    WaveStatusTexts& texts_;
    UserDialogs& dialogs_;
    WaveAnalysisHost host_;
    QWidget* page_;
    AuxiliaryTraces traces_;
    std::unique_ptr<StatusProgress> progress_;
    TFigForm* figures_ = nullptr;
    AuxiliaryChannelDialog* integral_ = nullptr;
    AuxiliaryChannelDialog* derivative_ = nullptr;
    TfrmSelCmpedWav* compare_ = nullptr;
    TfrmFindWveHead* find_ = nullptr;
};

}  // namespace tevra
