// What a screen reader (and any accessibility test tool) sees of a bill grid: its header and
// cells as a table, but only the columns and rows that show. A hidden column (the stored host
// reply, insurance columns where no insurance is sold) is not in the tree at all, and a cell is
// named by its text without the padding blanks the host put in.
#pragma once

class QTableView;

namespace tago {

// Makes every table view of that class (its meta-object class name, e.g. "tago::BillGrid")
// present itself this way. Safe to call more than once.
void UseVisibleColumnsTable(const char* className);

}  // namespace tago
