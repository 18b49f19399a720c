#pragma once

// The point grid as the dialogs drive it, without widgets: rows and columns of text cells, the fixed
// heading rows and columns, the current cell with the selection's far corner, column widths (twips) and
// alignments, and the clip text of the selection that the clipboard services move.

#include <string>
#include <string_view>
#include <vector>

class GridModel {
  public:
    // Cell alignment codes: 2 is left and bottom.
    static constexpr int AlignLeftBottom = 2;

    GridModel() { Resize(2, 2); }

    // Cells beyond the new size are dropped, new cells are empty; the current cell and selection are kept
    // inside the grid.
    void Resize(int rows, int cols);
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }
    // At most one less than the row (column) count, as a grid keeps one scrolling row and column.
    void SetFixed(int fixedRows, int fixedCols);

    // The current cell; moving it collapses the selection onto it. Out of the grid raises 9.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetCurrent(int row, int col);
    // The selection's far corner; the selection spans the current cell to it, either way round.
    int RowSel() const { return rowSel_; }
    int ColSel() const { return colSel_; }
    void SetSelectionEnd(int row, int col);
    // Current cell at the first non-fixed cell, selection to the last row and column.
    void SelectAllData();

    // Out of the grid raises 9.
    const std::string& Text(int row, int col) const;
    void SetText(int row, int col, std::string text);
    const std::string& CurrentText() const { return Text(row_, col_); }
    void SetCurrentText(std::string text) { SetText(row_, col_, std::move(text)); }

    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int code);

    // The selection's cells: TAB between the cells of a row, CR between rows, no line break after the last.
    std::string Clip() const;
    // Fills the selection from its top-left cell: rows end at CR LF, CR or LF (a line break that ends the
    // text starts no further row), cells at TAB. Cells the text does not reach keep their text, and text
    // beyond the selection's last row or column is dropped.
    void SetClip(std::string_view text);

  private:
    void Check(int row, int col) const;
    size_t Index(int row, int col) const { return static_cast<size_t>(row) * cols_ + col; }

    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    std::vector<std::string> cells_;  // row major
    std::vector<int> colWidths_;
    std::vector<int> colAlignments_;
};
