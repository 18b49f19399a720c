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
