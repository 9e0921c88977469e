/*
 * Builds the calculation window: a strip of three sample-step radio buttons, a group of four
 * read-only result edits, a strip with the mode combo, and confirm and help buttons. The two
 * strips have no layouts, so resizeEvent places their controls by hand. The combo starts from the
 * stored FigTy value. modeChanged retitles the group and locks the step at every sample for the
 * integral and oscillation modes. Results come from outside through showResults, and setEditLook
 * greys and empties the edits of channels that are off.
 */
#include "analysis/TFigForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ini/IniFile.h"

namespace tevra {

namespace {

// Fixed height of both hand-placed strips; the vertical centring in resizeEvent is computed from
// it.
constexpr int kStripHeight = 30;

}  // namespace

TFigForm::TFigForm(const IniFile& config, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FigForm"));
    setWindowTitle(QStringLiteral(u"计算"));
    auto* layout = new QVBoxLayout(this);

    // Steps in the top strip, the mode in the bottom strip; both keep their controls centred
    // (resizeEvent).
    topStrip_ = new QWidget(this);
    topStrip_->setFixedHeight(kStripHeight);
    // Button i stands for sample step i + 1 in sampleStep.
    const char16_t* stepTexts[] = {u"采样点无间隔", u"间隔一点", u"间隔两点"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf16(stepTexts[i]), topStrip_);
        b->setObjectName(QStringLiteral("rbtnHits%1").arg(i + 1));
        // Each button is sized now because no layout will size it, and resizeEvent and the minimum
        // width below read these sizes.
        b->adjustSize();
        rbtnHits_[i] = b;
    }
    // Step 1 is selected at start.
    rbtnHits_[0]->setChecked(true);
    // Room for the three steps side by side (resizeEvent).
    topStrip_->setMinimumWidth(220 + rbtnHits_[2]->width());
    layout->addWidget(topStrip_);

    grbxFigMod_ = new QGroupBox(this);
    grbxFigMod_->setObjectName(QStringLiteral("grbxFigMod"));
    auto* grid = new QGridLayout(grbxFigMod_);
    for (int n = 0; n < 4; ++n) {
        auto* label = new QLabel(QStringLiteral(u"CH%1：").arg(n + 1), grbxFigMod_);
        auto* edit = new QLineEdit(grbxFigMod_);
        edit->setObjectName(QStringLiteral("edtFigRlt1_%1").arg(n + 1));
        edit->setReadOnly(true);
        edit->setMinimumWidth(180);
        label->setBuddy(edit);
        grid->addWidget(label, n, 0);
        grid->addWidget(edit, n, 1);
        edtFigRlt_[n] = edit;
    }
    // Starting text colours until the owner calls setChannelColours.
    setChannelColours({QColor(0, 0, 255), QColor(128, 0, 0), QColor(0, 0, 255), QColor(128, 0, 0)});
    // Stretch factor 1 gives the result group all spare height.
    layout->addWidget(grbxFigMod_, 1);

    bottomStrip_ = new QWidget(this);
    bottomStrip_->setFixedHeight(kStripHeight);
    modeLabel_ = new QLabel(QStringLiteral(u"计算方式："), bottomStrip_);
    modeLabel_->adjustSize();
    cbbxFigMod_ = new QComboBox(bottomStrip_);
    cbbxFigMod_->setObjectName(QStringLiteral("cbbxFigMod"));
    for (int m = 0; m < kFigureModes; ++m) {
        cbbxFigMod_->addItem(figureModeName(m));
    }
    // A fixed combo size; resizeEvent centres the combo using this width.
    cbbxFigMod_->resize(110, 22);
    modeLabel_->setBuddy(cbbxFigMod_);
    layout->addWidget(bottomStrip_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* confirm = new QPushButton(QStringLiteral(u"确定"), this);
    confirm->setObjectName(QStringLiteral("btnConfirm"));
    auto* help = new QPushButton(QStringLiteral(u"帮助"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    buttons->addWidget(confirm);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    // Confirm only closes the window; the mode is written separately by saveSettings.
    connect(confirm, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [this] {
        if (onHelp) {
            onHelp();
        }
    });

    const int stored = config.readInt(QStringLiteral("SystemSet"), QStringLiteral("FigTy"), 0);
    // A stored value outside 0..kFigureModes-1, such as a negative FigTy, leaves the combo with no
    // item, so mode() returns -1.
    cbbxFigMod_->setCurrentIndex(stored >= 0 && stored < kFigureModes ? stored : -1);
    // Connected after the stored index is set, so the signal does not fire for it and modeChanged
    // is called once by hand instead.
    connect(cbbxFigMod_, &QComboBox::currentIndexChanged, this, &TFigForm::modeChanged);
    modeChanged();
    // Every edit starts empty and greyed until results arrive.
    clearResults();
    resize(330, 260);
}

int TFigForm::mode() const {
    return cbbxFigMod_->currentIndex();
}

int TFigForm::sampleStep() const {
    // The checked button's index plus one; if none is checked the result stays 1.
    int step = 1;
    for (int i = 0; i < 3; ++i) {
        if (rbtnHits_[i]->isChecked()) {
            step = i + 1;
        }
    }
    return step;
}

void TFigForm::modeChanged() {
    const int m = mode();
    grbxFigMod_->setTitle(figureModeName(m));
    // Integrals and the oscillation figure always use every sample.
    const bool everySample = m == int(FigureMode::Integral) || m == int(FigureMode::Oscillation);
    if (everySample) {
        // The first button is checked before all three are disabled, so step 1 stays selected
        // while the user cannot change it.
        rbtnHits_[0]->setChecked(true);
    }
    for (QRadioButton* b : rbtnHits_) {
        b->setEnabled(!everySample);
    }
}

void TFigForm::setEditLook(int channel, bool on) {
    QLineEdit* e = edtFigRlt_[channel];
    QPalette pal = e->palette();
    // Edits that are on get the window's Base colour and edits that are off get its Button colour;
    // only off edits lose their text.
    pal.setColor(QPalette::Base,
                 on ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    e->setPalette(pal);
    if (!on) {
        e->clear();
    }
}

void TFigForm::showResults(const FigureResults& results) {
    for (int n = 0; n < 4; ++n) {
        // An off channel is cleared first and then written again if a text is given; an empty
        // optional text leaves the edit's previous text.
        setEditLook(n, results.channelOn[n]);
        if (results.texts[n]) {
            edtFigRlt_[n]->setText(*results.texts[n]);
        }
    }
    // An empty title keeps the mode name set by modeChanged.
    if (!results.title.isEmpty()) {
        grbxFigMod_->setTitle(results.title);
    }
}

void TFigForm::clearResults() {
    for (int n = 0; n < 4; ++n) {
        setEditLook(n, false);
    }
}

void TFigForm::setChannelColours(const std::array<QColor, 4>& colours) {
    for (int n = 0; n < 4; ++n) {
        QPalette pal = edtFigRlt_[n]->palette();
        // Only the Text role changes, so the background set by setEditLook is kept.
        pal.setColor(QPalette::Text, colours[n]);
        edtFigRlt_[n]->setPalette(pal);
    }
}

void TFigForm::saveSettings(IniFile& config) const {
    // Writes the combo index, which is -1 when no item is selected.
    config.writeInt(QStringLiteral("Systemset"), QStringLiteral("FigTy"), mode());
}

void TFigForm::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window; F1 calls onHelp only when it is set.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F1 && onHelp) {
        onHelp();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFigForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The middle step button centred, the first 120 pixels to its left, the third 100 to
    // its right, the three moved together as far as needed to stay whole in the strip; the
    // label 80 pixels left of the combo, the two centred together.
    const int mid = topStrip_->width() / 2;
    // Centres the buttons vertically in the strip; the same rule applies to the combo and label
    // below.
    const int y = (kStripHeight - rbtnHits_[1]->height()) / 2;
    const int span = 220 + rbtnHits_[2]->width();
    // For example, with a strip width of 400, a middle button width of 80 and a third button width
    // of 70, mid is 200 and the wanted left is 200-40-120 = 40. The limit is 400-290 = 110, so
    // left is 40. A strip narrower than span gives 0.
    const int left =
        std::max(0, std::min(mid - rbtnHits_[1]->width() / 2 - 120, topStrip_->width() - span));
    rbtnHits_[0]->move(left, y);
    rbtnHits_[1]->move(left + 120, y);
    rbtnHits_[2]->move(left + 220, y);
    // The label gap of 80 and the combo are centred as one block. For example, a width of 330 and
    // a combo width of 110 give (330-80-110)/2+80 = 150, with the label at 70.
    const int comboX = (bottomStrip_->width() - 80 - cbbxFigMod_->width()) / 2 + 80;
    cbbxFigMod_->move(comboX, (kStripHeight - cbbxFigMod_->height()) / 2);
    modeLabel_->move(comboX - 80, (kStripHeight - modeLabel_->height()) / 2);
}

}  // namespace tevra
