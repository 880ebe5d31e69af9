// The bill grid keeps its columns and money sums as the cells change, without going over every
// row: its columns must still end as wide as Qt's own contents measure says (the wider of the
// caption and the widest cell), and its sums equal the rows' amounts added by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "paykit/bill_grid.h"
#include "paykit/payment_run.h"

namespace tago {
namespace {

enum { colNo, colNama, colTagihan, colAdmin, colCek, colResp };

std::vector<GridColumn> Columns() {
    return {{"NO"},
            {"NAMA PELANGGAN"},
            {"TAGIHAN", GridColumn::Amount},
            {"ADMIN", GridColumn::Amount},
            {"CEK", GridColumn::Check},
            {"RESP", GridColumn::Response}};
}

// What Qt's header would make of the column in contents mode, measured over every row now.
int ContentsWidth(const BillGrid& grid, int column) {
    const QAbstractItemView& view = grid;
    return std::max(view.sizeHintForColumn(column),
                    grid.horizontalHeader()->sectionSizeHint(column));
}

void ExpectColumnsFitContents(const BillGrid& grid, const std::string& step) {
    for (int c = colNo; c <= colCek; ++c)
        EXPECT_EQ(grid.columnWidth(c), ContentsWidth(grid, c)) << step << ", column " << c;
}

void AddBill(BillGrid& grid, const std::string& name, const std::string& bill,
             const std::string& admin) {
    const int row = grid.AddRow();
    grid.SetCell(row, colNama, name);
    grid.SetCell(row, colTagihan, bill);
    grid.SetCell(row, colAdmin, admin);
    grid.SetStoredResponse(row, std::string(400, 'X'));
}

TEST(BillGridTest, ColumnsFollowTheirWidestCellAndSumsTheirRows) {
    BillGrid grid("sgTest", Columns(), nullptr);
    grid.resize(900, 400);
    ExpectColumnsFitContents(grid, "empty");
    const int captionWidth = grid.columnWidth(colNama);

    struct Step {
        const char* what;
        std::function<void()> change;
        Money tagihan;
        Money admin;
        bool wideName;  // the name column wider than its caption
    };
    const std::string longName(60, 'W');
    const Step steps[] = {
        {"short rows",
         [&] {
             AddBill(grid, "ANI", "85.000", "2.500");
             AddBill(grid, "BUDI", "1.092.500", "2.500");
         },
         1177500, 5000, false},
        {"a long name widens its column", [&] { AddBill(grid, longName, "7.000", "0"); }, 1184500,
         5000, true},
        {"a cell rewritten", [&] { grid.SetCell(1, colTagihan, "92.500"); }, 184500, 5000, true},
        {"rows marked done",
         [&] {
             grid.SetState(0, RowState::Paid);
             grid.SetState(1, RowState::Unknown);
             grid.SetState(2, RowState::Refused);
         },
         184500, 5000, true},
        {"a check removed", [&] { grid.RemoveCheck(0); }, 184500, 5000, true},
        {"the widest row removed", [&] { grid.RemoveBillRow(2); }, 177500, 5000, false},
        {"a money cell emptied", [&] { grid.SetCell(0, colAdmin, ""); }, 177500, 2500, false},
        {"cleared", [&] { grid.ClearRows(); }, 0, 0, false},
        {"listed again", [&] { AddBill(grid, "CITRA", "140.000", "5.000"); }, 140000, 5000, false},
    };
    for (const Step& step : steps) {
        step.change();
        ExpectColumnsFitContents(grid, step.what);
        EXPECT_EQ(grid.ColumnSum(colTagihan), step.tagihan) << step.what;
        EXPECT_EQ(grid.ColumnSum(colAdmin), step.admin) << step.what;
        EXPECT_EQ(grid.columnWidth(colNama) > captionWidth, step.wideName) << step.what;
    }
    EXPECT_TRUE(grid.isColumnHidden(colResp));

    // A wider font widens every column at once.
    QFont bigger = grid.font();
    bigger.setPointSize(bigger.pointSize() * 2);
    const int before = grid.columnWidth(colTagihan);
    grid.setFont(bigger);
    grid.horizontalHeader()->setFont(bigger);
    EXPECT_GT(grid.columnWidth(colTagihan), before);
    ExpectColumnsFitContents(grid, "bigger font");
}

// What the grid shows on the (offscreen) screen, and the grid painted afresh: rows added at the
// end without a full repaint must leave nothing stale or missing on screen.
// Lets the pending layouts, resizes and repaints run (each may post the next).
void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QImage OnScreen(BillGrid& grid) {
    return grid.screen()->grabWindow(grid.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
QImage Fresh(BillGrid& grid) {
    return grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(BillGridTest, WhatIsOnScreenMatchesTheRows) {
    BillGrid grid("sgTest", Columns(), nullptr);
    grid.resize(700, 260);
    grid.show();
    QApplication::processEvents();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"rows added one by one, past the bottom",
         [&] {
             for (int i = 0; i < 30; ++i) {
                 AddBill(grid, "PELANGGAN " + std::to_string(i), std::to_string(1000 * i), "2.500");
                 Settle();
             }
         }},
        {"rows marked",
         [&] {
             grid.SetState(1, RowState::Paid);
             grid.SetState(2, RowState::Refused);
         }},
        {"a row removed and one added",
         [&] {
             grid.RemoveBillRow(0);
             AddBill(grid, std::string(50, 'N'), "1", "1");
         }},
        {"cleared and listed again",
         [&] {
             grid.ClearRows();
             Settle();
             for (int i = 0; i < 4; ++i) {
                 AddBill(grid, "BARU " + std::to_string(i), "5.000", "0");
                 Settle();
             }
         }},
    };
    for (const Step& step : steps) {
        step.change();
        Settle();
        EXPECT_TRUE(OnScreen(grid) == Fresh(grid)) << step.what;
    }
}

// Rows sharing a value form one group, groups in the order their first row was listed, rows in
// grid order within a group.
TEST(BillGridTest, RowGroupsInListingOrder) {
    BillGrid grid("sgTest", Columns(), nullptr);
    for (const char* key : {"7", "3", "7", "", "3", "9", ""}) {
        const int row = grid.AddRow();
        grid.SetCell(row, colNama, key);
    }
    EXPECT_EQ(RowGroups(grid, colNama),
              (std::vector<std::vector<int>>{{0, 2}, {1, 4}, {3, 6}, {5}}));
    grid.ClearRows();
    EXPECT_TRUE(RowGroups(grid, colNama).empty());
}

}  // namespace
}  // namespace tago
