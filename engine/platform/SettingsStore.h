// The settings store: integers, floats and texts by key, kept in one JSON file.
//
// Missing keys read as the default (0, 0.0, ""); a key read as another type reads as the default,
// except that a whole number stored in any JSON number form (4, 4.0, 4e0) reads as an integer.
// Values of other kinds (lists, numbers beyond range, ...) are kept as they are through a save.
// Changes reach the disk by the end of the frame in which they were made (FlushIfDirty), at Save
// and at quit, always by atomic replace: a new file is written, flushed and renamed over the old,
// so a killed process leaves the old or the new file, never a broken one. After a failed write
// the frame-end flush retries with a growing pause (1, 2, 4 ... 30 s); the values stay in memory.
// A file that is damaged (not JSON, not an object, not a plain file, larger than MaxFileBytes) is
// kept aside under another name and the game starts with defaults. A file that is there but cannot
// be read (no permission) is left as it is: the store then starts with defaults and never writes.
//
// Keys kept growing (progress): a save never writes a lower whole number for them than the file
// holds when another copy of the game has written that value since this store last read or wrote
// the file; the store takes the higher value. Its own lowering of a value it read stands.
#pragma once

#include <filesystem>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"

namespace engine {

class SettingsStore {
public:
    // Reads the file now; a missing file is an empty store.
    explicit SettingsStore(std::filesystem::path file);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // The file's name in its save folder.
    static constexpr const char* FileName = "settings.json";
    // Far above any real settings file (a few hundred bytes).
    static constexpr std::uintmax_t MaxFileBytes = 1 << 20;

    // The key's stored whole number only grows, as told above.
    void KeepGrowing(std::string key);

    // Writes the file now.
    bool Save();
    // Writes the file when something changed since the last write.
    void FlushIfDirty();
    // The same at the end of a frame: after a failed write, waits its pause before trying again.
    void FlushIfDirty(int64_t nowMicros);
    bool IsDirty() const { return dirty_; }
    // The last write failed, the file could not be read and is not replaced, or the file did not
    // reach the storage it is copied on to (the browser's): changes are only in memory.
    bool SaveFailing() const { return failures_ > 0 || !unreadable_.empty() || storageFailing_; }
    // The platform that copies the file on says how its last copy went.
    void SetStorageFailing(bool failing) { storageFailing_ = failing; }

    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file was kept, when the last load found one.
    const std::filesystem::path& DamagedCopy() const { return damagedCopy_; }
    nlohmann::json ToJson() const;

private:
    // nlohmann::json holds a value of a kind the store does not read, kept for the next save.
    using Entry = std::variant<int, float, std::string, nlohmann::json>;
    void Load();
    void KeepAside(const std::string& problem);
    void TakeGrowthFromDisk();
    void Set(std::string_view key, Entry value);
    void ReportWriteFailure(const std::string& error);

    std::filesystem::path file_;
    std::filesystem::path damagedCopy_;
    std::string unreadable_; // why the file there could not be read
    std::set<std::string, std::less<>> growing_;
    nlohmann::json lastOnDisk_; // the file as this store last read or wrote it
    std::map<std::string, Entry, std::less<>> values_;
    bool dirty_ = false;
    bool storageFailing_ = false;
    int failures_ = 0;           // writes failed in a row
    int64_t retryAtMicros_ = -1; // frame time of the next try after a failure
    std::set<std::string> reportedFailures_;
};

// The user's preference folder for the game ($XDG_DATA_HOME/tidyrooms or ~/.local/share/tidyrooms;
// a relative XDG_DATA_HOME is not used).
std::filesystem::path DefaultSaveDir();

} // namespace engine
