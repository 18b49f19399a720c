/*
 * Finds, lists, reads, writes and compares files, makes folders, computes a CRC-32 and hands
 * documents to the desktop's opener. The public file and folder methods turn the caller's path
 * into a native one before asking the system about it. Reading rests on FileExists and comparing
 * rests on reading, while wildcard tests and extension listings share MatchingFiles. OpenDoc
 * checks the path first, then starts the opener in a process of its own and translates its exit
 * status into a message. The self-tests work on real files and folders below the library folder.
 */
#include "library/CFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "library/LibraryFiles.h"
#include "platform/Error.h"
#include "platform/PathParsing.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"

namespace vxUtilities21 {

namespace {

using detail::NativePath;

// The opener's name is one value for the whole process, handed out by reference so that
// SetDocumentOpener can replace it for every later OpenDoc.
std::string& DocumentOpener() {
    static std::string opener = "xdg-open";
    return opener;
}

bool EndsInSeparator(const std::string& path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// Only "*" and "?" switch FileExists to a pattern search. A name such as "a[1].txt" has neither
// and is looked up literally.
bool HasWildCard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// A name the file search shows among normal files: not hidden (no leading ".") and a regular file.
bool IsNormalFile(const std::string& folder, const std::string& name) {
    if (name.empty() || name[0] == '.') {
        return false;
    }
    struct stat status {};
    // `folder` must be empty or end in "/", because the name is simply appended. stat follows
    // symbolic links, so a link to a regular file counts and a dangling link does not.
    return stat((folder + name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The regular files of a folder whose names match `pattern`, ignoring letter case, in name order.
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& pattern,
                                       bool withHidden) {
    std::vector<std::string> names;
    // An empty folder means the current one; opendir would fail on an empty string.
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr) {
        // A folder that cannot be opened gives the same empty list as a folder without a match.
        return names;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // FNM_PERIOD makes a leading dot match only a dot written in the pattern, so "*.txt"
        // passes over ".a.txt" unless hidden files are wanted. FNM_CASEFOLD lets "*.TT1" find
        // "test1.tt1".
        if (fnmatch(pattern.c_str(), name.c_str(), withHidden ? FNM_CASEFOLD : FNM_CASEFOLD | FNM_PERIOD) !=
            0) {
            continue;
        }
        struct stat status {};
        // The dot is tested again because a pattern that itself begins with a dot, such as ".a*",
        // gets hidden names past FNM_PERIOD.
        if (stat((folder + name).c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            (withHidden || name[0] != '.')) {
            names.push_back(name);
        }
    }
    closedir(directory);
    // readdir promises no order, and SelfTest_ListFiles expects a fixed one. The comparison is by
    // byte value, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

void ShowWriteOrReadFailure(const std::string& what, const std::string& path) {
    platform::MsgBox("An error occurred while " + what + " file: " + path, platform::MessageButtons::Ok,
                     platform::MessageIcon::Exclamation, LibraryTitle);
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && platform::UpperCase(a) == platform::UpperCase(b);
}

// Waits 50 milliseconds. A signal may end the sleep early, which only shortens one of RunOpener's
// polling rounds.
void PauseBriefly() {
    timespec pause{0, 50'000'000};
    nanosleep(&pause, nullptr);
}

// Runs the opener on the document, never through a shell. Gives the opener's exit status, 0 when it is
// still running after a few seconds (a desktop opener that stays with the program it started), 127 when it
// could not be started. The opener runs in a grandchild so that nothing is left for us to reap.
int RunOpener(const std::string& program, const std::string& document) {
    int channel[2];
    // The pipe carries one byte, the opener's status, from the child to this process. O_CLOEXEC
    // closes both ends in the opener when it is executed, so the started program does not inherit
    // them.
    if (pipe2(channel, O_CLOEXEC) != 0) {
        return 127;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return 127;
    }
    if (child == 0) {
        close(channel[0]);
        // The second fork lets the child wait for the opener with a time limit and then exit,
        // while this process only has to reap the short-lived child.
        const pid_t opener = fork();
        if (opener == 0) {
            const char* arguments[] = {program.c_str(), document.c_str(), nullptr};
            execvp(program.c_str(), const_cast<char* const*>(arguments));
            // Reached only when execvp fails. The 127 then arrives through waitpid like an exit
            // status of the opener itself. _exit skips the exit handlers and buffered output
            // copied from the parent process.
            _exit(127);
        }
        // Stays 127 when the second fork fails, so that case reads as an opener that could not be
        // started.
        unsigned char code = 127;
        if (opener > 0) {
            code = 0;
            // 100 rounds of 50 milliseconds give the opener about 5 seconds. If it is still
            // running after that, `code` keeps its 0 and the call counts as a success.
            for (int attempt = 0; attempt < 100; ++attempt) {
                int status = 0;
                const pid_t done = waitpid(opener, &status, WNOHANG);
                if (done == opener) {
                    // An opener ended by a signal has no exit status and is reported as 1, which
                    // OpenDoc turns into "Unknown error".
                    code = WIFEXITED(status) ? static_cast<unsigned char>(WEXITSTATUS(status)) : 1;
                    break;
                }
                if (done < 0 && errno != EINTR) {
                    break;
                }
                PauseBriefly();
            }
        }
        (void)!write(channel[1], &code, 1);
        // Once the child is gone, an opener that still runs is adopted by the system, which reaps
        // it later.
        _exit(0);
    }
    // The parent must give up its own write end. Otherwise the read below would wait forever if
    // the child died before writing its byte.
    close(channel[1]);
    unsigned char code = 127;
    ssize_t got = 0;
    // Blocks until the child reports, at most about 5 seconds in the usual case, and starts again
    // when a signal interrupts it.
    do {
        got = read(channel[0], &code, 1);
    } while (got < 0 && errno == EINTR);
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A read that gave no byte means the child ended without a report, which is treated like an
    // opener that did not start.
    return got == 1 ? code : 127;
}

}  // namespace

// The name goes to execvp whole, so a bare name is searched for in PATH and a text like "prog -x"
// is taken as one program name, not as a program with an option.
void SetDocumentOpener(const std::string& program) {
    DocumentOpener() = program;
}

void CFile::BrowseForFolder(int32_t, const std::string& asTitleText, std::string& asFolder) {
    try {
        const std::string chosen = platform::Ui().ChooseFolder(asTitleText);
        if (!chosen.empty()) {
            asFolder = chosen;
        }
    } catch (...) {
        // A failing dialog leaves the folder as it was.
    }
}

// Reading goes through FileReadAsString, so one final line break is not part of the comparison. If
// either file is missing or unreadable the answer is false, even when both are missing.
bool CFile::CompareFiles(const std::string& asFilePath1, const std::string& asFilePath2) {
    try {
        std::string text1;
        std::string text2;
        return FileReadAsString(asFilePath1, text1, true) && FileReadAsString(asFilePath2, text2, true) &&
               EqualIgnoringCase(text1, text2);
    } catch (...) {
        return false;
    }
}

// The table is rebuilt in the member at each call, so no set-up is needed beforehand, but the
// method writes to the object. As a check, "123456789" gives "CBF43926".
std::string CFile::Crc32Make(const std::string& asCheckText) {
    constexpr uint32_t polynomial = 0xEDB88320u;  // reflected IEEE 802.3 polynomial
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t entry = i;
        for (int bit = 0; bit < 8; ++bit) {
            // Eight steps reduce one byte. Entry 128 is shifted seven times down to 1, and the
            // eighth step makes it the polynomial itself, 0xEDB88320.
            entry = (entry & 1u) != 0 ? (entry >> 1) ^ polynomial : entry >> 1;
        }
        crcTable_[i] = entry;
    }
    uint32_t value = 0xFFFFFFFFu;
    for (const char c : asCheckText) {
        value = (value >> 8) ^ crcTable_[(value ^ static_cast<unsigned char>(c)) & 0xFFu];
    }
    // With no input the start value 0xFFFFFFFF is still in place and inverts to 0.
    value = ~value;

    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    // Digits are taken from the low end and put in front: 0x1A gives "A", then "1A". The test
    // stands at the end of the loop so that 0 still yields one digit.
    do {
        text.insert(text.begin(), digits[value & 0xFu]);
        value >>= 4;
    } while (value != 0);
    return text;
}

bool CFile::DirExists(const std::string& asPath) {
    if (asPath.empty()) {
        return false;
    }
    std::error_code ignored;
    // The overload with an error code answers false for a missing or unreachable path instead of
    // throwing.
    return std::filesystem::is_directory(NativePath(asPath), ignored);
}

bool CFile::DirMake(const std::string& asDirPath) {
    // mkdir fails on a folder that is already there, so an existing one is accepted before it is
    // tried.
    if (DirExists(asDirPath)) {
        return true;
    }
    // The mode is narrowed by the process's umask. A missing parent folder makes this fail;
    // DirMakeNested handles that case.
    return !asDirPath.empty() && mkdir(NativePath(asDirPath).c_str(), 0777) == 0;
}

std::string CFile::EnsureExtension(const std::string& asFilePath, const std::string& asExt) {
    return platform::EnsureExtension(asFilePath, asExt);
}

bool CFile::FileExists(const std::string& asFileName) {
    try {
        if (asFileName.empty() || EndsInSeparator(asFileName)) {
            return false;
        }
        const std::string path = NativePath(asFileName);
        const size_t separator = path.rfind('/');
        // The folder keeps its final "/", as IsNormalFile and MatchingFiles expect: "a/b.txt"
        // splits into "a/" and "b.txt". Wildcards are looked for in the last part only.
        const std::string folder = separator == std::string::npos ? "" : path.substr(0, separator + 1);
        const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
        if (HasWildCard(name)) {
            return !MatchingFiles(folder, name, false).empty();
        }
        return IsNormalFile(folder, name);
    } catch (...) {
        return false;
    }
}

bool CFile::FileReadAsString(const std::string& asFilePath, std::string& asFileString, bool abSilent) {
    // Cleared before anything can fail, so the caller never mistakes an earlier text for the
    // file's content.
    asFileString.clear();
    // A missing file returns false without a message even when abSilent is false; only a failing
    // read is shown.
    if (!FileExists(asFilePath)) {
        return false;
    }
    try {
        asFileString = detail::WithoutFinalLineEnd(detail::ReadWholeFile(NativePath(asFilePath)));
        return true;
    } catch (...) {
        if (!abSilent) {
            ShowWriteOrReadFailure("reading", asFilePath);
        }
        return false;
    }
}

bool CFile::FileWriteAsString(const std::string& asFilePath, const std::string& asFileString, bool abSilent) {
    try {
        // The added CR LF is the line break that FileReadAsString takes off again, so a text comes
        // back as it was given.
        detail::WriteWholeFile(NativePath(asFilePath), asFileString + "\r\n", false);
        return true;
    } catch (...) {
        if (!abSilent) {
            ShowWriteOrReadFailure("writing", asFilePath);
        }
        return false;
    }
}

void CFile::ListFilesMatchingExt(const std::string& asDir, const std::string& asExtension,
                                 platform::Table<std::string>& asFilesList, int32_t& anFilesCount) {
    anFilesCount = 0;
    std::string folder = NativePath(asDir);
    // MatchingFiles joins folder and name directly, so the separator has to be there.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    // An empty directory means the root here, whereas MatchingFiles would take it as the current
    // folder.
    if (folder.empty()) {
        folder = "/";
    }
    // Hidden files are listed too, unlike in FileExists. The extension becomes part of the
    // pattern, so wildcard characters in it act as wildcards.
    const std::vector<std::string> names = MatchingFiles(folder, "*." + asExtension, true);
    if (names.empty()) {
        return;
    }
    asFilesList.ReDim(0, static_cast<int>(names.size()) - 1);
    for (const std::string& name : names) {
        // The counter serves as the zero-based index and ends up as the number of files.
        asFilesList(anFilesCount) = name;
        ++anFilesCount;
    }
}

bool CFile::OpenDoc(const std::string& asDocName, std::string& asMsg) {
    // A text with "://" is passed to the opener unchanged and without any test for existence.
    const bool isAddress = asDocName.find("://") != std::string::npos;
    std::string document = isAddress ? asDocName : NativePath(asDocName);
    if (!isAddress) {
        std::error_code ignored;
        const std::filesystem::path path(document);
        const std::filesystem::path folder = path.parent_path();
        // A bare file name has no parent path and is looked for in the current folder, so an empty
        // `folder` is not an error.
        if (document.empty() || (!folder.empty() && !std::filesystem::is_directory(folder, ignored))) {
            asMsg = document.empty() ? "File not found" : "Path not found";
            return false;
        }
        if (!std::filesystem::exists(path, ignored)) {
            asMsg = "File not found";
            return false;
        }
        // The opener would take a leading "-" as one of its options.
        if (document[0] == '-') {
            document = "./" + document;
        }
    }
    // The status may come from the opener or from RunOpener itself, which uses 127 when nothing
    // could be started. On success asMsg is left untouched.
    switch (RunOpener(DocumentOpener(), document)) {
        case 0:
            return true;
        case 2:
            asMsg = "File not found";
            break;
        case 3:
        case 4:
        case 127:
            asMsg = "No association for file extension";
            break;
        default:
            asMsg = "Unknown error";
            break;
    }
    return false;
}

bool CFile::OpenDoc(const std::string& asDocName) {
    std::string ignored;
    return OpenDoc(asDocName, ignored);
}

std::string CFile::ParseFileDir(const std::string& asFilePath) {
    return platform::ParseFileDir(asFilePath);
}
std::string CFile::ParseFileExt(const std::string& asFilePath) {
    return platform::ParseFileExt(asFilePath);
}
std::string CFile::ParseFileTitle(const std::string& asFilePath) {
    return platform::ParseFileTitle(asFilePath);
}

std::string CFile::ParseFileName(const std::string& asFilePath) {
    return platform::ParseFileName(asFilePath);
}

void CFile::DirMakeNested(const std::string& asPath) {
    if (DirExists(asPath)) {
        return;
    }
    // The extra "/" lets the loop treat the last folder like the others: "a/b" becomes "a/b/" and
    // gives the levels "a" and "a/b". The "/" at the start of an absolute path gives an empty
    // level, which is skipped.
    const std::string path = NativePath(asPath) + "/";
    for (size_t position = path.find('/'); position != std::string::npos;
         position = path.find('/', position + 1)) {
        const std::string level = path.substr(0, position);
        if (level.empty() || mkdir(level.c_str(), 0777) == 0) {
            continue;
        }
        // errno is saved at once because the file system call below may change it.
        const int failure = errno;
        std::error_code ignored;
        // EEXIST also comes up when a plain file has that name, so only a real folder lets the
        // loop go on.
        if (failure == EEXIST && std::filesystem::is_directory(level, ignored)) {
            continue;
        }
        platform::Raise(failure == ENOENT || failure == ENOTDIR ? platform::ErrorNumber::PathNotFound
                                                                : platform::ErrorNumber::PathFileAccessError,
                        "CFile.DirMakeNested");
    }
    // DirExists is false for an empty path, so such a call ends in an error even though no level
    // failed.
    if (!DirExists(asPath)) {
        platform::Raise(platform::ErrorNumber::PathNotFound, "CFile.DirMakeNested");
    }
}

// Self-tests. Errors are ignored throughout: a test stopped by an error registers nothing.

void CFile::SelfTest_Main(std::vector<std::string>& failedTests) {
    // The texts beside the method pointers are what the caller finds in failedTests. SelfTest_Main
    // runs the tests in this order.
    const struct {
        bool (CFile::*test)();
        const char* name;
    } tests[] = {
        {&CFile::SelfTest_ListFiles, "ListFilesMathchingType"},
        {&CFile::SelfTest_FileReadWrite, "SelfTest_FileReadWrite"},
        {&CFile::SelfTest_DirMake, "SelfTest_DirMake"},
        {&CFile::SelfTest_ParseFileTitle, "SelfTest_ParseFileTitle"},
        {&CFile::SelfTest_EnsureExtension, "SelfTest_EnsureExtension"},
    };
    for (const auto& entry : tests) {
        try {
            if (!(this->*entry.test)()) {
                failedTests.push_back(entry.name);
            }
        } catch (...) {
        }
    }
}

bool CFile::SelfTest_ListFiles() {
    // SelfTest_FileReadWrite uses the same folder, but its "delme.txt" has another extension and
    // does not disturb the count.
    const std::string folder = detail::LibraryFolder() + "self test";
    DirMake(folder);
    for (const char* name : {"test1.tt1", "test2.tt1", "test3.tt1"}) {
        FileWriteAsString(folder + "/" + name, "test", true);
    }
    platform::Table<std::string> names;
    int32_t count = 0;
    ListFilesMatchingExt(folder, "tt1", names, count);
    // The count is tested first, so the third name is read only when three entries exist.
    const bool passed = count == 3 && names(2) == "test3.tt1";

    std::error_code ignored;
    for (const std::string& name : MatchingFiles(folder + "/", "*.tt1", true)) {
        std::filesystem::remove(folder + "/" + name, ignored);
    }
    std::filesystem::remove(folder, ignored);  // only when nothing else is in it
    return passed;
}

bool CFile::SelfTest_FileReadWrite() {
    const std::string folder = detail::LibraryFolder() + "self test";
    DirMake(folder);
    const std::string path = folder + "/delme.txt";
    // The text holds a lone CR and an inner CR LF, and does not end in a line break, so only the
    // one added by the writing may be taken off.
    const std::string text =
        ";alkjf;ljfa al;kjf;lajf la;jfa;lfj \raljfalfj ;alfj;lafj lajf;lasdfj \r\n;afja;f af ";
    std::string readBack;
    return FileWriteAsString(path, text, true) && FileReadAsString(path, readBack, true) &&
           EqualIgnoringCase(readBack, text);
}

bool CFile::SelfTest_DirMake() {
    const std::string folder = detail::LibraryFolder() + "DirMakeTest";
    const bool first = DirMake(folder);
    // The second call meets the folder made by the first and must succeed as well.
    const bool second = DirMake(folder);
    const bool empty = DirMake("");
    std::error_code ignored;
    std::filesystem::remove(folder, ignored);
    return first && second && !empty;
}

bool CFile::SelfTest_ParseFileTitle() {
    const char* const paths[] = {
        "D:\\Pellbrook\\front_susp.txt",
        "D:\\Pellbrook\\front_susp",
        "front_susp.txt",
        "front_susp",
        "D:\\Pellbrook\\databases\\motorsport.cdb\\suspension_curves.tbl\\front_susp",
        "D:/Pellbrook/databases/motorsport.cdb/suspension_curves.tbl/front_susp",
        "D:\\Pellbrook/databases\\motorsport.cdb/suspension_curves.tbl\\front_susp",
    };
    // The paths below mix both separators and have folder names with dots, so a title cut at the
    // wrong dot or separator shows up.
    bool passed = ParseFileTitle("").empty();
    for (const char* path : paths) {
        passed = passed && ParseFileTitle(path) == "front_susp";
    }
    return passed;
}

bool CFile::SelfTest_EnsureExtension() {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"D:\\Pellbrook\\front_susp.tx", "D:\\Pellbrook\\front_susp.txt"},
        {"D:\\Pellbrook\\front_susp", "D:\\Pellbrook\\front_susp.txt"},
        {"D:\\Pellbrook\\front_susp.", "D:\\Pellbrook\\front_susp.txt"},
        {"front_susp", "front_susp.txt"},
        {"D:\\Pellbrook\\front.susp.", "D:\\Pellbrook\\front.susp.txt"},
    };
    bool passed = true;
    for (const auto& c : cases) {
        passed = passed && EnsureExtension(c.path, "txt") == c.expected;
    }
    return passed;
}

}  // namespace vxUtilities21
