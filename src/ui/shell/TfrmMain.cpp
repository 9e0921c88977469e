/*
 * Main window. The constructor builds menus, a column of page buttons, a scrolling client area and
 * a status bar. It loads the model description and system records into the shared AppContext,
 * creates the pages and sets the scheduler's lamp and disconnect handlers. CreateToolWindows needs
 * the pages; ApplyLateSettings marks the context ready and starts the scheduler. Four pages share
 * one grid cell and are shown one at a time; the others live in tool windows. An application-wide
 * event filter sends this window's keys to handleKey, and closing asks first, saves settings and
 * closes other windows.
 */
#include "shell/TfrmMain.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "debug/TframDebug.h"
#include "description/DescriptionReaders.h"
#include "description/ModelList.h"
#include "description/ModelSnapshot.h"
#include "description/ProtectedTextFile.h"
#include "description/TfrmSourceSelect.h"
#include "parameters/AlarmPage.h"
#include "parameters/IplcPage.h"
#include "parameters/ParameterPage.h"
#include "parameters/ParameterValues.h"
#include "parameters/TframLPCM.h"
#include "parameters/TframMonitor.h"
#include "parameters/TframParameter.h"
#include "parameters/TframServoError.h"
#include "parameters/TfrmEncoder.h"
#include "parameters/TfrmMoni.h"
#include "parameters/TfrmSvoErr.h"
#include "scope/TframeWave.h"
#include "shell/AppContext.h"
#include "shell/Artwork.h"
#include "shell/ConnectionController.h"
#include "shell/HelpTopics.h"
#include "shell/LampShape.h"
#include "shell/ModelRegisters.h"
#include "shell/PollingScheduler.h"
#include "shell/StartupProgress.h"
#include "shell/TframConnect.h"
#include "shell/TfrmAbout.h"
#include "shell/TfrmAutoExamCom.h"
#include "shell/TfrmCommSet.h"
#include "shell/TfrmDriveWrites.h"
#include "shell/TfrmHelp.h"
#include "shell/TfrmOptions.h"
#include "shell/TfrmTool.h"
#include "shell/TfrmToolWord.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "shell/WindowPlacer.h"
#include "shell/WriteRequester.h"
#include "tools/MaintenanceTools.h"
#include "tools/TframZeroDriftCorrection.h"
#include "tools/TfrmZero.h"

namespace tevra {
namespace {

// Page buttons take no focus, so clicking one leaves the keyboard focus where it was.
QPushButton* makePageButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(48);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QAction* makeAction(QMenu* menu, const char* name, const QString& text,
                    const QKeySequence& shortcut = QKeySequence()) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
    }
    return a;
}

}  // namespace

QString TfrmMain::versionText() {
    return QStringLiteral(u"Tevra系列伺服监控软件 V2.000");
}

// True for widgets where a key press becomes text: editable line edits, text edits, plain text
// edits and spin boxes, and editable combo boxes. Every other widget, and null, gives false.
bool TakesTypedText(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return !edit->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        return !text->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return !spin->isReadOnly();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->isEditable();
    }
    return false;
}

// Maps a key press to a digit from 0 to 9, or to -1. Keypad digits carry KeypadModifier and are
// excluded, so only the main digit row counts.
int MainKeyboardDigit(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(event.modifiers() & Qt::KeypadModifier)) {
        return key - Qt::Key_0;
    }
    // With Shift held the key reports the shifted symbol; the US layout's symbols of the
    // digit row map back to their digits.
    switch (key) {
        case Qt::Key_ParenRight:
            return 0;
        case Qt::Key_Exclam:
            return 1;
        case Qt::Key_At:
            return 2;
        case Qt::Key_NumberSign:
            return 3;
        case Qt::Key_Dollar:
            return 4;
        case Qt::Key_Percent:
            return 5;
        case Qt::Key_AsciiCircum:
            return 6;
        case Qt::Key_Ampersand:
            return 7;
        case Qt::Key_Asterisk:
            return 8;
        case Qt::Key_ParenLeft:
            return 9;
        default:
            break;
    }
    // Other layouts: the X11 key codes of the digit row, 10 ("1") to 19 ("0").
    const quint32 scan = event.nativeScanCode();
    // Example on xcb: scan code 10 gives (10 - 9) % 10 = 1, and scan code 19 gives 10 % 10 = 0.
    if (scan >= 10 && scan <= 19 && QGuiApplication::platformName() == u"xcb") {
        return static_cast<int>((scan - 9) % 10);
    }
    return -1;
}

TfrmMain::TfrmMain(AppContext& ctx, StartupProgress* progress)
    : QMainWindow(nullptr), ctx_(ctx), progress_(progress) {
    setObjectName(QStringLiteral("frmMain"));
    // Created first and published in ctx_, so the pages built later can reach it. The destructor
    // clears ctx_.scheduler only if it still points here.
    scheduler_ = std::make_unique<PollingScheduler>(ctx_);
    ctx_.scheduler = scheduler_.get();
    // 1 ms is only a starting value; CreateToolWindows sets the configured interval, and
    // Timer2Routine restarts the timer with it.
    timer2_.setInterval(1);
    connect(&timer2_, &QTimer::timeout, this, &TfrmMain::Timer2Routine);

    if (progress_) {
        progress_->setProgressText(QStringLiteral(u"正在启动.."));
    }
    setWindowTitle(versionText());
    resize(1080, 768);

    buildMenus();
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    // Runs after setCentralWidget because pnlTool_ is parented to centralWidget(), which would be
    // null before.
    buildToolBar();
    layout->addWidget(pnlTool_);
    // A page taller or wider than the window leaves (a 1366 x 768 screen) scrolls.
    auto* clientScroll = new QScrollArea(central);
    clientScroll->setObjectName(QStringLiteral("sbxClient"));
    clientScroll->setFrameShape(QFrame::NoFrame);
    clientScroll->setFocusPolicy(Qt::NoFocus);
    clientScroll->setWidgetResizable(true);
    pnlClient_ = new QWidget(clientScroll);
    pnlClient_->setObjectName(QStringLiteral("pnlClient"));
    auto* clientLayout = new QGridLayout(pnlClient_);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientScroll->setWidget(pnlClient_);
    layout->addWidget(clientScroll, 1);
    buildStatusBar();

    // Only reports a missing Config.ini; start-up carries on without it.
    if (!QFileInfo::exists(ctx_.folders.configIniPath()) && ctx_.dialogs) {
        ctx_.dialogs->showMessage(
            QStringLiteral(u"糸统配置文件(%1)不存在！").arg(QStringLiteral("Config.ini")),
            caption::error(), MessageIcon::Error);
    }

    // The order matters. The model description loads the register list that ReadSystemRecords
    // resolves names against, and CreatePages must create framConnect_ before anything below uses
    // it.
    LoadModelDescription();
    if (progress_) {
        progress_->appendProgressDot();
    }
    CreatePages();
    if (progress_) {
        progress_->appendProgressDot();
    }
    ReadSystemRecords();
    if (progress_) {
        progress_->appendProgressDot();
    }

    // Both handlers dereference framConnect_, so they are set only after CreatePages.
    scheduler_->setDisconnectHandler([this] { framConnect_->controller().Disconnect(); });
    scheduler_->setLampHandler([this](bool lime) {
        shpConnet_->setColor(lime ? LampShape::lime() : LampShape::grey());
        if (framConnect_->isVisible()) {
            framConnect_->SetLampLime(lime);
        }
    });

    framConnect_->controller().LoadComSet();
    if (progress_) {
        progress_->appendProgressDot();
    }
    ApplyPermission();
    if (ctx_.link) {
        // Writes no command names are recorded as asked by the page or window in use.
        InstallWindowWriteRequester(*ctx_.link, this);
    }
    // Receives the events of every object in the application; eventFilter acts only on key presses
    // within this window. The destructor removes the filter.
    qApp->installEventFilter(this);
    // Every dialog and tool window opens centred on this window or where it was saved.
    new WindowPlacer(this);
}

// Removes the filter and stops both timers, so no callback reaches a window being destroyed.
TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    scheduler_->setTimerEnabled(false);
    timer2_.stop();
    if (ctx_.scheduler == scheduler_.get()) {
        ctx_.scheduler = nullptr;
    }
}

void TfrmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral(u"文件&"));
    file->setObjectName(QStringLiteral("mmFile"));
    connect(makeAction(file, "mmiCloseAll", QStringLiteral(u"关闭所有&")), &QAction::triggered,
            this, &TfrmMain::mmiCloseAllClick);
    connect(makeAction(file, "mmiExit", QStringLiteral(u"退出&")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* tools = bar->addMenu(QStringLiteral(u"工具&"));
    tools->setObjectName(QStringLiteral("mmTools"));
    pmiSelectModel_ = makeAction(tools, "pmiSelectModel", QStringLiteral(u"型号选择&"),
                                 QKeySequence(Qt::CTRL | Qt::Key_D));
    N3_ = makeAction(tools, "N3", QStringLiteral(u"零漂校正&"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(N3_, &QAction::triggered, this, &TfrmMain::N3Click);
    connect(makeAction(tools, "pmiDriveWrites", QStringLiteral(u"写入记录&")), &QAction::triggered,
            this, [this] { ShowDriveWrites(); });
    pmiDeveloperTool_ = tools->addMenu(QStringLiteral(u"开发员工具&"));
    pmiDeveloperTool_->setObjectName(QStringLiteral("pmiDeveloperTool"));
    pmiDeveloperTool_->menuAction()->setObjectName(QStringLiteral("pmiDeveloperToolItem"));
    QAction* toolWord = makeAction(pmiDeveloperTool_, "pmiToolWord", QStringLiteral(u"权限校验&"));
    // Runs the check dialog modally, then enables the developer items if the check set
    // DeveloperToolPermission in the context.
    connect(toolWord, &QAction::triggered, this, [this] {
        openModal(frmToolWord_);
        if (ctx_.DeveloperToolPermission) {
            EnableDeveloperTools();
        }
    });
    pmiDeveloperTool_->addSeparator();
    developerItems_ << makeAction(pmiDeveloperTool_, "pmiGain", QStringLiteral(u"增益调整&"))
                    << makeAction(pmiDeveloperTool_, "pmiVoltageCoefficient",
                                  QStringLiteral(u"电压系数&"))
                    << makeAction(pmiDeveloperTool_, "pmiEncoder", QStringLiteral(u"编码器配置&"))
                    << makeAction(pmiDeveloperTool_, "pmiEEPROM", QStringLiteral(u"存储器工具&"));
    QMenu* fileConfig = pmiDeveloperTool_->addMenu(QStringLiteral(u"文件配置&"));
    fileConfig->setObjectName(QStringLiteral("pmiFileConfig"));
    developerItems_ << makeAction(fileConfig, "pmiUserConfig", QStringLiteral(u"用户配置&"))
                    << makeAction(fileConfig, "pmAutoGainFile", QStringLiteral(u"增益文件&"));
    // Developer items start disabled; only EnableDeveloperTools enables them.
    for (QAction* a : developerItems_) {
        a->setEnabled(false);
    }
    QList<QAction*> hooked = developerItems_;
    hooked << pmiSelectModel_;
    // Each of these actions looks up its handler by object name when triggered, so setMenuAction
    // can register or replace the handler later. An action with no registered handler does
    // nothing.
    for (QAction* a : hooked) {
        connect(a, &QAction::triggered, this, [this, a] {
            const auto it = menuActions_.constFind(a->objectName());
            if (it != menuActions_.constEnd() && *it) {
                (*it)();
            }
        });
    }

    QMenu* settings = bar->addMenu(QStringLiteral(u"设置&"));
    settings->setObjectName(QStringLiteral("mmSettings"));
    connect(makeAction(settings, "N11", QStringLiteral(u"串口设置&"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)),
            &QAction::triggered, this, [this] { openModal(frmCommSet_); });
    connect(makeAction(settings, "mmiOptions", QStringLiteral(u"选项&"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)),
            &QAction::triggered, this, [this] { openModal(frmOptions_); });

    QMenu* help = bar->addMenu(QStringLiteral(u"帮助&"));
    help->setObjectName(QStringLiteral("mmHelp"));
    connect(makeAction(help, "mmiAbout", QStringLiteral(u"关于&"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)),
            &QAction::triggered, this, [this] {
                // Created on first use and kept as a child of this window.
                if (!frmAbout_) {
                    frmAbout_ = new TfrmAbout(this, ctx_.folders.programFolder());
                }
                openModal(frmAbout_);
            });
}

void TfrmMain::buildToolBar() {
    pnlTool_ = new QWidget(centralWidget());
    pnlTool_->setObjectName(QStringLiteral("pnlTool"));
    pnlTool_->setFixedWidth(110);
    auto* v = new QVBoxLayout(pnlTool_);
    v->setContentsMargins(4, 6, 4, 6);
    v->setSpacing(4);
    btnParameter_ = makePageButton(pnlTool_, "btnParameter", QStringLiteral(u"参   数"));
    btnSystemStus_ = makePageButton(pnlTool_, "btnSystemStus", QStringLiteral(u"系统状态"));
    btnLPCM_ = makePageButton(pnlTool_, "btnLPCM", QStringLiteral("iPLC"));
    btnWave_ = makePageButton(pnlTool_, "btnWave", QStringLiteral(u"波   形"));
    btnError_ = makePageButton(pnlTool_, "btnError", QStringLiteral(u"报警信息"));
    btnHelp_ = makePageButton(pnlTool_, "btnHelp", QStringLiteral(u"帮助"));
    btnDebug_ = makePageButton(pnlTool_, "btnDebug", QStringLiteral(u"内部调试"));
    const std::pair<QPushButton*, PageIcon> icons[] = {{btnParameter_, PageIcon::Parameters},
                                                       {btnSystemStus_, PageIcon::SystemStatus},
                                                       {btnLPCM_, PageIcon::Iplc},
                                                       {btnWave_, PageIcon::Wave},
                                                       {btnError_, PageIcon::Alarm},
                                                       {btnHelp_, PageIcon::Help},
                                                       {btnDebug_, PageIcon::Debug}};
    for (const auto& [button, icon] : icons) {
        button->setIcon(PageButtonIcon(icon));
        button->setIconSize(QSize(24, 24));
    }
    btnHelp_->hide();
    // btnDebug starts disabled and is enabled by EnableDeveloperTools; ApplyPermission decides
    // whether it is visible.
    btnDebug_->setEnabled(false);
    for (QPushButton* b :
         {btnParameter_, btnSystemStus_, btnLPCM_, btnWave_, btnError_, btnHelp_, btnDebug_}) {
        v->addWidget(b);
    }
    v->addStretch(1);
    connect(btnParameter_, &QPushButton::clicked, this, &TfrmMain::btnParameterClick);
    connect(btnSystemStus_, &QPushButton::clicked, this, &TfrmMain::btnSystemStusClick);
    connect(btnLPCM_, &QPushButton::clicked, this, &TfrmMain::btnLPCMClick);
    connect(btnWave_, &QPushButton::clicked, this, &TfrmMain::btnWaveClick);
    connect(btnError_, &QPushButton::clicked, this, &TfrmMain::btnErrorClick);
    connect(btnHelp_, &QPushButton::clicked, this, [this] { OpenHelp(0); });
    connect(btnDebug_, &QPushButton::clicked, this, &TfrmMain::btnDebugClick);
}

void TfrmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    spnlTitle_ = new QLabel(QStringLiteral(u"准备"), bar);
    spnlTitle_->setObjectName(QStringLiteral("spnlTitle"));
    spnlTitle_->setMinimumWidth(200);
    bar->addWidget(spnlTitle_, 1);

    // Adds a permanent status-bar panel made of a caption and a lamp, and stores the lamp through
    // the given member pointer.
    auto panel = [bar](const char* name, const QString& text, const char* lampName,
                       const QString& hint, LampShape** lamp) {
        auto* w = new QWidget(bar);
        w->setObjectName(QString::fromLatin1(name));
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(6, 0, 6, 0);
        h->setSpacing(6);
        h->addWidget(new QLabel(text, w));
        *lamp = new LampShape(w, 14);
        (*lamp)->setObjectName(QString::fromLatin1(lampName));
        (*lamp)->setToolTip(hint);
        h->addWidget(*lamp);
        bar->addPermanentWidget(w);
    };
    panel("spnlConnect", QStringLiteral(u"通信指示"), "shpConnet", QStringLiteral(u"设备连接指示"),
          &shpConnet_);
    panel("spnlError", QStringLiteral(u"报警指示"), "shpServoError",
          QStringLiteral(u"驱动器故障指示"), &shpServoError_);
}

void TfrmMain::LoadModelDescription() {
    const ModelDescription model =
        LoadSelectedModelDescription(ctx_.folders, ModelList(ctx_.folders));
    ctx_.modelLines = model.lines;
    ctx_.modelFile = model.relativeName;
    // A missing or unnamed file leaves the description empty; a file that cannot be
    // decoded is reported.
    if (model.status == ModelDescription::Status::Unreadable) {
        showDescriptionError(model.message);
    }
    // A returned error is reported, and start-up continues to create the pages.
    if (const auto error = LoadRegisterList(ctx_)) {
        showDescriptionError(error->toString());
    }
    // After a model switch the shared register list reloads first, before the pages that
    // look names up in it.
    ctx_.modelChange.add(
        ModelChangeListeners::RegisterList, QStringLiteral("register list"), this,
        [this](const ModelSnapshot& model) { ctx_.registers.setRegisters(model.registers); });
}

// The three sections are read independently from the system description. A failure is reported and
// leaves that context field unchanged, and the next section is still read.
void TfrmMain::ReadSystemRecords() {
    const QString system = protected_file::kSystemDescription;
    const RegisterList& list = ctx_.registers.registers();
    if (const auto io = ReadIoSection(ctx_.folders, system, list); io.ok()) {
        ctx_.io = io.value();
    } else {
        showDescriptionError(io.error().toString());
    }
    if (const auto noImport = ReadNoImportSection(ctx_.folders, system); noImport.ok()) {
        ctx_.noImport = noImport.value();
    } else {
        showDescriptionError(noImport.error().toString());
    }
    if (const auto sysReg = ReadSysRegSection(ctx_.folders, system, list); sysReg.ok()) {
        ctx_.outputStatusRegister = sysReg.value();
    } else {
        showDescriptionError(sysReg.error().toString());
    }
}

// Does nothing when no dialogs service is set.
void TfrmMain::showDescriptionError(const QString& text) {
    if (ctx_.dialogs) {
        ctx_.dialogs->showMessage(text, caption::error(), MessageIcon::Error);
    }
}

void TfrmMain::CreatePages() {
    auto* grid = static_cast<QGridLayout*>(pnlClient_->layout());
    // framConnect_ is created without a parent and placed in the parameter page's connection
    // panel, whose layout reparents it. framMonitor_, framServoError_ and framZeroDrift_ also stay
    // parentless here and are given to tool windows through hostPage.
    framConnect_ = new TframConnect(ctx_, nullptr);
    framParameter_ = new TframParameter(ctx_, pnlClient_);
    framParameter_->pnlConnect()->layout()->addWidget(framConnect_);
    framDebug_ = new TframDebug(ctx_, pnlClient_);
    frameWave_ = new TframeWave(ctx_, pnlClient_);
    framMonitor_ = new TframMonitor(ctx_, nullptr);
    framServoError_ = new TframServoError(ctx_, nullptr);
    // The alarm service drives the status bar lamp and the caption of btnError.
    connect(&framServoError_->page(), &AlarmPage::indicatorChanged, this, [this] {
        const AlarmPage& alarms = framServoError_->page();
        shpServoError_->setColor(alarms.lampRed() ? LampShape::red() : LampShape::grey());
        btnError_->setStyleSheet(alarms.captionRed() ? QStringLiteral("color: red;") : QString());
    });
    framLPCM_ = new TframLPCM(ctx_, pnlClient_);
    // The parameter page and the iPLC page show the same parameters: a write on either
    // refreshes the other's row.
    framParameter_->page().refreshIplcParameter = [this](const ParameterEntry& entry) {
        framLPCM_->page().RefreshIplcRow(entry.PrNumber);
    };
    framLPCM_->page().setParameterCell = [this](uint16_t pr, const QString& cell) {
        ParameterGridModel& grid = framParameter_->page().grid();
        // Starts at row 1; every row whose column 0 parses to this Pr number gets column 2 set, so
        // duplicate rows are all updated.
        for (int r = 1; r < grid.gridRowCount(); ++r) {
            if (ParsePrNumberText(grid.cell(r, 0)) == std::optional<uint32_t>(pr)) {
                grid.setCell(r, 2, cell);
            }
        }
    };
    framLPCM_->page().showParameterDetails = [this] {
        framParameter_->page().ShowParameterDetails();
    };
    framZeroDrift_ = new TframZeroDriftCorrection(ctx_, nullptr);
    // All four pages share cell (0, 0) and start hidden; showClientPage shows one of them at a
    // time.
    for (QWidget* page : {static_cast<QWidget*>(framParameter_), static_cast<QWidget*>(framDebug_),
                          static_cast<QWidget*>(frameWave_), static_cast<QWidget*>(framLPCM_)}) {
        grid->addWidget(page, 0, 0);
        page->hide();
    }
    framConnect_->setShowLinkState([this](bool connected) { ShowLinkState(connected); });
    // Inversion keys pressed during a capture wait in the capture's request mask; the
    // capture hands them back to the parameter page between records.
    framParameter_->setCaptureRequests(&frameWave_->capture().PendingInversionKeys);
    frameWave_->inversionKeyAction = [this](uint32_t keys) {
        framParameter_->ApplyCaptureRequests(keys);
    };
    // A capture that passes its link error limit disconnects as the connection page does.
    frameWave_->disconnectAction = [this] { framConnect_->controller().Disconnect(); };
}

void TfrmMain::CreateToolWindows() {
    // Needs CreatePages first, because the wave, connection and parameter pages are used below.
    frmToolWord_ = new TfrmToolWord(ctx_, this);
    frmTool_ = new TfrmTool(ctx_, this);
    frameWave_->setShiftTool(frmTool_);
    frmCommSet_ = new TfrmCommSet(ctx_, this);
    frmOptions_ = new TfrmOptions(ctx_, this);
    frmOptions_->setSourceChangeAction([this] { frameWave_->ChannelSourcesChanged(); });
    frmOptions_->setTimer2IntervalHandler([this](int ms) { timer2_.setInterval(ms); });
    // The configured interval replaces the constructor's 1 ms; the options dialog can change it
    // later through the handler set just above.
    timer2_.setInterval(ctx_.options.Timer2Interval);
    frmMoni_ = new TfrmMoni(ctx_, this);
    frmZero_ = new TfrmZero(ctx_, this);
    frmSvoErr_ = new TfrmSvoErr(ctx_, this);
    frmSystMes_ = new TfrmSystMes(this);
    frmAutoExamCom_ = new TfrmAutoExamCom(this);
    framConnect_->setProgressWindow(frmAutoExamCom_);
    frmSourceSelect_ = new TfrmSourceSelect(ctx_, frmAutoExamCom_, this);
    frmSourceSelect_->helpAction = [this] { OpenHelp(3); };
    frmEncoder_ = new TfrmEncoder(ctx_, this);
    frmEncoder_->setIdentity(
        [this] {
            // The identity the connection page shows, as the parameter page's backups take it.
            DriveIdentityTexts id;
            // A missing label gives an empty text rather than failing.
            auto text = [this](const char* name) {
                auto* label = framConnect_->findChild<QLabel*>(QString::fromLatin1(name));
                return label != nullptr ? label->text() : QString();
            };
            id.DriTypeLab = text("DriTypeLab");
            id.SoftVerLab = text("SoftVerLab");
            id.DriUseIDLab = text("DriUseIDLab");
            id.SoftNoteLab = text("SoftNoteLab");
            id.SoftDateLab = text("SoftDateLab");
            id.ModelName = ModelList(ctx_.folders).selectedModel();
            return id;
        },
        &framParameter_->confirmedIdentity());
    setMenuAction(QStringLiteral("pmiEncoder"), [this] {
        frmEncoder_->show();
        frmEncoder_->raise();
    });
    setMenuAction(QStringLiteral("pmiSelectModel"), [this] {
        frmSourceSelect_->LoadModelList();
        openModal(frmSourceSelect_);
    });
    CreateMaintenanceTools(ctx_, *this);
}

void TfrmMain::ApplyLateSettings() {
    // Until MainReady is set, Timer2Routine returns at once.
    ctx_.MainReady = true;
    scheduler_->setTimerEnabled(true);
    if (ctx_.options.dataTypeAutomatic) {
        frameWave_->ChannelSourcesChanged();
    } else {
        frameWave_->ApplyManualDataTypes();
    }
}

// Sets visibility only; the developer items and the debug button stay disabled until
// EnableDeveloperTools runs.
void TfrmMain::ApplyPermission() {
    const bool admin = ctx_.AdministratorMode;
    btnDebug_->setVisible(admin);
    pmiDeveloperTool_->menuAction()->setVisible(admin);
    N3_->setVisible(admin);
    framConnect_->ApplyPermission(admin);
}

void TfrmMain::EnableDeveloperTools() {
    for (QAction* a : developerItems_) {
        a->setEnabled(true);
    }
    btnDebug_->setEnabled(true);
}

void TfrmMain::setMenuAction(const QString& objectName, std::function<void()> action) {
    menuActions_.insert(objectName, std::move(action));
}

void TfrmMain::ShowLinkState(bool connected) {
    framConnect_->SetLinkState(connected);
    // The model cannot be changed while connected.
    pmiSelectModel_->setEnabled(!connected);
    // On disconnect both lamps turn grey and the red caption of btnError is cleared; on connect
    // the scheduler's lamp handler takes over.
    if (!connected) {
        shpConnet_->setColor(LampShape::grey());
        btnError_->setStyleSheet(QString());
        shpServoError_->setColor(LampShape::grey());
    }
    // Listeners run after the window's own updates, in their stored order.
    for (const auto& listener : ctx_.linkStateListeners) {
        listener(connected);
    }
}

// Page switches and tool-window openings, except the wave page, call this first and stop when it
// returns true, after tip 46 is shown.
bool TfrmMain::refusedDuringCapture() {
    if (!ctx_.CaptureRunning.load()) {
        return false;
    }
    if (ctx_.dialogs) {
        ctx_.dialogs->showMessage(TipMessages()[46], windowTitle(), MessageIcon::Information);
    }
    return true;
}

void TfrmMain::showClientPage(QWidget* page, QPushButton* button) {
    spnlTitle_->setText(button->text());
    for (QWidget* p : {static_cast<QWidget*>(framParameter_), static_cast<QWidget*>(framDebug_),
                       static_cast<QWidget*>(frameWave_), static_cast<QWidget*>(framLPCM_)}) {
        if (p != page) {
            p->hide();
        }
    }
    page->show();
}

bool TfrmMain::btnParameterClick() {
    if (refusedDuringCapture()) {
        return false;
    }
    showClientPage(framParameter_, btnParameter_);
    return true;
}

bool TfrmMain::btnDebugClick() {
    if (refusedDuringCapture()) {
        return false;
    }
    showClientPage(framDebug_, btnDebug_);
    return true;
}

void TfrmMain::btnWaveClick() {
    showClientPage(frameWave_, btnWave_);
    // The wave page is never refused during a capture; showing it restarts timer2 with the
    // configured interval.
    timer2_.start(ctx_.options.Timer2Interval);
}

bool TfrmMain::btnLPCMClick() {
    if (refusedDuringCapture()) {
        return false;
    }
    showClientPage(framLPCM_, btnLPCM_);
    return true;
}

bool TfrmMain::btnSystemStusClick() {
    if (refusedDuringCapture()) {
        return false;
    }
    frmMoni_->hostPage(framMonitor_);
    frmMoni_->show();
    frmMoni_->raise();
    return true;
}

bool TfrmMain::btnErrorClick() {
    if (refusedDuringCapture()) {
        return false;
    }
    frmSvoErr_->hostPage(framServoError_);
    frmSvoErr_->show();
    frmSvoErr_->raise();
    return true;
}

bool TfrmMain::N3Click() {
    if (refusedDuringCapture()) {
        return false;
    }
    frmZero_->hostPage(framZeroDrift_);
    frmZero_->show();
    frmZero_->raise();
    return true;
}

void TfrmMain::mmiCloseAllClick() {
    for (QWidget* p : {static_cast<QWidget*>(framParameter_), static_cast<QWidget*>(framDebug_),
                       static_cast<QWidget*>(frameWave_), static_cast<QWidget*>(framLPCM_)}) {
        p->hide();
    }
    spnlTitle_->setText(QStringLiteral(u"准备"));
}

void TfrmMain::OpenHelp(int topicIndex) {
    if (ctx_.dialogs) {
        OpenHelpTopic(ctx_.folders, *ctx_.dialogs, HelpTopic(topicIndex), this);
    }
}

TfrmDriveWrites* TfrmMain::ShowDriveWrites() {
    if (!frmDriveWrites_) {
        frmDriveWrites_ = new TfrmDriveWrites(this, DriveWritesLogPath(ctx_.folders));
    }
    frmDriveWrites_->show();
    frmDriveWrites_->raise();
    // Reload covers a window that was already visible, where show() sends no show event; for a
    // hidden window the show event reads the file as well.
    frmDriveWrites_->Reload();
    return frmDriveWrites_;
}

// Only QDialog windows are run; any other widget, or null, is ignored. exec blocks in a nested
// event loop until the dialog closes.
void TfrmMain::openModal(QWidget* dialog) {
    if (auto* d = qobject_cast<QDialog*>(dialog)) {
        d->exec();
    }
}

void TfrmMain::Timer2Routine() {
    if (!ctx_.MainReady) {
        return;
    }
    // Stopped during the refresh and restarted after it, so the next tick comes one full interval
    // after the refresh ends.
    timer2_.stop();
    if (frameWave_->isVisible()) {
        frameWave_->RefreshWave();
    }
    timer2_.start(ctx_.options.Timer2Interval);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // firstShown is emitted once, on the first show; the parameter page then opens as the start
    // page unless a capture is running.
    if (!shownOnce_) {
        shownOnce_ = true;
        Q_EMIT firstShown();
        btnParameterClick();
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys of the main window and its pages, not those of the other windows.
        if (w && w->window() == this) {
            // A key goes to the focus widget first and then, while nobody takes it, up to
            // its parents, the filter seeing it at each: where it started decides whether it
            // is typed text.
            QWidget* origin = QApplication::focusWidget();
            // When the focus lies outside the widget the filter was called for, the key is judged
            // by that widget itself.
            if (origin == nullptr || (origin != w && !w->isAncestorOf(origin))) {
                origin = w;
            }
            if (handleKey(origin, static_cast<QKeyEvent*>(event))) {
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::handleKey(QWidget* target, QKeyEvent* event) {
    // Only Shift, Control and Alt count; keypad and meta bits are masked out, so for example
    // Ctrl+Shift+T still matches while they are held.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // A key typed into an edit is text, never an inversion key.
    if (ctx_.link && ctx_.link->isConnected() && !TakesTypedText(target) &&
        framParameter_->MainKeyDown(MainKeyboardDigit(*event), mods)) {
        return true;
    }
    // Ctrl+Shift+T is always consumed, but it toggles the tool window only while the wave page is
    // shown.
    if (event->key() == Qt::Key_T && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (frameWave_->isVisible() && frmTool_) {
            frmTool_->toggleVisible();
        }
        return true;
    }
    // F1 opens topic 5 on the parameter page and topic 15 on the wave page; on any other page the
    // key passes on.
    if (event->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
        if (framParameter_->isVisible()) {
            OpenHelp(5);
            return true;
        }
        if (frameWave_->isVisible()) {
            OpenHelp(15);
            return true;
        }
    }
    // F2 stops a running capture; without a capture the key passes on.
    if (event->key() == Qt::Key_F2 && mods == Qt::NoModifier && ctx_.CaptureRunning.load()) {
        frameWave_->StopWaveClick();
        return true;
    }
    return false;
}

void TfrmMain::SaveSettings() {
    // The station setting, the tool window and every saver write into ctx_.config, and a single
    // save() at the end stores them all.
    WriteStationSetting(ctx_.config, framConnect_->stationIndex());
    if (frmTool_) {
        frmTool_->saveSettings();
    }
    for (const auto& saver : ctx_.settingsSavers) {
        saver();
    }
    ctx_.config.save();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Without a dialogs service the close is accepted without asking.
    const bool yes = !ctx_.dialogs || ctx_.dialogs->askYesNo(TipMessages()[45], windowTitle(),
                                                             MessageIcon::Information);
    if (!yes) {
        event->ignore();
        return;
    }
    SaveSettings();
    scheduler_->setTimerEnabled(false);
    timer2_.stop();
    // Each other visible top-level window gets its own close event, so its closeEvent handler
    // runs.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible()) {
            w->close();
        }
    }
    event->accept();
}

}  // namespace tevra
