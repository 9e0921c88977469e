/*
 * A non-modal dialog that compares the three EEPROM copies of the parameters and repairs
 * mismatches one index at a time. Checking and reading the error record run in CheckService, which
 * the scheduler calls only while this dialog and its tool window are visible and checkRequested_
 * or recordRequested_ is set. Each flag is cleared before its work. showRows draws check_'s
 * mismatches after each check, base change and write. The write buttons act on the index in the
 * index box, which a row click fills. highest_ comes from the parameter section and is refreshed
 * on every model change.
 */
#include "tools/TfrmCheckPara.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "description/ModelSnapshot.h"
#include "description/ParameterSection.h"
#include "parameters/ParameterStatusWindow.h"
#include "shell/AppContext.h"
#include "shell/PollingScheduler.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

// hint defaults to empty, so buttons created without one have no tooltip.
QPushButton* button(QWidget* parent, const char* name, const QString& text,
                    const QString& hint = QString()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    return b;
}

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

}  // namespace

TfrmCheckPara::TfrmCheckPara(AppContext& ctx, QWidget* tool)
    : QDialog(tool),
      ctx_(ctx),
      tool_(tool),
      status_(std::make_unique<ParameterStatusWindow>(this)) {
    setObjectName(QStringLiteral("frmCheckPara"));
    setWindowTitle(QStringLiteral(u"参数校验"));
    setModal(false);
    resize(720, 480);

    auto* layout = new QVBoxLayout(this);
    // The grid starts with 17 empty rows. showRows never lets it shrink below that and adds rows
    // when there are more mismatches.
    CheckParaStrGrd_ = new QTableWidget(17, 7, this);
    CheckParaStrGrd_->setObjectName(QStringLiteral("CheckParaStrGrd"));
    CheckParaStrGrd_->setHorizontalHeaderLabels(
        {QStringLiteral(u"序号"), QStringLiteral(u"地址区1"), QStringLiteral(u"参数值1"),
         QStringLiteral(u"地址区2"), QStringLiteral(u"参数值2"), QStringLiteral(u"地址区3"),
         QStringLiteral(u"参数值3")});
    CheckParaStrGrd_->verticalHeader()->hide();
    CheckParaStrGrd_->verticalHeader()->setDefaultSectionSize(20);
    CheckParaStrGrd_->horizontalHeader()->setDefaultSectionSize(84);
    CheckParaStrGrd_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CheckParaStrGrd_->setSelectionBehavior(QAbstractItemView::SelectRows);
    CheckParaStrGrd_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(CheckParaStrGrd_, 1);

    auto* repair = new QGridLayout;
    IndexLabdEdt_ = edit(this, "IndexLabdEdt");
    repair->addWidget(new QLabel(QStringLiteral(u"序号"), this), 0, 0);
    repair->addWidget(IndexLabdEdt_, 0, 1);
    auto* WriteBtn1 = button(this, "WriteBtn1", QStringLiteral(u"写入参数1  &F"),
                             QStringLiteral(u"以地址区一的参数为准,写入EEPROM"));
    auto* WriteBtn2 = button(this, "WriteBtn2", QStringLiteral(u"写入参数2  &S"),
                             QStringLiteral(u"以地址区二的参数为准,写入EEPROM"));
    auto* WriteBtn3 = button(this, "WriteBtn3", QStringLiteral(u"写入参数3  &T"),
                             QStringLiteral(u"以地址区三的参数为准,写入EEPROM"));
    repair->addWidget(WriteBtn1, 0, 2);
    repair->addWidget(WriteBtn2, 0, 3);
    repair->addWidget(WriteBtn3, 0, 4);
    NewDataLabdEdt_ = edit(this, "NewDataLabdEdt");
    repair->addWidget(new QLabel(QStringLiteral("New Data"), this), 1, 0);
    repair->addWidget(NewDataLabdEdt_, 1, 1);
    auto* WriteNewBtn = button(this, "WriteNewBtn", QStringLiteral(u"写入新值  &N"),
                               QStringLiteral(u"设置新的参数,写入EEPROM"));
    repair->addWidget(WriteNewBtn, 1, 2);
    layout->addLayout(repair);

    auto* record = new QGroupBox(QStringLiteral(u"参数出错记录"), this);
    auto* recordRow = new QHBoxLayout(record);
    // Pointers to the three member edits let one loop build all three fields the same way. The
    // fields are read-only because only CheckService writes them.
    const struct {
        const char* name;
        const char16_t* label;
        QLineEdit** edit;
    } blocks[] = {{"FirstAdrLbldEdt", u"第一块", &FirstAdrLbldEdt_},
                  {"SecondAdrLbldEdt", u"第二块", &SecondAdrLbldEdt_},
                  {"ThirdAdrLbldEdt", u"第三块", &ThirdAdrLbldEdt_}};
    for (const auto& b : blocks) {
        recordRow->addWidget(new QLabel(QString::fromUtf16(b.label), record));
        *b.edit = edit(record, b.name);
        (*b.edit)->setReadOnly(true);
        (*b.edit)->setMaximumWidth(70);
        recordRow->addWidget(*b.edit);
    }
    auto* ReadCheckoutParaBtn =
        button(record, "ReadCheckoutParaBtn", QStringLiteral(u"读   取 &R"));
    auto* ClearZeroBtn = button(record, "ClearZeroBtn", QStringLiteral(u"清  零 &C"));
    recordRow->addWidget(ReadCheckoutParaBtn);
    recordRow->addWidget(ClearZeroBtn);
    layout->addWidget(record);

    auto* bottom = new QHBoxLayout;
    DecChkBox_ = new QCheckBox(QStringLiteral(u"十进制"), this);
    DecChkBox_->setObjectName(QStringLiteral("DecChkBox"));
    auto* UpdataBtn =
        button(this, "UpdataBtn", QStringLiteral(u"更新  &U"), QStringLiteral(u"进行参数校验"));
    auto* ExitBtn = button(this, "ExitBtn", QStringLiteral(u"退出  &E"));
    bottom->addWidget(DecChkBox_);
    bottom->addStretch(1);
    bottom->addWidget(UpdataBtn);
    bottom->addWidget(ExitBtn);
    layout->addLayout(bottom);

    // Each write button passes its address area, 1 to 3, to WriteBtnClick.
    connect(WriteBtn1, &QPushButton::clicked, this, [this] { WriteBtnClick(1); });
    connect(WriteBtn2, &QPushButton::clicked, this, [this] { WriteBtnClick(2); });
    connect(WriteBtn3, &QPushButton::clicked, this, [this] { WriteBtnClick(3); });
    connect(WriteNewBtn, &QPushButton::clicked, this, &TfrmCheckPara::WriteNewBtnClick);
    connect(ReadCheckoutParaBtn, &QPushButton::clicked, this,
            &TfrmCheckPara::ReadCheckoutParaBtnClick);
    connect(ClearZeroBtn, &QPushButton::clicked, this, &TfrmCheckPara::ClearZeroBtnClick);
    connect(UpdataBtn, &QPushButton::clicked, this, &TfrmCheckPara::UpdataBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);
    // The grid always shows the values as read, in the base chosen now.
    connect(DecChkBox_, &QCheckBox::toggled, this, [this] { showRows(); });
    // Grid rows are 0-based and check_ rows are 1-based, so clicking grid row 0 puts "1" into the
    // index box. A click on an empty padding row, for which check_ has no row, changes nothing.
    connect(CheckParaStrGrd_, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (check_.row(row + 1)) {
            IndexLabdEdt_->setText(QString::number(row + 1));
        }
    });

    // Without a parameter section, highest_ keeps its default until a model change supplies one.
    if (auto parameters = ReadParameterSection(ctx_.modelLines)) {
        readHighest(parameters->entries);
    }
    ctx_.modelChange.add(
        ModelChangeListeners::Tools, QStringLiteral("parameter check"), this,
        [this](const ModelSnapshot& model) { readHighest(model.parameters.entries); });
    if (ctx_.scheduler) {
        serviceId_ = ctx_.scheduler->registerService(
            PollingScheduler::EepromCheck,
            [this] {
                // All three conditions must hold. Otherwise the service does not run, and a
                // pending request waits until the dialog and tool window are shown again.
                return isVisible() && tool_->isVisible() && (checkRequested_ || recordRequested_);
            },
            [this] { CheckService(); }, QStringLiteral("CheckParameterImages"));
    }
    // Draws the initial empty grid before any check has run.
    showRows();
}

TfrmCheckPara::~TfrmCheckPara() {
    if (ctx_.scheduler && serviceId_ >= 0) {
        ctx_.scheduler->unregisterService(serviceId_);
    }
}

void TfrmCheckPara::readHighest(const ParameterList& parameters) {
    // The value is passed to check_.Check on the next check.
    highest_ = HighestParameterWord(parameters);
}

void TfrmCheckPara::CheckService() {
    if (!ctx_.link) {
        return;
    }
    if (checkRequested_) {
        // The flag is cleared before the check, so one request gives one check, whether or not the
        // check completes.
        checkRequested_ = false;
        check_.Check(*ctx_.link, highest_, status_.get());
        showRows();
        // When the check stops early, the message gives the failed address as 4 hex digits and
        // checkedTo() + 1 in hex, which is the first parameter not checked.
        if (!check_.complete() && ctx_.dialogs) {
            ctx_.dialogs->showMessage(
                QStringLiteral(
                    u"读EEPROM出错！\n读取地址0x%1失败，校验停止于Pr%2，未检查的参数不列出。")
                    .arg(hexText(check_.failedAddress(), 4))
                    .arg(hexText(static_cast<uint64_t>(check_.checkedTo() + 1))),
                caption::error(), MessageIcon::Error);
        }
    }
    if (recordRequested_) {
        recordRequested_ = false;
        const auto record = ReadErrorRecord(*ctx_.link);
        QLineEdit* edits[] = {FirstAdrLbldEdt_, SecondAdrLbldEdt_, ThirdAdrLbldEdt_};
        QStringList failed;
        // For each of the three record words, a successful read shows the number and a failed read
        // clears the field. Each failed address is added as "0x" plus 4 hex digits to one message,
        // joined with "、".
        for (size_t i = 0; i < 3; ++i) {
            edits[i]->setText(record[i] ? QString::number(*record[i]) : QString());
            if (!record[i]) {
                failed << QStringLiteral("0x") + hexText(kErrorRecordAddresses[i], 4);
            }
        }
        if (!failed.isEmpty() && ctx_.dialogs) {
            ctx_.dialogs->showMessage(QStringLiteral(u"读EEPROM出错！\n") + failed.join(u'、'),
                                      caption::error(), MessageIcon::Error);
        }
    }
}

void TfrmCheckPara::showRows() {
    const bool decimal = DecChkBox_->isChecked();
    const auto& rows = check_.mismatches();
    // clearContents also drops the items of rows kept from an earlier, longer result, so no stale
    // mismatch remains visible.
    CheckParaStrGrd_->setRowCount(std::max<int>(17, static_cast<int>(rows.size())));
    CheckParaStrGrd_->clearContents();
    for (int r = 0; r < rows.size(); ++r) {
        const ImageMismatch& m = rows[r];
        QStringList cells{QString::number(m.index)};
        for (int area = 0; area < 3; ++area) {
            // Each area adds its address as 4 hex digits and its value in the chosen base. With
            // the index first, this fills the 7 columns: index, address 1, value 1, address 2,
            // value 2, address 3, value 3.
            cells << hexText(m.address(area), 4)
                  << EepromValueText(m.values[static_cast<size_t>(area)], decimal);
        }
        for (int c = 0; c < 7; ++c) {
            CheckParaStrGrd_->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
    }
    // When the check found a row 1 and the index box is empty, the box is preset to 1, so a write
    // button has a target without a click.
    if (check_.row(1) && IndexLabdEdt_->text().isEmpty()) {
        IndexLabdEdt_->setText(QStringLiteral("1"));
    }
}

int TfrmCheckPara::selectedIndex() const {
    // The text is trimmed and parsed; empty or non-numeric text gives index 0.
    return parseInt32(trimView(IndexLabdEdt_->text())).value_or(0);
}

bool TfrmCheckPara::WriteBtnClick(int area) {
    // Without a connected link, nothing is written and no message is shown.
    if (!ctx_.link || !ctx_.link->isConnected()) {
        return false;
    }
    const bool ok = check_.RepairFromArea(*ctx_.link, *ctx_.dialogs, selectedIndex(), area,
                                          ctx_.CaptureRunning.load());
    // The grid is redrawn from check_ after every attempt, whether or not it succeeded.
    showRows();
    return ok;
}

bool TfrmCheckPara::WriteNewBtnClick() {
    if (!ctx_.link || !ctx_.link->isConnected()) {
        return false;
    }
    const bool decimal = DecChkBox_->isChecked();
    const auto value = ParseEepromValue(NewDataLabdEdt_->text(), decimal);
    if (!value) {
        // The accepted range depends on the base checkbox: 0 to 65535 in decimal, or up to FFFF in
        // hex. Invalid input is reported and nothing is written.
        ctx_.dialogs->showMessage(decimal ? QStringLiteral(u"请输入0～65535的十进制新值！")
                                          : QStringLiteral(u"请输入不超过FFFF的十六进制新值！"),
                                  caption::error(), MessageIcon::Error);
        return false;
    }
    const bool ok =
        check_.RepairWithValue(*ctx_.link, *ctx_.dialogs, selectedIndex(), *value,
                               ctx_.CaptureRunning.load(), QStringLiteral(u"修改参数成功!！"));
    showRows();
    return ok;
}

bool TfrmCheckPara::ClearZeroBtnClick() {
    if (!ctx_.link || !ctx_.link->isConnected()) {
        return false;
    }
    const bool ok = ClearErrorRecord(*ctx_.link, *ctx_.dialogs, ctx_.CaptureRunning.load());
    // The request is set whether or not clearing succeeded, so the next service run re-reads the
    // three fields and shows what the record then holds.
    recordRequested_ = true;
    return ok;
}

}  // namespace tevra
