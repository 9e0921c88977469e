/*
 * Builds the parameter page. On the left is a table over ParameterPage's grid. On the right are
 * the description text, the current and new value boxes with a RAM/EEPROM write target, the file
 * buttons, and an I/O panel of lamps and inversion check boxes. ParameterPage holds the state: the
 * widget repaints on its signals (details, selection, grid scheme, write target, boxes and lamps),
 * and user actions go back into page methods. Two polling services, registered in the constructor
 * and unregistered in the destructor, run the page's parameter read and I/O work while the widget
 * is visible. A model change reads the parameter entries again, and each resize of the body makes
 * layoutSides split the width between the grid side and the description side.
 */
#include "parameters/TframParameter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "description/ModelList.h"
#include "description/ParameterSection.h"
#include "link/TermiosSerialPort.h"
#include "parameters/DetailView.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/ParameterColours.h"
#include "parameters/ParameterPage.h"
#include "parameters/ParameterStatusWindow.h"
#include "parameters/TfrmBackupNote.h"
#include "parameters/TfrmFind.h"
#include "parameters/TfrmImportNote.h"
#include "parameters/TfrmParaCompare.h"
#include "parameters/ValueColumn.h"
#include "parameters/ValueKeyFilter.h"
#include "shell/AppContext.h"
#include "shell/FileDialog.h"
#include "shell/HelpTopics.h"
#include "shell/LampShape.h"
#include "shell/PollingScheduler.h"
#include "shell/TfrmHelp.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"

namespace tevra {
namespace {

// Dialogs nobody answers: used until the application sets its own.
class SilentDialogs : public UserDialogs {
  public:
    // Messages are dropped and askYesNo answers no, so any confirmation asked through these
    // dialogs is declined.
    void showMessage(const QString&, const QString&, MessageIcon) override {}
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
};

// The fallback link is stored in the caller's pointer, here ownLink_, so the returned reference
// stays valid as long as that owner does.
DriveLink& LinkOf(AppContext& ctx, std::unique_ptr<DriveLink>& fallback) {
    if (ctx.link) {
        return *ctx.link;
    }
    // A page built before the program set up its link gets one that never opens.
    fallback = std::make_unique<DriveLink>(std::make_unique<TermiosSerialPort>());
    return *fallback;
}

UserDialogs& DialogsOf(AppContext& ctx) {
    static SilentDialogs silent;
    // One function-local instance is shared by every page whose context has no dialogs.
    return ctx.dialogs != nullptr ? *ctx.dialogs : silent;
}

// In the default rounding mode std::nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
// layoutSides uses it for its widths.
int RoundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

constexpr int kLampCount = IoPanel::kBoxes;

// Boxes below kInputs are inputs named X plus the box number. The rest are outputs numbered again
// from zero, so box kInputs is Y0.
QString SignalName(int box) {
    return box < IoPanel::kInputs ? QStringLiteral("X%1").arg(box)
                                  : QStringLiteral("Y%1").arg(box - IoPanel::kInputs);
}

// Inputs from X10 up and outputs from Y4 up get a greyed lamp and label; their check boxes are not
// affected here.
bool DisabledAtDesign(int box) {
    return (box >= 10 && box < IoPanel::kInputs) || box >= IoPanel::YBox(4);
}

}  // namespace

TframParameter::TframParameter(AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      readFailures_(std::make_unique<DialogReadFailures>(DialogsOf(ctx))),
      status_(std::make_unique<ParameterStatusWindow>(this)) {
    setObjectName(QStringLiteral("framParameter"));
    // LinkOf may fill ownLink_ here; link() falls back to it later when the context has no link.
    page_ =
        std::make_unique<ParameterPage>(LinkOf(ctx, ownLink_), DialogsOf(ctx), *readFailures_,
                                        ctx.AdministratorMode, ctx.io, ctx.outputStatusRegister);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    pnlConnect_ = new QWidget(this);
    pnlConnect_->setObjectName(QStringLiteral("pnlConnect"));
    auto* connectLayout = new QVBoxLayout(pnlConnect_);
    connectLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlConnect_);

    pnlBody_ = new QWidget(this);
    pnlBody_->setObjectName(QStringLiteral("pnlBody"));
    auto* body = new QHBoxLayout(pnlBody_);
    body->setContentsMargins(4, 4, 4, 4);
    body->setSpacing(6);
    pnlGrid_ = new QWidget(pnlBody_);
    pnlHint_ = new QWidget(pnlBody_);
    body->addWidget(pnlGrid_);
    body->addWidget(pnlHint_, 1);
    layout->addWidget(pnlBody_, 1);
    // The filter sees the body's Resize events and reruns layoutSides.
    pnlBody_->installEventFilter(this);
    buildGridSide(pnlGrid_);
    buildHintSide(pnlHint_);
    // The page cannot get narrower than both sides' minimums together, plus the layout's margins
    // and spacing.
    pnlBody_->setMinimumWidth(body->contentsMargins().left() + body->contentsMargins().right() +
                              body->spacing() + gridSideMinimumWidth() +
                              pnlHint_->minimumSizeHint().width());

    ParameterPage* page = page_.get();
    connect(page, &ParameterPage::detailsChanged, this, &TframParameter::showDetails);
    connect(page, &ParameterPage::selectionChanged, this, &TframParameter::showSelection);
    connect(page, &ParameterPage::gridSchemeChanged, this, &TframParameter::showGridColours);
    // Checking either radio button toggles writeRAM_, whose handler then passes the same target
    // back to setWriteTarget.
    connect(page, &ParameterPage::writeTargetChanged, this, [this] {
        (page_->writeTarget() == ParameterPage::WriteTarget::Ram ? writeRAM_ : WriteEEPROM_)
            ->setChecked(true);
    });
    connect(&page->io(), &IoPanel::boxesChanged, this, &TframParameter::showBoxes);
    connect(&page->io(), &IoPanel::lampsChanged, this, &TframParameter::showLamps);

    if (ctx.scheduler != nullptr) {
        // The read service runs only while the page is visible and the page says it wants a read;
        // the status window is handed to each run.
        serviceIds_[0] = ctx.scheduler->registerService(
            PollingScheduler::ParameterRead,
            [this] { return isVisible() && page_->ReadServiceWanted(); },
            [this] { page_->RunReadService(status_.get()); }, QStringLiteral("ReadAllParameters"));
        // The I/O service runs on every scheduler pass while the page is visible.
        serviceIds_[1] = ctx.scheduler->registerService(
            PollingScheduler::ParameterIo, [this] { return isVisible(); },
            [this] { page_->RunIoService(); }, QStringLiteral("ParameterIo"));
    }
    ctx.linkStateListeners.push_back(
        [this](bool connected) { page_->LinkStateChanged(connected); });
    // Each new connection only flags the page for a refresh; the reading itself happens in the
    // page's services.
    ctx.connectedListeners.push_back([this] { page_->ParameterRefreshRequested = true; });
    ctx.modelChange.add(ModelChangeListeners::Parameter, QStringLiteral("parameter page"), this,
                        [this](const ModelSnapshot&) { ModelChanged(); });
    // The find dialog's position is saved only once the dialog has been opened.
    ctx.settingsSavers.push_back([this] {
        if (frmFind_ != nullptr) {
            frmFind_->savePosition();
        }
    });

    // Runs after both sides are built, because these calls fill widgets that the build steps
    // create.
    readEntries();
    showGridColours();
    showBoxes();
    showLamps();
}

TframParameter::~TframParameter() {
    if (ctx_.scheduler != nullptr) {
        for (int id : serviceIds_) {
            if (id >= 0) {
                ctx_.scheduler->unregisterService(id);
            }
        }
    }
}

void TframParameter::buildGridSide(QWidget* side) {
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    sgPara_ = new QTableView(side);
    sgPara_->setObjectName(QStringLiteral("sgPara"));
    sgPara_->setModel(&page_->grid());
    sgPara_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgPara_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgPara_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgPara_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgPara_->setWordWrap(false);
    sgPara_->verticalHeader()->hide();
    sgPara_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgPara_->verticalHeader()->setDefaultSectionSize(18);
    sgPara_->horizontalHeader()->setHighlightSections(false);
    sgPara_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column 1 keeps 377 only until layoutSides sets the name width; the last column stretches.
    sgPara_->setColumnWidth(0, 40);
    sgPara_->setColumnWidth(1, 377);
    sgPara_->setColumnWidth(2, 72);
    sgPara_->horizontalHeader()->setStretchLastSection(true);
    sgPara_->installEventFilter(this);
    layout->addWidget(sgPara_);

    // WidgetWithChildrenShortcut limits F5 to when the focus is in the grid. The action also forms
    // the grid's context menu.
    auto* refresh = new QAction(QStringLiteral(u"刷新&"), sgPara_);
    refresh->setObjectName(QStringLiteral("pmiRefresh"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    sgPara_->addAction(refresh);
    sgPara_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(refresh, &QAction::triggered, this, [this] { page_->RequestRefresh(); });

    // Grid rows count from 0 and page rows from 1, hence +1 here and −1 in showSelection.
    // syncingSelection_ stops a selection made by the page from being sent back to it.
    connect(sgPara_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!syncingSelection_ && current.isValid()) {
                    page_->SelectRow(current.row() + 1);
                }
            });
    // A click on the row that is already current does not change the current row, so clicks also
    // call SelectRow.
    connect(sgPara_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            page_->SelectRow(index.row() + 1);
        }
    });
}

void TframParameter::buildHintSide(QWidget* side) {
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    reParaHint_ = new QTextEdit(side);
    reParaHint_->setObjectName(QStringLiteral("reParaHint"));
    reParaHint_->setReadOnly(true);
    layout->addWidget(reParaHint_, 1);

    auto* valueGroup = new QGroupBox(QStringLiteral(u"参数设置"), side);
    auto* values = new QGridLayout(valueGroup);
    edtCurrPara_ = new QLineEdit(valueGroup);
    edtCurrPara_->setObjectName(QStringLiteral("edtCurrPara"));
    edtCurrPara_->setReadOnly(true);
    edtCurrPara_->setText(QStringLiteral("00000"));
    QPalette readOnly = edtCurrPara_->palette();
    readOnly.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    edtCurrPara_->setPalette(readOnly);
    ParValEdit_ = new QLineEdit(valueGroup);
    ParValEdit_->setObjectName(QStringLiteral("ParValEdit"));
    ParValEdit_->setText(QStringLiteral("00000"));
    // Both boxes go through eventFilter for the character and length checks and for double-clicks.
    for (QLineEdit* box : {edtCurrPara_, ParValEdit_}) {
        box->installEventFilter(this);
        box->setContextMenuPolicy(Qt::NoContextMenu);
    }
    // Typing updates the page at once; showDetails blocks this signal when it sets the text from
    // the page.
    connect(ParValEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { page_->setNewValueText(text); });
    writeRAM_ = new QRadioButton(QStringLiteral("RAM"), valueGroup);
    writeRAM_->setObjectName(QStringLiteral("writeRAM"));
    writeRAM_->setChecked(true);
    WriteEEPROM_ = new QRadioButton(QStringLiteral("EEPROM"), valueGroup);
    WriteEEPROM_->setObjectName(QStringLiteral("WriteEEPROM"));
    // Only writeRAM_ is connected: in the exclusive pair, checking either button toggles
    // writeRAM_, and its state alone gives the target.
    connect(writeRAM_, &QRadioButton::toggled, this, [this](bool on) {
        page_->setWriteTarget(on ? ParameterPage::WriteTarget::Ram
                                 : ParameterPage::WriteTarget::Eeprom);
    });
    WriParaBtn_ = new QPushButton(QStringLiteral(u"设置"), valueGroup);
    WriParaBtn_->setObjectName(QStringLiteral("WriParaBtn"));
    connect(WriParaBtn_, &QPushButton::clicked, this, &TframParameter::WriParaBtnClick);
    values->addWidget(new QLabel(QStringLiteral(u"当前值："), valueGroup), 0, 0);
    values->addWidget(edtCurrPara_, 0, 1);
    values->addWidget(writeRAM_, 0, 2);
    values->addWidget(new QLabel(QStringLiteral(u"设定值："), valueGroup), 1, 0);
    values->addWidget(ParValEdit_, 1, 1);
    values->addWidget(WriteEEPROM_, 1, 2);
    // The set button spans both value rows.
    values->addWidget(WriParaBtn_, 0, 3, 2, 1);
    values->setColumnStretch(1, 1);
    layout->addWidget(valueGroup);

    auto* files = new QHBoxLayout();
    ImportParaBtn_ = new QPushButton(QStringLiteral(u"导入参数 &I"), side);
    ImportParaBtn_->setObjectName(QStringLiteral("ImportParaBtn"));
    BackupParaBtn_ = new QPushButton(QStringLiteral(u"备份参数 &B"), side);
    BackupParaBtn_->setObjectName(QStringLiteral("BackupParaBtn"));
    ViewParaBBtn_ = new QPushButton(QStringLiteral(u"查看参数 &S"), side);
    ViewParaBBtn_->setObjectName(QStringLiteral("ViewParaBBtn"));
    CompParaBtn_ = new QPushButton(QStringLiteral(u"比较参数 &D"), side);
    CompParaBtn_->setObjectName(QStringLiteral("CompParaBtn"));
    CompParaBtn_->setToolTip(
        QStringLiteral(u"列出参数文件与驱动器（离线时与另一个参数文件）不同的参数"));
    connect(CompParaBtn_, &QPushButton::clicked, this, &TframParameter::CompParaBtnClick);
    btnHelp1_ = new QPushButton(QStringLiteral(u"帮助"), side);
    btnHelp1_->setObjectName(QStringLiteral("btnHelp1"));
    // The help button is hidden, but its click stays connected to the help topic.
    btnHelp1_->hide();
    connect(ImportParaBtn_, &QPushButton::clicked, this, &TframParameter::ImportParaBtnClick);
    connect(BackupParaBtn_, &QPushButton::clicked, this, &TframParameter::BackupParaBtnClick);
    connect(ViewParaBBtn_, &QPushButton::clicked, this, &TframParameter::ViewParaBBtnClick);
    connect(btnHelp1_, &QPushButton::clicked, this,
            [this] { openHelp(QStringLiteral("new_topic5.htm")); });
    files->addWidget(ImportParaBtn_);
    files->addWidget(BackupParaBtn_);
    files->addWidget(ViewParaBBtn_);
    files->addWidget(CompParaBtn_);
    files->addWidget(btnHelp1_);
    layout->addLayout(files);

    layout->addWidget(buildIoPanel(side));
}

QWidget* TframParameter::buildIoPanel(QWidget* parent) {
    auto* group = new QGroupBox(QStringLiteral(u"输入输出状态"), parent);
    group->setObjectName(QStringLiteral("gbxIo"));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    auto* inputs = new QLabel(QStringLiteral(u"输入"), group);
    auto* outputs = new QLabel(QStringLiteral(u"输出"), group);
    auto* inversion = new QLabel(QStringLiteral(u"取反"), group);
    inversion->setToolTip(QStringLiteral(u"勾选的信号取反"));
    grid->addWidget(inputs, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral(u"取反"), group), 2, 0);
    grid->addWidget(outputs, 3, 0);
    grid->addWidget(inversion, 5, 0);
    for (int box = 0; box < kLampCount; ++box) {
        const bool input = box < IoPanel::kInputs;
        // Each box takes three grid rows (lamp, label, check box): inputs from row 0 and outputs
        // from row 3, in columns 1 onward after the caption column.
        const int column = 1 + (input ? box : box - IoPanel::kInputs);
        const int row = input ? 0 : 3;
        const QString name = SignalName(box);
        auto* cell = new QWidget(group);
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(0);
        auto* lamp = new LampShape(cell, 12);
        lamp->setObjectName(name + QStringLiteral("Shape"));
        cellLayout->addWidget(lamp, 0, Qt::AlignHCenter);
        auto* label = new QLabel(name, group);
        label->setObjectName(name + QStringLiteral("Lab"));
        label->setAlignment(Qt::AlignHCenter);
        auto* check = new QCheckBox(group);
        check->setObjectName(name + QStringLiteral("ChK"));
        check->setToolTip(name);
        grid->addWidget(cell, row, column, Qt::AlignHCenter);
        grid->addWidget(label, row + 1, column, Qt::AlignHCenter);
        grid->addWidget(check, row + 2, column, Qt::AlignHCenter);
        if (DisabledAtDesign(box)) {
            lamp->setEnabled(false);
            label->setEnabled(false);
        }
        // The user's click; setChecked from the program goes through the panel instead.
        // The panel decides whether the box can change (showBoxes also enables it).
        connect(check, &QCheckBox::clicked, this, [this, box] {
            page_->io().clickBox(box);
            showBoxes();
        });
        boxes_[static_cast<size_t>(box)] = check;
        lamps_[static_cast<size_t>(box)] = lamp;
    }
    // X0's lamp is always greyed, whatever DisabledAtDesign says.
    lamps_[0]->setEnabled(false);

    auto* status = new QHBoxLayout();
    auto addLamp = [&](const char* name, const QString& caption) {
        auto* lamp = new LampShape(group, 14);
        lamp->setObjectName(QString::fromLatin1(name));
        status->addWidget(lamp);
        status->addWidget(new QLabel(caption, group));
        status->addSpacing(12);
        return lamp;
    };
    shpServoStus_ = addLamp("shpServoStus", QStringLiteral(u"伺服ON"));
    shpPulse_ = addLamp("shpPulse", QStringLiteral(u"脉冲"));
    shpDirect_ = addLamp("shpDirect", QStringLiteral(u"方向"));
    status->addStretch(1);
    // The status lamps span the caption column and all input columns.
    grid->addLayout(status, 6, 0, 1, IoPanel::kInputs + 1);
    return group;
}

void TframParameter::readEntries() {
    // When the section cannot be read the page gets no entries. Bound warnings are shown one
    // message each, but the entries are still used.
    auto section = ReadParameterSection(ctx_.modelLines, ctx_.modelFile);
    if (!section) {
        DialogsOf(ctx_).showMessage(section.error().toString(), caption::error(),
                                    MessageIcon::Error);
        page_->SetEntries({});
        return;
    }
    for (const ParameterBoundWarning& w : section->warnings) {
        DialogsOf(ctx_).showMessage(w.message, caption::error(), MessageIcon::Error);
    }
    page_->SetEntries(std::move(section->entries));
}

DriveLink& TframParameter::link() {
    // ownLink_ is only set when the context had no link at construction.
    return ctx_.link ? *ctx_.link : *ownLink_;
}

void TframParameter::ModelChanged() {
    readEntries();
}

void TframParameter::showDetails() {
    ShowDetailParagraphs(reParaHint_, page_->details());

    // The boxes show whole values; the length limit holds for typing only (eventFilter).
    const QSignalBlocker blocker(ParValEdit_);
    ParValEdit_->setText(page_->newValueText());
    edtCurrPara_->setText(page_->currentValueText());
}

void TframParameter::showSelection(int row) {
    syncingSelection_ = true;
    // Page rows count from 1 and view rows from 0.
    sgPara_->selectRow(row - 1);
    syncingSelection_ = false;
}

void TframParameter::showGridColours() {
    const ParameterPage::GridScheme scheme = page_->gridScheme();
    // The Active scheme picks the active background; Offline picks the offline text colour.
    const bool active = scheme == ParameterPage::GridScheme::Active;
    QPalette p = sgPara_->palette();
    p.setColor(QPalette::Base, GridBackground(active));
    p.setColor(QPalette::Text, GridText(active, scheme == ParameterPage::GridScheme::Offline));
    sgPara_->setPalette(p);
}

void TframParameter::showBoxes() {
    for (int box = 0; box < kLampCount; ++box) {
        QCheckBox* check = boxes_[static_cast<size_t>(box)];
        // setChecked from the program emits no clicked signal, so it never reaches clickBox.
        check->setChecked(page_->io().boxChecked(box));
        check->setEnabled(page_->io().boxEnabled(box));
    }
}

void TframParameter::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The I/O definition is read after the pages are made.
    showBoxes();
}

void TframParameter::showLamps() {
    const IoPanel& io = page_->io();
    for (int i = 0; i < IoPanel::kInputs; ++i) {
        // XBox and YBox turn an input or output index into its box index in lamps_.
        lamps_[static_cast<size_t>(IoPanel::XBox(i))]->setColor(LampQColor(io.inputLamp(i)));
    }
    for (int i = 0; i < IoPanel::kOutputs; ++i) {
        lamps_[static_cast<size_t>(IoPanel::YBox(i))]->setColor(LampQColor(io.outputLamp(i)));
    }
    shpPulse_->setColor(LampQColor(io.pulseLamp()));
    shpDirect_->setColor(LampQColor(io.directionLamp()));
    shpServoStus_->setColor(LampQColor(io.servoOnLamp()));
}

bool TframParameter::MainKeyDown(int digit, Qt::KeyboardModifiers modifiers) {
    // The result says whether the panel handled the digit hot key; capture requests gather in
    // captureRequests_.
    return page_->io().HandleHotKey(
        digit, modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::ShiftModifier),
        modifiers.testFlag(Qt::ControlModifier), ctx_.CaptureRunning.load(), captureRequests_);
}

void TframParameter::ApplyCaptureRequests(uint32_t bits) {
    page_->io().ApplyCaptureRequests(bits);
}

bool TframParameter::WriteInversionGroup(int group) {
    return page_->io().WriteInversionGroup(group);
}

void TframParameter::WriParaBtnClick() {
    // The text is pushed again before writing, so the write uses exactly what the box shows.
    page_->setNewValueText(ParValEdit_->text());
    page_->WriteParameter();
}

DriveIdentityTexts TframParameter::identityTexts() const {
    DriveIdentityTexts id;
    // The labels are looked up by name in pnlConnect_; one that is not found gives empty text.
    auto text = [this](const char* name) {
        auto* label = pnlConnect_->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QString();
    };
    id.DriTypeLab = text("DriTypeLab");
    id.SoftVerLab = text("SoftVerLab");
    id.DriUseIDLab = text("DriUseIDLab");
    id.SoftNoteLab = text("SoftNoteLab");
    id.SoftDateLab = text("SoftDateLab");
    id.ModelName = ModelList(ctx_.folders).selectedModel();
    return id;
}

ParameterFileButtons TframParameter::fileButtons(ParameterFileContext& context) {
    ParameterFileButtons b(context, ctx_.config);
    b.administrator = ctx_.AdministratorMode;
    b.entries = &page_->entries();
    // A callback set in chooseFile_, editNote_ or viewNote_ replaces the default. The default note
    // dialogs are created on first use and then reused.
    b.chooseFile = chooseFile_ ? chooseFile_ : [this](const FileDialogRequest& r) {
        return RunFileDialog(this, r);
    };
    b.editNote = editNote_ ? editNote_ : [this](const QString& prompt) {
        if (frmBackupNote_ == nullptr) {
            frmBackupNote_ = new TfrmBackupNote(this);
        }
        return frmBackupNote_->editNote(prompt);
    };
    b.viewNote = viewNote_ ? viewNote_ : [this](const NoteViewContent& content) {
        if (frmImportNote_ == nullptr) {
            frmImportNote_ = new TfrmImportNote(this);
        }
        return frmImportNote_->viewNote(content);
    };
    // Disconnecting clicks the LinkBut button inside pnlConnect_; with no such button nothing
    // happens.
    b.disconnect = [this] {
        // The connection page's button does the disconnect.
        if (auto* button = pnlConnect_->findChild<QPushButton*>(QStringLiteral("LinkBut"))) {
            button->click();
        }
    };
    return b;
}

bool TframParameter::BackupParaBtnClick() {
    // In each file action the configuration is saved only when the action returns true.
    ParameterFileContext context{link(), DialogsOf(ctx_), *readFailures_, *status_, ctx_.folders};
    const bool ok = fileButtons(context).Backup(identityTexts(), confirmed_);
    if (ok) {
        ctx_.config.save();
    }
    return ok;
}

bool TframParameter::ImportParaBtnClick() {
    ParameterFileContext context{link(), DialogsOf(ctx_), *readFailures_, *status_, ctx_.folders};
    const bool ok =
        fileButtons(context).Import(page_->grid(), ctx_.noImport, identityTexts(), confirmed_);
    if (ok) {
        ctx_.config.save();
    }
    return ok;
}

bool TframParameter::ViewParaBBtnClick() {
    ParameterFileContext context{link(), DialogsOf(ctx_), *readFailures_, *status_, ctx_.folders};
    const bool ok = fileButtons(context).View(page_->grid(), identityTexts(), confirmed_);
    if (ok) {
        // After a successful view, the grid shows the file's offline values and the description is
        // redrawn for them.
        page_->ShowOfflineValues();
        page_->ShowParameterDetails();
        ctx_.config.save();
    }
    return ok;
}

bool TframParameter::CompParaBtnClick() {
    ParameterFileContext context{link(), DialogsOf(ctx_), *readFailures_, *status_, ctx_.folders};
    // Which parameters are compared depends on administrator mode.
    const ParameterList listed = ListedParameters(page_->entries(), ctx_.AdministratorMode);
    const std::optional<ParameterComparisonResult> result =
        fileButtons(context).Compare(listed, ctx_.noImport);
    if (!result) {
        return false;
    }
    ctx_.config.save();
    if (frmParaCompare_ == nullptr) {
        // The compare window and its write callback are made once and reused for later
        // comparisons.
        frmParaCompare_ = new TfrmParaCompare(this);
        frmParaCompare_->writeDifferences = [this](const QVector<ParameterDifference>& chosen,
                                                   bool eeprom) {
            const DifferenceWriteResult written =
                WriteDifferences(link(), DialogsOf(ctx_), ctx_.AdministratorMode, chosen, eeprom);
            if (written.written.isEmpty()) {
                return;
            }
            // If a written parameter is one of the inversion groups' parameters (groups 1 to
            // kGroups), the panel is flagged to reload the inversions.
            for (uint16_t pr : written.written) {
                for (int g = 1; g <= IoPanel::kGroups; ++g) {
                    if (page_->io().GroupParameter(g) == pr) {
                        page_->io().InversionReloadPending = true;
                    }
                }
            }
            page_->RequestRefresh();
            // What is left to differ after the write.
            const std::optional<ParameterComparisonResult> again =
                CompareFileWithDrive(link(), DialogsOf(ctx_), *status_,
                                     ListedParameters(page_->entries(), ctx_.AdministratorMode),
                                     ctx_.noImport, frmParaCompare_->comparison().leftFile);
            if (again) {
                frmParaCompare_->showComparison(*again, eeprom);
            }
        };
    }
    // The window's EEPROM choice starts from the page's current write target.
    frmParaCompare_->showComparison(*result,
                                    page_->writeTarget() == ParameterPage::WriteTarget::Eeprom);
    frmParaCompare_->show();
    frmParaCompare_->raise();
    return true;
}

void TframParameter::OpenFind() {
    if (frmFind_ == nullptr) {
        // Created once, as a child of the top-level window.
        frmFind_ = new TfrmFind(ctx_.config, window());
        frmFind_->openHelp = [this](const QString& topic) { openHelp(topic); };
    }
    frmFind_->openOn(
        &page_->grid(), [this] { return page_->selectedRow(); },
        [this](int row) { page_->SelectRow(row); }, 1);
}

void TframParameter::openHelp(const QString& topic) {
    OpenHelpTopic(ctx_.folders, DialogsOf(ctx_), topic, this);
}

bool TframParameter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl+F without Alt or Shift opens the find dialog, and the key press is consumed.
        if (watched == sgPara_ && key->key() == Qt::Key_F &&
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) ==
                Qt::ControlModifier) {
            OpenFind();
            return true;
        }
        // Only key presses that carry text are checked.
        if ((watched == ParValEdit_ || watched == edtCurrPara_) && !key->text().isEmpty()) {
            const QChar c = key->text().front();
            // Keys that type a character are filtered; Backspace, Enter and Tab pass.
            const bool typing = key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Tab &&
                                key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Return &&
                                key->key() != Qt::Key_Enter;
            if (typing && !ValueKeyAccepted(c)) {
                return true;
            }
            // The length limit (the design's five characters, or the range's for a user):
            // a character that would make the text longer is not typed.
            auto* box = static_cast<QLineEdit*>(watched);
            const int limit = page_->valueMaxLength();
            // Example: with a limit of 5, text "12345" and nothing selected, 5 − 0 + 1 = 6 > 5, so
            // the key is dropped. With "23" selected, 5 − 2 + 1 = 4, so the key is typed. A limit
            // of 0 or less means no limit.
            if (typing && limit > 0 &&
                box->text().size() - box->selectedText().size() + 1 > limit) {
                return true;
            }
        }
    }
    // The Resize event is not consumed; it still goes on to the base class.
    if (watched == pnlBody_ && event->type() == QEvent::Resize) {
        layoutSides();
    }
    // A double-click on either box selects all of the new value and moves the focus there, since
    // the current-value box is read-only.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == ParValEdit_ || watched == edtCurrPara_)) {
        ParValEdit_->selectAll();
        ParValEdit_->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int TframParameter::gridSideMinimumWidth() const {
    // The grid side's minimum is the frame on both sides, the scroll bar, column 0, the minimum
    // name width, and the value column wide enough for a whole 32-bit value.
    return 2 * sgPara_->frameWidth() + sgPara_->verticalScrollBar()->sizeHint().width() +
           sgPara_->columnWidth(0) + kNameColumnMinimum + WholeValueColumnWidth(*sgPara_);
}

void TframParameter::layoutSides() {
    const int width = pnlBody_->width();
    // x is a tenth of the body's width, rounded half to even.
    const int x = RoundHalfEven(width / 10.0);
    // The grid side as designed; the description side takes the rest (about 4.5·x − 5), never
    // less than its controls need: the grid side gives way. Neither side's minimum follows
    // the page's width, so the page can shrink again after it was made wider.
    const auto* body = static_cast<const QBoxLayout*>(pnlBody_->layout());
    const QMargins margins = body->contentsMargins();
    const int besideHint = width - margins.left() - margins.right() - body->spacing() -
                           pnlHint_->minimumSizeHint().width();
    const int gridWidth =
        std::max(gridSideMinimumWidth(), std::min(RoundHalfEven(5.5 * x) - 5, besideHint));
    pnlGrid_->setFixedWidth(gridWidth);
    // The name column takes what the value column does not need to show a 32-bit value
    // whole ("-2147483648").
    const int room = gridWidth - gridSideMinimumWidth() + kNameColumnMinimum;
    // Example: a grid side of 545 gives 545 / 6 = 90.8, which rounds to 91; 91 × 6 − 140 = 406,
    // capped at room. A result of 0 or less leaves column 1 as it is.
    const int nameWidth = std::min(RoundHalfEven(gridWidth / 6.0) * 6 - 140, room);
    if (nameWidth > 0) {
        sgPara_->setColumnWidth(1, nameWidth);
    }
}

}  // namespace tevra
