/*
 * Wraps POSIX file calls into whole-file reads, atomic writes, scratch folders and a lock on a
 * save folder, with failures handed back as text or a status. Writing and locking share one
 * pattern of temporary names: a write makes such a file beside its target, and taking the lock
 * deletes leftovers that match. The deletion waits until the lock is held, because before that a
 * matching file could belong to a running writer. The lock lives in an open descriptor, so it
 * lasts as long as the SaveFolderLock that owns it.
 */
#include "engine/platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view TempMark = ".tmp-";
// Has to agree with the 16 in TemporaryBeside's format string; it sizes the buffer there and is
// the exact length IsLeftoverTemporary demands.
constexpr size_t TempDigits = 16;

// Reads errno, so call it before close, unlink or anything else that may change it.
std::string SystemError(const fs::path& path) { return path.string() + ": " + std::strerror(errno); }

// "." + name + ".tmp-" + 16 hex digits: hidden, and never the name of anything else the game keeps.
fs::path TemporaryBeside(const fs::path& file) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    char digits[TempDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    // Stays in the target's folder because rename cannot cross file systems. A random value of 255
    // for settings.json gives .settings.json.tmp-00000000000000ff.
    return file.parent_path() / ("." + file.filename().string() + std::string(TempMark) + digits);
}

// Judges the name alone; Take also checks that the entry is a regular file and no link.
bool IsLeftoverTemporary(const std::string& name) {
    size_t mark = name.rfind(TempMark);
    // A mark at 0 or 1 leaves no file name between the leading dot and the mark, so ".tmp-" plus
    // digits does not match.
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) return false;
    std::string_view digits = std::string_view(name).substr(mark + TempMark.size());
    return digits.size() == TempDigits && digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    // write may take less than it was given: with 4 of 10 bytes taken, the next round starts 4
    // further on with 6 left. Empty text succeeds without a call.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "is a link";
    if (S_ISDIR(mode)) return "is a folder";
    return "is not a plain file (a device, pipe or socket)";
}

// The rename itself must reach the disk too.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which means the current folder. Failure is
    // ignored, as the rename has already happened.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

} // namespace

std::string NotAPlainFile(const fs::path& file) {
    struct stat st {};
    // lstat looks at a link itself, not at its target. A failed lstat also gives "", which leaves
    // the error to the caller's next file call.
    if (::lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    return KindOf(st.st_mode);
}

std::string WriteFileAtomically(const fs::path& file, std::string_view text) {
    if (std::string why = NotAPlainFile(file); !why.empty())
        return file.string() + ": " + why + ", so it is not replaced";
    fs::path temp;
    int fd = -1;
    // A name that is taken (left by someone else, or planted) is never opened: another is drawn.
    for (int attempt = 0; attempt < 50 && fd < 0; ++attempt) {
        temp = TemporaryBeside(file);
        // O_EXCL makes the open fail with EEXIST when the name exists, even as a dangling link;
        // only that error leads to another try.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return SystemError(temp);
    }
    if (fd < 0) return SystemError(temp);
    std::string error;
    // The data is flushed before the rename, or a power cut could leave the final name on
    // incomplete content.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) error = SystemError(temp);
    // A close error counts only when nothing failed earlier, so the first cause is the one
    // reported.
    if (::close(fd) != 0 && error.empty()) error = SystemError(temp);
    if (error.empty() && ::rename(temp.c_str(), file.c_str()) != 0) error = SystemError(file);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    SyncFolder(file.parent_path());
    return "";
}

FileRead ReadPlainFile(const fs::path& file, std::uintmax_t maxBytes) {
    FileRead out;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist; the status
        // stays Missing.
        if (errno == ENOENT || errno == ENOTDIR) return out;
        out.status = FileRead::Status::Unreadable;
        out.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return out;
    }
    // Clears the text so that a partly read file never reaches the caller.
    auto refuse = [&](FileRead::Status status, std::string problem) {
        out.status = status;
        out.problem = std::move(problem);
        out.text.clear();
        return out;
    };
    if (!S_ISREG(st.st_mode)) return refuse(FileRead::Status::NotPlain, KindOf(st.st_mode));
    auto tooBig = [&] { return "is larger than " + std::to_string(maxBytes) + " bytes"; };
    // The limit is inclusive: with 1048576 allowed, a file of that size is read and one of 1048577
    // is refused.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return refuse(FileRead::Status::TooBig, tooBig());
    // Non-blocking: a pipe put in its place since the look above must not hold the start.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(FileRead::Status::Unreadable, std::string("cannot be read (") + std::strerror(errno) + ")");
    // The path may have changed since lstat, so the opened file itself is checked again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(FileRead::Status::NotPlain, KindOf(st.st_mode));
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Copied before close, which may change errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            return refuse(FileRead::Status::Unreadable, "cannot be read (" + why + ")");
        }
        if (n == 0) break;
        out.text.append(buffer, static_cast<size_t>(n));
        // Checked after each chunk, so the text exceeds the limit by at most one buffer of 16384
        // bytes.
        if (out.text.size() > maxBytes) { // grew while being read
            ::close(fd);
            return refuse(FileRead::Status::TooBig, tooBig());
        }
    }
    ::close(fd);
    out.status = FileRead::Status::Read;
    return out;
}

Result<std::unique_ptr<ScratchFolder>> ScratchFolder::Make(std::string_view prefix) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) return Error{"no folder for temporary files: " + ec.message()};
    // mkdtemp overwrites the six X characters in place, so afterwards this string holds the real
    // path.
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return Error{SystemError(pattern)};
    return std::unique_ptr<ScratchFolder>(new ScratchFolder(pattern));
}

ScratchFolder::~ScratchFolder() {
    // The error-code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec); // removes links found inside, never what they point at
}

SaveFolderLock::Taken SaveFolderLock::Take(const fs::path& folder) {
    Taken out;
    auto unusable = [&](std::string problem) {
        out.failure = Failure::Unusable;
        out.problem = std::move(problem);
        return std::move(out);
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return unusable(folder.string() + ": " + ec.message());
    if (!fs::is_directory(folder, ec)) return unusable(folder.string() + ": not a folder");
    fs::path file = folder / FileName;
    // Non-blocking, and looked at once open: a pipe planted as the lock must not hold the start.
    int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return unusable(SystemError(file));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return unusable(file.string() + ": " + KindOf(st.st_mode));
    }
#ifndef __EMSCRIPTEN__
    // LOCK_NB returns at once instead of waiting. EWOULDBLOCK means another open of the file holds
    // the lock; other errors make the folder Unusable.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        std::string problem = SystemError(file);
        ::close(fd);
        if (!held) return unusable(problem);
        out.failure = Failure::HeldElsewhere;
        return out;
    }
#endif
    // Held: what a killed write of an earlier run left behind can go.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (IsLeftoverTemporary(entry.path().filename().string()) && entry.is_regular_file(ec) && !entry.is_symlink(ec))
            fs::remove(entry.path(), ec);
    // The descriptor now belongs to the lock object. Earlier returns leave the pointer null, so a
    // set pointer means success.
    out.lock.reset(new SaveFolderLock(fd));
    return out;
}

SaveFolderLock::~SaveFolderLock() {
    // Closing releases the lock. The file itself stays: deleting it could let two processes lock
    // different files under the same name.
    if (fd_ >= 0) ::close(fd_);
}

} // namespace engine
