#pragma once

// The dialogs' grid: a table widget that shows a GridModel. The model holds the cells, the fixed rows and
// columns, the current cell, the selection and the clip text; the widget shows them, follows the user's
// moves to another data cell, and hands typed characters to the form instead of editing in place.

#include <QTableWidget>
#include <cstdint>
#include <functional>

#include "workbench/GridModel.h"

class GridControl : public QTableWidget {
    Q_OBJECT

  public:
    explicit GridControl(QWidget* parent = nullptr);

    GridModel& Model() { return model_; }
    const GridModel& Model() const { return model_; }

    // Shows the whole model afresh: size, widths (twips), alignments, fixed cells, texts, current cell.
    void ShowModel();
    // Shows one cell's text.
    void ShowCell(int row, int col);
    // Shows the model's current cell and selection.
    void ShowCurrent();

    // A typed character (its code, 8 for Backspace), before anything else sees it; the handler may change
    // the cell text and the current cell, which the grid then shows.
    std::function<void(int16_t& keyAscii)> onKeyPress;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Home, Ctrl+Home, Page Up and the like stop at the first data row and column instead of a heading.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

  private:
    void FollowCurrentCell(int row, int col);

    GridModel model_;
    bool showing_ = false;
};
