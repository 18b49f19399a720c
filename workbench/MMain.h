#pragma once

// The application module: the persistent settings moved between the settings store and the shared state.

#include <string>

// The application title: the first word of the main window's caption and the name under which the settings
// store keeps every section of the program.
constexpr const char* ApplicationTitle = "Quillfen";

// The folder that holds the running program, without a final separator.
std::string ProgramFolder();

// Reads every persisted setting into the shared state, each with its default. A stored "Setting version"
// other than "v2" first removes the sections of the older layouts. Never fails: a read that fails (a
// value that does not convert, a channel beyond the table) is skipped and its variable keeps its value.
void ReadSettings();

// Writes every persisted setting. Errors of the store pass to the caller.
void WriteSettings();

class frmContour;

// The program's version: "2.1" in the caption and in Settings.VersionText.
constexpr int ProgramVersionMajor = 2;
constexpr int ProgramVersionMinor = 1;

// The application initialisation of start-up: version text, the window's common dialog as the file
// chooser's, the contour-level limits, the channel table with its default colours and plot flags, the
// stored settings, the plot picture, the air density of the stored atmosphere and the channel table's
// units, slot 1 current. Has no handler of its own: the first error ends it and passes to the caller.
void InitialiseApplication(frmContour& window);

// Whether the last InitialiseApplication got as far as reading the settings: settings that were never read
// are never written back over the stored ones.
bool SettingsWereRead();
