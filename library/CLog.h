#pragma once

// A plain text log file: a start banner, one line per entry, warnings that record the error being handled,
// optional diagnostic lines and a stop line with the elapsed time. Each entry is appended (CR LF ended) and
// the file closed at once, so the file is complete up to the last entry. After every entry that produced a
// line the event EntryLogged is raised with that line.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/CFile.h"
#include "library/CString.h"
#include "library/Enumerations.h"
#include "library/Object.h"
#include "platform/Variant.h"

namespace vxUtilities21 {

// What the log reads from the clock: seconds since local midnight (with fractions), and the time and date
// as texts of the user's locale.
struct LogClockReading {
    double secondsSinceMidnight = 0;
    std::string timeText;
    std::string dateText;
};
using LogClock = std::function<LogClockReading()>;

// The local clock of the system.
LogClockReading SystemLogClock();

// The callbacks that clients subscribe to a log's EntryLogged event.
class EntryLoggedEvent {
  public:
    using Handler = std::function<void(const std::string& asMessage, ELogAction aeLogAction)>;

    // The number to unsubscribe with.
    int Subscribe(Handler handler);
    void Unsubscribe(int subscription);
    // Calls every subscriber in the order they subscribed.
    void Raise(const std::string& asMessage, ELogAction aeLogAction) const;

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextSubscription_ = 1;
};

class CLog : public Object {
  public:
    std::string ClassName() const override { return "CLog"; }

    // Raises 1000 "Log not initialised" (source "CLog.AddEntry") before Initialise. A logExceptionError
    // entry records the error being handled when it is called from inside a catch block.
    void AddEntry(const std::string& asLogEntry, int32_t aeAction);
    std::string Filepath() const { return logFilePath_; }
    // Keeps the settings; the file is not touched.
    void Initialise(const std::string& asLogFilePath, int32_t anMaxFileChars, bool abLogDiagnostics,
                    bool abAppendEntries, const platform::Variant& asLogTitle);
    bool LogContainsExceptions() const { return containsExceptions_; }
    bool LogDiagnostics() const { return logDiagnostics_; }
    // Deletes the old log (or, appending, cuts it to its last maximum characters) and writes the banner.
    void StartLogging();
    void StopLogging();
    // Opens the log file with the desktop's opener. False, with the reason in `asFailMessage`, when the
    // file is missing or the opener cannot run.
    bool View(std::string& asFailMessage);
    bool View();
    // The log file's contents, "" when it cannot be read.
    std::string Text();

    EntryLoggedEvent EntryLogged;

    // Replaces the clock (tests pass a fixed one).
    void SetClock(LogClock clock) { clock_ = std::move(clock); }

    // The class's self-test; it records no failure.
    void SelfTest_Main(std::vector<std::string>& failedTests);

  private:
    void CheckInitialised(const char* member) const;
    void Clear();
    void Truncate();

    std::string logFilePath_;
    int32_t maxFileChars_ = 0;
    bool logDiagnostics_ = false;
    bool appendEntries_ = false;
    std::string title_;
    bool initialised_ = false;
    bool containsExceptions_ = false;
    double startTime_ = 0;
    CFile file_;
    CString string_;
    LogClock clock_ = SystemLogClock;
};

}  // namespace vxUtilities21
