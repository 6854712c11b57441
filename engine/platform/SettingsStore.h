// The settings store: integers, floats and texts by key, kept in one JSON file.
//
// Missing keys read as the default (0, 0.0, ""); a key read as another type reads as the default.
// Changes reach the disk by the end of the frame in which they were made (FlushIfDirty), at Save
// and at quit, always by atomic replace: a new file is written, flushed and renamed over the old,
// so a killed process leaves the old or the new file, never a broken one. A file that cannot be
// read is kept aside under another name and the game starts with defaults.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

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

    // Writes the file now.
    bool Save();
    // Writes the file when something changed since the last write.
    void FlushIfDirty();
    bool IsDirty() const { return dirty_; }

    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file was kept, when the last load found one.
    const std::filesystem::path& DamagedCopy() const { return damagedCopy_; }
    nlohmann::json ToJson() const;

private:
    using Entry = std::variant<int, float, std::string>;
    void Load();
    void Set(std::string_view key, Entry value);

    std::filesystem::path file_;
    std::filesystem::path damagedCopy_;
    std::map<std::string, Entry, std::less<>> values_;
    bool dirty_ = false;
    bool reportedWriteFailure_ = false;
};

// Writes `text` to `file` by atomic replace. Returns an error message, empty on success.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view text);

// The user's preference folder for the game ($XDG_DATA_HOME/tidyrooms or ~/.local/share/tidyrooms).
std::filesystem::path DefaultSaveDir();

} // namespace engine
