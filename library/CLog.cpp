/*
 * Keeps a text log on disk and tells subscribers about each entry. The log must be initialised
 * with its path and options first; starting then clears or shortens the old file and writes a
 * heading, entries are appended one by one, and stopping adds the elapsed time. Headings and
 * closing lines take the same route as ordinary entries, so subscribers receive them too. File
 * trouble is mostly swallowed so that logging does not stop the program, whereas use before
 * initialisation raises an error.
 */
#include "library/CLog.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>

#include "library/LibraryFiles.h"
#include "platform/Error.h"
#include "platform/NumberText.h"

namespace vxUtilities21 {

namespace {

constexpr int LogNotInitialised = 1000;
const std::string BannerRule(59, '-');

// The number and description of the error a caller's catch block is handling; 0 and "" outside one.
void CurrentError(int& number, std::string& description) {
    number = 0;
    description.clear();
    // Works only while a handler is active, so the entry has to be logged from inside the catch
    // block. Rethrowing is the way to reach the error's concrete type; standard exceptions keep
    // number 0 and give only their text.
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        return;
    }
    try {
        std::rethrow_exception(current);
    } catch (const platform::Error& error) {
        number = error.number;
        description = error.description;
    } catch (const std::exception& error) {
        description = error.what();
    } catch (...) {
    }
}

std::string TimeText(const char* format, const std::tm& local) {
    char text[128];
    // strftime returns 0 when the text does not fit, which yields an empty string here.
    const size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

}  // namespace

LogClockReading SystemLogClock() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
    LogClockReading reading;
    // The fraction of a second is added back because the calendar fields hold whole seconds:
    // 01:02:03.25 becomes 3600 + 120 + 3 + 0.25 = 3723.25.
    reading.secondsSinceMidnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
    // The locale's own forms, as the user reads them elsewhere on the desktop.
    reading.timeText = TimeText("%X", local);
    reading.dateText = TimeText("%x", local);
    return reading;
}

// The returned number is the key for unsubscribing. Numbers only count up, so removing one handler
// does not affect the keys of the others.
int EntryLoggedEvent::Subscribe(Handler handler) {
    handlers_.emplace_back(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

void EntryLoggedEvent::Unsubscribe(int subscription) {
    std::erase_if(handlers_, [subscription](const auto& entry) { return entry.first == subscription; });
}

void EntryLoggedEvent::Raise(const std::string& asMessage, ELogAction aeLogAction) const {
    // A copy, so that a handler may subscribe or unsubscribe while the event runs.
    const auto handlers = handlers_;
    for (const auto& [subscription, handler] : handlers) {
        if (handler) {
            handler(asMessage, aeLogAction);
        }
    }
}

void CLog::CheckInitialised(const char* member) const {
    if (!initialised_) {
        throw platform::Error(LogNotInitialised, std::string("CLog.") + member, "Log not initialised");
    }
}

// Builds the line for the action, tidies it, appends it to the file and raises the event. A line
// that stays empty ends the call without file or event: that covers diagnostics while they are
// switched off, unknown actions and empty texts.
void CLog::AddEntry(const std::string& asLogEntry, int32_t aeAction) {
    CheckInitialised("AddEntry");
    std::string line;
    switch (aeAction) {
        case logExact:
        case logNormal:
            line = asLogEntry;
            break;
        case logException:
            line = "* Warning: " + asLogEntry;
            // Set before any writing, so the flag holds even when the file cannot be written.
            containsExceptions_ = true;
            break;
        case logExceptionError: {
            int number = 0;
            std::string description;
            CurrentError(number, description);
            line = "* Warning: " + asLogEntry + "\tError: " + std::to_string(number) + "\t" + description;
            containsExceptions_ = true;
            break;
        }
        case logDiagnostic:
            if (logDiagnostics_) {
                line = asLogEntry;
            }
            break;
        default:
            break;
    }
    // Exact entries keep their line breaks and tabs. The others are brought onto one line, which
    // also replaces the tabs placed around the error number above.
    if (aeAction != logExact && !line.empty()) {
        line = string_.RTrimMulti(line, "\r", "\n");
        line = string_.ReplaceMulti(line, "\r\n", ": ");
        line = string_.ReplaceMulti(line, "\r", ": ");
        line = string_.ReplaceMulti(line, "\n", "");
        line = string_.ReplaceMulti(line, "\t", " ");
    }
    if (line.empty()) {
        return;
    }
    // A log that cannot be written loses the entry; the subscribers still hear of it.
    try {
        detail::WriteWholeFile(detail::NativePath(logFilePath_), line + "\r\n", true);
    } catch (...) {
    }
    // Outside the try block, so an error thrown by a subscriber reaches the caller. The subscriber
    // gets the tidied line without the line ending.
    EntryLogged.Raise(line, static_cast<ELogAction>(aeAction));
}

// Only stores the settings and touches no file. The flag is set last, so if converting the title
// raises on a first call, the log still counts as not initialised.
void CLog::Initialise(const std::string& asLogFilePath, int32_t anMaxFileChars, bool abLogDiagnostics,
                      bool abAppendEntries, const platform::Variant& asLogTitle) {
    logFilePath_ = asLogFilePath;
    maxFileChars_ = anMaxFileChars;
    logDiagnostics_ = abLogDiagnostics;
    appendEntries_ = abAppendEntries;
    title_ = asLogTitle.ToText();
    initialised_ = true;
}

void CLog::Clear() {
    CheckInitialised("Clear");
    std::error_code ignored;
    // The error code overload keeps a missing or locked file from raising.
    std::filesystem::remove(detail::NativePath(logFilePath_), ignored);
    containsExceptions_ = false;
}

void CLog::Truncate() {
    CheckInitialised("Truncate");
    try {
        const std::string text = detail::ReadWholeFile(detail::NativePath(logFilePath_));
        // Keeps the end of the file, where the newest entries are: with a limit of 100 and 250
        // bytes of text, it starts at byte 150, which may fall inside a line. A negative limit
        // means no limit.
        if (maxFileChars_ >= 0 && text.size() > static_cast<size_t>(maxFileChars_)) {
            file_.FileWriteAsString(logFilePath_,
                                    text.substr(text.size() - static_cast<size_t>(maxFileChars_)), true);
        }
    } catch (...) {
    }
}

// The initialisation check stands outside the try block so that it still reaches the caller; later
// errors are dropped. Shortening comes before the heading, so the new heading is not cut. The
// limit is applied only here, and the file may outgrow it during the session.
void CLog::StartLogging() {
    CheckInitialised("StartLogging");
    try {
        if (!appendEntries_) {
            Clear();
        }
        if (file_.FileExists(logFilePath_)) {
            Truncate();
        }
        containsExceptions_ = false;
        const LogClockReading now = clock_();
        startTime_ = now.secondsSinceMidnight;
        AddEntry(BannerRule, logNormal);
        AddEntry(title_, logNormal);
        AddEntry("Log started at " + now.timeText + "\t" + now.dateText, logNormal);
        AddEntry(BannerRule, logNormal);
    } catch (...) {
    }
}

void CLog::StopLogging() {
    CheckInitialised("StopLogging");
    const LogClockReading now = clock_();
    // Seconds since midnight on both sides: a log that runs across midnight shows a negative time.
    const double elapsed = now.secondsSinceMidnight - startTime_;
    // A single space gives a blank-looking line; an empty text would be dropped by AddEntry.
    AddEntry(" ", logNormal);
    AddEntry("Log stopped. Time from log start = " + platform::PatternText(elapsed, "0.0") + " secs",
             logNormal);
    AddEntry(" ", logNormal);
}

bool CLog::View(std::string& asFailMessage) {
    CheckInitialised("View");
    if (file_.OpenDoc(logFilePath_)) {
        return true;
    }
    // Written only on failure; on success the caller's text stays as it was.
    asFailMessage =
        "The log file could not be automatically shown. You can view the log file yourself by "
        "searching for " +
        logFilePath_;
    return false;
}

bool CLog::View() {
    std::string ignored;
    return View(ignored);
}

std::string CLog::Text() {
    std::string text;
    // A failed read and an empty log both give "". There is no initialisation check here.
    if (!file_.FileReadAsString(logFilePath_, text, true)) {
        return "";
    }
    return text;
}

void CLog::SelfTest_Main(std::vector<std::string>&) {
    try {
        const std::string folder = detail::LibraryFolder() + "self test";
        file_.DirMake(folder);
        // A separate log on a scratch file leaves this object's path and flags alone. Diagnostics
        // are off, so that entry writes nothing, and the error entry is logged outside a catch
        // block, so it carries number 0.
        CLog log;
        const std::string path = folder + "/test log.txt";
        log.Initialise(path, 100, false, false, platform::Variant("TEST LOG"));
        log.StartLogging();
        for (const ELogAction action :
             {logDiagnostic, logExact, logException, logExceptionError, logNormal}) {
            log.AddEntry("test entry", action);
        }
        log.StopLogging();
        std::error_code ignored;
        std::filesystem::remove(detail::NativePath(path), ignored);
    } catch (...) {
    }
}

}  // namespace vxUtilities21
