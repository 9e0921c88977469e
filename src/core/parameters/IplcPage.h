#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "description/DriveDescription.h"
#include "parameters/ParameterDetails.h"
#include "parameters/ParameterGridModel.h"

namespace tevra {

class DriveLink;
class ReadFailureReporter;
class StatusProgress;
class UserDialogs;

// The eight labelled edits of the iPLC page, in the order the group buttons and the refresh
// flags handle them.
enum class IplcField {
    PulseCoefficient,    // edtLpcmPulseCoff "脉冲系数"
    TravelCoefficient,   // edtLpcmDistanCoff "行程系数"
    OriginMode,          // edtLpcmFinOrgMode "寻原点模式"
    OriginDirection,     // edtLpcmOriFindDir "找原点电机方向"
    OriginSpeed,         // edtLpcmJogSp "找原点电机速度"
    OriginCompensation,  // edtLpcmOriCmpDistan "找原点补偿行程"
    OriginZPulses,       // edtLpcmZNumber "寻原点Z相个数"
    OriginLowSpeed,      // edtLpcmLowSp "寻原点低速速度"
};
inline constexpr int kIplcFieldCount = 8;
// The edit's object name and its label caption.
const char* IplcFieldEditName(IplcField field);
QString IplcFieldLabel(IplcField field);

// A segment's control word as the radio buttons show it.
struct IplcControlWord {
    int trigger = 0;           // bits 0-1 on X4: 0 level, 1 rising edge, 2 automatic, 3 continuous
    bool startOutput = false;  // bit 8, Y4
    bool endOutput = false;    // bit 9, Y5
    bool emergencyStop = false;  // bit 12, stop input X2: decelerate or emergency stop
    int positioning = 0;         // bits 13-15: 0 relative, 1 absolute, 2 constant speed, 3 torque,
                                 // 4 self-reversing

    // The word: bits 2-7, 10 and 11 are 0.
    uint16_t word() const;
    // The buttons for a word read from the drive; the positioning mode changes only for a
    // word below 0xA000 (otherwise it keeps `previous`'s).
    static IplcControlWord fromWord(uint16_t word, const IplcControlWord& previous);
    bool operator==(const IplcControlWord&) const = default;
};

// The results of WriteIplcField.
enum class IplcWriteResult {
    NotFound = -1,          // no entry for the edit's label
    NotWritten = 0,         // a type that is not written
    RefusedRange = 1,       // a user's value out of range (message 56 shown)
    Declined = 2,           // the administrator said No to message 54
    RamWritten = 3,         // RAM choice, written
    RamFailed = 4,          // RAM choice, failed
    EepromWritten = 5,      // EEPROM choice, RAM and the three images written
    EepromFailed = 6,       // EEPROM choice, the images were not written
    EepromOnlyWritten = 7,  // EEPROM choice, the images written but the RAM write failed
};

// The iPLC page without its window: the segment list and grid, the description of the
// selected segment parameter with its value boxes, the eight labelled edits of the system
// and origin-search groups, the control word of the selected segment, the four refresh
// flags and the page services of the polling scheduler (order 11).
class IplcPage : public QObject {
    Q_OBJECT
  public:
    enum class Target { Ram, Eeprom };

    IplcPage(DriveLink& link, UserDialogs& dialogs, ReadFailureReporter& readFailures,
             bool administrator, QObject* parent = nullptr);

    // Creation: the [LpcmPara] entries, FillSegmentGrid, SelectSegment, ShowSegmentDetails.
    void SetEntries(IplcParameterList entries);
    const IplcParameterList& entries() const { return entries_; }
    ParameterGridModel& grid() { return grid_; }
    const ParameterGridModel& grid() const { return grid_; }
    // "第1段定长行程参数" .. "第8段定长行程参数".
    static QStringList SegmentTitles();

    // Grid rows: one per entry with Index not 0, in list order: the Address in hexadecimal,
    // the trimmed name, "未知".
    void FillSegmentGrid();

    int selectedSegment() const { return segment_; }  // 0..7
    int selectedRow() const { return row_; }          // 1.. (0: none)
    // A click in the segment list: selects the segment's first grid row and titles the
    // control word group "段%d控制字设置".
    void SelectSegment(int segment);
    // A click in the grid: selects the row and ShowSegmentDetails.
    void SelectRow(int row);
    // The description, the value boxes, the segment of the row (the group title becomes
    // "段%d控制字") and, while connected, LoadControlWord.
    void ShowSegmentDetails();
    const IplcParameterEntry* selectedEntry() const;

    const QVector<DetailParagraph>& details() const { return details_; }
    const QString& currentValueText() const { return currentValue_; }
    const QString& newValueText() const { return newValue_; }
    void setNewValueText(const QString& text) { newValue_ = text; }
    QString controlWordCaption() const { return controlWordCaption_; }

    // The RAM/EEPROM choices: the segment parameter's (writeRAM / WriteEEPROM), the system
    // group's, the origin group's and the control word group's.
    Target segmentTarget = Target::Ram;
    Target systemTarget = Target::Ram;
    Target originTarget = Target::Ram;
    Target controlWordTarget = Target::Ram;

    // btnSetSectLPCMPara: range check and write of the selected grid parameter, read-back.
    void WriteSegmentParameter();
    // Reads the selected row's value into its cell and the parameter page's row.
    void ReadBackSegmentParameter();

    // The labelled edits: their texts ("未知" until read) and their entries.
    QString fieldText(IplcField field) const { return fields_[static_cast<size_t>(field)]; }
    void setFieldText(IplcField field, const QString& text);
    const IplcParameterEntry* fieldEntry(IplcField field) const;
    // Reads one edit's value from the drive.
    void ReadIplcField(IplcField field);
    // Writes one edit's value with its group's EEPROM choice.
    IplcWriteResult WriteIplcField(IplcField field, bool eeprom);
    // btnSetLPCMCoffPara and btnSetFindORG: the group's edits in order, failures reported
    // one by one, the last edit's result deciding the final message; then the group's
    // refresh flag. A text that is not an integer stops the group with message 36 before
    // anything is sent.
    void WriteSystemParameters();
    void WriteOriginParameters();
    // The tool tip of an edit after a click: six lines with number, name, value, range,
    // unit and description.
    QString FieldHint(IplcField field) const;

    const IplcControlWord& controlWord() const { return controlWord_; }
    void setControlWord(const IplcControlWord& word) { controlWord_ = word; }
    // The control word of the selected segment into the buttons (a failed read leaves them).
    void LoadControlWord();
    // btnSetSectLPCMCtrlWord: the buttons' word into the drive (RAM, or RAM and then the
    // three images), the row read back, message 23/22 or 26/27 (28 when only the images
    // were written).
    void WriteControlWord();

    // WriteParameter of the parameter page wrote a parameter: re-read its row and any
    // labelled edit bound to it (the control word too when the row is one).
    void RefreshIplcRow(uint16_t pr);

    // Page flags of the scheduler; all four are set at connect.
    bool IplcRefreshRequested = false;
    bool IplcCoefficientRefreshPending = false;
    bool IplcOriginRefreshPending = false;
    bool IplcControlWordRefreshPending = false;
    // Popup item "刷新&": also while disconnected (the refresh waits for a connection).
    void RequestRefresh() { IplcRefreshRequested = true; }
    // Scheduler order 11 (page showing and connected): the four flags in order.
    void RunService(StatusProgress* progress);
    void LinkStateChanged(bool connected);

    // The program's capture flag: while a capture runs the buttons are refused with message
    // 46 (the capture thread has the port).
    const std::atomic<bool>* captureRunning = nullptr;

    // The parameter page's part: its row of a Pr number takes a value cell, and its
    // selected parameter is shown again after a refresh.
    std::function<void(uint16_t pr, const QString& cell)> setParameterCell;
    std::function<void()> showParameterDetails;

  Q_SIGNALS:
    void gridRebuilt();
    void selectionChanged();  // segment, row or the control word caption
    void detailsChanged();
    void fieldsChanged();
    void controlWordChanged();
    void targetsChanged();

  private:
    int rowOfAddress(uint16_t address) const;
    const IplcParameterEntry* entryOfAddress(uint16_t address) const;
    const IplcParameterEntry* controlWordEntry() const;
    bool readRow(int row);
    void writeGroup(const std::vector<IplcField>& group, bool eeprom);
    bool connected() const;
    // Message 46 while a capture runs, else message 2 while disconnected; true when refused.
    bool refused();

    DriveLink& link_;
    UserDialogs& dialogs_;
    ReadFailureReporter& readFailures_;
    bool administrator_;
    IplcParameterList entries_;
    ParameterGridModel grid_;
    int segment_ = 0;
    int row_ = 0;
    QVector<DetailParagraph> details_;
    QString currentValue_;
    QString newValue_;
    QString controlWordCaption_;
    std::array<QString, kIplcFieldCount> fields_;
    IplcControlWord controlWord_;
};

}  // namespace tevra
