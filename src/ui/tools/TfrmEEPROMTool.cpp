/*
 * A non-modal, always-on-top dialog that reads and writes single EEPROM words over ctx_.link,
 * dumps a range into an eight-word-per-row grid, opens the parameter check window, and backs up or
 * imports the adaptive filter file. Every action that touches the drive first calls ToolRefused
 * with the link, the dialogs and the capture flag, and stops when it refuses. Dumped words are
 * kept in dumpWords_; showDump draws them in hex or decimal and runs again when the decimal box is
 * toggled. The check window is created on the first click and kept in check_; later clicks show or
 * close it. The adaptive buttons pick files through the replaceable chooseFile and store the last
 * path in the SystemSet config section.
 */
#include "tools/TfrmEEPROMTool.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "parameters/ParameterStatusWindow.h"
#include "shell/AppContext.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/TextUtil.h"
#include "tools/AdaptiveFile.h"
#include "tools/EepromTool.h"
#include "tools/TfrmCheckPara.h"

namespace tevra {
namespace {

// Config section for GainSavPath and GainOpenPath, the last backup and import paths the adaptive
// buttons start from.
const QString kSystemSet = QStringLiteral("SystemSet");

// Makes a named line edit with a length limit and tooltip and appends it as a labeled row of form;
// parent owns the widget and the caller keeps the pointer.
QLineEdit* labeledEdit(QFormLayout* form, QWidget* parent, const char* name, const QString& label,
                       const QString& text, int maxLength, const QString& hint = QString()) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    e->setToolTip(hint);
    form->addRow(label, e);
    return e;
}

// Makes a named push button with an optional tooltip; the caller places it in a layout.
QPushButton* button(QWidget* parent, const char* name, const QString& text,
                    const QString& hint = QString()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    return b;
}

}  // namespace

// status_ is the progress display that DumpEeprom reports into during a full read.
TfrmEEPROMTool::TfrmEEPROMTool(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), status_(std::make_unique<ParameterStatusWindow>(this)) {
    setObjectName(QStringLiteral("frmEEPROMTool"));
    setWindowTitle(QStringLiteral(u"存储器工具"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);
    resize(900, 600);

    auto* layout = new QHBoxLayout(this);
    // Column 0 holds each row's starting byte address; columns 1 to 8 hold eight 16-bit words.
    EPROStrGrid_ = new QTableWidget(0, 9, this);
    EPROStrGrid_->setObjectName(QStringLiteral("EPROStrGrid"));
    QStringList headers{QStringLiteral(u"地址")};
    for (int c = 1; c <= 8; ++c) {
        // Each header is a word's byte offset within its row, 2*(c-1); for example, column 3 is
        // offset 4.
        headers << hexText(2 * static_cast<uint64_t>(c - 1));
    }
    EPROStrGrid_->setHorizontalHeaderLabels(headers);
    EPROStrGrid_->verticalHeader()->hide();
    EPROStrGrid_->verticalHeader()->setDefaultSectionSize(20);
    EPROStrGrid_->horizontalHeader()->setDefaultSectionSize(62);
    EPROStrGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EPROStrGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    EPROStrGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(EPROStrGrid_, 1);
    // Uses the row count for an empty dump, so the grid has its address column before anything is
    // read.
    setRowCount(EepromDumpRows(0));

    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("pnlRight"));
    auto* sideLayout = new QVBoxLayout(side);
    auto* single = new QGroupBox(QStringLiteral(u"单字读写"), side);
    auto* form = new QFormLayout(single);
    LabeledEdit2_ = labeledEdit(form, single, "LabeledEdit2", QStringLiteral(u"地址(HEX)"),
                                QStringLiteral("12"), 8);
    LabeledEdit3_ = labeledEdit(form, single, "LabeledEdit3", QStringLiteral(u"数值(HEX)"),
                                QStringLiteral("1234"), 8);
    LabeledEdit3_->setValidator(nullptr);
    // textEdited fires only on user typing, not on setText, so uppercasing here does not call
    // itself again.
    connect(LabeledEdit3_, &QLineEdit::textEdited, this,
            [this](const QString& t) { LabeledEdit3_->setText(t.toUpper()); });
    auto* WriteEEPRomBtn =
        button(single, "WriteEEPRomBtn", QStringLiteral(u"设  置"), QStringLiteral(u"写EEPROM"));
    form->addRow(QString(), WriteEEPRomBtn);
    LabeledEdit4_ = labeledEdit(form, single, "LabeledEdit4", QStringLiteral(u"读取值(HEX)"),
                                QString(), 8, QStringLiteral(u"当前值"));
    auto* ReadEEPROMBtn =
        button(single, "ReadEEPROMBtn", QStringLiteral(u"读  取"), QStringLiteral(u"读EEPROM"));
    form->addRow(QString(), ReadEEPROMBtn);
    sideLayout->addWidget(single);

    auto* dump = new QGroupBox(QStringLiteral(u"全部读取"), side);
    auto* dumpForm = new QFormLayout(dump);
    I2cAdrLabEdit_ =
        labeledEdit(dumpForm, dump, "I2cAdrLabEdit", QStringLiteral(u"结束地址"),
                    QStringLiteral("1FFF"), 4, QStringLiteral(u"读取EEPROM的结束地址"));
    showTypeCK_ = new QCheckBox(QStringLiteral(u"十进制"), dump);
    showTypeCK_->setObjectName(QStringLiteral("showTypeCK"));
    dumpForm->addRow(QString(), showTypeCK_);
    auto* ReadAllEEPROMBtn = button(dump, "ReadAllEEPROMBtn", QStringLiteral(u"读  取 &W"));
    auto* CheckBtn = button(dump, "CheckBtn", QStringLiteral(u"校  验 &V"));
    dumpForm->addRow(QString(), ReadAllEEPROMBtn);
    dumpForm->addRow(QString(), CheckBtn);
    sideLayout->addWidget(dump);

    auto* adaptive = new QGroupBox(QStringLiteral(u"自适应滤波器"), side);
    auto* adaptiveRow = new QHBoxLayout(adaptive);
    auto* btnAdaBak = button(adaptive, "btnAdaBak", QStringLiteral(u"备 份 &B"));
    auto* btnAdaImp = button(adaptive, "btnAdaImp", QStringLiteral(u"导 入 &I"));
    adaptiveRow->addWidget(btnAdaBak);
    adaptiveRow->addWidget(btnAdaImp);
    sideLayout->addWidget(adaptive);
    sideLayout->addStretch(1);
    layout->addWidget(side);

    connect(WriteEEPRomBtn, &QPushButton::clicked, this, &TfrmEEPROMTool::WriteEEPRomBtnClick);
    connect(ReadEEPROMBtn, &QPushButton::clicked, this, &TfrmEEPROMTool::ReadEEPROMBtnClick);
    connect(ReadAllEEPROMBtn, &QPushButton::clicked, this, &TfrmEEPROMTool::ReadAllEEPROMBtnClick);
    connect(CheckBtn, &QPushButton::clicked, this, &TfrmEEPROMTool::CheckBtnClick);
    connect(btnAdaBak, &QPushButton::clicked, this, &TfrmEEPROMTool::btnAdaBakClick);
    connect(btnAdaImp, &QPushButton::clicked, this, &TfrmEEPROMTool::btnAdaImpClick);
    // Toggling redraws the words already read in the other base, without reading the drive again.
    connect(showTypeCK_, &QCheckBox::toggled, this, [this] { showDump(); });
    connect(EPROStrGrid_, &QTableWidget::cellClicked, this, &TfrmEEPROMTool::dumpCellClicked);

    // Default picker: a QFileDialog in save or open mode starting at start. In save mode any name
    // is accepted and .txt is added when the name has no suffix. An empty string means the dialog
    // was cancelled, and the callers stop on it.
    chooseFile = [this](bool save, const QString& start) {
        const QString title = QStringLiteral(u"自适应参数备份");
        const QString filter = QStringLiteral(u"自适应文件(*.txt);;*.*(*.*)");
        QFileDialog dialog(this, title, start, filter);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
}

TfrmEEPROMTool::~TfrmEEPROMTool() = default;

// Resizes the grid and rewrites column 0 of every row with 16*r, because each row covers eight
// two-byte words; for example, row 3 starts at byte 48 (0x30). Word columns are left to showDump.
void TfrmEEPROMTool::setRowCount(int rows) {
    EPROStrGrid_->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        auto* item = new QTableWidgetItem(hexText(16 * static_cast<uint64_t>(r)));
        item->setTextAlignment(Qt::AlignCenter);
        EPROStrGrid_->setItem(r, 0, item);
    }
}

// Checks for refusal, parses address and value, asks a yes/no question built from both, then
// writes. Returns true only when WriteEepromWord succeeds; refusal, bad input, a "no" or a failed
// write return false.
bool TfrmEEPROMTool::WriteEEPRomBtnClick() {
    UserDialogs& dialogs = *ctx_.dialogs;
    if (ToolRefused(*ctx_.link, dialogs, ctx_.CaptureRunning.load(), caption::information())) {
        return false;
    }
    const auto address = ParseEepromHex(LabeledEdit2_->text());
    const auto value = ParseEepromHex(LabeledEdit3_->text());
    if (!address || !value) {
        dialogs.showMessage(QStringLiteral(u"请输入不超过FFFF的十六进制地址和数值！"),
                            caption::error(), MessageIcon::Error);
        return false;
    }
    if (!dialogs.askYesNo(EepromWriteQuestion(*address, *value), caption::information(),
                          MessageIcon::Information)) {
        return false;
    }
    if (!ctx_.link->WriteEepromWord(*address, *value)) {
        dialogs.showMessage(QStringLiteral(u"写EEPROM失败！"), caption::information(),
                            MessageIcon::Error);
        return false;
    }
    return true;
}

// Reads one word and shows it in hex in the read-value field; on any failure the field keeps its
// previous text.
bool TfrmEEPROMTool::ReadEEPROMBtnClick() {
    UserDialogs& dialogs = *ctx_.dialogs;
    if (ToolRefused(*ctx_.link, dialogs, ctx_.CaptureRunning.load(), caption::information())) {
        return false;
    }
    const auto address = ParseEepromHex(LabeledEdit2_->text());
    if (!address) {
        dialogs.showMessage(QStringLiteral(u"请输入不超过FFFF的十六进制地址！"), caption::error(),
                            MessageIcon::Error);
        return false;
    }
    uint16_t w = 0;
    if (!ctx_.link->ReadEepromWord(*address, w)) {
        dialogs.showMessage(QStringLiteral(u"读EEPROM失败！"), caption::information(),
                            MessageIcon::Error);
        return false;
    }
    LabeledEdit4_->setText(hexText(w));
    return true;
}

// The grid is emptied before the read and stays empty while it runs. Afterwards every word that
// arrived is kept and shown, even when the read stopped early.
bool TfrmEEPROMTool::ReadAllEEPROMBtnClick() {
    UserDialogs& dialogs = *ctx_.dialogs;
    if (ToolRefused(*ctx_.link, dialogs, ctx_.CaptureRunning.load(), caption::information())) {
        return false;
    }
    const auto end = ParseEepromHex(I2cAdrLabEdit_->text());
    if (!end) {
        dialogs.showMessage(QStringLiteral(u"请输入十六进制的结束地址！"), caption::error(),
                            MessageIcon::Error);
        return false;
    }
    // A new dump starts on an empty grid.
    dumpWords_.clear();
    showDump();
    const EepromDumpResult r = DumpEeprom(*ctx_.link, *end, status_.get());
    dumpWords_ = r.words;
    showDump();
    // On an incomplete read, the message names the failing address in four hex digits and how many
    // words were read before it.
    if (!r.complete) {
        dialogs.showMessage(QStringLiteral(u"读EEPROM失败！\n读取地址0x%1失败，已读取%2个字。")
                                .arg(hexText(r.failedAddress, 4))
                                .arg(r.words.size()),
                            caption::information(), MessageIcon::Error);
        return false;
    }
    return true;
}

// Word k goes to row k/8, column k%8+1; for example, word 19 lands in row 2, column 4. Updates are
// switched off during the fill so the grid repaints once.
void TfrmEEPROMTool::showDump() {
    const bool decimal = showTypeCK_->isChecked();
    EPROStrGrid_->setUpdatesEnabled(false);
    const int rows = EepromDumpRows(dumpWords_.size());
    if (rows != EPROStrGrid_->rowCount()) {
        setRowCount(rows);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 1; c <= 8; ++c) {
            const qsizetype k = 8 * static_cast<qsizetype>(r) + (c - 1);
            QTableWidgetItem* item = EPROStrGrid_->item(r, c);
            const QString text =
                k < dumpWords_.size() ? EepromValueText(dumpWords_[k], decimal) : QString();
            // Cells past the dump that already exist get empty text, so a shorter dump leaves no
            // old values behind. Missing cells are created only when they have text.
            if (!item) {
                if (text.isEmpty()) {
                    continue;
                }
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                EPROStrGrid_->setItem(r, c, item);
            }
            item->setText(text);
        }
    }
    EPROStrGrid_->setUpdatesEnabled(true);
}

// Turns a cell back into its byte address 16*row + 2*(column-1), written as four hex digits; for
// example, row 2, column 4 gives 38 (0x0026). Clicks on the address column do nothing.
void TfrmEEPROMTool::dumpCellClicked(int row, int column) {
    if (row < 0 || column < 1) {
        return;
    }
    LabeledEdit2_->setText(hexText(16 * static_cast<uint64_t>(row) + 2 * (column - 1), 4));
}

void TfrmEEPROMTool::CheckBtnClick() {
    // The check window is created only once, after a refusal check, and is given this dialog as
    // its tool widget.
    if (!check_) {
        if (ToolRefused(*ctx_.link, *ctx_.dialogs, false, caption::information())) {
            return;
        }
        check_ = new TfrmCheckPara(ctx_, this);
    } else if (check_->isVisible()) {
        check_->close();
        return;
    }
    check_->show();
    check_->raise();
}

// The backup starts at the last saved path. The new absolute path is stored and the config saved
// only after AdaptiveBackup succeeds, so a cancelled or failed backup keeps the old path.
bool TfrmEEPROMTool::btnAdaBakClick() {
    UserDialogs& dialogs = *ctx_.dialogs;
    if (ToolRefused(*ctx_.link, dialogs, ctx_.CaptureRunning.load(), caption::information())) {
        return false;
    }
    const QString path =
        chooseFile(true, ctx_.config.readString(kSystemSet, QStringLiteral("GainSavPath")));
    if (path.isEmpty()) {
        return false;
    }
    if (!AdaptiveBackup(*ctx_.link, path, dialogs, ctx_.CaptureRunning.load())) {
        return false;
    }
    ctx_.config.writeString(kSystemSet, QStringLiteral("GainSavPath"),
                            QFileInfo(path).absoluteFilePath());
    ctx_.config.save();
    return true;
}

// Works like the backup, but uses GainOpenPath and AdaptiveImport; the path is stored only after a
// successful import.
bool TfrmEEPROMTool::btnAdaImpClick() {
    UserDialogs& dialogs = *ctx_.dialogs;
    if (ToolRefused(*ctx_.link, dialogs, ctx_.CaptureRunning.load(), caption::information())) {
        return false;
    }
    const QString path =
        chooseFile(false, ctx_.config.readString(kSystemSet, QStringLiteral("GainOpenPath")));
    if (path.isEmpty()) {
        return false;
    }
    if (!AdaptiveImport(*ctx_.link, path, dialogs, ctx_.CaptureRunning.load())) {
        return false;
    }
    ctx_.config.writeString(kSystemSet, QStringLiteral("GainOpenPath"),
                            QFileInfo(path).absoluteFilePath());
    ctx_.config.save();
    return true;
}

}  // namespace tevra
