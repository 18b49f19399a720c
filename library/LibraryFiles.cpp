/*
 * Finds the library's own folder and reads and writes whole files, turning system failures into
 * the platform's runtime errors. WriteWholeFile either appends in place or replaces: it fills a
 * TemporaryFile beside the target, sets its mode, flushes and closes it, and renames it over the
 * target. Until Commit is called, the TemporaryFile destructor removes the file, so an error on
 * the way leaves the old target as it was.
 */
#include "library/LibraryFiles.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Error.h"
#include "platform/Text.h"

namespace vxUtilities21::detail {

namespace {

constexpr int DeviceIoError = 57;

// Closes the descriptor and removes the temporary file unless the write was committed.
class TemporaryFile {
  public:
    // mkstemp creates the file and overwrites the XXXXXX at the end of path_ with the characters
    // it chose, so path_ then holds the real name.
    explicit TemporaryFile(std::string pattern) : path_(std::move(pattern)) {
        descriptor_ = mkstemp(path_.data());
    }
    ~TemporaryFile() {
        Close();
        if (!committed_) {
            unlink(path_.c_str());
        }
    }
    // A copy would close the same descriptor and remove the same file a second time.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    int Descriptor() const { return descriptor_; }
    const std::string& Path() const { return path_; }
    // Closing twice is harmless and gives true. The descriptor is forgotten even when close fails,
    // so the destructor does not close a number that may since belong to another file.
    bool Close() {
        const bool closed = descriptor_ < 0 || close(descriptor_) == 0;
        descriptor_ = -1;
        return closed;
    }
    void Commit() { committed_ = true; }

  private:
    std::string path_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// write may take fewer bytes than offered: if 4 of 10 are taken, the next call offers the other 6
// from offset 4. A call interrupted by a signal is repeated.
bool WriteAll(int descriptor, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// The mode a newly created file gets from the process's umask.
mode_t NewFileMode() {
    // The mask can be read only by setting it, so the second call restores it at once. A mask of
    // 022 gives mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Picks the error by whether the folder exists; an empty folder means the current one. Callers go
// on to use their descriptor, so this must not return.
void RaiseForOpen(const std::string& folder) {
    std::error_code ignored;
    platform::Raise(std::filesystem::is_directory(folder.empty() ? "." : folder, ignored)
                        ? platform::ErrorNumber::PathFileAccessError
                        : platform::ErrorNumber::PathNotFound);
}

}  // namespace

std::string NativePath(const std::string& path) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string LibraryFolder() {
    Dl_info info{};
    // Asks the loader which module holds this very function, so the result does not depend on the
    // current directory.
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || info.dli_fname == nullptr) {
        return "./";
    }
    std::error_code ignored;
    std::filesystem::path file = std::filesystem::weakly_canonical(info.dli_fname, ignored);
    // Resolving links failed, so the loader's own name is used.
    if (file.empty()) {
        file = info.dli_fname;
    }
    std::string folder = file.parent_path().string();
    return folder.empty() ? "./" : folder + "/";
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::Raise(platform::ErrorNumber::FileNotFound);
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        platform::Raise(DeviceIoError);
    }
    return bytes;
}

// Removes one line end at most: \r\n goes as a pair, while a\n\n keeps its first \n.
std::string WithoutFinalLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    return text;
}

void WriteWholeFile(const std::string& path, const std::string& bytes, bool append) {
    if (path.empty()) {
        platform::Raise(platform::ErrorNumber::PathFileAccessError);
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (append) {
        const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            RaiseForOpen(folder);
        }
        const bool written = WriteAll(descriptor, bytes);
        // Closed before the write result is tested, so a failed write does not leak the
        // descriptor.
        const bool closed = close(descriptor) == 0;
        if (!written || !closed) {
            platform::Raise(DeviceIoError);
        }
        return;
    }

    // A file that is replaced keeps its permissions; a new one gets those the umask gives.
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        platform::Raise(platform::ErrorNumber::PathFileAccessError);
    }
    // The mask keeps the permission bits and drops the file type that st_mode also carries.
    const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();

    // For out/a.txt the pattern is out/.a.txt.XXXXXX. The same folder keeps both names on one file
    // system, which rename requires.
    TemporaryFile temporary((folder.empty() ? std::string() : folder + "/") + "." +
                            std::filesystem::path(path).filename().string() + ".XXXXXX");
    if (!temporary.IsOpen()) {
        RaiseForOpen(folder);
    }
    // The order matters: mkstemp gives access to the owner alone, so the mode is set before the
    // file takes its final name, and fsync puts the bytes on disk before the rename can expose
    // them.
    if (!WriteAll(temporary.Descriptor(), bytes) || fchmod(temporary.Descriptor(), mode) != 0 ||
        fsync(temporary.Descriptor()) != 0 || !temporary.Close()) {
        platform::Raise(DeviceIoError);
    }
    if (rename(temporary.Path().c_str(), path.c_str()) != 0) {
        platform::Raise(platform::ErrorNumber::PathFileAccessError);
    }
    // The temporary name no longer exists after the rename, so the destructor must not try to
    // remove it.
    temporary.Commit();
}

}  // namespace vxUtilities21::detail
