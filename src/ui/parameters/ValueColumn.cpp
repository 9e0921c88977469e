/*
 * Sizes the value column by asking the view's style for the size of an item cell that holds the
 * widest value text, with the view's font and elide mode.
 */
#include "parameters/ValueColumn.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <limits>

#include "parameters/ParameterValues.h"

namespace tevra {

int WholeValueColumnWidth(const QAbstractItemView& view) {
    // The cell as the view's delegate sizes it.
    QStyleOptionViewItem cell;
    cell.initFrom(&view);
    cell.font = view.font();
    cell.fontMetrics = view.fontMetrics();
    cell.features = QStyleOptionViewItem::HasDisplay;
    // The most negative 32-bit integer has the most characters, 11 including the sign, so every
    // value fits in the width it needs.
    cell.text = GridValueText(QString::number(std::numeric_limits<int32_t>::min()));
    cell.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    cell.textElideMode = view.textElideMode();
    const int width =
        view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), &view).width();
    const auto* table = qobject_cast<const QTableView*>(&view);
    // A QTableView that shows its grid draws a one-pixel line per cell, so one pixel is added.
    return width + (table != nullptr && table->showGrid() ? 1 : 0);
}

}  // namespace tevra
