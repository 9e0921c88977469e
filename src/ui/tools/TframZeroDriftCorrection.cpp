/*
 * A page that lists the zero-drift calibration entries with a parameter column and a current-value
 * column, a formatted description of the selected entry, and a button that corrects that entry.
 * rebuild turns the entries, the register list and the parameters into rows_ and refills the grid.
 * It runs once at construction from the description files and again on every model change. While
 * the page is visible, the scheduler calls ZeroDriftService to fill the two value columns of
 * calibratable rows. selected_ links SelectRow, the button's enabled state and btnConnectClick.
 */
#include "tools/TframZeroDriftCorrection.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "description/ModelSnapshot.h"
#include "description/ParameterSection.h"
#include "description/ProtectedTextFile.h"
#include "description/ZeroSections.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/ParameterStatusWindow.h"
#include "shell/AppContext.h"
#include "shell/PollingScheduler.h"

namespace tevra {
namespace {

// Shown in both value columns of rows that cannot be calibrated. ZeroDriftService skips those
// rows, so the text stays.
const QString kUnknown = QStringLiteral(u"未知");

}  // namespace

TframZeroDriftCorrection::TframZeroDriftCorrection(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), status_(std::make_unique<ParameterStatusWindow>(this)) {
    setObjectName(QStringLiteral("framZeroDriftCorrection"));
    auto* layout = new QHBoxLayout(this);
    sgZero_ = new QTableWidget(0, 3, this);
    sgZero_->setObjectName(QStringLiteral("sgZero"));
    sgZero_->setHorizontalHeaderLabels(
        {QStringLiteral(u"名称"), QStringLiteral(u"参数值"), QStringLiteral(u"当前值")});
    sgZero_->verticalHeader()->hide();
    sgZero_->verticalHeader()->setDefaultSectionSize(20);
    sgZero_->horizontalHeader()->setStretchLastSection(true);
    sgZero_->setColumnWidth(0, 150);
    // Cells cannot be edited; the value columns are filled only by ZeroDriftService.
    sgZero_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgZero_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgZero_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgZero_->setMinimumWidth(330);
    layout->addWidget(sgZero_, 3);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral(u"说明："), this));
    rveParaDescription_ = new QTextEdit(this);
    rveParaDescription_->setObjectName(QStringLiteral("rveParaDescription"));
    rveParaDescription_->setReadOnly(true);
    side->addWidget(rveParaDescription_, 1);
    auto* row = new QHBoxLayout;
    chbxEEPROM_ = new QCheckBox(QStringLiteral("EEPROM  "), this);
    chbxEEPROM_->setObjectName(QStringLiteral("chbxEEPROM"));
    btnConnect_ = new QPushButton(QStringLiteral(u"校正"), this);
    btnConnect_->setObjectName(QStringLiteral("btnConnect"));
    row->addWidget(chbxEEPROM_);
    row->addStretch(1);
    row->addWidget(btnConnect_);
    side->addLayout(row);
    layout->addLayout(side, 2);

    // Only a cell click reaches SelectRow, so the description, the button and selected_ follow
    // clicks, not keyboard moves in the table.
    connect(sgZero_, &QTableWidget::cellClicked, this, [this](int r, int) { SelectRow(r); });
    connect(btnConnect_, &QPushButton::clicked, this, &TframZeroDriftCorrection::btnConnectClick);

    // A zero section or parameter section that cannot be read leaves its list empty, and rebuild
    // then shows the rows it can build from the rest.
    ZeroList entries;
    if (auto zero = ReadZeroSections(ctx.folders, protected_file::kSystemDescription)) {
        entries = std::move(*zero);
    }
    ParameterList parameters;
    if (auto section = ReadParameterSection(ctx.modelLines)) {
        parameters = std::move(section->entries);
    }
    rebuild(entries, ctx.registers.registers(), parameters);
    ctx.modelChange.add(ModelChangeListeners::ZeroDrift, QStringLiteral("zero-drift page"), this,
                        [this](const ModelSnapshot& model) {
                            rebuild(model.zeroEntries, model.registers, model.parameters.entries);
                        });
    if (ctx.scheduler) {
        // The visibility predicate limits polling to the time the page is shown. The returned id
        // is kept so the destructor can unregister the service.
        serviceId_ = ctx.scheduler->registerService(
            PollingScheduler::ZeroDrift, [this] { return isVisible(); },
            [this] { ZeroDriftService(); }, QStringLiteral("ZeroDrift"));
    }
}

TframZeroDriftCorrection::~TframZeroDriftCorrection() {
    // serviceId_ stays -1 when no scheduler existed at construction, so nothing is unregistered
    // then.
    if (ctx_.scheduler && serviceId_ >= 0) {
        ctx_.scheduler->unregisterService(serviceId_);
    }
}

void TframZeroDriftCorrection::rebuild(const ZeroList& entries, const RegisterList& registers,
                                       const ParameterList& parameters) {
    entries_ = entries;
    rows_ = ZeroDriftRows(entries, registers, ctx_.AdministratorMode);
    // Parameters are keyed by PrNumber so btnConnectClick can find an entry's ParaNumber quickly.
    // With duplicate PrNumbers, the last one wins, because QHash::insert replaces.
    parameters_.clear();
    for (const ParameterEntry& p : parameters) {
        parameters_.insert(p.PrNumber, p);
    }
    // Every cell of every new row gets an item here. ZeroDriftService relies on this, because it
    // calls item(r, c)->setText without a null check.
    sgZero_->clearContents();
    sgZero_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        sgZero_->setItem(r, 0, new QTableWidgetItem(rows_[r].entry.Name));
        const QString live = rows_[r].calibratable() ? QString() : kUnknown;
        sgZero_->setItem(r, 1, new QTableWidgetItem(live));
        sgZero_->setItem(r, 2, new QTableWidgetItem(live));
    }
    // The old index could point past the new rows, so the selection is cleared. The first row is
    // then selected, if there is one, so the description and button match a real row.
    selected_ = -1;
    rveParaDescription_->clear();
    if (!rows_.isEmpty()) {
        SelectRow(0);
    }
}

void TframZeroDriftCorrection::SelectRow(int row) {
    // Out-of-range rows, such as -1 or rows_.size(), are ignored and leave the current selection
    // as it is.
    if (row < 0 || row >= rows_.size()) {
        return;
    }
    selected_ = row;
    sgZero_->selectRow(row);
    const ZeroDriftRow& z = rows_[row];
    rveParaDescription_->clear();
    QTextCursor cursor(rveParaDescription_->document());
    QTextCharFormat name;
    name.setFontWeight(QFont::Bold);
    // The name and hint runs carry a UserProperty tag ("Name", "Hint") so they can be told apart
    // inside the document.
    name.setProperty(QTextFormat::UserProperty, QStringLiteral("Name"));
    cursor.insertText(z.entry.Name, name);
    QTextBlockFormat ruler;
    // The name is followed by a full-width ruler block and then an empty block, so the hint starts
    // below the line.
    ruler.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                      QTextLength(QTextLength::PercentageLength, 100));
    cursor.insertBlock(ruler);
    cursor.insertBlock(QTextBlockFormat());
    QTextCharFormat hint;
    hint.setForeground(QColor(0, 128, 128));
    hint.setFontPointSize(12);
    hint.setProperty(QTextFormat::UserProperty, QStringLiteral("Hint"));
    QString text = z.entry.Hint;
    // For a row that cannot be calibrated, the reason is added after the hint, on a new line when
    // the hint is not empty. With no register number, it reads "寄存器“X”未知，不能校正。" for RegisterName
    // X; otherwise it says no parameter was given.
    if (!z.calibratable()) {
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
                (!z.registerNumber
                     ? QStringLiteral(u"寄存器“%1”未知，不能校正。").arg(z.entry.RegisterName)
                     : QStringLiteral(u"未指定参数，不能校正。"));
    }
    cursor.insertText(text, hint);
    // The button is enabled only for a calibratable row, matching the rows ZeroDriftService reads.
    btnConnect_->setEnabled(z.calibratable());
}

ZeroDriftResult TframZeroDriftCorrection::btnConnectClick() {
    // With no selected row, link or dialogs, nothing is sent and a default-constructed result is
    // returned.
    if (selected_ < 0 || selected_ >= rows_.size() || !ctx_.link || !ctx_.dialogs) {
        return {};
    }
    const ZeroDriftRow& row = rows_[selected_];
    DialogReadFailures fallback(*ctx_.dialogs);
    // The context's reporter is used when one is set. Otherwise a DialogReadFailures on the stack
    // reports through the dialogs, and it lives only until this method returns.
    ReadFailureReporter& failures = ctx_.readFailureReporter ? *ctx_.readFailureReporter : fallback;
    // The parameter is looked up by the entry's ParaNumber, and nullptr is passed when no
    // parameter has that number.
    const auto p = parameters_.constFind(row.entry.ParaNumber);
    return CorrectZeroDrift(*ctx_.link, *ctx_.dialogs, failures, status_.get(), row,
                            p != parameters_.constEnd() ? &p.value() : nullptr,
                            chbxEEPROM_->isChecked(), ctx_.CaptureRunning.load());
}

void TframZeroDriftCorrection::ZeroDriftService() {
    if (!ctx_.link) {
        return;
    }
    for (int r = 0; r < rows_.size(); ++r) {
        if (!rows_[r].calibratable()) {
            continue;
        }
        // Both readings are optional. A failed read leaves that cell's earlier text as it was,
        // including the empty text rebuild put there.
        const ZeroDriftReading reading = ReadZeroDriftRow(*ctx_.link, rows_[r]);
        if (reading.parameter) {
            sgZero_->item(r, 1)->setText(QString::number(*reading.parameter));
        }
        if (reading.current) {
            sgZero_->item(r, 2)->setText(QString::number(*reading.current));
        }
    }
}

}  // namespace tevra
