/*
 * Keeps the grid's cells in one row-major vector beside its column settings, current cell and
 * selection. Access by row and column passes through Check, which raises on a position outside the
 * grid, before Index turns it into a vector position. Resize is the one place that changes the
 * dimensions, and it brings the fixed counts, current cell and selection back inside them. Clip
 * and SetClip work on the rectangle between the current cell and the selection's far corner, and
 * neither moves that selection.
 */
#include "workbench/GridModel.h"

#include <algorithm>

#include "platform/Error.h"

void GridModel::Resize(int rows, int cols) {
    if (rows < 0 || cols < 0) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "GridModel");
    }
    // The cells move into a new vector because their positions depend on the column count: going
    // from 2 to 3 columns, cell (1, 1) moves from position 3 to 4. Index still uses the old cols_
    // here, so the members are updated only after the loop.
    std::vector<std::string> cells(static_cast<size_t>(rows) * static_cast<size_t>(cols));
    for (int r = 0; r < std::min(rows, rows_); ++r) {
        for (int c = 0; c < std::min(cols, cols_); ++c) {
            cells[static_cast<size_t>(r) * cols + c] = std::move(cells_[Index(r, c)]);
        }
    }
    cells_ = std::move(cells);
    // An added column starts with width 0 and alignment code 0 until the caller sets them.
    colWidths_.resize(static_cast<size_t>(cols), 0);
    colAlignments_.resize(static_cast<size_t>(cols), 0);
    rows_ = rows;
    cols_ = cols;
    // One row and one column stay unfixed: shrinking to a single row turns one fixed row into
    // none.
    fixedRows_ = std::clamp(fixedRows_, 0, std::max(rows_ - 1, 0));
    fixedCols_ = std::clamp(fixedCols_, 0, std::max(cols_ - 1, 0));
    // In an empty grid the positions become 0 although no cell exists there, so reading the
    // current text raises.
    const auto inside = [](int value, int count) { return std::clamp(value, 0, std::max(count - 1, 0)); };
    row_ = inside(row_, rows_);
    col_ = inside(col_, cols_);
    rowSel_ = inside(rowSel_, rows_);
    colSel_ = inside(colSel_, cols_);
}

void GridModel::SetFixed(int fixedRows, int fixedCols) {
    // Taking the count as at least 1 lets an empty grid accept 0 fixed rows or columns, and
    // nothing more.
    if (fixedRows < 0 || fixedCols < 0 || fixedRows >= std::max(rows_, 1) ||
        fixedCols >= std::max(cols_, 1)) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "GridModel");
    }
    fixedRows_ = fixedRows;
    fixedCols_ = fixedCols;
}

void GridModel::Check(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "GridModel");
    }
}

void GridModel::SetCurrent(int row, int col) {
    Check(row, col);
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
}

void GridModel::SetSelectionEnd(int row, int col) {
    Check(row, col);
    rowSel_ = row;
    colSel_ = col;
}

void GridModel::SelectAllData() {
    // The order matters: SetCurrent collapses the selection, so the far corner has to be set after
    // it.
    SetCurrent(fixedRows_, fixedCols_);
    SetSelectionEnd(rows_ - 1, cols_ - 1);
}

const std::string& GridModel::Text(int row, int col) const {
    Check(row, col);
    return cells_[Index(row, col)];
}

void GridModel::SetText(int row, int col, std::string text) {
    Check(row, col);
    cells_[Index(row, col)] = std::move(text);
}

int GridModel::ColWidth(int col) const {
    // Row 0 stands in for the missing row, so the column methods also raise when the grid has no
    // rows.
    Check(0, col);
    return colWidths_[static_cast<size_t>(col)];
}

void GridModel::SetColWidth(int col, int twips) {
    Check(0, col);
    colWidths_[static_cast<size_t>(col)] = twips;
}

int GridModel::ColAlignment(int col) const {
    Check(0, col);
    return colAlignments_[static_cast<size_t>(col)];
}

void GridModel::SetColAlignment(int col, int code) {
    Check(0, col);
    colAlignments_[static_cast<size_t>(col)] = code;
}

std::string GridModel::Clip() const {
    const int top = std::min(row_, rowSel_);
    const int bottom = std::max(row_, rowSel_);
    const int left = std::min(col_, colSel_);
    const int right = std::max(col_, colSel_);
    std::string clip;
    for (int r = top; r <= bottom; ++r) {
        if (r > top) {
            clip += '\r';
        }
        for (int c = left; c <= right; ++c) {
            if (c > left) {
                clip += '\t';
            }
            clip += Text(r, c);
        }
    }
    return clip;
}

void GridModel::SetClip(std::string_view text) {
    const int top = std::min(row_, rowSel_);
    const int bottom = std::max(row_, rowSel_);
    const int left = std::min(col_, colSel_);
    const int right = std::max(col_, colSel_);
    int r = top;
    size_t start = 0;
    // Filling ends with the text or with the selection, whichever comes first. For a 2 x 2
    // selection, "A", TAB, "B", CR LF, "C" sets three cells and leaves the bottom-right one as it
    // was.
    while (start < text.size() && r <= bottom) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        int c = left;
        size_t cellStart = 0;
        while (c <= right) {
            const size_t tab = line.find('\t', cellStart);
            const size_t cellEnd = tab == std::string_view::npos ? line.size() : tab;
            // This runs at least once for each line, so an empty line empties the row's first
            // selected cell.
            SetText(r, c, std::string(line.substr(cellStart, cellEnd - cellStart)));
            if (tab == std::string_view::npos) {
                break;
            }
            cellStart = tab + 1;
            ++c;
        }
        // CR LF is one line break; a lone CR or LF is one too.
        start = end;
        if (start < text.size() && text[start] == '\r') {
            ++start;
        }
        // The pair is taken in this order only: LF followed by CR counts as two breaks with an
        // empty line between them.
        if (start < text.size() && text[start] == '\n' && (start == end || text[end] == '\r')) {
            ++start;
        }
        ++r;
    }
}
