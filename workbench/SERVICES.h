#pragma once

// Services the dialogs share: the whole text of a box selected as it gets the focus, the grid's data cells
// to and from the clipboard as plain text, and the modal showing of a form.

#include <QDialog>
#include <QLineEdit>
#include <functional>

#include "workbench/GridControl.h"

// Selects the box's whole text.
void SelectAllText(QLineEdit& box);

// Selects every data cell and puts their clip text on the clipboard (TAB between cells, CR between rows).
// A failure is shown; nothing is raised.
void CopyGridToClipboard(GridControl& grid);

// After the user agrees, fills the data cells from the clipboard's plain text from the top left; what lies
// beyond the grid is dropped. False when the user answers No (nothing changes) or the paste fails (shown;
// the cells filled before the failure keep their new text).
bool PasteGridFromClipboard(GridControl& grid);

// Shows a form modally and returns when it is closed. Tests put their own shower in, which drives the form
// and returns without a modal loop; nullptr puts the modal show back.
void ShowFormModal(QDialog& form);
void SetModalFormShower(std::function<void(QDialog& form)> shower);
