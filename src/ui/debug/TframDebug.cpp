/*
 * Builds the register debug page's widgets around a DebugPage, which holds the register list, the
 * monitor, the selection, the edit texts and the search history. User input is forwarded to
 * DebugPage. The page's selectionChanged, detailChanged, editTextsChanged, modeChanged and
 * listRebuilt signals repaint the grids and labels. The page is also hooked into the shared
 * context: the polling scheduler runs the page's service while the frame is visible, a connection
 * marks the register list for refresh, a model change reloads it, and the settings savers store
 * its settings. An event filter handles the grids' resizes, Delete in the search combo and the
 * keys typed into the DEC field.
 */
#include "debug/TframDebug.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

#include "debug/DebugPage.h"
#include "link/TermiosSerialPort.h"
#include "parameters/ParameterStatusWindow.h"
#include "shell/AppContext.h"
#include "shell/ModelChangeListeners.h"
#include "shell/PollingScheduler.h"
#include "shell/UserDialogs.h"

namespace tevra {

namespace {

// The program's message boxes as they are when a message is shown (the application sets
// them after creating the windows in some set-ups); nothing is shown without them.
class ContextDialogs : public UserDialogs {
  public:
    // Only a reference to the context is kept, so each call reads ctx_.dialogs as it is at that
    // moment rather than at construction.
    explicit ContextDialogs(AppContext& ctx) : ctx_(ctx) {}
    void showMessage(const QString& text, const QString& caption, MessageIcon icon) override {
        if (ctx_.dialogs != nullptr) {
            ctx_.dialogs->showMessage(text, caption, icon);
        }
    }
    // With no message boxes set, every question is answered "no".
    bool askYesNo(const QString& text, const QString& caption, MessageIcon icon) override {
        return ctx_.dialogs != nullptr && ctx_.dialogs->askYesNo(text, caption, icon);
    }

  private:
    AppContext& ctx_;
};

// The search combo: opening its list refills it from the history file first.
class HistoryComboBox : public QComboBox {
  public:
    using QComboBox::QComboBox;
    // Set by buildListSide to refillHistory; empty means the list opens as it is.
    std::function<void()> beforePopup;
    // The refill runs before the base class opens the list, so the popup already shows the current
    // history.
    void showPopup() override {
        if (beforePopup) {
            beforePopup();
        }
        QComboBox::showPopup();
    }
};

// A read-only grid that selects one whole row at a time, with fixed 18-pixel rows and no row
// header. The horizontal scroll bar is off because applyColumnWidths sizes the columns to the
// view's width; the vertical one is always shown.
QTableView* MakeGrid(QWidget* parent, const char* name, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(18);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return view;
}

// The grid row of a view index (row 0 is the header).
int GridRow(const QModelIndex& index) {
    // For example, view row 0 gives grid row 1, and an invalid index gives 0; showSelection treats
    // 0 as no selection, and the currentRowChanged handler ignores it.
    return index.isValid() ? index.row() + 1 : 0;
}

}  // namespace

TframDebug::TframDebug(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), status_(std::make_unique<ParameterStatusWindow>(this)) {
    setObjectName(QStringLiteral("framDebug"));
    // A link held by the frame itself, so DebugPage always gets a DriveLink reference.
    if (!ctx_.link) {
        // A page built before the program set up its link gets one that never opens.
        ownLink_ = std::make_unique<DriveLink>(std::make_unique<TermiosSerialPort>());
    }
    DriveLink& link = ctx_.link ? *ctx_.link : *ownLink_;
    // Created before page_, since the page is built with a reference to these dialogs.
    dialogs_ = std::make_unique<ContextDialogs>(ctx_);
    // The page must exist before the grids are built, because the grids show the page's list and
    // monitor models.
    page_ = std::make_unique<DebugPage>(link, *dialogs_, ctx_.registers, ctx_.folders,
                                        ctx_.CaptureRunning);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    auto* grids = new QHBoxLayout();
    grids->setSpacing(8);
    auto* listSide = new QWidget(this);
    auto* monitorSide = new QWidget(this);
    buildListSide(listSide);
    buildMonitorSide(monitorSide);
    grids->addWidget(listSide, 3);
    grids->addWidget(monitorSide, 2);
    layout->addLayout(grids, 1);
    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(8);
    // buildDetailArea also fills bits_, which showDetail relies on.
    bottom->addWidget(buildDetailArea(this), 1);
    bottom->addWidget(buildEditArea(this));
    layout->addLayout(bottom);
    // A resize of either grid reaches eventFilter, which re-fits the columns.
    sgDebug_->installEventFilter(this);
    sgRealMonitor_->installEventFilter(this);

    DebugPage* page = page_.get();
    connect(page, &DebugPage::selectionChanged, this, &TframDebug::showSelection);
    connect(page, &DebugPage::detailChanged, this, &TframDebug::showDetail);
    connect(page, &DebugPage::editTextsChanged, this, &TframDebug::showEditTexts);
    connect(page, &DebugPage::modeChanged, this,
            [this] { MoniTypeBut_->setText(page_->modeButtonText()); });
    connect(page, &DebugPage::listRebuilt, this, &TframDebug::applyColumnWidths);

    // The scheduler asks isVisible before each run, so RunService polls only while the page is
    // shown; the id is kept so the destructor can unregister it.
    if (ctx.scheduler != nullptr) {
        serviceId_ = ctx.scheduler->registerService(
            PollingScheduler::RegisterDebug, [this] { return isVisible(); },
            [this] { page_->RunService(status_.get()); }, QStringLiteral("RegisterDebug"));
    }
    // Only a flag is set here; the page acts on it later.
    ctx.connectedListeners.push_back([this] { page_->RegisterListRefreshPending = true; });
    // The shared register list reloads first (in RAM mode); the page then rebuilds its grid.
    ctx.modelChange.add(ModelChangeListeners::RegisterDebug, QStringLiteral("register debug page"),
                        this, [this](const ModelSnapshot&) { ModelChanged(); });
    // The saver captures this; it writes the page's settings into the shared config.
    ctx.settingsSavers.push_back([this] { page_->SaveSettings(ctx_.config); });

    // The show calls paint the selection, detail and edit boxes once, so the widgets match the
    // page even if selecting row 1 emitted nothing.
    page_->LoadSettings(ctx_.config);
    page_->SelectRow(1);
    showSelection(page_->selectedRow());
    showDetail();
    showEditTexts();
}

// The scheduler's callbacks capture this, so the service is unregistered before the frame goes
// away; without a scheduler nothing was registered.
TframDebug::~TframDebug() {
    if (ctx_.scheduler != nullptr && serviceId_ >= 0) {
        ctx_.scheduler->unregisterService(serviceId_);
    }
}

void TframDebug::buildListSide(QWidget* side) {
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(new QLabel(QStringLiteral("全部寄存器："), side));
    sgDebug_ = MakeGrid(side, "sgDebug", &page_->list());
    v->addWidget(sgDebug_, 1);

    auto* search = new QHBoxLayout();
    // Opening the list refills it from the page's history, so the combo never keeps its own copy.
    auto* combo = new HistoryComboBox(side);
    combo->beforePopup = [this] { refillHistory(); };
    cbxQuery_ = combo;
    cbxQuery_->setObjectName(QStringLiteral("cbxQuery"));
    cbxQuery_->setEditable(true);
    // Pressing Enter searches without adding the text to the list; entries come only from the
    // page's history.
    cbxQuery_->setInsertPolicy(QComboBox::NoInsert);
    cbxQuery_->setMinimumWidth(160);
    // Both filters catch Delete, which removes a history entry instead of editing.
    cbxQuery_->lineEdit()->installEventFilter(this);
    cbxQuery_->view()->installEventFilter(this);
    Go_ = new QPushButton(QStringLiteral("&查找"), side);
    Go_->setObjectName(QStringLiteral("Go"));
    MoniTypeBut_ = new QPushButton(page_->modeButtonText(), side);
    MoniTypeBut_->setObjectName(QStringLiteral("MoniTypeBut"));
    search->addWidget(cbxQuery_, 1);
    search->addWidget(Go_);
    search->addSpacing(12);
    search->addWidget(MoniTypeBut_);
    v->addLayout(search);

    connect(Go_, &QPushButton::clicked, this, &TframDebug::GoClick);
    // Return in the search text does the same as the Go button.
    connect(cbxQuery_->lineEdit(), &QLineEdit::returnPressed, this, &TframDebug::GoClick);
    connect(MoniTypeBut_, &QPushButton::clicked, this, &TframDebug::MoniTypeButClick);
    // A click selects the register and sets the grid's tooltip to the hint for that row.
    connect(sgDebug_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        page_->SelectRow(GridRow(index));
        sgDebug_->setToolTip(page_->listHint(page_->selectedRow()));
    });
    // Arrow keys move the current row. The row check skips the change that showSelection itself
    // makes through setCurrentIndex, so the page is not asked to select its own row again.
    connect(sgDebug_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const int row = GridRow(current);
                if (row > 0 && row != page_->selectedRow()) {
                    page_->SelectRow(row);  // arrow keys select as a click does
                }
            });
    // A double-click on a register adds it to the monitor grid.
    connect(sgDebug_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { page_->AddToMonitor(GridRow(index)); });
}

void TframDebug::buildMonitorSide(QWidget* side) {
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(new QLabel(QStringLiteral("实时监控寄存器："), side));
    sgRealMonitor_ = MakeGrid(side, "sgRealMonitor", &page_->monitor().grid());
    v->addWidget(sgRealMonitor_, 1);
    MoniClrBtn_ = new QPushButton(QStringLiteral("清除全部(&C)"), side);
    MoniClrBtn_->setObjectName(QStringLiteral("MoniClrBtn"));
    auto* clearRow = new QHBoxLayout();
    clearRow->addStretch(1);
    clearRow->addWidget(MoniClrBtn_);
    v->addLayout(clearRow);

    connect(MoniClrBtn_, &QPushButton::clicked, this, &TframDebug::MoniClrBtnClick);
    // The monitor's tooltip follows the clicked row's hint.
    connect(sgRealMonitor_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        sgRealMonitor_->setToolTip(page_->monitor().hint(GridRow(index)));
    });
    // A double-click on a monitored register removes it.
    connect(sgRealMonitor_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { page_->RemoveFromMonitor(GridRow(index)); });
}

QWidget* TframDebug::buildDetailArea(QWidget* parent) {
    auto* box = new QGroupBox(QStringLiteral("当前寄存器"), parent);
    box->setObjectName(QStringLiteral("grbxRegister"));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    // Value labels can be selected with the mouse, so their text can be copied.
    auto label = [box](const char* name) {
        auto* l = new QLabel(box);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    DebugRegister_Lab_ = label("DebugRegister_Lab");
    RegAddr_Lab_ = label("RegAddr_Lab");
    RegtypeLab_ = label("RegtypeLab");
    NowData_lab_ = label("NowData_lab");
    NowDataDec_lab_ = label("NowDataDec_lab");
    QSWCk_ = new QCheckBox(QStringLiteral("打开Q格式"), box);
    QSWCk_->setObjectName(QStringLiteral("QSWCk"));
    grid->addWidget(new QLabel(QStringLiteral("名称："), box), 0, 0);
    grid->addWidget(DebugRegister_Lab_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("地址："), box), 1, 0);
    grid->addWidget(RegAddr_Lab_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("类型："), box), 1, 2);
    grid->addWidget(RegtypeLab_, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("当前值 HEX："), box), 2, 0);
    grid->addWidget(NowData_lab_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("DEC："), box), 2, 2);
    grid->addWidget(NowDataDec_lab_, 2, 3);
    grid->addWidget(QSWCk_, 3, 0, 1, 4);

    // The bit row under its caption, in a fixed-pitch font: each bit under its two digits.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Each bit number takes two characters followed by a space or '|', so every bit has a pitch of
    // three characters in the fixed font.
    auto* caption = new QLabel(
        QStringLiteral("31 30 29 28|27 26 25 24|23 22 21 20|19 18 17 16|15 14 13 12|11 10 09 "
                       "08|07 06 05 04|03 02 01 00"),
        box);
    caption->setObjectName(QStringLiteral("labBitCaption"));
    caption->setFont(fixed);
    auto* bitRow = new QWidget(box);
    auto* h = new QHBoxLayout(bitRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    const QFontMetrics metrics(fixed);
    const int digit = metrics.horizontalAdvance(QStringLiteral("0"));
    // The loop counts down so BIT31 comes first, under "31". Each label is two digits wide and is
    // followed by one digit of spacing, which matches the caption's three-character pitch. bits_
    // is indexed by bit number, not by screen position.
    for (int i = 31; i >= 0; --i) {
        auto* bit = new QLabel(QStringLiteral("0"), bitRow);
        bit->setObjectName(QStringLiteral("BIT%1").arg(i));
        bit->setFont(fixed);
        bit->setFixedWidth(2 * digit);
        bit->setAlignment(Qt::AlignCenter);
        bits_[static_cast<size_t>(i)] = bit;
        h->addWidget(bit);
        // No gap follows BIT0, the last label.
        if (i > 0) {
            h->addSpacing(digit);
        }
    }
    h->addStretch(1);
    grid->addWidget(caption, 4, 0, 1, 4);
    grid->addWidget(bitRow, 5, 0, 1, 4);
    // The value column takes the spare width.
    grid->setColumnStretch(3, 1);

    // Switching the Q format only goes to the page; the texts come back through detailChanged.
    connect(QSWCk_, &QCheckBox::toggled, this, [this](bool on) { page_->setQFormat(on); });
    return box;
}

QWidget* TframDebug::buildEditArea(QWidget* parent) {
    auto* box = new QGroupBox(QStringLiteral("修改为"), parent);
    box->setObjectName(QStringLiteral("grbxChange"));
    auto* grid = new QGridLayout(box);
    ChangeData_ = new QLineEdit(box);
    ChangeData_->setObjectName(QStringLiteral("ChangeData"));
    // Eight characters are enough for a 32-bit value in hexadecimal.
    ChangeData_->setMaxLength(8);
    ChangeDataDEC_ = new QLineEdit(box);
    ChangeDataDEC_->setObjectName(QStringLiteral("ChangeDataDEC"));
    // Filtered so Enter commits the change and only digits can be typed.
    ChangeDataDEC_->installEventFilter(this);
    for (QLineEdit* edit : {ChangeData_, ChangeDataDEC_}) {
        edit->setFixedWidth(130);
    }
    Change_ = new QPushButton(QStringLiteral("确认修改 &P"), box);
    Change_->setObjectName(QStringLiteral("Change"));
    grid->addWidget(new QLabel(QStringLiteral("HEX"), box), 0, 0);
    grid->addWidget(ChangeData_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("DEC"), box), 1, 0);
    grid->addWidget(ChangeDataDEC_, 1, 1);
    grid->addWidget(Change_, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);

    // textEdited fires only for user edits, not for setText, so showEditTexts writing the field
    // does not feed back into the page. setText moves the cursor to the end, so the position is
    // saved first and restored after.
    connect(ChangeData_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = ChangeData_->cursorPosition();
            ChangeData_->setText(upper);
            ChangeData_->setCursorPosition(cursor);
        }
        page_->setChangeHex(upper);
    });
    // The page gets the DEC text uppercased as well.
    connect(ChangeDataDEC_, &QLineEdit::textEdited, this,
            [this](const QString& text) { page_->setChangeDec(text.toUpper()); });
    connect(Change_, &QPushButton::clicked, this, &TframDebug::ChangeClick);
    return box;
}

void TframDebug::ModelChanged() {
    page_->Reload();
}

void TframDebug::GoClick() {
    page_->Find(cbxQuery_->currentText());
}

void TframDebug::MoniTypeButClick() {
    page_->MoniTypeButClick();
}

void TframDebug::ChangeClick() {
    page_->ChangeClick();
}

void TframDebug::MoniClrBtnClick() {
    page_->ClearMonitor();
    // After clearing, the monitor's selection goes to its first row.
    sgRealMonitor_->selectRow(0);
}

// row is a 1-based grid row; anything below 1 clears the selection. For example, row 3 selects
// model row 2.
void TframDebug::showSelection(int row) {
    if (row < 1) {
        sgDebug_->clearSelection();
        return;
    }
    const QModelIndex index = page_->list().index(row - 1, DebugPage::Name);
    // setCurrentIndex emits currentRowChanged, so it is called only when the current row really
    // differs.
    if (sgDebug_->currentIndex().row() != index.row()) {
        sgDebug_->setCurrentIndex(index);
    }
    sgDebug_->selectRow(row - 1);
    sgDebug_->scrollTo(index);
}

void TframDebug::showDetail() {
    const RegisterDetail& d = page_->detail();
    DebugRegister_Lab_->setText(d.name);
    RegAddr_Lab_->setText(d.address);
    RegtypeLab_->setText(d.type);
    NowData_lab_->setText(d.hex);
    NowDataDec_lab_->setText(d.dec);
    // ShowRegisterBits: "1" in fuchsia, "0" in the highlight colour; only changed bits are
    // touched, since the service shows the register on every tick.
    for (int i = 0; i < 32; ++i) {
        const bool set = ((d.bits >> i) & 1u) != 0;
        QLabel* bit = bits_[static_cast<size_t>(i)];
        const QString text = set ? QStringLiteral("1") : QStringLiteral("0");
        if (bit->text() == text && bit->property("shown").toBool()) {
            continue;
        }
        bit->setText(text);
        QPalette colours = bit->palette();
        colours.setColor(QPalette::WindowText,
                         set ? QColor(0xFF, 0x00, 0xFF) : palette().color(QPalette::Highlight));
        bit->setPalette(colours);
        bit->setProperty("shown", true);
    }
}

void TframDebug::showEditTexts() {
    // Each field is rewritten only when its text differs, since setText would move the cursor to
    // the end while the user types.
    if (ChangeData_->text() != page_->changeHex()) {
        ChangeData_->setText(page_->changeHex());
    }
    if (ChangeDataDEC_->text() != page_->changeDec()) {
        ChangeDataDEC_->setText(page_->changeDec());
    }
}

// The typed text survives the refill. Index -1 keeps it from being replaced by the first entry
// before it is restored.
void TframDebug::refillHistory() {
    const QString typed = cbxQuery_->currentText();
    cbxQuery_->clear();
    cbxQuery_->addItems(page_->history().entries());
    cbxQuery_->setCurrentIndex(-1);
    cbxQuery_->setEditText(typed);
}

// The page gets the combo's list as currently shown along with the index. The item is removed from
// the combo only when the page reports that it removed the entry.
void TframDebug::deleteHistoryEntry(int index) {
    QStringList entries;
    for (int i = 0; i < cbxQuery_->count(); ++i) {
        entries << cbxQuery_->itemText(i);
    }
    if (page_->history().removeEntry(entries, index)) {
        const QString typed = cbxQuery_->currentText();
        cbxQuery_->removeItem(index);
        cbxQuery_->setEditText(typed);
    }
}

bool TframDebug::eventFilter(QObject* watched, QEvent* event) {
    // Not consumed, so the grid still handles its own resize.
    if (event->type() == QEvent::Resize && (watched == sgDebug_ || watched == sgRealMonitor_)) {
        applyColumnWidths();  // FrameResize
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete in the open list is always swallowed, even when no row is current.
        if (watched == cbxQuery_->view() && key->key() == Qt::Key_Delete) {
            const int index = cbxQuery_->view()->currentIndex().row();
            if (index >= 0) {
                deleteHistoryEntry(index);
            }
            return true;
        }
        // When the text was edited away from the picked entry, Delete falls through and deletes a
        // character as usual.
        if (watched == cbxQuery_->lineEdit() && key->key() == Qt::Key_Delete) {
            // The entry picked from the list (its text unchanged) is deleted from the history.
            const int index = cbxQuery_->currentIndex();
            if (index >= 0 && cbxQuery_->itemText(index) == cbxQuery_->currentText()) {
                deleteHistoryEntry(index);
                return true;
            }
        }
        // Enter in the DEC field commits the change, as the Change button does.
        if (watched == ChangeDataDEC_) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                ChangeClick();
                return true;
            }
            // Only digits and Backspace type into the DEC field; shortcuts (paste) pass.
            const QString text = key->text();
            // For example, "5" and Backspace pass and "a" or "-" is swallowed. Ctrl shortcuts such
            // as paste pass, and keys with no text, such as the arrow keys or Delete, are not
            // filtered.
            if (!text.isEmpty() && key->key() != Qt::Key_Backspace &&
                !(key->modifiers() & Qt::ControlModifier) && !text.front().isDigit()) {
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TframDebug::applyColumnWidths() {
    // HEX and DEC as wide as a 32-bit hexadecimal value and a 15-digit number need.
    const QFontMetrics metrics(sgDebug_->font());
    // Each measure gets 12 pixels of padding on top of the text width.
    const int hex = metrics.horizontalAdvance(QStringLiteral("0x00000000")) + 12;
    const int dec = metrics.horizontalAdvance(QStringLiteral("-0.496683508157730")) + 12;
    // debugColumnWidths splits both grids' current widths into columns, given the HEX and DEC
    // widths.
    const DebugColumnWidths widths =
        debugColumnWidths(sgRealMonitor_->width(), sgDebug_->width(), hex, dec);
    // Both grids are set as five columns each.
    for (int c = 0; c < 5; ++c) {
        sgRealMonitor_->setColumnWidth(c, widths.monitor[c]);
        sgDebug_->setColumnWidth(c, widths.list[c]);
    }
}

}  // namespace tevra
