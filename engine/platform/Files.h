// Files the game writes and the folders it works in, made safe against what else may be on the disk:
// a write goes to a new file of a unique name, created exclusively beside its target, flushed and
// renamed over it, so that a reader sees the old file or the new one and a link or device planted
// there is never written through; scratch folders get unique names; a save folder is held by one
// running game at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

// Writes `text` to `file` by atomic replace. A target that is there and is not a plain file (a
// folder, a link, a device) is refused. Returns an error message, empty on success; a failed write
// leaves no temporary file behind.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

// Why an existing path cannot be written by WriteFileAtomically ("is a link", "is a folder", ...);
// empty when it is missing or a plain file.
std::string NotAPlainFile(const std::filesystem::path& file);

// A file read whole, when it is a plain file of at most `maxBytes`.
struct FileRead {
    enum class Status { Read, Missing, NotPlain, TooBig, Unreadable };
    Status status = Status::Missing;
    std::string text;
    std::string problem; // for all but Read and Missing, as "is larger than 1 MB"
};
FileRead ReadPlainFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// A folder of its own under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder {
public:
    // Fails when the temporary folder cannot hold a new folder.
    static Result<std::unique_ptr<ScratchFolder>> Make(std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    explicit ScratchFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

// The save folder held by this run: made when missing, and locked until the holder goes, so that a
// second copy of the game cannot write over the first one's progress. The lock ends with the process
// however it ends. (In the browser the page keeps one tab at a time; the lock there is always held.)
class SaveFolderLock {
public:
    enum class Failure { None, HeldElsewhere, Unusable };
    struct Taken {
        std::unique_ptr<SaveFolderLock> lock; // set when held
        Failure failure = Failure::None;
        std::string problem; // for Unusable: what the system said
    };
    static Taken Take(const std::filesystem::path& folder);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    static constexpr const char* FileName = "settings.lock";

private:
    explicit SaveFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace engine
