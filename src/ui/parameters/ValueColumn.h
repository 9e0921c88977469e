#pragma once

class QAbstractItemView;

namespace tevra {

// The width a parameter grid's value column needs to show any parameter value whole: the
// widest value cell, a 32-bit "-2147483648" with the cell's leading blanks, in the view's
// font, with the cell margins.
int WholeValueColumnWidth(const QAbstractItemView& view);

}  // namespace tevra
