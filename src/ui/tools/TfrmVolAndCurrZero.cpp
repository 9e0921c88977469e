/*
 * A non-modal dialog that calibrates the voltage zero drift from two manual measurements, each a
 * voltage in 0.1 V and a measured AD value. They give a coefficient and a zero, which are checked
 * against the model's ranges for the zero and coefficient parameters before they can be written.
 * The buttons unlock in order, first then second then calculate then write. While the window is
 * visible, VoltageService shows the two parameters and the voltage and AD registers named in the
 * model's MaintenanceTool section, with a running mean of the last ten AD readings. A model change
 * replaces tools_ and restarts that mean.
 */
#include "tools/TfrmVolAndCurrZero.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <numeric>

#include "description/ModelSnapshot.h"
#include "description/ParameterSection.h"
#include "shell/AppContext.h"
#include "shell/PollingScheduler.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

const QString kUnknown = QStringLiteral(u"未知");
const QString kUserEnactment = QStringLiteral("UserEnactment");

// Value label that shows the unknown placeholder until the service reads a value.
QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(kUnknown, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(70);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(110);
    return e;
}

}  // namespace

TfrmVolAndCurrZero::TfrmVolAndCurrZero(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmVolAndCurrZero"));
    setWindowTitle(QStringLiteral(u"电压零漂校正"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    auto* current = new QGroupBox(QStringLiteral(u"当前参数值"), this);
    auto* grid = new QGridLayout(current);
    ZeroPLab_ = valueLabel(current, "ZeroPLab");
    VolCofLab_ = valueLabel(current, "VolCofLab");
    NowVolLab_ = valueLabel(current, "NowVolLab");
    VoltageADLab_ = valueLabel(current, "VoltageADLab");
    ADAvegValuLab_ = valueLabel(current, "ADAvegValuLab");
    const struct {
        const char16_t* caption;
        QLabel* value;
    } values[] = {{u"零漂参数值--", ZeroPLab_},
                  {u"系数参数值--", VolCofLab_},
                  {u"当前电压值--", NowVolLab_},
                  {u"当前AD值--", VoltageADLab_},
                  {u"AD平均值--", ADAvegValuLab_}};
    int r = 0;
    for (const auto& v : values) {
        grid->addWidget(new QLabel(QString::fromUtf16(v.caption), current), r, 0);
        grid->addWidget(v.value, r, 1);
        ++r;
    }
    auto* btnClearZero = button(current, "btnClearZero", QStringLiteral(u"清零"));
    WriVolCBox_ = new QCheckBox(QStringLiteral("EEPROM"), current);
    WriVolCBox_->setObjectName(QStringLiteral("WriVolCBox"));
    WriVolCBox_->setChecked(
        ctx_.config.readBool(kUserEnactment, QStringLiteral("WriVolCBox"), false));
    grid->addWidget(btnClearZero, 0, 2);
    grid->addWidget(WriVolCBox_, 1, 2);
    layout->addWidget(current);

    auto* mode = new QGroupBox(QStringLiteral(u"方式选择"), this);
    auto* modeRow = new QHBoxLayout(mode);
    auto* manual = new QRadioButton(QStringLiteral(u"手动"), mode);
    manual->setChecked(true);
    auto* automatic = new QRadioButton(QStringLiteral(u"自动"), mode);
    automatic->setEnabled(false);
    modeRow->addWidget(manual);
    modeRow->addWidget(automatic);
    modeRow->addStretch(1);
    layout->addWidget(mode);

    // Builds one measurement group, with a voltage field, an AD field and a confirm button, and
    // returns the widgets through the pointer arguments.
    auto measurement = [this, layout](const QString& title, QLineEdit** volt, const char* voltName,
                                      QLineEdit** ad, const char* adName, QPushButton** confirm,
                                      const char* confirmName) {
        auto* g = new QGroupBox(title, this);
        auto* form = new QFormLayout(g);
        *volt = edit(g, voltName);
        *ad = edit(g, adName);
        form->addRow(QStringLiteral(u"电压(0.1V)"), *volt);
        form->addRow(QStringLiteral(u"实测AD值"), *ad);
        *confirm = button(g, confirmName, QStringLiteral(u"确 认"));
        form->addRow(QString(), *confirm);
        layout->addWidget(g);
    };
    measurement(QStringLiteral(u"第一次测量"), &Voltage1Edit_, "Voltage1Edit", &FirstADRusltEdit_,
                "FirstADRusltEdit", &FirstBut_, "FirstBut");
    measurement(QStringLiteral(u"第二次测量"), &Voltage2Edit_, "Voltage2Edit", &SecADResultEdit_,
                "SecADResultEdit", &SecondBut_, "SecondBut");

    auto* compute = new QGroupBox(QStringLiteral(u"计算系数"), this);
    auto* computeGrid = new QGridLayout(compute);
    calcoffiLab_ = new QLabel(QString(), compute);
    calcoffiLab_->setObjectName(QStringLiteral("calcoffiLab"));
    CalZeroLab_ = new QLabel(QString(), compute);
    CalZeroLab_->setObjectName(QStringLiteral("CalZeroLab"));
    computeGrid->addWidget(new QLabel(QStringLiteral(u"系数:"), compute), 0, 0);
    computeGrid->addWidget(calcoffiLab_, 0, 1);
    computeGrid->addWidget(new QLabel(QStringLiteral(u"零漂:"), compute), 1, 0);
    computeGrid->addWidget(CalZeroLab_, 1, 1);
    LastlyBut_ = button(compute, "LastlyBut", QStringLiteral(u"计算"));
    WriteBut_ = button(compute, "WriteBut", QStringLiteral(u"写入"));
    computeGrid->addWidget(LastlyBut_, 0, 2);
    computeGrid->addWidget(WriteBut_, 1, 2);
    computeGrid->setColumnStretch(1, 1);
    layout->addWidget(compute);
    // Only the first confirm button starts enabled; each later step is enabled by the step before
    // it.
    SecondBut_->setEnabled(false);
    LastlyBut_->setEnabled(false);
    WriteBut_->setEnabled(false);

    connect(FirstBut_, &QPushButton::clicked, this, &TfrmVolAndCurrZero::FirstButClick);
    connect(SecondBut_, &QPushButton::clicked, this, &TfrmVolAndCurrZero::SecondButClick);
    connect(LastlyBut_, &QPushButton::clicked, this, &TfrmVolAndCurrZero::LastlyButClick);
    connect(WriteBut_, &QPushButton::clicked, this, &TfrmVolAndCurrZero::WriteButClick);
    connect(btnClearZero, &QPushButton::clicked, this, &TfrmVolAndCurrZero::btnClearZeroClick);

    if (auto tools = ReadMaintenanceToolSection(ctx_.modelLines)) {
        tools_ = *tools;
    }
    // recentAd_ is cleared because the AD register may come from a different model, so the mean
    // restarts with new readings.
    ctx_.modelChange.add(ModelChangeListeners::Tools, QStringLiteral("voltage calibration"), this,
                         [this](const ModelSnapshot& model) {
                             tools_ = model.tools;
                             recentAd_.clear();
                         });
    // The service runs on every scheduler pass while the window is visible.
    if (ctx_.scheduler) {
        serviceId_ = ctx_.scheduler->registerService(
            PollingScheduler::VoltageCalibration, [this] { return isVisible(); },
            [this] { VoltageService(); }, QStringLiteral("VoltageCalibration"));
    }
    ctx_.settingsSavers.push_back([this] {
        ctx_.config.writeBool(kUserEnactment, QStringLiteral("WriVolCBox"),
                              WriVolCBox_->isChecked());
    });
}

TfrmVolAndCurrZero::~TfrmVolAndCurrZero() {
    if (ctx_.scheduler && serviceId_ >= 0) {
        ctx_.scheduler->unregisterService(serviceId_);
    }
}

// Parses the trimmed text as a 32-bit integer and widens it. On failure it shows a message quoting
// the text, when dialogs exist, and returns nullopt.
std::optional<int64_t> TfrmVolAndCurrZero::number(QLineEdit* e) {
    const auto v = parseInt32(trimView(e->text()));
    if (!v && ctx_.dialogs) {
        ctx_.dialogs->showMessage(QStringLiteral(u"“%1”不是有效的整数！").arg(e->text()),
                                  caption::error(), MessageIcon::Error);
    }
    return v ? std::optional<int64_t>(*v) : std::nullopt;
}

// Only checks that both fields parse; nothing is stored, because LastlyButClick reads all four
// fields again.
bool TfrmVolAndCurrZero::FirstButClick() {
    if (!number(FirstADRusltEdit_) || !number(Voltage1Edit_)) {
        return false;
    }
    FirstBut_->setEnabled(false);
    SecondBut_->setEnabled(true);
    return true;
}

bool TfrmVolAndCurrZero::SecondButClick() {
    if (!number(SecADResultEdit_) || !number(Voltage2Edit_)) {
        return false;
    }
    SecondBut_->setEnabled(false);
    LastlyBut_->setEnabled(true);
    return true;
}

std::optional<VoltageCoefficients> TfrmVolAndCurrZero::LastlyButClick() {
    // The previous result is dropped and Write disabled first, so a failed calculation leaves
    // nothing that can be written.
    result_.reset();
    WriteBut_->setEnabled(false);
    // Each parse runs only if the one before it succeeded, so at most one error message appears,
    // for the first bad field.
    const auto V1 = number(Voltage1Edit_);
    const auto V2 = V1 ? number(Voltage2Edit_) : std::nullopt;
    const auto AD1 = V2 ? number(FirstADRusltEdit_) : std::nullopt;
    const auto AD2 = AD1 ? number(SecADResultEdit_) : std::nullopt;
    if (!AD2) {
        return std::nullopt;
    }
    // Both measurement buttons are enabled again as soon as all four values parse, even if the
    // calculation then fails.
    FirstBut_->setEnabled(true);
    SecondBut_->setEnabled(true);
    const auto c = ComputeVoltageCoefficients(*V1, *AD1, *V2, *AD2);
    // When no coefficients can be computed, both result labels show 0 and an error is shown.
    if (!c) {
        calcoffiLab_->setText(QStringLiteral("0"));
        CalZeroLab_->setText(QStringLiteral("0"));
        ctx_.dialogs->showMessage(QStringLiteral(u"傻瓜，有你这么算的吗？"), caption::error(),
                                  MessageIcon::Error);
        return std::nullopt;
    }
    calcoffiLab_->setText(QString::number(c->K));
    CalZeroLab_->setText(QString::number(c->Z));
    // The ranges of parameters 4 and 6 as the model lists them.
    const ParameterEntry* zero = nullptr;
    const ParameterEntry* coefficient = nullptr;
    ParameterList parameters;
    // Without a parameter section the list is empty, and both pointers reach VoltageResultProblem
    // as null.
    if (auto section = ReadParameterSection(ctx_.modelLines)) {
        parameters = std::move(section->entries);
    }
    // If a number appears twice, the later entry is the one used.
    for (const ParameterEntry& p : parameters) {
        if (p.PrNumber == voltage_calibration::kZeroPr) {
            zero = &p;
        } else if (p.PrNumber == voltage_calibration::kCoefficientPr) {
            coefficient = &p;
        }
    }
    // On a range problem the values are still returned and shown, but result_ stays empty and
    // Write stays disabled.
    if (const QString problem = VoltageResultProblem(*c, zero, coefficient); !problem.isEmpty()) {
        ctx_.dialogs->showMessage(problem, caption::error(), MessageIcon::Error);
        return c;
    }
    result_ = c;
    WriteBut_->setEnabled(true);
    return c;
}

// Writes only the result kept by the last successful calculation; without it, a link or dialogs it
// returns false.
bool TfrmVolAndCurrZero::WriteButClick() {
    if (!result_ || !ctx_.link || !ctx_.dialogs) {
        return false;
    }
    return WriteVoltageCoefficients(*ctx_.link, *ctx_.dialogs, *result_, true,
                                    ctx_.CaptureRunning.load());
}

// Clears the zero; the EEPROM checkbox decides what is passed as the EEPROM choice.
bool TfrmVolAndCurrZero::btnClearZeroClick() {
    if (!ctx_.link || !ctx_.dialogs) {
        return false;
    }
    return ClearVoltageZero(*ctx_.link, *ctx_.dialogs, WriVolCBox_->isChecked(),
                            ctx_.CaptureRunning.load());
}

// Looks up a register number by its trimmed name in the register list; the first match wins, and
// an empty or unknown name gives nullopt.
std::optional<uint16_t> TfrmVolAndCurrZero::registerAddress(const QString& name) const {
    if (trimText(name).isEmpty()) {
        return std::nullopt;
    }
    for (const RegisterEntry& r : ctx_.registers.registers()) {
        if (r.Name == trimText(name)) {
            return r.Number;
        }
    }
    return std::nullopt;
}

// Each read that fails leaves its label's previous text. If a register name is missing from the
// model, a tooltip on that label says so instead.
void TfrmVolAndCurrZero::VoltageService() {
    if (!ctx_.link) {
        return;
    }
    uint16_t w = 0;
    if (ctx_.link->ReadWord(voltage_calibration::kZeroPr, w)) {
        ZeroPLab_->setText(QString::number(w));
    }
    if (ctx_.link->ReadWord(voltage_calibration::kCoefficientPr, w)) {
        VolCofLab_->setText(QString::number(w));
    }
    if (const auto ad = registerAddress(tools_.VoltageAdRegister)) {
        if (ctx_.link->ReadWord(*ad, w)) {
            VoltageADLab_->setText(QString::number(w));
            recentAd_.push_back(w);
            // Keeps at most the ten newest readings. The list is never empty at the division
            // because a value was just pushed; for example, readings 100, 102 and 104 show 102.0.
            if (recentAd_.size() > 10) {
                recentAd_.pop_front();
            }
            const double mean =
                std::accumulate(recentAd_.begin(), recentAd_.end(), 0.0) / recentAd_.size();
            ADAvegValuLab_->setText(QString::number(mean, 'f', 1));
        }
    } else {
        VoltageADLab_->setToolTip(
            QStringLiteral(u"型号描述文件未指定AD值寄存器([MaintenanceTool] VolADReg)"));
    }
    if (const auto volt = registerAddress(tools_.VoltageRegister)) {
        if (ctx_.link->ReadWord(*volt, w)) {
            NowVolLab_->setText(QString::number(w));
        }
    } else {
        NowVolLab_->setToolTip(
            QStringLiteral(u"型号描述文件未指定电压寄存器([MaintenanceTool] VolReg)"));
    }
}

}  // namespace tevra
