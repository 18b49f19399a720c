// The grid model's clip text: what a copy of the selection gives and how a paste fills it.

#include "workbench/GridModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"

namespace {

// A grid of 4 data rows and 3 data columns under one fixed row and column, cells named by place ("r2c3").
GridModel NamedGrid() {
    // Resize counts the fixed row and column too, so 5 by 4 leaves data rows 1 to 4 and data
    // columns 1 to 3.
    GridModel grid;
    grid.Resize(5, 4);
    grid.SetFixed(1, 1);
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            grid.SetText(row, col, "r" + std::to_string(row) + "c" + std::to_string(col));
        }
    }
    return grid;
}

// Starts below the fixed rows, so the heading is left out and index 0 of the result is row 1. On
// the named grid it gives four texts.
std::vector<std::string> Column(const GridModel& grid, int col) {
    std::vector<std::string> texts;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        texts.push_back(grid.Text(row, col));
    }
    return texts;
}

TEST(GridModel, ClipOfTheDataCellsHasTabsBetweenCellsAndCarriageReturnsBetweenRows) {
    GridModel grid = NamedGrid();
    grid.SelectAllData();
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    // Separators stand only between cells and rows: no tab ends a row and no carriage return ends
    // the text.
    EXPECT_EQ(grid.Clip(), "r1c1\tr1c2\tr1c3\rr2c1\tr2c2\tr2c3\rr3c1\tr3c2\tr3c3\rr4c1\tr4c2\tr4c3");
    // A selection made from its bottom-right corner gives the same cells.
    grid.SetCurrent(3, 3);
    // The current cell (3,3) is one corner and (2,2) the other, so the clip has to order the
    // corners itself before it walks the cells.
    grid.SetSelectionEnd(2, 2);
    EXPECT_EQ(grid.Clip(), "r2c2\tr2c3\rr3c2\tr3c3");
    // An emptied cell keeps its tab, so the row still has two columns when it is pasted back.
    grid.SetText(3, 3, "");
    EXPECT_EQ(grid.Clip(), "r2c2\tr2c3\rr3c2\t");
}

TEST(GridModel, SettingTheClipFillsFromTheTopLeftAndDropsWhatLiesBeyond) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> first;  // column 1, rows 1 to 4
        std::vector<std::string> third;  // column 3
    };
    // A break at the very end starts no further row: the first case has two lines and leaves
    // "r3c1" alone. An empty line in the middle does count as a row with one empty cell.
    const Case cases[] = {
        {"CR LF rows, as spreadsheets copy them",
         "1\t2\t3\r\n4\t5\t6\r\n",
         {"1", "4", "r3c1", "r4c1"},
         {"3", "6", "r3c3", "r4c3"}},
        {"CR rows", "1\r4\r7", {"1", "4", "7", "r4c1"}, {"r1c3", "r2c3", "r3c3", "r4c3"}},
        {"LF rows", "1\n4\n7\n", {"1", "4", "7", "r4c1"}, {"r1c3", "r2c3", "r3c3", "r4c3"}},
        {"mixed breaks", "1\r\n4\n7\r8", {"1", "4", "7", "8"}, {"r1c3", "r2c3", "r3c3", "r4c3"}},
        {"more columns than the grid",
         "1\t2\t3\t99\t100\r\n4",
         {"1", "4", "r3c1", "r4c1"},
         {"3", "r2c3", "r3c3", "r4c3"}},
        {"more rows than the grid",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6",
         {"1", "2", "3", "4"},
         {"r1c3", "r2c3", "r3c3", "r4c3"}},
        {"an empty line empties the first cell",
         "1\r\n\r\n3",
         {"1", "", "3", "r4c1"},
         {"r1c3", "r2c3", "r3c3", "r4c3"}},
        {"empty cells between tabs", "\t\t\r\n", {"", "r2c1", "r3c1", "r4c1"}, {"", "r2c3", "r3c3", "r4c3"}},
    };
    for (const Case& c : cases) {
        // A fresh named grid for each case lets a cell that was skipped (still "r3c1") be told
        // from one that was emptied ("").
        GridModel grid = NamedGrid();
        grid.SelectAllData();
        grid.SetClip(c.text);
        EXPECT_EQ(Column(grid, 1), c.first) << c.name;
        EXPECT_EQ(Column(grid, 3), c.third) << c.name;
        // Headings are never written.
        EXPECT_EQ(grid.Text(0, 1), "r0c1") << c.name;
        EXPECT_EQ(grid.Text(1, 0), "r1c0") << c.name;
        for (int row = 1; row < grid.Rows(); ++row) {
            for (int col = 1; col < grid.Cols(); ++col) {
                // A CR LF pair split in the wrong place would leave half of itself in a cell. This
                // pass also covers column 2, which the lists above don't compare.
                EXPECT_EQ(grid.Text(row, col).find('\n'), std::string::npos) << c.name;
                EXPECT_EQ(grid.Text(row, col).find('\r'), std::string::npos) << c.name;
            }
        }
    }
}

TEST(GridModel, CellsOutsideTheGridRaiseSubscriptOutOfRange) {
    GridModel grid = NamedGrid();
    // Each pair lies one step past an edge: rows run from 0 to 4 and columns from 0 to 3.
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{-1, 0}, {5, 0}, {0, 4}, {0, -1}}) {
        try {
            grid.SetText(row, col, "x");
            ADD_FAILURE() << row << "," << col;
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, 9);
        }
    }
    // Shrinking keeps the cells that stay and the current cell inside.
    grid.SetCurrent(4, 3);
    // Three rows and two columns leave (2,1) as the last cell, so the current cell is pulled in
    // from (4,3).
    grid.Resize(3, 2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Text(2, 1), "r2c1");
}

}  // namespace
