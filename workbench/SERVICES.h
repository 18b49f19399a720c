#pragma once

// The program's one use of the utility library vxUtilities21: the per-user folders.

// Settings.SettingsFolder and Settings.DiagnosticsFolder under "<application data>/Corvell/Quillfen/" (the
// program's folder when the application-data folder cannot be found), each created with every missing
// level. An existing folder is left as it is. A folder that cannot be made raises the library's error.
void CreateUserFolders();
