/*
 * Builds the iPLC page. The left side holds the segment list, the selected segment's parameter
 * grid, the description view and an edit for one value. The right side holds the field groups for
 * the system and origin parameters and the control word radios, each group with its own RAM/EEPROM
 * choice and set button. IplcPage holds all the data: widgets push edits into it, and its signals
 * for selection, details, fields and control word make this widget redraw. syncing_ mutes the list
 * and grid handlers while the page's selection is copied into them. The page's serial service runs
 * from the scheduler while the widget is visible, and link changes recolour the editable widgets.
 */
#include "parameters/TframLPCM.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "description/IplcSection.h"
#include "description/ProtectedTextFile.h"
#include "parameters/DetailView.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/ParameterColours.h"
#include "parameters/ParameterStatusWindow.h"
#include "parameters/ValueColumn.h"
#include "shell/AppContext.h"
#include "shell/PageSupport.h"
#include "shell/PollingScheduler.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"

namespace tevra {
namespace {

QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption,
                    const QString& tip = QString()) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Most buttons repeat their caption with a full stop as tool tip.
    b->setToolTip(tip.isEmpty() ? caption.trimmed() + QStringLiteral(u"。") : tip);
    return b;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A RAM/EEPROM choice with RAM selected.
QWidget* TargetChoice(QWidget* parent, QRadioButton* ram, QRadioButton* eeprom) {
    auto* box = new QWidget(parent);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    // Both radios are moved into the same box so that Qt's auto-exclusive grouping of sibling
    // radio buttons covers exactly this pair; checking RAM then unchecks EEPROM.
    ram->setParent(box);
    eeprom->setParent(box);
    // Checking RAM emits toggled(true), so a caller that has already connected the RAM button
    // hears it; the segment choice is connected before this call, the group choices only after it.
    ram->setChecked(true);
    h->addWidget(ram);
    h->addWidget(eeprom);
    h->addStretch(1);
    return box;
}

}  // namespace

TframLPCM::TframLPCM(AppContext& ctx, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      readFailures_(std::make_unique<DialogReadFailures>(PageDialogs(ctx))),
      status_(std::make_unique<ParameterStatusWindow>(this)) {
    setObjectName(QStringLiteral("framLPCM"));
    // The page is built in the body because it takes readFailures_ by reference, and that member
    // has to exist first.
    page_ = std::make_unique<IplcPage>(PageLink(ctx), PageDialogs(ctx), *readFailures_,
                                       ctx.AdministratorMode);
    // The page reads the context's capture flag through this pointer instead of keeping a copy of
    // it.
    page_->captureRunning = &ctx.CaptureRunning;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    // The segment side takes all the spare width; the group side keeps its fixed width of 360.
    layout->addWidget(buildSegmentSide(), 1);
    layout->addWidget(buildGroupSide());

    IplcPage* page = page_.get();
    connect(page, &IplcPage::selectionChanged, this, &TframLPCM::showSelection);
    connect(page, &IplcPage::detailsChanged, this, &TframLPCM::showDetails);
    connect(page, &IplcPage::fieldsChanged, this, &TframLPCM::showFields);
    connect(page, &IplcPage::controlWordChanged, this, &TframLPCM::showControlWord);

    // If the section cannot be read, the error is shown and the page starts with an empty list, so
    // construction still completes.
    auto list = ReadIplcSection(ctx.folders, protected_file::kSystemDescription);
    if (!list) {
        PageDialogs(ctx).showMessage(list.error().toString(), caption::error(), MessageIcon::Error);
    }
    page_->SetEntries(list ? std::move(list).value() : IplcParameterList());
    // The field edits and control word radios are filled once here so that they show the page's
    // values before any signal arrives.
    showFields();
    showControlWord();

    if (ctx.scheduler != nullptr) {
        // The service runs only while the widget is visible, and the id is kept so the destructor
        // can unregister it.
        serviceId_ = ctx.scheduler->registerService(
            PollingScheduler::Iplc, [this] { return isVisible(); },
            [this] { page_->RunService(status_.get()); }, QStringLiteral("IplcServices"));
    }
    // On each link change the page is told first, and then the widgets take the connected or
    // offline colours.
    ctx.linkStateListeners.push_back([this](bool connected) {
        page_->LinkStateChanged(connected);
        showColours(connected);
    });
    // The widgets start with the disconnected look until the first link notification arrives.
    showColours(false);
}

TframLPCM::~TframLPCM() {
    // The service is unregistered only if a scheduler was there and registration returned an id.
    if (ctx_.scheduler != nullptr && serviceId_ >= 0) {
        ctx_.scheduler->unregisterService(serviceId_);
    }
}

QWidget* TframLPCM::buildSegmentSide() {
    auto* side = new QWidget(this);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    auto* top = new QHBoxLayout();
    lbLPCMTitle_ = new QListWidget(side);
    lbLPCMTitle_->setObjectName(QStringLiteral("lbLPCMTitle"));
    lbLPCMTitle_->addItems(IplcPage::SegmentTitles());
    lbLPCMTitle_->setFixedWidth(140);
    // List rows map straight to segment indices; -1 (a cleared list) and changes made by
    // showSelection are ignored.
    connect(lbLPCMTitle_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_ && row >= 0) {
            page_->SelectSegment(row);
        }
    });
    top->addWidget(lbLPCMTitle_);

    sgLPCMSectPara_ = new QTableView(side);
    sgLPCMSectPara_->setObjectName(QStringLiteral("sgLPCMSectPara"));
    // The grid shows the page's own model, so its rows follow whatever the page changes in it.
    sgLPCMSectPara_->setModel(&page_->grid());
    sgLPCMSectPara_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgLPCMSectPara_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgLPCMSectPara_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgLPCMSectPara_->setWordWrap(false);
    sgLPCMSectPara_->verticalHeader()->hide();
    sgLPCMSectPara_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgLPCMSectPara_->verticalHeader()->setDefaultSectionSize(18);
    sgLPCMSectPara_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgLPCMSectPara_->horizontalHeader()->setHighlightSections(false);
    sgLPCMSectPara_->setColumnWidth(0, 40);
    sgLPCMSectPara_->setColumnWidth(1, 325);
    sgLPCMSectPara_->setColumnWidth(2, 72);
    sgLPCMSectPara_->horizontalHeader()->setStretchLastSection(true);
    // Viewport resizes go to eventFilter, which works out the width of column 1 again.
    sgLPCMSectPara_->viewport()->installEventFilter(this);
    auto* refresh = new QAction(QStringLiteral(u"刷新&"), sgLPCMSectPara_);
    refresh->setObjectName(QStringLiteral("pmiRefresh"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works while the grid or one of its children has the focus, and the same action is the
    // only entry of its context menu.
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    sgLPCMSectPara_->addAction(refresh);
    sgLPCMSectPara_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(refresh, &QAction::triggered, this, [this] { page_->RequestRefresh(); });
    connect(sgLPCMSectPara_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            // Grid rows count from 0 and page rows from 1, so clicking grid row 0 selects page row
            // 1.
            page_->SelectRow(index.row() + 1);
        }
    });
    connect(sgLPCMSectPara_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Skipped during showSelection and when the page already has this row, so a click
                // that also moves the current row does not select it a second time.
                if (!syncing_ && current.isValid() && current.row() + 1 != page_->selectedRow()) {
                    page_->SelectRow(current.row() + 1);
                }
            });
    top->addWidget(sgLPCMSectPara_, 1);
    v->addLayout(top, 3);

    auto* bottom = new QHBoxLayout();
    reLPCMHint_ = new QTextEdit(side);
    reLPCMHint_->setObjectName(QStringLiteral("reLPCMHint"));
    reLPCMHint_->setReadOnly(true);
    bottom->addWidget(reLPCMHint_, 1);

    auto* values = new QGroupBox(QStringLiteral(u"参数设置"), side);
    auto* g = new QGridLayout(values);
    edtCurrPara_ = new QLineEdit(values);
    edtCurrPara_->setObjectName(QStringLiteral("edtCurrPara"));
    edtCurrPara_->setReadOnly(true);
    ParValEdit_ = new QLineEdit(values);
    ParValEdit_->setObjectName(QStringLiteral("ParValEdit"));
    ParValEdit_->setMaxLength(9);
    connect(ParValEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The page always receives upper-case text; the edit is rewritten only when the case
        // actually changed.
        const QString upper = text.toUpper();
        if (upper != text) {
            ParValEdit_->setText(upper);
        }
        page_->setNewValueText(upper);
    });
    writeRAM_ = Radio(values, "writeRAM", QStringLiteral("RAM"));
    WriteEEPROM_ = Radio(values, "WriteEEPROM", QStringLiteral("EEPROM"));
    // Only the RAM button is connected, because with two exclusive buttons its toggled(false)
    // means EEPROM was chosen.
    connect(writeRAM_, &QRadioButton::toggled, this, [this](bool on) {
        page_->segmentTarget = on ? IplcPage::Target::Ram : IplcPage::Target::Eeprom;
    });
    btnSetSectLPCMPara_ = Button(values, "btnSetSectLPCMPara", QStringLiteral(u"设置"));
    connect(btnSetSectLPCMPara_, &QPushButton::clicked, this, &TframLPCM::btnSetSectLPCMParaClick);
    g->addWidget(new QLabel(QStringLiteral(u"当前值："), values), 0, 0);
    g->addWidget(edtCurrPara_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral(u"设定值："), values), 1, 0);
    g->addWidget(ParValEdit_, 1, 1);
    g->addWidget(TargetChoice(values, writeRAM_, WriteEEPROM_), 2, 0, 1, 2);
    g->addWidget(btnSetSectLPCMPara_, 3, 0, 1, 2);
    g->setRowStretch(4, 1);
    values->setFixedWidth(190);
    bottom->addWidget(values);
    v->addLayout(bottom, 2);
    return side;
}

QWidget* TframLPCM::buildGroupSide() {
    auto* side = new QWidget(this);
    side->setFixedWidth(360);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    // fieldGroup builds one group box with a line edit per field, stored in fieldEdits_ at the
    // field's index. It then adds a RAM/EEPROM choice and a set button, and hands their pointers
    // back to the caller through the reference parameters.
    auto fieldGroup = [&](const QString& title, const char* name,
                          std::initializer_list<IplcField> fields, QRadioButton*& ram,
                          QRadioButton*& eeprom, const char* ramName, const char* eepromName,
                          QPushButton*& button, const char* buttonName) {
        auto* box = new QGroupBox(title, side);
        box->setObjectName(QString::fromLatin1(name));
        auto* form = new QFormLayout(box);
        form->setVerticalSpacing(2);
        for (IplcField f : fields) {
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QString::fromLatin1(IplcFieldEditName(f)));
            // The filter catches mouse presses on the edit so that its hint can be shown.
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this,
                    [this, f](const QString& text) { page_->setFieldText(f, text); });
            fieldEdits_[static_cast<size_t>(f)] = edit;
            form->addRow(IplcFieldLabel(f), edit);
        }
        ram = Radio(box, ramName, QStringLiteral("RAM"));
        eeprom = Radio(box, eepromName, QStringLiteral("EEPROM"));
        button = Button(box, buttonName, QStringLiteral(u"设置"));
        auto* row = new QHBoxLayout();
        row->addWidget(TargetChoice(box, ram, eeprom), 1);
        row->addWidget(button);
        form->addRow(row);
        v->addWidget(box);
    };
    fieldGroup(QStringLiteral(u"iPLC系统参数设置"), "gbxLPCMCoff",
               {IplcField::PulseCoefficient, IplcField::TravelCoefficient}, rbtnWriteRAMLPCMCoff_,
               rbtnWriteEEPROMLPCMCoff_, "rbtnWriteRAMLPCMCoff", "rbtnWriteEEPROMLPCMCoff",
               btnSetLPCMCoffPara_, "btnSetLPCMCoffPara");
    fieldGroup(QStringLiteral(u"iPLC找原点设置"), "gbxLPCMFindORG",
               {IplcField::OriginMode, IplcField::OriginDirection, IplcField::OriginSpeed,
                IplcField::OriginCompensation, IplcField::OriginZPulses, IplcField::OriginLowSpeed},
               rbtnLPCMFindORGRAM_, rbtnLPCMFindORGEEPROM_, "rbtnLPCMFindORGRAM",
               "rbtnLPCMFindORGEEPROM", btnSetFindORG_, "btnSetFindORG");
    // Connected after TargetChoice has already checked RAM, so the starting state does not reach
    // the page through these two signals.
    connect(rbtnWriteRAMLPCMCoff_, &QRadioButton::toggled, this, [this](bool on) {
        page_->systemTarget = on ? IplcPage::Target::Ram : IplcPage::Target::Eeprom;
    });
    connect(rbtnLPCMFindORGRAM_, &QRadioButton::toggled, this, [this](bool on) {
        page_->originTarget = on ? IplcPage::Target::Ram : IplcPage::Target::Eeprom;
    });
    connect(btnSetLPCMCoffPara_, &QPushButton::clicked, this, &TframLPCM::btnSetLPCMCoffParaClick);
    connect(btnSetFindORG_, &QPushButton::clicked, this, &TframLPCM::btnSetFindORGClick);

    v->addWidget(buildControlWordGroup(side), 1);
    return side;
}

QGroupBox* TframLPCM::buildControlWordGroup(QWidget* parent) {
    gbxCtrlWord_ = new QGroupBox(parent);
    gbxCtrlWord_->setObjectName(QStringLiteral("gbxCtrlWord"));
    auto* grid = new QGridLayout(gbxCtrlWord_);
    grid->setVerticalSpacing(2);
    // subGroup makes a titled box with a tight vertical layout; fill adds the radio buttons to it
    // later.
    auto subGroup = [&](const QString& title, const QString& tip) {
        auto* box = new QGroupBox(title, gbxCtrlWord_);
        box->setToolTip(tip);
        new QVBoxLayout(box);
        box->layout()->setContentsMargins(6, 2, 6, 2);
        box->layout()->setSpacing(0);
        return box;
    };
    QGroupBox* trigger =
        subGroup(QStringLiteral(u"触发方式"),
                 QStringLiteral(u"此控制位决定启动前作用在X4(bLpcm_Run)上的电平方式。"));
    rbtnTigMod_ = {
        Radio(trigger, "rbtnTigMod0", QStringLiteral(u"0：电平")),
        Radio(trigger, "rbtnTigMod1", QStringLiteral(u"1：上升沿")),
        Radio(trigger, "rbtnTigMod2", QStringLiteral(u"2：自动运行"),
              QStringLiteral(u"2：自动运行（当运行至当前段时，不理会X4上的电平状态，自动运行）。")),
        Radio(trigger, "rbtnTigMod3", QStringLiteral(u"3：连续运行")),
    };
    QGroupBox* start =
        subGroup(QStringLiteral(u"启动输出"),
                 QStringLiteral(u"Y4输出方式（必须设置Pr8A=7才能定义Y4作为LPCM功能输出）。"));
    rbtnStartupOutPutMod_ = {Radio(start, "rbtnStartupOutPutMod0", QStringLiteral(u"0：不输出")),
                             Radio(start, "rbtnStartupOutPutMod1", QStringLiteral(u"1：输出"))};
    QGroupBox* end =
        subGroup(QStringLiteral(u"结束输出"),
                 QStringLiteral(u"Y5输出方式（必须设置Pr8B=7才能定义Y5作为LPCM功能输出）。"));
    rbtnEndOutPutMod_ = {Radio(end, "rbtnEndOutPutMod0", QStringLiteral(u"0：不输出")),
                         Radio(end, "rbtnEndOutPutMod1", QStringLiteral(u"1：输出"))};
    QGroupBox* stop = subGroup(QStringLiteral(u"停止信号"),
                               QStringLiteral(u"在运行中若X2(bStop)有效则按如下值设置进行处理。"));
    rbtnStopSignal_ = {Radio(stop, "rbtnStopSignal0", QStringLiteral(u"0：减速")),
                       Radio(stop, "rbtnStopSignal1", QStringLiteral(u"1：急停"))};
    QGroupBox* mode = subGroup(QStringLiteral(u"定位模式"), QStringLiteral(u"定位模式。"));
    rbtnOrientationMod_ = {
        Radio(mode, "rbtnOrientationMod0", QStringLiteral(u"0：相对定位")),
        Radio(mode, "rbtnOrientationMod1", QStringLiteral(u"1：绝对定位")),
        Radio(mode, "rbtnOrientationMod2", QStringLiteral(u"2：恒速模式"),
              QStringLiteral(u"2：恒速模式，运行时间为PrC4设置参数，如果此参数>60000，电机一直旋"
                             u"转，直到STOP输入信号有效，本模式下运行次数无效。")),
        Radio(mode, "rbtnOrientationMod3", QStringLiteral(u"3：扭矩模式"),
              QStringLiteral(
                  u"3：扭矩模式，PrC3为扭矩百分比 在扭矩控制模式下，电机一直在设定的速度下运行，"
                  u"直到扭矩升到PrC3的限制值。当到达了限制值后，驱动器延时PrC4设置参数后结束本"
                  u"段，如果此参数>60000，扭矩会一直保持，直到STOP输入信号有效。本模式下运行次数"
                  u"无效。电机的运行方向取决于速度极性。")),
        Radio(
            mode, "rbtnOrientationMod4", QStringLiteral(u"4：自反转模式 "),
            QStringLiteral(u"４：自反转模式，此模式下若段运行次数大于1则第二次触发运行时电机方向与"
                           u"上次相反。")),
    };
    // The first button of each group is checked as a default until showControlWord sets the page's
    // values.
    auto fill = [](QGroupBox* box, auto& buttons) {
        for (QRadioButton* b : buttons) {
            box->layout()->addWidget(b);
        }
        buttons[0]->setChecked(true);
    };
    fill(trigger, rbtnTigMod_);
    fill(start, rbtnStartupOutPutMod_);
    fill(end, rbtnEndOutPutMod_);
    fill(stop, rbtnStopSignal_);
    fill(mode, rbtnOrientationMod_);
    // Trigger and positioning mode each span two rows, and the output and stop groups fill the
    // rows below them.
    grid->addWidget(trigger, 0, 0, 2, 1);
    grid->addWidget(mode, 0, 1, 2, 1);
    grid->addWidget(start, 2, 0);
    grid->addWidget(end, 2, 1);
    grid->addWidget(stop, 3, 0);

    rbtnWriteRAMCtrlWord_ = Radio(gbxCtrlWord_, "rbtnWriteRAMCtrlWord", QStringLiteral("RAM"));
    rbtnWriteEEPROMCtrlWord_ =
        Radio(gbxCtrlWord_, "rbtnWriteEEPROMCtrlWord", QStringLiteral("EEPROM"));
    connect(rbtnWriteRAMCtrlWord_, &QRadioButton::toggled, this, [this](bool on) {
        page_->controlWordTarget = on ? IplcPage::Target::Ram : IplcPage::Target::Eeprom;
    });
    btnSetSectLPCMCtrlWord_ =
        Button(gbxCtrlWord_, "btnSetSectLPCMCtrlWord", QStringLiteral(u"设置"));
    connect(btnSetSectLPCMCtrlWord_, &QPushButton::clicked, this,
            &TframLPCM::btnSetSectLPCMCtrlWordClick);
    auto* row = new QHBoxLayout();
    row->addWidget(TargetChoice(gbxCtrlWord_, rbtnWriteRAMCtrlWord_, rbtnWriteEEPROMCtrlWord_), 1);
    row->addWidget(btnSetSectLPCMCtrlWord_);
    // The RAM/EEPROM choice and set button share the cell to the right of the stop signal group.
    grid->addLayout(row, 3, 1);
    return gbxCtrlWord_;
}

void TframLPCM::showSelection() {
    // syncing_ stops the list and grid handlers from calling back into the page while the
    // selection is copied into them.
    syncing_ = true;
    lbLPCMTitle_->setCurrentRow(page_->selectedSegment());
    // Row 0 means no parameter is selected and leaves the grid alone; page row 3 selects grid row
    // 2.
    if (page_->selectedRow() > 0) {
        sgLPCMSectPara_->selectRow(page_->selectedRow() - 1);
    }
    gbxCtrlWord_->setTitle(page_->controlWordCaption());
    syncing_ = false;
}

void TframLPCM::showDetails() {
    ShowDetailParagraphs(reLPCMHint_, page_->details());
    edtCurrPara_->setText(page_->currentValueText());
    const QSignalBlocker blocker(ParValEdit_);
    ParValEdit_->setText(page_->newValueText());
}

void TframLPCM::showFields() {
    // Every field index from 0 to kIplcFieldCount - 1 must already have an edit from fieldGroup;
    // the constructor calls this only after both sides are built.
    for (int f = 0; f < kIplcFieldCount; ++f) {
        fieldEdits_[static_cast<size_t>(f)]->setText(page_->fieldText(static_cast<IplcField>(f)));
    }
}

void TframLPCM::showControlWord() {
    const IplcControlWord& w = page_->controlWord();
    // Out-of-range values are clamped before indexing, so a trigger of 7 checks the last button
    // and -1 checks the first.
    rbtnTigMod_[static_cast<size_t>(std::clamp(w.trigger, 0, 3))]->setChecked(true);
    rbtnStartupOutPutMod_[w.startOutput ? 1 : 0]->setChecked(true);
    rbtnEndOutPutMod_[w.endOutput ? 1 : 0]->setChecked(true);
    rbtnStopSignal_[w.emergencyStop ? 1 : 0]->setChecked(true);
    rbtnOrientationMod_[static_cast<size_t>(std::clamp(w.positioning, 0, 4))]->setChecked(true);
}

void TframLPCM::takeFields() {
    for (int f = 0; f < kIplcFieldCount; ++f) {
        // Both set buttons push every field to the page, not only the fields of their own group.
        page_->setFieldText(static_cast<IplcField>(f), fieldEdits_[static_cast<size_t>(f)]->text());
    }
}

void TframLPCM::takeControlWord() {
    // The word starts from IplcControlWord's defaults, and a group with no checked button leaves
    // its field at that default.
    IplcControlWord w;
    for (int i = 0; i < 4; ++i) {
        if (rbtnTigMod_[static_cast<size_t>(i)]->isChecked()) {
            w.trigger = i;
        }
    }
    w.startOutput = rbtnStartupOutPutMod_[1]->isChecked();
    w.endOutput = rbtnEndOutPutMod_[1]->isChecked();
    w.emergencyStop = rbtnStopSignal_[1]->isChecked();
    for (int i = 0; i < 5; ++i) {
        if (rbtnOrientationMod_[static_cast<size_t>(i)]->isChecked()) {
            w.positioning = i;
        }
    }
    page_->setControlWord(w);
}

void TframLPCM::btnSetSectLPCMParaClick() {
    // The edit's text is sent as it stands; typed text has already been upper-cased by the
    // textEdited handler.
    page_->setNewValueText(ParValEdit_->text());
    page_->WriteSegmentParameter();
}

void TframLPCM::btnSetLPCMCoffParaClick() {
    takeFields();
    page_->WriteSystemParameters();
}

void TframLPCM::btnSetFindORGClick() {
    takeFields();
    page_->WriteOriginParameters();
}

void TframLPCM::btnSetSectLPCMCtrlWordClick() {
    takeControlWord();
    page_->WriteControlWord();
}

void TframLPCM::showColours(bool connected) {
    for (QWidget* w : {static_cast<QWidget*>(sgLPCMSectPara_), static_cast<QWidget*>(edtCurrPara_),
                       static_cast<QWidget*>(ParValEdit_)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, GridBackground(connected));
        p.setColor(QPalette::Text, GridText(connected, false));
        w->setPalette(p);
    }
    for (QLineEdit* e : fieldEdits_) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, GridBackground(connected));
        p.setColor(QPalette::Text, GridText(connected, false));
        e->setPalette(p);
    }
}

bool TframLPCM::eventFilter(QObject* watched, QEvent* event) {
    // Width left for column 1: a viewport of 600 with column 0 at 40 and a value width of 90 gives
    // 470, clamped to 325; a viewport of 300 gives 170.
    if (watched == sgLPCMSectPara_->viewport() && event->type() == QEvent::Resize) {
        // The name column gives up what the value column needs to show a 32-bit value
        // whole ("-2147483648").
        const int room = sgLPCMSectPara_->viewport()->width() - sgLPCMSectPara_->columnWidth(0) -
                         WholeValueColumnWidth(*sgLPCMSectPara_);
        sgLPCMSectPara_->setColumnWidth(1, std::clamp(room, 120, 325));
    }
    // A press in a field edit first hands its current text to the page and then sets the edit's
    // tool tip to the page's hint for that field.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int f = 0; f < kIplcFieldCount; ++f) {
            if (watched == fieldEdits_[static_cast<size_t>(f)]) {
                page_->setFieldText(static_cast<IplcField>(f),
                                    fieldEdits_[static_cast<size_t>(f)]->text());
                fieldEdits_[static_cast<size_t>(f)]->setToolTip(
                    page_->FieldHint(static_cast<IplcField>(f)));
            }
        }
    }
    // The event is never consumed here; it always goes on to the base filter and the watched
    // widget.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tevra
