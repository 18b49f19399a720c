#pragma once

// Services the forms share: the per-user folders (the program's one use of the utility library
// vxUtilities21), the whole text of a box selected as it gets the focus, and the grid's data cells to and
// from the clipboard as plain text.

#include <QLineEdit>

#include "workbench/GridControl.h"

// Settings.SettingsFolder and Settings.DiagnosticsFolder under "<application data>/Corvell/Quillfen/" (the
// program's folder when the application-data folder cannot be found), each created with every missing
// level. An existing folder is left as it is. A folder that cannot be made raises the library's error.
void CreateUserFolders();

// Selects the box's whole text.
void SelectAllText(QLineEdit& box);

// Selects every data cell and puts their clip text on the clipboard (TAB between cells, CR between rows).
// A failure is shown; nothing is raised.
void CopyGridToClipboard(GridControl& grid);

// After the user agrees, fills the data cells from the clipboard's plain text from the top left; what lies
// beyond the grid is dropped. False when the user answers No (nothing changes) or the paste fails (shown;
// the cells filled before the failure keep their new text).
bool PasteGridFromClipboard(GridControl& grid);
