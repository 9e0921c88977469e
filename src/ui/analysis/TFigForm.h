#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>

#include "analysis/Figures.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tevra {

class IniFile;

// The calculation window "计算": one figure per received channel between the measurement
// lines, in one of five modes, refreshed by the wave page's timer while it shows. Modeless,
// on top of the main window.
class TFigForm : public QWidget {
    Q_OBJECT
  public:
    // Selects the stored mode FigTy (section SystemSet, default 0).
    TFigForm(const IniFile& config, QWidget* parent);

    // The combo's item index (-1 when FigTy named no item) and SampleStep 1..3.
    int mode() const;
    int sampleStep() const;

    // One tick's results: edits of channels that are off emptied and greyed, the texts
    // computed written, the group titled with the mode.
    void showResults(const FigureResults& results);
    // The measurement lines were switched off: every edit emptied and greyed.
    void clearResults();
    // The result edits in the received channels' colours.
    void setChannelColours(const std::array<QColor, 4>& colours);
    // FigTy := the combo's item index.
    void saveSettings(IniFile& config) const;

    std::function<void()> onHelp;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void modeChanged();
    void setEditLook(int channel, bool on);

    QWidget* topStrip_ = nullptr;
    QWidget* bottomStrip_ = nullptr;
    std::array<QRadioButton*, 3> rbtnHits_{};
    QGroupBox* grbxFigMod_ = nullptr;
    std::array<QLineEdit*, 4> edtFigRlt_{};
    QLabel* modeLabel_ = nullptr;
    QComboBox* cbbxFigMod_ = nullptr;
};

}  // namespace tevra
