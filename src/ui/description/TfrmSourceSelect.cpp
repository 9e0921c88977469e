/*
 * Lists model names from ModelList and switches the program to the chosen one through SwitchModel,
 * showing progress text in a TfrmAutoExamCom window. The confirm button and a double-click both
 * run btnConfirmClick. The dialog accepts only when the switch reports Switched; otherwise it
 * stays open on the same list. Cancel and Escape reject. The help button and a plain F1 both run
 * helpAction when one has been set.
 */
#include "description/TfrmSourceSelect.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "description/ModelList.h"
#include "parameters/StatusProgress.h"
#include "shell/AppContext.h"
#include "shell/ModelSwitch.h"
#include "shell/TfrmAutoExamCom.h"

namespace tevra {
namespace {

// The progress window of the switch: its text with one more "." per step.
class ExamComProgress : public StatusProgress {
  public:
    // The adapter holds the window by reference, so it is built per confirm and must not outlive
    // the TfrmAutoExamCom it wraps.
    explicit ExamComProgress(TfrmAutoExamCom& window) : window_(window) {}
    void showStatus(const QString& text) override { window_.showText(text); }
    void setStatusText(const QString& text) override { window_.showText(text); }
    // The window shows no bar, so bar calls are dropped; only text changes and the final close
    // reach it.
    void showProgressBar(int) override {}
    void stepProgressBar() override {}
    void hideProgressBar() override {}
    void closeStatus() override { window_.close(); }

  private:
    TfrmAutoExamCom& window_;
};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    return b;
}

}  // namespace

TfrmSourceSelect::TfrmSourceSelect(AppContext& ctx, TfrmAutoExamCom* progress, QWidget* parent)
    : QDialog(parent), ctx_(ctx), progress_(progress) {
    setObjectName(QStringLiteral("frmSourceSelect"));
    setWindowTitle(QStringLiteral(u"请选择设备型号"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);
    if (!progress_) {
        // With no window passed in, one is created with this dialog as its parent, so Qt deletes
        // it together with the dialog.
        progress_ = new TfrmAutoExamCom(this);
    }

    auto* layout = new QVBoxLayout(this);
    DrvListBox_ = new QListWidget(this);
    DrvListBox_->setObjectName(QStringLiteral("DrvListBox"));
    DrvListBox_->setMinimumSize(260, 200);
    layout->addWidget(DrvListBox_, 1);
    auto* row = new QHBoxLayout;
    btnConfirm_ = makeButton(this, "btnConfirm", QStringLiteral(u"确定"),
                             QStringLiteral(u"单击此按钮，选择产品型号，新的监控资源将被导入。"));
    btnCancel_ = makeButton(this, "btnCancel", QStringLiteral(u"取消"),
                            QStringLiteral(u"取消当前操作，关闭窗口。"));
    btnHelp_ = makeButton(this, "btnHelp", QStringLiteral(u"帮助"),
                          QStringLiteral(u"打开帮助文件，系统热键F1。"));
    row->addStretch(1);
    row->addWidget(btnConfirm_);
    row->addWidget(btnCancel_);
    row->addWidget(btnHelp_);
    layout->addLayout(row);

    connect(btnConfirm_, &QPushButton::clicked, this, &TfrmSourceSelect::btnConfirmClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp_, &QPushButton::clicked, this, [this] {
        if (helpAction) {
            helpAction();
        }
    });
    connect(DrvListBox_, &QListWidget::itemDoubleClicked, this, [this] { btnConfirmClick(); });
    LoadModelList();
}

void TfrmSourceSelect::LoadModelList() {
    const ModelList models(ctx_.folders);
    DrvListBox_->clear();
    DrvListBox_->addItems(models.names());
    const int selected = models.selectedIndex();
    // Uses ModelList's selected index when it is a valid row, else the first row, else -1 for an
    // empty list; with 3 names, a selected index of 5 selects row 0.
    DrvListBox_->setCurrentRow(selected >= 0 && selected < DrvListBox_->count() ? selected
                               : DrvListBox_->count() > 0                       ? 0
                                                                                : -1);
}

bool TfrmSourceSelect::btnConfirmClick() {
    // With no current item the index is -1, and that value is handed to SwitchModel unchanged.
    const int index = DrvListBox_->currentItem() ? DrvListBox_->currentRow() : -1;
    ExamComProgress progress(*progress_);
    // Any result other than Switched returns false and leaves the dialog open, so the user can
    // choose another model or cancel.
    if (SwitchModel(ctx_, index, progress) != ModelSwitchResult::Switched) {
        return false;
    }
    accept();
    return true;
}

void TfrmSourceSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The confirm button gets the focus each time the dialog appears, after the base show has run.
    btnConfirm_->setFocus();
}

void TfrmSourceSelect::keyPressEvent(QKeyEvent* event) {
    // Only F1 with no modifier runs help; Shift+F1 and other combinations fall through to the base
    // handler.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (helpAction) {
            helpAction();
        }
        return;
    }
    QDialog::keyPressEvent(event);  // Escape rejects
}

}  // namespace tevra
