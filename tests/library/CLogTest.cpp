/*
 * Checks the text log through the bytes it leaves on disk, the event it raises for entries and the
 * errors it throws. Most tests use a fixture that installs a scripted clock and starts a run, so
 * the whole file can be compared with exact text. Control runs from Initialise to StartLogging,
 * then entries, then StopLogging; the banner shows the first clock reading, and the stop line
 * shows the seconds between that and a later one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "library/CFile.h"
#include "library/CLog.h"
#include "library/LibraryFiles.h"
#include "library/Main.h"
#include "library/Object.h"

using namespace vxUtilities21;

namespace {

const std::string Rule(59, '-');

// A clock that gives the readings in turn, the last one again when they run out.
LogClock FixedClock(std::vector<LogClockReading> readings) {
    // The position sits behind a shared pointer so that copies of the returned function advance
    // one common count, and so that a lambda that is not mutable can change it. At least one
    // reading must be given, since size() - 1 serves as the last valid index.
    auto next = std::make_shared<size_t>(0);
    return [readings = std::move(readings), next] {
        const LogClockReading reading = readings[std::min(*next, readings.size() - 1)];
        ++*next;
        return reading;
    };
}

struct LogFixture : testing::Test {
    // Must stay declared before path, which is built from it: members are initialised in
    // declaration order.
    std::filesystem::path folder = FreshTestFolder("log");
    std::string path = (folder / "run log.txt").string();
    CLog log;

    // Each call installs a new clock, so the banner shows 10:00:00 again after a restart. A later
    // stop gets the second reading: 36012.34 - 36000.0 = 12.34, written as 12.3 secs. A test that
    // changes path must do so before this call.
    void Start(int32_t maxChars = 10000, bool diagnostics = false, bool append = false,
               const char* title = "TEST LOG") {
        log.SetClock(FixedClock({{36000.0, "10:00:00", "19/12/2026"}, {36012.34, "10:00:12", "19/12/2026"}}));
        log.Initialise(path, maxChars, diagnostics, append, platform::Variant(title));
        log.StartLogging();
    }
    std::string Banner(const std::string& title = "TEST LOG") const {
        return Rule + "\r\n" + (title.empty() ? "" : title + "\r\n") +
               "Log started at 10:00:00 19/12/2026\r\n" + Rule + "\r\n";
    }
    std::string File() const { return ReadBytes(path); }
};

}  // namespace

TEST(CLog, EveryWritingMemberRaises1000BeforeInitialise) {
    CLog log;
    const std::pair<const char*, std::function<void()>> members[] = {
        {"CLog.AddEntry", [&log] { log.AddEntry("x", logNormal); }},
        {"CLog.StartLogging", [&log] { log.StartLogging(); }},
        {"CLog.StopLogging", [&log] { log.StopLogging(); }},
        {"CLog.View", [&log] { log.View(); }},
    };
    // The source must name the member that was called, so one shared message still tells the
    // caller which call came too early.
    for (const auto& [source, call] : members) {
        try {
            call();
            ADD_FAILURE() << source << " raised nothing";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, 1000);
            EXPECT_EQ(error.source, source);
            EXPECT_EQ(error.description, "Log not initialised");
        }
    }
    // The reading members don't raise before Initialise; they give empty text or false.
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(log.Filepath(), "");
    EXPECT_FALSE(log.LogContainsExceptions());
    EXPECT_FALSE(log.LogDiagnostics());
}

TEST_F(LogFixture, ARunWritesBannerEntriesAndStopBlock) {
    Start();
    log.AddEntry("first entry", logNormal);
    log.StopLogging();
    // The blank lines hold one space, because an empty normal entry would write nothing. Text()
    // gives the same content without the final line break.
    EXPECT_EQ(File(), Banner() + "first entry\r\n \r\nLog stopped. Time from log start = 12.3 secs\r\n \r\n");
    EXPECT_EQ(log.Text(), Banner() + "first entry\r\n \r\nLog stopped. Time from log start = 12.3 secs\r\n ");
    EXPECT_EQ(log.Filepath(), path);
}

TEST_F(LogFixture, AnEmptyTitleWritesNoTitleLine) {
    Start(10000, false, false, "");
    EXPECT_EQ(File(), Banner(""));
}

TEST_F(LogFixture, EntriesAreCleanedExceptExactOnes) {
    Start();
    const std::string raw = "a\r\n\r\nb\t\tc\r\n";
    const size_t bannerSize = File().size();
    // Cleaning turns the double line break into ": ", the two tabs into one space, and drops the
    // break at the end. The exact entry keeps all of these and still gets its own line break after
    // them.
    log.AddEntry(raw, logNormal);
    log.AddEntry(raw, logExact);
    log.AddEntry("x\ry\n\nz\r\r", logNormal);
    EXPECT_EQ(File().substr(bannerSize), "a: b c\r\n" + raw + "\r\n" + "x: yz\r\n");
}

TEST_F(LogFixture, WarningsCarryTheHandledErrorAndMarkTheLog) {
    Start();
    EXPECT_FALSE(log.LogContainsExceptions());
    const size_t bannerSize = File().size();
    // Unlike a normal entry, a warning with empty text is still written, as the bare prefix, and
    // it sets the mark.
    log.AddEntry("", logException);
    EXPECT_TRUE(log.LogContainsExceptions());
    try {
        throw platform::Error(53, "Data.ReadDataSet", "File not found");
    } catch (const platform::Error&) {
        // Must be called inside the catch block: the number and description come from the error
        // being handled at that moment. The call after the block finds none and writes number 0
        // with an empty description.
        log.AddEntry("open failed", logExceptionError);
    }
    log.AddEntry("no error", logExceptionError);
    EXPECT_EQ(File().substr(bannerSize),
              "* Warning: \r\n* Warning: open failed Error: 53 File not found\r\n* Warning: no error Error: "
              "0 \r\n");

    Start();
    EXPECT_FALSE(log.LogContainsExceptions()) << "starting anew clears the mark";
}

TEST_F(LogFixture, DiagnosticsAndEmptyEntriesWriteNothingAndRaiseNoEvent) {
    std::vector<std::pair<std::string, ELogAction>> heard;
    const int subscription = log.EntryLogged.Subscribe(
        [&heard](const std::string& message, ELogAction action) { heard.emplace_back(message, action); });
    Start();
    // The banner is four entries: rule, title, start line, rule. Index 2 is therefore the start
    // line.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[2], std::pair(std::string("Log started at 10:00:00 19/12/2026"), logNormal));
    heard.clear();
    const std::string before = File();
    log.AddEntry("hidden", logDiagnostic);
    log.AddEntry("", logNormal);
    log.AddEntry("", logExact);
    // A kind the log doesn't know is dropped without an error, in the file and in the event alike.
    log.AddEntry("unknown kind", 9);
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(heard.empty());

    log.AddEntry("a\t\tb", logNormal);
    log.AddEntry("warn", logException);
    // Listeners get the text as written, after cleaning and with the warning prefix, not the text
    // passed in.
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, ELogAction>>{{"a b", logNormal},
                                                                      {"* Warning: warn", logException}}));
    log.EntryLogged.Unsubscribe(subscription);
    log.AddEntry("after", logNormal);
    EXPECT_EQ(heard.size(), 2u);

    Start(10000, true);
    EXPECT_TRUE(log.LogDiagnostics());
    log.AddEntry("shown\r\n", logDiagnostic);
    EXPECT_EQ(File(), Banner() + "shown\r\n");
}

TEST_F(LogFixture, AppendingCutsTheOldLogToItsLastCharacters) {
    std::string old;
    for (int i = 0; i < 100; ++i) {
        old += "line " + std::to_string(i % 10) + "....";
    }
    // Each piece has 5 + 1 + 4 = 10 characters, so 100 pieces make 1000, and a limit of 100 keeps
    // the text from position 900.
    ASSERT_EQ(old.size(), 1000u);
    WriteBytes(path, old);
    Start(100, false, true);
    // The cut text doesn't end in a line break, so one is put before the banner. The short log
    // below already ends in one and gets no second.
    EXPECT_EQ(File(), old.substr(900) + "\r\n" + Banner());

    // A short old log is kept whole.
    WriteBytes(path, "short\r\n");
    Start(100, false, true);
    EXPECT_EQ(File(), "short\r\n" + Banner());

    // Without appending the old log is deleted.
    WriteBytes(path, old);
    Start(100, false, false);
    EXPECT_EQ(File(), Banner());
}

TEST_F(LogFixture, ALogThatCannotBeWrittenLosesEntriesButStillRaisesTheEvent) {
    path = (folder / "missing folder" / "log.txt").string();
    int heard = 0;
    log.EntryLogged.Subscribe([&heard](const std::string&, ELogAction) { ++heard; });
    Start();
    log.AddEntry("lost", logNormal);
    log.StopLogging();
    // Four banner entries, the lost entry and three from the stop block (blank, stop line, blank)
    // make 8.
    EXPECT_EQ(heard, 8);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(log.Text(), "");
}

TEST_F(LogFixture, LoggingAcrossMidnightReportsANegativeTime) {
    // Start() would install its own clock, so this test makes the calls itself. The time is a
    // plain difference of seconds since midnight that ignores the date: 5 - 86390 = -86385.
    log.SetClock(FixedClock({{86390.0, "23:59:50", "19/12/2026"}, {5.0, "00:00:05", "20/12/2026"}}));
    log.Initialise(path, 1000, false, false, platform::Variant(""));
    log.StartLogging();
    log.StopLogging();
    EXPECT_NE(File().find("Log stopped. Time from log start = -86385.0 secs\r\n"), std::string::npos);
}

TEST_F(LogFixture, ViewReportsAMissingFileOrAnOpenerThatCannotRun) {
    log.Initialise(path, 1000, false, false, platform::Variant("T"));
    const std::string failure =
        "The log file could not be automatically shown. You can view the log file yourself by searching "
        "for " +
        path;
    std::string message;
    // Initialise alone creates no file, so there is nothing to show until logging starts.
    EXPECT_FALSE(log.View(message)) << "no log file yet";
    EXPECT_EQ(message, failure);

    Start();
    // The command "true" exits with success whatever it is given, so View succeeds without opening
    // a window.
    SetDocumentOpener("true");
    message.clear();
    EXPECT_TRUE(log.View(message));
    EXPECT_EQ(message, "");
    SetDocumentOpener((folder / "no such opener").string());
    EXPECT_FALSE(log.View(message));
    EXPECT_EQ(message, failure);
    // The opener is set by a free function, not on this log, so it would otherwise stay changed
    // for tests that run later in the process.
    SetDocumentOpener("xdg-open");
}

TEST(CLog, SelfTestLeavesNoFileAndRecordsNothing) {
    CLog log;
    std::vector<std::string> failed;
    log.SelfTest_Main(failed);
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(std::filesystem::exists(detail::LibraryFolder() + "self test/test log.txt"));
    EXPECT_EQ(CreateObject("vxUtilities21.CLog")->ClassName(), "CLog");
    Main main;
    // Main hands out one shared log, so two calls give the same object.
    EXPECT_EQ(main.LibLog(), main.LibLog());
}
