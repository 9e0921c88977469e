/*
 * Shows the drive's alarm list in a read-only table backed by an AlarmPage, which holds both the
 * grid model and the alarm state. The constructor fills the page from the model file's alarm
 * section. It also registers a scheduler service that calls UpdateAlarms, and it hooks the
 * link-state and model-change notifications so that the page and the grid colours follow the
 * connection and the selected model. The grid's minimum height is worked out again whenever the
 * alarm set is replaced, and the service is unregistered when the widget is destroyed.
 */
#include "parameters/TframServoError.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

#include "description/AlarmSection.h"
#include "description/ModelSnapshot.h"
#include "parameters/AlarmPage.h"
#include "parameters/ParameterColours.h"
#include "shell/AppContext.h"
#include "shell/PageSupport.h"
#include "shell/PollingScheduler.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"

namespace tevra {
namespace {

// Rows whose state reads "报警" are drawn with red text, 9 pt.
class AlarmRowDelegate : public QStyledItemDelegate {
  public:
    AlarmRowDelegate(const AlarmPage& page, QObject* parent)
        : QStyledItemDelegate(parent), page_(page) {}

  protected:
    // The active state is asked of the page each time a cell is styled, so a row changes colour on
    // the first repaint after the page reports the change.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The page counts rows from 1 and the view from 0, hence the +1. The highlighted text is
        // also set red so that a selected active row stays red.
        if (page_.rowActive(index.row() + 1)) {
            option->palette.setColor(QPalette::Text, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
            option->font.setPointSize(9);
        }
    }

  private:
    const AlarmPage& page_;
};

}  // namespace

TframServoError::TframServoError(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), page_(std::make_unique<AlarmPage>(PageLink(ctx))) {
    setObjectName(QStringLiteral("framServoError"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sgServoError_ = new QTableView(this);
    sgServoError_->setObjectName(QStringLiteral("sgServoError"));
    sgServoError_->setModel(&page_->grid());
    sgServoError_->setItemDelegate(new AlarmRowDelegate(*page_, sgServoError_));
    sgServoError_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgServoError_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgServoError_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgServoError_->setWordWrap(false);
    sgServoError_->verticalHeader()->hide();
    sgServoError_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgServoError_->verticalHeader()->setDefaultSectionSize(20);
    sgServoError_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgServoError_->horizontalHeader()->setHighlightSections(false);
    sgServoError_->horizontalHeader()->setStretchLastSection(true);
    // The description column is 2 pixels wide: it holds the text for the hint only.
    sgServoError_->horizontalHeader()->setMinimumSectionSize(2);
    sgServoError_->setTextElideMode(Qt::ElideNone);
    sgServoError_->setColumnWidth(0, 50);
    sgServoError_->setColumnWidth(1, 241);
    sgServoError_->setColumnWidth(2, 2);
    sgServoError_->setColumnWidth(3, 65);
    layout->addWidget(sgServoError_, 1);
    connect(sgServoError_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            // The hint is fetched by the row's 1-based number and shown as the table's tool tip,
            // which is how the text of the 2-pixel description column becomes readable.
            sgServoError_->setToolTip(page_->ClickHint(index.row() + 1));
        }
    });

    // A failed read only shows the error. The page keeps the alarms it had from construction, and
    // the grid is still laid out.
    const auto section = ReadAlarmSection(ctx.modelLines, ctx.modelFile);
    if (section) {
        page_->SetAlarms(*section);
    } else {
        PageDialogs(ctx).showMessage(section.error().toString(), caption::error(),
                                     MessageIcon::Error);
    }
    layoutGrid();

    if (ctx.scheduler != nullptr) {
        // The condition always returns true, so the alarm update runs at every turn the scheduler
        // gives this order, whether or not the page is showing.
        serviceId_ = ctx.scheduler->registerService(
            PollingScheduler::Alarm, [] { return true; }, [this] { page_->UpdateAlarms(); },
            QStringLiteral("UpdateAlarms"));
    }
    // On each link change the page is told first, then the grid is recoloured for the new state.
    ctx.linkStateListeners.push_back([this](bool connected) {
        page_->LinkStateChanged(connected);
        showGridColours(connected);
    });
    ctx.modelChange.add(ModelChangeListeners::Alarm, QStringLiteral("alarm page"), this,
                        [this](const ModelSnapshot& model) { ModelChanged(model); });
    // The grid starts in the disconnected colours until a link-state notification says otherwise.
    showGridColours(false);
}

TframServoError::~TframServoError() {
    // Only a service that was actually registered is removed, so the scheduler no longer calls
    // UpdateAlarms after this widget is gone.
    if (ctx_.scheduler != nullptr && serviceId_ >= 0) {
        ctx_.scheduler->unregisterService(serviceId_);
    }
}

void TframServoError::ModelChanged(const ModelSnapshot& model) {
    // Unlike the constructor, this takes the alarms already parsed into the snapshot, so no read
    // error can arise here.
    page_->SetAlarms(model.alarms);
    layoutGrid();
}

void TframServoError::layoutGrid() {
    // As high as its rows: the window's size decides how much of it shows.
    const int rowHeight = sgServoError_->verticalHeader()->defaultSectionSize();
    const int rows = page_->grid().gridRowCount();
    // Each row counts its 20-pixel height plus 1.3 pixels, rounded, and the result is capped at
    // 200. For example, 5 rows give lround(5 × 21.3) = 107, while 10 rows give 213, which is cut
    // to 200.
    sgServoError_->setMinimumHeight(
        std::min(200, static_cast<int>(std::lround(rows * (rowHeight + 1.3)))));
}

void TframServoError::showGridColours(bool connected) {
    // Base and text colours come from the shared grid colour helpers, so this grid matches the
    // encoder grid for the same link state.
    QPalette p = sgServoError_->palette();
    p.setColor(QPalette::Base, GridBackground(connected));
    p.setColor(QPalette::Text, GridText(connected, false));
    sgServoError_->setPalette(p);
}

}  // namespace tevra
