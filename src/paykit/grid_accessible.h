// What a screen reader (and any accessibility test tool) sees of a bill grid: its header and
// cells as a table, but only the columns and rows that show. A hidden column (the stored host
// reply, insurance columns where no insurance is sold) is not in the tree at all, and a cell is
// named by its text without the padding blanks the host put in.
#pragma once

class QTableView;

namespace tago {

// Makes the view, and every later view of its class, present itself this way. Called at the
// end of the view's constructor.
void UseVisibleColumnsTable(QTableView* view);

}  // namespace tago
