/*
 * A non-modal, always-on-top window for showing and editing encoder parameters. The logic lives in
 * an EncoderDialog and its ParameterPage; this class builds the widgets and wires them up. User
 * actions go to the dialog: select a row, set a new value, write, load, save, back up or import.
 * The page's detailsChanged, selectionChanged and writeTargetChanged signals, and the dialog's
 * buttonsChanged, flow back to refresh the widgets. File choosing and note editing or viewing
 * reach the dialog as replaceable callbacks. Encoder reads run from a polling service only while
 * the window is visible and a refresh has been requested.
 */
#include "parameters/TfrmEncoder.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include "description/EncoderSection.h"
#include "parameters/DetailView.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/EncoderDialog.h"
#include "parameters/ParameterColours.h"
#include "parameters/TfrmBackupNote.h"
#include "parameters/TfrmImportNote.h"
#include "shell/AppContext.h"
#include "shell/FileDialog.h"
#include "shell/PageSupport.h"
#include "shell/PollingScheduler.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"

namespace tevra {

TfrmEncoder::TfrmEncoder(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      readFailures_(std::make_unique<DialogReadFailures>(PageDialogs(ctx))) {
    setObjectName(QStringLiteral("frmEncoder"));
    setWindowTitle(EncoderDialog::caption());
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(720, 520);
    dialog_ = std::make_unique<EncoderDialog>(PageLink(ctx), PageDialogs(ctx), *readFailures_,
                                              ctx.AdministratorMode);
    // The dialog keeps a pointer to the context's flag, so it sees the current capture state
    // rather than a copy.
    dialog_->captureRunning = &ctx.CaptureRunning;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    buildGrid();
    top->addWidget(sgEncoderPara_, 3);
    reEncoderHint_ = new QTextEdit(this);
    reEncoderHint_->setObjectName(QStringLiteral("reEncoderHint"));
    reEncoderHint_->setReadOnly(true);
    top->addWidget(reEncoderHint_, 2);
    layout->addLayout(top, 1);

    auto* values = new QGridLayout();
    edtCurrPara_ = new QLineEdit(this);
    edtCurrPara_->setObjectName(QStringLiteral("edtCurrPara"));
    edtCurrPara_->setReadOnly(true);
    ParValEdit_ = new QLineEdit(this);
    ParValEdit_->setObjectName(QStringLiteral("ParValEdit"));
    ParValEdit_->setMaxLength(5);
    // textEdited fires only on user edits, so the setText below does not re-enter this handler.
    // The page always receives the upper-cased text.
    connect(ParValEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            ParValEdit_->setText(upper);
        }
        dialog_->page().setNewValueText(upper);
    });
    btnWriteParaToRam_ = new QPushButton(QStringLiteral(u"确认修改 &C"), this);
    btnWriteParaToRam_->setObjectName(QStringLiteral("btnWriteParaToRam"));
    btnReadParaFromEnc_ = new QPushButton(QStringLiteral(u"读编码器参数"), this);
    btnReadParaFromEnc_->setObjectName(QStringLiteral("btnReadParaFromEnc"));
    btnWriteParaToEnc_ = new QPushButton(QStringLiteral(u"保存编码器参数"), this);
    btnWriteParaToEnc_->setObjectName(QStringLiteral("btnWriteParaToEnc"));
    BackupParaBtn_ = new QPushButton(QStringLiteral(u"备份参数 &B"), this);
    BackupParaBtn_->setObjectName(QStringLiteral("BackupParaBtn"));
    ImportParaBtn_ = new QPushButton(QStringLiteral(u"导入参数 &I"), this);
    ImportParaBtn_->setObjectName(QStringLiteral("ImportParaBtn"));
    values->addWidget(new QLabel(QStringLiteral(u"当前值："), this), 0, 0);
    values->addWidget(edtCurrPara_, 0, 1);
    values->addWidget(new QLabel(QStringLiteral(u"设定值："), this), 1, 0);
    values->addWidget(ParValEdit_, 1, 1);
    values->addWidget(btnWriteParaToRam_, 0, 2, 2, 1);
    values->addWidget(btnReadParaFromEnc_, 0, 3);
    values->addWidget(btnWriteParaToEnc_, 1, 3);
    values->addWidget(BackupParaBtn_, 0, 4);
    values->addWidget(ImportParaBtn_, 1, 4);
    values->setColumnStretch(1, 1);
    layout->addLayout(values);

    // The write choices the user cannot change: the write logic selects EEPROM for a
    // power-up parameter, and saving always asks the encoder to keep the values.
    hiddenGroup_ = new QGroupBox(QStringLiteral(u"不显示"), this);
    hiddenGroup_->setObjectName(QStringLiteral("gbxHidden"));
    auto* hidden = new QHBoxLayout(hiddenGroup_);
    writeRAM_ = new QRadioButton(QStringLiteral(u"写入内存"), hiddenGroup_);
    writeRAM_->setObjectName(QStringLiteral("writeRAM"));
    writeRAM_->setChecked(true);
    WriteEEPROM_ = new QRadioButton(QStringLiteral("EEPROM"), hiddenGroup_);
    WriteEEPROM_->setObjectName(QStringLiteral("WriteEEPROM"));
    chbxEncoderEEPROM_ = new QCheckBox(QStringLiteral(u"编码器EEPROM   "), hiddenGroup_);
    chbxEncoderEEPROM_->setObjectName(QStringLiteral("chbxEncoderEEPROM"));
    chbxEncoderEEPROM_->setChecked(true);
    hidden->addWidget(writeRAM_);
    hidden->addWidget(WriteEEPROM_);
    hidden->addWidget(chbxEncoderEEPROM_);
    hiddenGroup_->hide();
    layout->addWidget(hiddenGroup_);

    EncoderDialog* d = dialog_.get();
    ParameterPage& page = d->page();
    connect(&page, &ParameterPage::detailsChanged, this, &TfrmEncoder::showDetails);
    connect(&page, &ParameterPage::selectionChanged, this, &TfrmEncoder::showSelection);
    // Mirrors the page's write target onto the hidden radio buttons. The two buttons share the
    // group, so checking one clears the other.
    connect(&page, &ParameterPage::writeTargetChanged, this, [this] {
        (dialog_->page().writeTarget() == ParameterPage::WriteTarget::Ram ? writeRAM_
                                                                          : WriteEEPROM_)
            ->setChecked(true);
    });
    connect(d, &EncoderDialog::buttonsChanged, this, &TfrmEncoder::showButtons);
    connect(btnWriteParaToRam_, &QPushButton::clicked, this, [this] {
        // The box text is passed to the page again just before writing, so the write uses exactly
        // what the box shows.
        dialog_->page().setNewValueText(ParValEdit_->text());
        dialog_->WriteEncoderParameter();
    });
    connect(btnReadParaFromEnc_, &QPushButton::clicked, d, &EncoderDialog::LoadFromEncoder);
    connect(btnWriteParaToEnc_, &QPushButton::clicked, d, &EncoderDialog::SaveToEncoder);
    connect(BackupParaBtn_, &QPushButton::clicked, this, [this] {
        // The configuration is saved only when the backup reports success; a cancelled or failed
        // backup leaves it unsaved. Import works the same way below.
        if (dialog_->BackupEncoderParameters()) {
            ctx_.config.save();
        }
    });
    connect(ImportParaBtn_, &QPushButton::clicked, this, [this] {
        if (dialog_->ImportEncoderParameters()) {
            ctx_.config.save();
        }
    });

    EncoderDialog::Files& files = d->files;
    files.config = &ctx.config;
    files.folders = &ctx.folders;
    files.chooseFile = [this](const FileDialogRequest& r) { return RunFileDialog(this, r); };
    files.editNote = [this](const QString& prompt) {
        // Each note dialog is created on first use, parented to this window, and then reused for
        // later notes.
        if (backupNote_ == nullptr) {
            backupNote_ = new TfrmBackupNote(this);
        }
        return backupNote_->editNote(prompt);
    };
    files.viewNote = [this](const NoteViewContent& content) {
        if (importNote_ == nullptr) {
            importNote_ = new TfrmImportNote(this);
        }
        return importNote_->viewNote(content);
    };

    // There are two levels of error. A failed load shows its error and leaves the dialog without
    // entries. A load carrying an embedded error shows that error but still sets the entries it
    // got.
    const auto description = LoadEncoderDescription(ctx.folders);
    if (!description) {
        PageDialogs(ctx).showMessage(description.error().toString(), caption::error(),
                                     MessageIcon::Error);
    } else {
        if (description->error) {
            PageDialogs(ctx).showMessage(description->error->toString(), caption::error(),
                                         MessageIcon::Error);
        }
        d->SetEntries(description->entries);
    }

    if (ctx.scheduler != nullptr) {
        // Before each run the scheduler checks that the window is visible and that
        // EncoderRefreshRequested is set, so a hidden window never reads from the encoder.
        serviceId_ = ctx.scheduler->registerService(
            PollingScheduler::EncoderRead,
            [this] { return isVisible() && dialog_->EncoderRefreshRequested; },
            [this] { dialog_->RunReadService(); }, QStringLiteral("EncoderRead"));
    }
    ctx.linkStateListeners.push_back([this](bool connected) { showColours(connected); });
    // Each new connection raises the refresh flag, so the first poll after connecting, while the
    // window is visible, reads from the encoder.
    ctx.connectedListeners.push_back([this] { dialog_->EncoderRefreshRequested = true; });
    // The window starts in the disconnected colours, with the load and save buttons set from the
    // dialog's state after the entries were loaded.
    showColours(false);
    showButtons();
}

TfrmEncoder::~TfrmEncoder() {
    // Only a registered service is removed, so the scheduler no longer calls into this window once
    // it is destroyed.
    if (ctx_.scheduler != nullptr && serviceId_ >= 0) {
        ctx_.scheduler->unregisterService(serviceId_);
    }
}

void TfrmEncoder::buildGrid() {
    sgEncoderPara_ = new QTableView(this);
    sgEncoderPara_->setObjectName(QStringLiteral("sgEncoderPara"));
    sgEncoderPara_->setModel(&dialog_->page().grid());
    QFont font(QStringLiteral(u"宋体"));
    font.setPixelSize(12);
    sgEncoderPara_->setFont(font);
    sgEncoderPara_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgEncoderPara_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgEncoderPara_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgEncoderPara_->setWordWrap(false);
    sgEncoderPara_->verticalHeader()->hide();
    sgEncoderPara_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgEncoderPara_->verticalHeader()->setDefaultSectionSize(20);
    sgEncoderPara_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgEncoderPara_->horizontalHeader()->setHighlightSections(false);
    sgEncoderPara_->setColumnWidth(0, 40);
    sgEncoderPara_->setColumnWidth(1, 266);
    sgEncoderPara_->setColumnWidth(2, 70);
    sgEncoderPara_->horizontalHeader()->setStretchLastSection(true);
    // F5 and the grid's context menu both trigger the refresh. WidgetWithChildrenShortcut limits
    // F5 to when focus is inside the grid.
    auto* refresh = new QAction(QStringLiteral(u"刷新&"), sgEncoderPara_);
    refresh->setObjectName(QStringLiteral("pmiRefresh"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    sgEncoderPara_->addAction(refresh);
    sgEncoderPara_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(refresh, &QAction::triggered, this, [this] { dialog_->RequestRefresh(); });
    connect(sgEncoderPara_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            // The page counts rows from 1 and the view from 0.
            dialog_->page().SelectRow(index.row() + 1);
        }
    });
    connect(sgEncoderPara_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // syncing_ ignores row changes made by showSelection itself. When the page selects
                // row 3, selectRow(2) emits currentRowChanged for row 2, which would otherwise
                // call SelectRow(3) a second time.
                if (!syncing_ && current.isValid()) {
                    dialog_->page().SelectRow(current.row() + 1);
                }
            });
}

void TfrmEncoder::setFileChooser(FileChooser chooser) {
    // Replaces the file-dialog callback installed by the constructor. The note editor and note
    // viewer setters below do the same for their callbacks.
    dialog_->files.chooseFile = std::move(chooser);
}

void TfrmEncoder::setNoteEditor(NoteEditor editor) {
    dialog_->files.editNote = std::move(editor);
}

void TfrmEncoder::setNoteViewer(NoteViewer viewer) {
    dialog_->files.viewNote = std::move(viewer);
}

void TfrmEncoder::setIdentity(std::function<DriveIdentityTexts()> identity,
                              ConfirmedFileIdentity* confirmed) {
    dialog_->files.identity = std::move(identity);
    // The dialog stores the pointer, not a copy, so the pointed-to identity must stay valid for as
    // long as the dialog may use it.
    dialog_->files.confirmed = confirmed;
}

void TfrmEncoder::showDetails() {
    const ParameterPage& page = dialog_->page();
    ShowDetailParagraphs(reEncoderHint_, page.details());
    edtCurrPara_->setText(page.currentValueText());
    // The blocker silences ParValEdit_ while the page's value is filled in, so showing a value is
    // never treated as an edit.
    const QSignalBlocker blocker(ParValEdit_);
    ParValEdit_->setText(page.newValueText());
}

void TfrmEncoder::showSelection(int row) {
    // selectRow emits currentRowChanged synchronously, so the flag is still set when that signal
    // arrives.
    syncing_ = true;
    sgEncoderPara_->selectRow(row - 1);
    syncing_ = false;
}

void TfrmEncoder::showButtons() {
    // Runs once at construction and again on every buttonsChanged, so the buttons always follow
    // the dialog's current load and save state.
    btnReadParaFromEnc_->setEnabled(dialog_->loadEnabled());
    btnWriteParaToEnc_->setEnabled(dialog_->saveEnabled());
}

void TfrmEncoder::showColours(bool connected) {
    // Uses the same colour helpers as the alarm grid, so both grids look alike for a given link
    // state.
    QPalette p = sgEncoderPara_->palette();
    p.setColor(QPalette::Base, GridBackground(connected));
    p.setColor(QPalette::Text, GridText(connected, false));
    sgEncoderPara_->setPalette(p);
}

}  // namespace tevra
