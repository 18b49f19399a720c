/*
 * Draws a GridModel in a table widget and carries the user's moves and typed characters back to
 * it. ShowModel rebuilds the cells and ends in ShowCurrent, while ShowCell refreshes one text
 * after an edit. In the other direction, currentCellChanged reaches FollowCurrentCell, which
 * passes data cells on to the model and turns the widget back from headings. The two directions
 * share showing_: while it is set, signals caused by the widget's own update are ignored. After
 * the model changes size, ShowModel has to run before single cells can be shown correctly.
 */
#include "workbench/GridControl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/qt/QtUserInterface.h"
#include "workbench/MLibGUI.h"

namespace {

// The code is 3 x horizontal + vertical, with left, centre, right and top, centre, bottom each
// counted from 0: code 5 is 3 x 1 + 2, centred at the bottom. A code outside 0 to 8 is drawn like
// code 1.
Qt::Alignment AlignmentOfCode(int code) {
    switch (code) {
        case 0:
            return Qt::AlignLeft | Qt::AlignTop;
        case 1:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case 2:
            return Qt::AlignLeft | Qt::AlignBottom;
        case 3:
            return Qt::AlignHCenter | Qt::AlignTop;
        case 4:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case 5:
            return Qt::AlignHCenter | Qt::AlignBottom;
        case 6:
            return Qt::AlignRight | Qt::AlignTop;
        case 7:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 8:
            return Qt::AlignRight | Qt::AlignBottom;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

GridControl::GridControl(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Rows as a grid draws them: one line of text with a little room, not a table's roomy default.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves to the next control, not to the next cell; the arrow keys move between cells.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    // The signal also fires when ShowModel or ShowCurrent moves the current cell, hence the
    // showing_ test in the slot.
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { FollowCurrentCell(row, col); });
}

void GridControl::ShowModel() {
    // Resizing the table can move its current cell. Followed, that move would overwrite the
    // model's current cell before ShowCurrent gets to show it.
    showing_ = true;
    const int rows = model_.Rows();
    const int cols = model_.Cols();
    clearContents();
    setRowCount(rows);
    setColumnCount(cols);
    const double twipsPerPixel = TwipsPerPixelX(*this);
    const QBrush fixedBackground = palette().button();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            auto* item = new QTableWidgetItem(platform::DisplayText(model_.Text(row, col)));
            item->setTextAlignment(AlignmentOfCode(model_.ColAlignment(col)));
            if (row < model_.FixedRows() || col < model_.FixedCols()) {
                // Headings take no focus and no selection.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixedBackground);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            setItem(row, col, item);
        }
    }
    // The designed widths, widened where this font's headings would not fit them, and the grid as wide as
    // its columns so that nothing is cut off or scrolled sideways.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int columnsWidth = 0;
    for (int col = 0; col < cols; ++col) {
        // Twips become pixels here: 960 twips at 15 per pixel give 64.
        int width = static_cast<int>(std::lround(model_.ColWidth(col) / twipsPerPixel));
        // Only the heading rows widen a column; a long data text leaves the width alone.
        for (int row = 0; row < std::min(model_.FixedRows(), rows); ++row) {
            const QModelIndex index = model()->index(row, col);
            // The grid line takes a pixel of the column.
            width = std::max(
                width, itemDelegateForIndex(index)->sizeHint(option, index).width() + (showGrid() ? 1 : 0));
        }
        setColumnWidth(col, width);
        columnsWidth += width;
    }
    const int needed = columnsWidth + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    // The minimum width only grows, so a later model with narrower columns does not shrink the
    // grid. The maximum is raised along with it where it would lie below the new minimum.
    if (minimumWidth() < needed) {
        setMinimumWidth(needed);
        setMaximumWidth(std::max(maximumWidth(), needed));
    }
    showing_ = false;
    ShowCurrent();
}

void GridControl::ShowCell(int row, int col) {
    // A cell has no item until ShowModel has made one; until then there is nothing to refresh.
    QTableWidgetItem* shown = item(row, col);
    if (shown != nullptr) {
        shown->setText(platform::DisplayText(model_.Text(row, col)));
    }
}

void GridControl::ShowCurrent() {
    // Without the flag, setCurrentCell would come back through FollowCurrentCell to SetCurrent,
    // which collapses the model's selection before the test below can see it.
    showing_ = true;
    setCurrentCell(model_.Row(), model_.Col(), QItemSelectionModel::ClearAndSelect);
    if (model_.RowSel() != model_.Row() || model_.ColSel() != model_.Col()) {
        // The far corner may lie above or left of the current cell, while the range wants its
        // top-left corner first. It is selected after setCurrentCell, whose ClearAndSelect would
        // wipe it.
        const QTableWidgetSelectionRange range(
            std::min(model_.Row(), model_.RowSel()), std::min(model_.Col(), model_.ColSel()),
            std::max(model_.Row(), model_.RowSel()), std::max(model_.Col(), model_.ColSel()));
        setRangeSelected(range, true);
    }
    showing_ = false;
}

void GridControl::FollowCurrentCell(int row, int col) {
    // Qt reports -1 when the table has no current cell; the model then keeps the one it has.
    if (showing_ || row < 0 || col < 0) {
        return;
    }
    if (row < model_.FixedRows() || col < model_.FixedCols() || row >= model_.Rows() ||
        col >= model_.Cols()) {
        // A heading, or a cell the model does not have, is refused by moving the widget back to
        // the model's current cell.
        ShowCurrent();
        return;
    }
    model_.SetCurrent(row, col);
}

void GridControl::keyPressEvent(QKeyEvent* event) {
    // Every printable character goes to the form, so none of them starts the table's search by first letter.
    int code = -1;
    const QString text = event->text();
    if (event->key() == Qt::Key_Backspace) {
        code = 8;
    } else if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        // The handler takes a 16-bit signed code, so characters above 32767 are all passed as
        // 32767; the euro sign, 8364, passes unchanged.
        code = std::min<int>(text.at(0).unicode(), INT16_MAX);
    }
    // Arrow keys, Ctrl shortcuts and other keys without a printable character keep the table's own
    // handling, as does every key while no handler is set.
    if (code < 0 || !onKeyPress) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // Taken before the handler runs: it may change this cell's text and then move on, and the cell
    // it left still has to be redrawn.
    const int row = model_.Row();
    const int col = model_.Col();
    auto keyAscii = static_cast<int16_t>(code);
    onKeyPress(keyAscii);
    ShowCell(row, col);
    if (model_.Row() != row || model_.Col() != col) {
        ShowCurrent();
    }
    event->accept();
}

QModelIndex GridControl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex target = QTableWidget::moveCursor(cursorAction, modifiers);
    // With no data cell to stop at, the table's own target stands. Otherwise, with one fixed row
    // and column, Ctrl+Home's target (0, 0) becomes (1, 1).
    if (!target.isValid() || model_.Rows() <= model_.FixedRows() || model_.Cols() <= model_.FixedCols()) {
        return target;
    }
    return model()->index(std::max(target.row(), model_.FixedRows()),
                          std::max(target.column(), model_.FixedCols()));
}
