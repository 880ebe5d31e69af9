// What a screen reader (and any accessibility test tool) sees of a bill grid: its header and
// cells as a table, but only the columns and rows that show. A hidden column (the stored host
// reply, insurance columns where no insurance is sold) is not in the tree at all, and a cell is
// named by its text without the padding blanks the host put in. A cell that shows a button (book,
// tick) is that button in the tree, named by it, and pressed by its action, by Enter or by Space;
// Enter or Space on a row whose only button is elsewhere presses that one. A cell's state beyond
// its colour is its accessible description (Qt::AccessibleDescriptionRole). Tab leaves the grid;
// the arrows move among its cells.
#pragma once

class QTableView;

namespace tago {

// Makes the view, and every later view of its class, present itself this way. Called at the
// end of the view's constructor.
void UseVisibleColumnsTable(QTableView* view);

// The view opens a row on "activated" (Enter, a double click): each of its cells then offers
// the "press" action that does the same.
void OpensRowsOnActivate(QTableView* view);

}  // namespace tago
