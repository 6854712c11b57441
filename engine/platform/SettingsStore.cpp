/*
 * Loads a JSON file into typed values in memory and writes the whole set back when something
 * changed. The constructor loads; setters touch only values_ and dirty_, and the flushes lead to
 * Save, which first merges growing keys from the disk. lastOnDisk_ records what this store last
 * read or wrote, so the merge can tell another copy's change from its own. A file that could not
 * be read sets unreadable_, which blocks each later save.
 */
#include "engine/platform/SettingsStore.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) { Load(); }

void SettingsStore::KeepAside(const std::string& problem) {
    std::error_code ec;
    fs::path aside = file_;
    aside += ".damaged";
    // symlink_status does not follow links, so a dangling link also counts as a taken name. The
    // names run .damaged, .damaged-2, .damaged-3, since a rename onto an existing file could
    // replace it.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = file_;
        aside += ".damaged-" + std::to_string(n);
    }
    fs::rename(file_, aside, ec);
    damagedCopy_ = ec ? fs::path{} : aside;
    Log::Error("settings file " + file_.string() + " " + problem + "; " +
               (ec ? "it could not be moved aside" : "kept as " + aside.string()) + "; starting with defaults");
}

void SettingsStore::Load() {
    values_.clear();
    FileRead read = ReadPlainFile(file_, MaxFileBytes);
    if (read.status == FileRead::Status::Missing) return;
    if (read.status == FileRead::Status::Unreadable) {
        // The player's progress may well be in it: never moved, never written over.
        unreadable_ = read.problem;
        Log::Error("settings file " + file_.string() + " " + read.problem +
                   "; it is left as it is, and this run starts with defaults and saves nothing");
        return;
    }
    if (read.status != FileRead::Status::Read) return KeepAside(read.problem);
    auto parsed = ParseJsonText(read.text);
    if (!parsed) return KeepAside("is not valid JSON (" + parsed.Message() + ")");
    if (!parsed.Value().is_object()) return KeepAside("does not hold a JSON object");
    // Kept beside values_ because TakeGrowthFromDisk compares with what the file held, not with
    // later changes in memory.
    lastOnDisk_ = std::move(parsed.Value());
    for (auto& [key, value] : lastOnDisk_.items()) {
        // Numbers that fail their check fall through to the last branch and stay JSON, as do
        // booleans, lists and nulls, so the next save writes them back.
        if (value.is_number_integer() && IsIntNumber(value)) values_[key] = ToInt(value);
        else if (value.is_number_float() && IsFloatNumber(value)) values_[key] = value.get<float>();
        else if (value.is_string()) values_[key] = value.get<std::string>();
        else values_[key] = value;
    }
}

void SettingsStore::KeepGrowing(std::string key) { growing_.insert(std::move(key)); }

// Another copy of the game may have written progress since this store last saw the file.
void SettingsStore::TakeGrowthFromDisk() {
    if (growing_.empty()) return;
    FileRead read = ReadPlainFile(file_, MaxFileBytes);
    if (read.status != FileRead::Status::Read) return;
    auto disk = ParseJsonText(read.text);
    if (!disk || !disk.Value().is_object()) return;
    // With 5 last seen, 7 in memory and 9 on disk, 9 is taken. With 5 last seen, 3 in memory and 5
    // still on disk, the key is skipped and 3 gets written.
    for (const std::string& key : growing_) {
        auto now = disk.Value().find(key);
        if (now == disk.Value().end() || !IsIntNumber(*now)) continue;
        auto seen = lastOnDisk_.is_object() ? lastOnDisk_.find(key) : lastOnDisk_.end();
        if (seen != lastOnDisk_.end() && *seen == *now) continue; // not changed by anyone else
        int theirs = ToInt(*now);
        // Stored without Set because the running save is about to write it, so dirty_ needs no
        // change. A key deleted here comes back; one held as text stays, since GetInt then returns
        // its fallback, theirs, which is not lower.
        if (!HasKey(key) || GetInt(key, theirs) < theirs) values_.insert_or_assign(key, theirs);
    }
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    // A whole number written as 4.0 (by hand or by another tool) is still 4.
    if (const float* f = std::get_if<float>(&it->second)) {
        nlohmann::json asNumber = *f;
        if (IsIntNumber(asNumber)) return ToInt(asNumber);
    }
    return fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::Set(std::string_view key, Entry value) {
    auto it = values_.find(key);
    // Variant equality compares the type too, so replacing integer 4 with float 4.0 counts as a
    // change, while setting the same value again causes no write.
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

nlohmann::json SettingsStore::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (auto& entry : values_) std::visit([&](auto& v) { out[entry.first] = v; }, entry.second);
    return out;
}

void SettingsStore::ReportWriteFailure(const std::string& error) {
    ++failures_;
    // One line per kind of failure ("Permission denied", "No space left on device"), not per try.
    std::string kind = error.substr(error.rfind(": ") == std::string::npos ? 0 : error.rfind(": ") + 2);
    if (reportedFailures_.insert(kind).second) Log::Error("settings could not be saved: " + error);
}

bool SettingsStore::Save() {
    if (!unreadable_.empty()) {
        ReportWriteFailure(file_.string() + " is not replaced: it " + unreadable_);
        return false;
    }
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    // Must run before ToJson, so that the values taken from the disk are in the text written.
    TakeGrowthFromDisk();
    nlohmann::json json = ToJson();
    // The replace handler substitutes a replacement character for invalid UTF-8, where the default
    // would throw.
    std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error = WriteFileAtomically(file_, text);
    if (!error.empty()) {
        ReportWriteFailure(error);
        return false;
    }
    // Done only after a successful write; any earlier, TakeGrowthFromDisk could compare with
    // contents the file never held.
    lastOnDisk_ = std::move(json);
    if (failures_ > 0) Log::Info("settings saved again");
    failures_ = 0;
    retryAtMicros_ = -1;
    reportedFailures_.clear();
    dirty_ = false;
    return true;
}

void SettingsStore::FlushIfDirty() {
    if (dirty_) Save();
}

void SettingsStore::FlushIfDirty(int64_t nowMicros) {
    if (!dirty_) return;
    if (failures_ > 0 && retryAtMicros_ < 0) retryAtMicros_ = nowMicros; // failed outside a frame
    if (failures_ > 0 && nowMicros < retryAtMicros_) return;
    if (Save()) return;
    // Failures 1 to 5 give 1, 2, 4, 8 and 16 s; the sixth gives 32, cut to 30. Capping the shift
    // at 5 keeps it in range however many failures follow.
    int64_t pauseSeconds = std::min<int64_t>(int64_t{1} << std::min(failures_ - 1, 5), 30);
    retryAtMicros_ = nowMicros + pauseSeconds * 1'000'000;
}

// Tries XDG_DATA_HOME, then a non-empty HOME, then a hidden folder in the current one. It only
// builds a path and creates nothing.
fs::path DefaultSaveDir() {
    // A relative XDG_DATA_HOME is invalid and ignored: it would put the saves wherever the game was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "tidyrooms";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/tidyrooms";
    return fs::current_path() / ".tidyrooms";
}

} // namespace engine
