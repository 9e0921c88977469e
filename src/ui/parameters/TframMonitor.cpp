/*
 * Builds the monitor page: a read-only table with single-row selection over the MonitorPage grid
 * model. For a user, its items come from the user's list in the system description, matched
 * against the registers; in administrator mode they come from the model's own monitor items. The
 * constructor reads the user's list once, loads the items, and registers a polling service that
 * refreshes the values only while the widget is visible. It also hooks a link-state listener and a
 * model-change listener. Every change to the item list, and every resize, ends in layoutGrid,
 * which sets the column widths and the table height; the destructor unregisters the service.
 */
#include "parameters/TframMonitor.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

#include "description/ModelSnapshot.h"
#include "description/ProtectedTextFile.h"
#include "description/SignalSections.h"
#include "parameters/MonitorPage.h"
#include "parameters/ParameterColours.h"
#include "shell/AppContext.h"
#include "shell/PageSupport.h"
#include "shell/PollingScheduler.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"

namespace tevra {

TframMonitor::TframMonitor(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), page_(std::make_unique<MonitorPage>(PageLink(ctx))) {
    setObjectName(QStringLiteral("framMonitor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sgMonitor_ = new QTableView(this);
    sgMonitor_->setObjectName(QStringLiteral("sgMonitor"));
    sgMonitor_->setModel(&page_->grid());
    sgMonitor_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgMonitor_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgMonitor_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgMonitor_->setWordWrap(false);
    sgMonitor_->verticalHeader()->hide();
    sgMonitor_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgMonitor_->verticalHeader()->setDefaultSectionSize(20);
    sgMonitor_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sgMonitor_->horizontalHeader()->setHighlightSections(false);
    layout->addWidget(sgMonitor_);
    layout->addStretch(1);

    // Only a user reads this list. It is read once and kept in userEntries_, so ModelChanged can
    // match it against a new model's registers without reading the description again.
    if (!ctx.AdministratorMode) {
        auto list = ReadUserMonitorSections(ctx.folders, protected_file::kSystemDescription);
        if (list) {
            userEntries_ = std::move(list).value();
        } else {
            // On a read failure userEntries_ stays empty, so the user's grid shows no rows; the
            // error is only reported.
            PageDialogs(ctx).showMessage(list.error().toString(), caption::error(),
                                         MessageIcon::Error);
        }
    }
    // Has to come after userEntries_ is filled, because the user branch of loadItems matches that
    // list.
    loadItems();

    if (ctx.scheduler != nullptr) {
        // The visibility predicate keeps the scheduler from reading monitor values while the page
        // is hidden. The returned id is kept so the destructor can unregister the service.
        serviceId_ = ctx.scheduler->registerService(
            PollingScheduler::Monitor, [this] { return isVisible(); },
            [this] { page_->UpdateMonitorValues(); }, QStringLiteral("UpdateMonitorValues"));
    }
    ctx.linkStateListeners.push_back([this](bool connected) { showGridColours(connected); });
    ctx.modelChange.add(ModelChangeListeners::Monitor, QStringLiteral("monitor page"), this,
                        [this](const ModelSnapshot& model) { ModelChanged(model); });
    // The grid starts in the disconnected colours until the first link-state notification arrives.
    showGridColours(false);
}

TframMonitor::~TframMonitor() {
    // serviceId_ stays -1 when there was no scheduler at construction, so nothing is unregistered
    // then.
    if (ctx_.scheduler != nullptr && serviceId_ >= 0) {
        ctx_.scheduler->unregisterService(serviceId_);
    }
}

void TframMonitor::loadItems() {
    const RegisterList& registers = ctx_.registers.registers();
    if (!ctx_.AdministratorMode) {
        page_->SetItems(ResolveUserMonitors(userEntries_, registers));
    } else {
        auto items = LoadMonitorItems(ctx_.folders, ctx_.modelLines, registers, true);
        // On failure the grid is emptied rather than left with the previous model's items.
        if (!items) {
            PageDialogs(ctx_).showMessage(items.error().toString(), caption::error(),
                                          MessageIcon::Error);
            page_->SetItems({});
        } else {
            page_->SetItems(std::move(items).value());
        }
    }
    layoutGrid();
}

void TframMonitor::ModelChanged(const ModelSnapshot& model) {
    if (ctx_.AdministratorMode) {
        // The administrator's list comes from the snapshot's monitors, not from the folders as in
        // loadItems.
        page_->SetItems(ResolveAdministratorMonitors(model.monitors, model.registers));
    } else {
        page_->SetItems(ResolveUserMonitors(userEntries_, model.registers));
    }
    layoutGrid();
}

void TframMonitor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutGrid();
}

void TframMonitor::layoutGrid() {
    // The name column takes what the two others leave (160 pixels, the value column the
    // wider share so 32-bit values fit); the grid is as high as its rows.
    const int width = sgMonitor_->width();
    // Example: a width of 500 gives column 0 a width of 330, and 330 + 105 + 55 = 490. At 170
    // pixels or less, column 0 keeps its previous width.
    if (width > 170) {
        sgMonitor_->setColumnWidth(0, width - 170);
    }
    sgMonitor_->setColumnWidth(1, 105);
    sgMonitor_->setColumnWidth(2, 55);
    const int rowHeight = sgMonitor_->verticalHeader()->defaultSectionSize();
    const int rows = page_->grid().gridRowCount();
    // A list longer than the window scrolls.
    const int wanted = static_cast<int>(std::lround(rows * (rowHeight + 1.3)));
    // Before the first layout height() is 0, so the full wanted height is used; after that the
    // table is capped at the page's height.
    sgMonitor_->setFixedHeight(height() > 0 ? std::min(wanted, height()) : wanted);
}

void TframMonitor::showGridColours(bool connected) {
    // The palette is copied and set back, so only the base and text roles change, following the
    // connection state.
    QPalette p = sgMonitor_->palette();
    p.setColor(QPalette::Base, GridBackground(connected));
    p.setColor(QPalette::Text, GridText(connected, false));
    sgMonitor_->setPalette(p);
}

}  // namespace tevra
