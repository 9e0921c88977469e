/*
 * Provides one search window shared by the four channel source combos. bind points the window at a
 * channel and its combo and loads that channel's saved text and case flag. findNext searches the
 * bound combo's items from the current index through FindWaveSource and reports the outcome.
 * Closing saves the text and flag under the bound channel. The window position is read when the
 * window is built and written by savePosition.
 */
#include "analysis/TfrmFindWveHead.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/WaveSourceFind.h"
#include "ini/IniFile.h"
#include "shell/WindowPlacement.h"

namespace tevra {

namespace {

// Section for the window's Left and Top position.
const QString kSection = QStringLiteral("frmFindWveHead");

}  // namespace

TfrmFindWveHead::TfrmFindWveHead(IniFile& config, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), config_(config) {
    setObjectName(QStringLiteral("frmFindWveHead"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    edtFind_ = new QLineEdit(this);
    edtFind_->setObjectName(QStringLiteral("edtFind"));
    edtFind_->setMinimumWidth(180);
    auto* label = new QLabel(QStringLiteral(u"查找内容(&N)："), this);
    label->setBuddy(edtFind_);
    row->addWidget(label);
    row->addWidget(edtFind_, 1);
    layout->addLayout(row);
    chbxUpLow_ = new QCheckBox(QStringLiteral(u"区分大小写"), this);
    chbxUpLow_->setObjectName(QStringLiteral("chbxUpLow"));
    layout->addWidget(chbxUpLow_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* find = new QPushButton(QStringLiteral(u"查找(&F)"), this);
    find->setObjectName(QStringLiteral("btnConfirm"));
    auto* cancel = new QPushButton(QStringLiteral(u"取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* help = new QPushButton(QStringLiteral(u"帮助"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    buttons->addWidget(find);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(find, &QPushButton::clicked, this, &TfrmFindWveHead::findNext);
    connect(edtFind_, &QLineEdit::returnPressed, this, &TfrmFindWveHead::findNext);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    // Without a stored position the window keeps the place Qt gives it.
    if (const auto saved = ReadWindowPosition(config_, kSection)) {
        move(*saved);
    }
}

void TfrmFindWveHead::bind(int channel, QComboBox* combo) {
    // Only the latest combo is kept; findNext does nothing until bind has been called once.
    channel_ = channel;
    combo_ = combo;
    setWindowTitle(QStringLiteral(u"查找 CH%1").arg(channel + 1));
    const WaveSourceFindSettings s = LoadWaveSourceFind(config_, channel);
    edtFind_->setText(s.text);
    chbxUpLow_->setChecked(s.matchCase);
    show();
    raise();
}

void TfrmFindWveHead::findNext() {
    if (!combo_) {
        return;
    }
    // The combo's item texts are copied into a list so FindWaveSource works on strings, starting
    // from the combo's current index.
    QStringList items;
    for (int i = 0; i < combo_->count(); ++i) {
        items << combo_->itemText(i);
    }
    const WaveSourceFind found =
        FindWaveSource(items, combo_->currentIndex(), edtFind_->text(), chbxUpLow_->isChecked());
    // A miss shows a balloon at the edit when one is set; onFound is still called, with -1, so the
    // owner learns of the miss.
    if (found.result != WaveSourceFindResult::Found && balloon) {
        balloon(edtFind_, waveSourceFindMessage(found.result));
    }
    if (onFound) {
        onFound(channel_, found.result == WaveSourceFindResult::Found ? found.index : -1);
    }
}

void TfrmFindWveHead::savePosition(IniFile& config) const {
    config.writeInt(kSection, QStringLiteral("Left"), x());
    config.writeInt(kSection, QStringLiteral("Top"), y());
}

void TfrmFindWveHead::closeEvent(QCloseEvent* event) {
    // Saves under channel_, which is 0 if bind was never called.
    SaveWaveSourceFind(config_, channel_, {edtFind_->text(), chbxUpLow_->isChecked()});
    QWidget::closeEvent(event);
}

void TfrmFindWveHead::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), so closeEvent still saves the text and flag.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tevra
