/*
 * Loads one text table per JSON file in the strings folder and looks keys up in the current
 * language, then in the fallback one. The class's own methods read the tables it holds, while the
 * free function at the end reads shared copies under a lock, so it needs no Strings object.
 * Publish joins the two: construction and each successful language change call it to replace those
 * copies. The generation number tells users of the copies that texts they fetched earlier may be
 * outdated.
 */
#include "engine/data/Strings.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/base/JsonText.h"
#include "engine/data/Assets.h"

namespace engine {
namespace {

// The tables of the language the drawings show: the current one and English behind it.
struct Published {
    std::shared_ptr<const TextTable> current, fallback;
};
std::mutex publishedLock;
Published published;
std::atomic<uint64_t> generation{1};

// A key's text in a table; null where the table lacks it (or leaves it empty).
const std::string* Find(const TextTable* table, std::string_view key) {
    if (!table) return nullptr;
    auto it = table->texts.find(key);
    return it == table->texts.end() || it->second.empty() ? nullptr : &it->second;
}

} // namespace

Strings::Strings(Assets& assets) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // With ec passed, a folder that cannot be opened gives an empty loop instead of an exception.
    for (auto& e : fs::directory_iterator(assets.Root() / "strings", ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the order of tables and problems the same from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string place = file.string();
        auto json = assets.ReadJson(fs::path("strings") / file.filename());
        if (!json) {
            problems_.push_back(json.Message());
            continue;
        }
        const nlohmann::json& j = *json.Value();
        if (!j.is_object() || !j.contains("language") || !j["language"].is_string() || !j.contains("texts") ||
            !j["texts"].is_object()) {
            problems_.push_back(place + ": expected {\"language\": its own name, \"texts\": {key: text, ...}}");
            continue;
        }
        // The file name without its extension is the language code: "de.json" is found as "de".
        TextTable table{file.stem().string(), j["language"].get<std::string>(), {}};
        for (auto& [key, text] : j["texts"].items()) {
            if (!text.is_string()) problems_.push_back(place + ": " + key + ": expected a text");
            else table.texts.emplace(key, text.get<std::string>());
        }
        tables_.push_back(std::move(table));
    }
    // Puts the fallback table first and keeps the others sorted, which is the order Codes() lists.
    std::stable_partition(tables_.begin(), tables_.end(), [](const TextTable& t) { return t.code == Fallback; });
    if (!Table(Fallback) && ec != std::errc::no_such_file_or_directory && !tables_.empty())
        problems_.push_back((assets.Root() / "strings").string() + ": no English table (" + Fallback + ".json)");
    language_ = Fallback;
    Publish();
}

const TextTable* Strings::Table(std::string_view code) const {
    for (const TextTable& t : tables_)
        if (t.code == code) return &t;
    return nullptr;
}

// Earlier codes win. The fallback code is returned even when it has no table either.
std::string Strings::FirstKnown(const std::vector<std::string>& codes) const {
    for (const std::string& code : codes)
        if (Table(code)) return code;
    return Fallback;
}

std::string Strings::Codes() const {
    std::string list;
    for (const TextTable& t : tables_) list += (list.empty() ? "" : ", ") + t.code;
    return list;
}

bool Strings::SetLanguage(std::string_view code) {
    if (!Table(code)) return false;
    language_ = std::string(code);
    Publish();
    return true;
}

// The result may refer to keyOrText itself, so the argument must outlive the use of the returned
// reference.
const std::string& Strings::TextIn(std::string_view code, const std::string& keyOrText) const {
    if (const std::string* s = Find(Table(code), keyOrText)) return *s;
    if (const std::string* s = Find(Table(Fallback), keyOrText)) return *s;
    return keyOrText;
}

const std::string& Strings::Text(const std::string& keyOrText) const { return TextIn(language_, keyOrText); }

bool Strings::IsKey(std::string_view text) const { return Find(Table(Fallback), text) != nullptr; }

void Strings::Publish() const {
    auto copy = [](const TextTable* t) { return t ? std::make_shared<const TextTable>(*t) : nullptr; };
    Published next{copy(Table(language_)), copy(Table(Fallback))};
    std::lock_guard<std::mutex> hold(publishedLock);
    // Publishing an identical current table again leaves the generation alone. It rises only after
    // the new tables are in place, so whoever sees the new number also finds the new texts.
    const bool same = published.current && next.current && published.current->code == next.current->code &&
                      published.current->texts == next.current->texts;
    published = std::move(next);
    if (!same) ++generation;
}

std::optional<std::string> LookUpText(std::string_view key) {
    // Copying the pointers keeps both tables alive if another thread publishes during the search,
    // and the lock is held only briefly.
    Published now;
    {
        std::lock_guard<std::mutex> hold(publishedLock);
        now = published;
    }
    if (const std::string* s = Find(now.current.get(), key)) return *s;
    if (const std::string* s = Find(now.fallback.get(), key)) return *s;
    return std::nullopt;
}

uint64_t TextsGeneration() { return generation.load(); }

} // namespace engine
