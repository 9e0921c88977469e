/*
 * A non-modal dialog that sets the drive's current motor record beside the gain file's entry for
 * the model chosen in the combo, and writes that entry to the drive. GainTool tool_ holds the data
 * and does the work; this window fills the combo from it, passes on the selection, and copies its
 * texts into two label groups, suffixed _D for the drive and unsuffixed for the file. The tool
 * definition comes from the model description at construction and is replaced on each model
 * change. Two scheduler services run while the window is visible: one blinks the drive's
 * matching-motor label, and one reads the drive when the tool flags a request. The combo index and
 * the auto-open box are saved in UserEnactment through settingsSavers.
 */
#include "tools/TfrmGain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "description/ModelSnapshot.h"
#include "description/ProtectedTextFile.h"
#include "parameters/ParameterStatusWindow.h"
#include "shell/AppContext.h"
#include "shell/PollingScheduler.h"
#include "shell/UserDialogs.h"

namespace tevra {
namespace {

// Config section holding the chosen combo index and the auto-open checkbox state.
const QString kUserEnactment = QStringLiteral("UserEnactment");

// Value label that shows placeholder text until data is filled in.
QLabel* valueLabel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(QStringLiteral(u"未知"), parent);
    l->setObjectName(name);
    l->setMinimumWidth(110);
    return l;
}

// One information group: inertia, torque coefficient, rated current, encoder and the
// matching motor, each with its unit.
QGroupBox* infoGroup(QWidget* parent, const char* name, const QString& title, const QString& suffix,
                     QLabel** jr, QLabel** kt, QLabel** in, QLabel** enc, QLabel** fit) {
    // The labels are returned through the pointer arguments and named with suffix, so the drive
    // group and the file group get different object names.
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(g);
    *jr = valueLabel(g, QStringLiteral("JRLab") + suffix);
    *kt = valueLabel(g, QStringLiteral("KtLab") + suffix);
    *in = valueLabel(g, QStringLiteral("InLab") + suffix);
    *enc = valueLabel(g, QStringLiteral("EncLab") + suffix);
    *fit = valueLabel(g, QStringLiteral("FitMotLab") + suffix);
    QFont bold = (*fit)->font();
    bold.setBold(true);
    (*fit)->setFont(bold);
    const struct {
        const char16_t* caption;
        QLabel* value;
        const char* unit;
    } rows[] = {{u"转动惯量：", *jr, "(Kgm^2)"},
                {u"转矩系数：", *kt, "(Nm/A)"},
                {u"额定电流：", *in, "(A)"},
                {u"编码器类型：", *enc, ""}};
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf16(row.caption), g), r, 0);
        grid->addWidget(row.value, r, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(row.unit), g), r, 2);
        ++r;
    }
    grid->addWidget(new QLabel(QStringLiteral(u"适配电机："), g), 0, 3);
    // The matching-motor label spans rows 1 to 3 of column 3, under its caption, so a motor text
    // broken over several lines fits.
    grid->addWidget(*fit, 1, 3, 3, 1, Qt::AlignTop);
    grid->setColumnStretch(3, 1);
    return g;
}

// Makes carriage returns into line breaks a QLabel shows; for example, "A\rB" is displayed on two
// lines.
QString lineBreaks(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

// status_ is the progress display passed to WriteGainToDrive.
TfrmGain::TfrmGain(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), status_(std::make_unique<ParameterStatusWindow>(this)) {
    setObjectName(QStringLiteral("frmGain"));
    setWindowTitle(QStringLiteral(u"增益调整"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    CurrentGainInfoGrp_ =
        infoGroup(this, "CurrentGainInfoGrp", QStringLiteral(u"当前驱动器增益信息(驱动器)"),
                  QStringLiteral("_D"), &JRLab_D_, &KtLab_D_, &InLab_D_, &EncLab_D_, &FitMotLab_D_);
    FileGainInfoGrp_ =
        infoGroup(this, "FileGainInfoGrp", QStringLiteral(u"即将导入的增益信息(文件)"), QString(),
                  &JRLab_, &KtLab_, &InLab_, &EncLab_, &FitMotLab_);
    layout->addWidget(CurrentGainInfoGrp_);
    layout->addWidget(FileGainInfoGrp_);

    auto* modelGroup = new QGroupBox(QStringLiteral(u"机型选择"), this);
    auto* modelRow = new QHBoxLayout(modelGroup);
    ModelCbBx_D_ = new QComboBox(modelGroup);
    ModelCbBx_D_->setObjectName(QStringLiteral("ModelCbBx_D"));
    ModelCbBx_D_->setMinimumWidth(220);
    WriEepromBtn_ = new QPushButton(QStringLiteral(u"写入"), modelGroup);
    WriEepromBtn_->setObjectName(QStringLiteral("WriEepromBtn"));
    WriEepromBtn_->setToolTip(QStringLiteral(u"导入EEPROM"));
    modelRow->addWidget(ModelCbBx_D_, 1);
    modelRow->addWidget(WriEepromBtn_);
    layout->addWidget(modelGroup);

    auto* bottom = new QHBoxLayout;
    AutoChBox_ = new QCheckBox(QStringLiteral(u"连接后自动弹出"), this);
    AutoChBox_->setObjectName(QStringLiteral("AutoChBox"));
    AutoChBox_->setChecked(
        ctx_.config.readBool(kUserEnactment, QStringLiteral("AutoChBox"), false));
    btnClose_ = new QPushButton(QStringLiteral(u"退出"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->setToolTip(QStringLiteral(u"退出增益窗口。"));
    bottom->addWidget(AutoChBox_);
    bottom->addStretch(1);
    bottom->addWidget(btnClose_);
    layout->addLayout(bottom);

    // filling_ is set while ReloadGainFile clears and refills the combo, so the index changes made
    // there do not each reselect the model; the reload selects once at the end.
    connect(ModelCbBx_D_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) {
            ModelCbBx_DChange();
        }
    });
    connect(WriEepromBtn_, &QPushButton::clicked, this, &TfrmGain::WriEepromBtnClick);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);

    // The gain parameters of the model description.
    if (auto tools = ReadMaintenanceToolSection(ctx_.modelLines)) {
        tool_.setToolDefinition(*tools);
    }
    // A model change replaces only the tool definition; the loaded gain file and the combo stay as
    // they are.
    ctx_.modelChange.add(
        ModelChangeListeners::Tools, QStringLiteral("gain window"), this,
        [this](const ModelSnapshot& model) { tool_.setToolDefinition(model.tools); });
    // Only the administrator reads the gain file.
    if (ctx_.AdministratorMode) {
        ReloadGainFile();
        // The stored index is used only when it falls in the range of the freshly filled combo.
        const int saved = ctx_.config.readInt(kUserEnactment, QStringLiteral("ModelCbBx_D"), 0);
        if (saved >= 0 && saved < ModelCbBx_D_->count()) {
            ModelCbBx_D_->setCurrentIndex(saved);
        }
        // Called explicitly because setCurrentIndex emits no change signal when the index is
        // already current.
        ModelCbBx_DChange();
    }
    if (ctx_.scheduler) {
        // The ids are kept so the destructor can unregister both services.
        serviceIds_[0] = ctx_.scheduler->registerService(
            PollingScheduler::GainPage, [this] { return isVisible(); }, [this] { BlinkService(); },
            QStringLiteral("GainBlink"));
        serviceIds_[1] = ctx_.scheduler->registerService(
            PollingScheduler::GainRefresh,
            [this] { return isVisible() && tool_.DriveInfoRequested; },
            [this] { RefreshService(); }, QStringLiteral("ShowDriveGainInfo"));
    }
    ctx_.settingsSavers.push_back([this] {
        // Without a gain file (or for a user) the combo is empty: the stored choice stays.
        if (ModelCbBx_D_->currentIndex() >= 0) {
            ctx_.config.writeInt(kUserEnactment, QStringLiteral("ModelCbBx_D"),
                                 ModelCbBx_D_->currentIndex());
        }
        ctx_.config.writeBool(kUserEnactment, QStringLiteral("AutoChBox"), AutoChBox_->isChecked());
    });
}

// Unregisters the services so the scheduler no longer calls this window; slots still at -1 were
// never registered.
TfrmGain::~TfrmGain() {
    if (ctx_.scheduler) {
        for (int id : serviceIds_) {
            if (id >= 0) {
                ctx_.scheduler->unregisterService(id);
            }
        }
    }
}

bool TfrmGain::openAfterConnecting() const {
    return AutoChBox_->isChecked();
}

// The selected name is saved before the combo is cleared. A missing Gain.dat loads an empty
// IniFile, which leaves the combo empty. Afterwards the same name is selected again if it still
// exists, otherwise the first entry, or -1 when the combo is empty.
void TfrmGain::ReloadGainFile() {
    const QString keep = ModelCbBx_D_->currentText();
    const QString path = ctx_.folders.tempPath(protected_file::kGainPlain);
    tool_.LoadGainFile(QFileInfo::exists(path) ? IniFile(path) : IniFile());
    filling_ = true;
    ModelCbBx_D_->clear();
    ModelCbBx_D_->addItems(tool_.modelNames());
    const int again = ModelCbBx_D_->findText(keep);
    ModelCbBx_D_->setCurrentIndex(again >= 0 ? again : (ModelCbBx_D_->count() > 0 ? 0 : -1));
    filling_ = false;
    ModelCbBx_DChange();
}

void TfrmGain::ModelCbBx_DChange() {
    // Passes the combo index, -1 when empty, to the tool, then refreshes the file-side labels from
    // it.
    tool_.SelectModel(ModelCbBx_D_->currentIndex());
    showFileInfo();
}

void TfrmGain::showFileInfo() {
    const GainInfoTexts t = tool_.fileTexts();
    JRLab_->setText(t.Jr);
    KtLab_->setText(t.Kt);
    InLab_->setText(t.In);
    EncLab_->setText(t.Enc);
    FitMotLab_->setText(lineBreaks(t.FitMotor));
    FileGainInfoGrp_->setTitle(t.GroupTitle);
    // A model the file describes wrongly says why in its tooltip.
    FileGainInfoGrp_->setToolTip(tool_.selectedModel() ? QString() : tool_.selectedError());
}

// Copies the tool's drive texts into the _D labels and the title of the drive group.
void TfrmGain::showDriveInfo() {
    const GainInfoTexts t = tool_.driveTexts();
    JRLab_D_->setText(t.Jr);
    KtLab_D_->setText(t.Kt);
    InLab_D_->setText(t.In);
    EncLab_D_->setText(t.Enc);
    FitMotLab_D_->setText(lineBreaks(t.FitMotor));
    CurrentGainInfoGrp_->setTitle(t.GroupTitle);
}

// Returns false without a link or dialogs; otherwise the tool does the write with status_ as
// progress and the current capture flag.
bool TfrmGain::WriEepromBtnClick() {
    if (!ctx_.link || !ctx_.dialogs) {
        return false;
    }
    const bool ok =
        tool_.WriteGainToDrive(*ctx_.link, *ctx_.dialogs, *status_, ctx_.CaptureRunning.load());
    return ok;
}

// Each tick moves the blink phase forward and sets the drive's matching-motor label to red or
// magenta according to blinkRed; in the red phase the label is also made visible.
void TfrmGain::BlinkService() {
    tool_.BlinkStep();
    QPalette p = FitMotLab_D_->palette();
    p.setColor(QPalette::WindowText, tool_.blinkRed() ? QColor(Qt::red) : QColor(255, 0, 255));
    FitMotLab_D_->setPalette(p);
    if (tool_.blinkRed()) {
        FitMotLab_D_->setVisible(true);
    }
}

// The request flag is cleared even when there is no link, so each request runs the service once;
// the labels then show whatever the tool holds.
void TfrmGain::RefreshService() {
    if (ctx_.link) {
        tool_.ReadDriveGainInfo(*ctx_.link);
    }
    tool_.DriveInfoRequested = false;
    showDriveInfo();
}

}  // namespace tevra
