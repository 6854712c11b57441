#include "engine/platform/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) { Load(); }

bool SettingsStore::LoadText(std::string& problem, nlohmann::json& json) const {
    std::error_code ec;
    // A pipe or device in its place would block the start: only a plain file is read.
    if (!fs::is_regular_file(file_, ec)) {
        problem = "is not a plain file";
        return false;
    }
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        problem = "cannot be read";
        return false;
    }
    auto parsed = ParseJsonText(text.str());
    if (!parsed) {
        problem = "is not valid JSON (" + parsed.Message() + ")";
        return false;
    }
    json = std::move(parsed.Value());
    if (!json.is_object()) problem = "does not hold a JSON object";
    return problem.empty();
}

void SettingsStore::Load() {
    values_.clear();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec))) return;

    std::string problem;
    nlohmann::json json;
    if (!LoadText(problem, json)) {
        fs::path aside = file_;
        aside += ".damaged";
        for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
            aside = file_;
            aside += ".damaged-" + std::to_string(n);
        }
        fs::rename(file_, aside, ec);
        damagedCopy_ = ec ? fs::path{} : aside;
        Log::Error("settings file " + file_.string() + " " + problem + "; " +
                   (ec ? "it could not be moved aside" : "kept as " + aside.string()) + "; starting with defaults");
        return;
    }
    for (auto& [key, value] : json.items()) {
        if (value.is_number_integer() && IsIntNumber(value)) values_[key] = ToInt(value);
        else if (value.is_number_float() && IsFloatNumber(value)) values_[key] = value.get<float>();
        else if (value.is_string()) values_[key] = value.get<std::string>();
        else values_[key] = value;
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
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    std::string text = ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error = WriteFileAtomically(file_, text);
    if (!error.empty()) {
        ReportWriteFailure(error);
        return false;
    }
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
    int64_t pauseSeconds = std::min<int64_t>(int64_t{1} << std::min(failures_ - 1, 5), 30);
    retryAtMicros_ = nowMicros + pauseSeconds * 1'000'000;
}

std::string WriteFileAtomically(const fs::path& file, std::string_view text) {
    fs::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return temp.string() + ": " + std::strerror(errno);
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string err = temp.string() + ": " + std::strerror(errno);
            ::close(fd);
            return err;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) return temp.string() + ": " + std::strerror(errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return file.string() + ": " + std::strerror(errno);
    // The rename itself must reach the disk too.
    int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return "";
}

fs::path DefaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "tidyrooms";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/tidyrooms";
    return fs::current_path() / ".tidyrooms";
}

} // namespace engine
