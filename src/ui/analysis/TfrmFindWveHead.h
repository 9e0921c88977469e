#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tevra {

class IniFile;

// "查找 CH1" .. "查找 CH4": finds the next entry of a channel's source combo that contains
// a text. One window serves the four combos; Ctrl+F in a combo (or the focus entering
// another combo while it shows) binds it to that combo. Modeless, on top.
class TfrmFindWveHead : public QWidget {
    Q_OBJECT
  public:
    // Reads the window position (section frmFindWveHead, Left and Top).
    TfrmFindWveHead(IniFile& config, QWidget* parent);

    // Binds the window to channel 0..3 and its combo: caption, the channel's remembered
    // text and case option; shows it and brings it to the front. The text of the channel
    // bound before is not saved.
    void bind(int channel, QComboBox* combo);
    int channel() const { return channel_; }

    // FindWaveSource. Selects the found item through onFound.
    void findNext();
    // Writes the window position (when the main window closes).
    void savePosition(IniFile& config) const;

    // The item to select (-1 when the search selected nothing); the owner selects it
    // without the combo's change action and, with automatic data types, sets the channel's
    // type from the source now selected.
    std::function<void(int channel, int index)> onFound;
    std::function<void(QWidget* control, const QString& text)> balloon;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    IniFile& config_;
    QComboBox* combo_ = nullptr;
    int channel_ = 0;
    QLineEdit* edtFind_ = nullptr;
    QCheckBox* chbxUpLow_ = nullptr;
};

}  // namespace tevra
