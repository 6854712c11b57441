/*
 * Finds and parses the JSON files under one root folder. FindResource tries a file of the
 * resource's own first, then the catalogues named after its parent folders; both ways go through
 * ReadJson, which remembers documents and failures alike, so later changes on disk go unnoticed.
 * The constructor reads project.json, whose lists of layers, sorting layers and tags answer the
 * lookups by name. Problems found there are kept in projectErrors_ and do not stop construction.
 */
#include "engine/data/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/JsonText.h"

namespace engine {
namespace fs = std::filesystem;

Assets::Assets(fs::path root) : root_(std::move(root)) { LoadProject(); }

fs::path Assets::ScenePath(std::string_view name) const { return root_ / "scenes" / (std::string(name) + ".json"); }

// A scene is a direct child of the scenes folder, so "sub/room" is refused even if such a file
// exists.
bool Assets::HasScene(std::string_view name) const {
    if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return false;
    std::error_code ec;
    return fs::is_regular_file(ScenePath(name), ec);
}

std::vector<std::string> Assets::SceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(root_ / "scenes", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory iteration has no set order; sorting gives the same list on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// The path is relative to the root, and its generic form is the key, so separators do not split
// the cache. The returned pointer belongs to cache_; callers must not free it.
Result<const nlohmann::json*> Assets::ReadJson(const fs::path& relative) {
    std::string key = relative.generic_string();
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    if (auto it = failures_.find(key); it != failures_.end()) return Error{it->second};

    fs::path full = root_ / relative;
    std::error_code ec;
    std::ifstream in;
    if (fs::is_regular_file(full, ec)) in.open(full, std::ios::binary);
    if (!in) {
        std::string msg = full.string() + ": cannot be read (missing file?)";
        failures_[key] = msg;
        return Error{msg};
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ParseJsonText(text.str());
    if (!parsed) {
        std::string msg = full.string() + ": not valid JSON: " + parsed.Message();
        failures_[key] = msg;
        return Error{msg};
    }
    // Held by pointer so that the document's address stays the same as cache_ grows; callers keep
    // pointers into it.
    auto kept = std::make_unique<nlohmann::json>(std::move(parsed.Value()));
    const nlohmann::json* p = kept.get();
    cache_[key] = std::move(kept);
    return p;
}

// The dots are searched for as plain text, so a name such as "a..b" is refused as well.
static bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    return path.find("..") == std::string_view::npos && path.find('\\') == std::string_view::npos;
}

static std::string KindSuffix(std::string_view kind) {
    return kind.empty() ? ".json" : "." + std::string(kind) + ".json";
}

// Works from the innermost folder outwards, and the first match wins. "Prefabs/Tools/Duster" is
// looked up as "Duster" in Prefabs/Tools.catalog.json, then as "Tools/Duster" in
// Prefabs.catalog.json. A path without a slash has no catalogue. Success with a null pointer means
// that no catalogue holds the entry.
Result<const nlohmann::json*> Assets::CatalogueEntry(std::string_view path, std::string_view kind, std::string& file) {
    std::string p(path);
    // Held back until the walk ends, because a catalogue further out may still supply the entry.
    std::optional<Error> unreadable; // the first catalogue that could not be read
    size_t cut = p.rfind('/');
    while (cut != std::string::npos) {
        std::string catalogue = "resources/" + p.substr(0, cut) + ".catalog.json";
        std::string entry = p.substr(cut + 1);
        std::error_code ec;
        if (fs::is_regular_file(root_ / catalogue, ec)) {
            auto json = ReadJson(catalogue);
            if (json) {
                const nlohmann::json& cat = *json.Value();
                std::string sectionName = kind.empty() ? "templates" : std::string(kind);
                if (cat.contains(sectionName) && cat[sectionName].is_object() && cat[sectionName].contains(entry)) {
                    file = (root_ / catalogue).string() + " [" + sectionName + "/" + entry + "]";
                    return &cat[sectionName][entry];
                }
            } else if (!unreadable) {
                unreadable = Error{json.Message()};
            }
        }
        // At 0, cut - 1 would wrap round to npos and the search would start again from the end,
        // without stopping.
        cut = cut == 0 ? std::string::npos : p.rfind('/', cut - 1);
    }
    if (unreadable) return *unreadable;
    return static_cast<const nlohmann::json*>(nullptr);
}

Result<Assets::Entry> Assets::FindResource(std::string_view path, std::string_view kind) {
    if (!IsSafeResourcePath(path)) return Error{"bad resource path '" + std::string(path) + "'"};
    fs::path relative = fs::path("resources") / (std::string(path) + KindSuffix(kind));
    std::error_code ec;
    if (fs::is_regular_file(root_ / relative, ec)) {
        // Once the resource's own file exists it decides the result: if it fails to parse, the
        // catalogues are not tried.
        auto json = ReadJson(relative);
        if (!json) return Error{json.Message()};
        return Entry{json.Value(), (root_ / relative).string()};
    }
    std::string file;
    auto entry = CatalogueEntry(path, kind, file);
    if (!entry) return Error{entry.Message()};
    if (entry.Value()) return Entry{entry.Value(), file};
    return Error{std::string(MissingPrefix) + std::string(path) + "'" +
                 (kind.empty() ? "" : " of kind " + std::string(kind))};
}

// Tells an absent resource from a bad path or a broken file by the start of the message, so
// FindResource must keep MissingPrefix first in that text.
bool Assets::IsMissing(const Result<Entry>& found) { return !found && found.Message().starts_with(MissingPrefix); }

// Parses the resource as well, so one that exists but is broken counts as not there.
bool Assets::HasResource(std::string_view path, std::string_view kind) { return FindResource(path, kind).Ok(); }

std::optional<fs::path> Assets::FindResourceFile(std::string_view path, std::string_view extension) const {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    fs::path full = root_ / "resources" / (std::string(path) + std::string(extension));
    std::error_code ec;
    if (fs::is_regular_file(full, ec)) return full;
    return std::nullopt;
}

std::vector<std::string> Assets::ResourceFilePaths(std::string_view ending) const {
    std::vector<std::string> paths;
    std::error_code ec;
    const fs::path resources = root_ / "resources";
    for (auto it = fs::recursive_directory_iterator(resources, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string relative = it->path().lexically_relative(resources).generic_string();
        if (relative.size() > ending.size() && relative.ends_with(ending) && it->is_regular_file(ec))
            paths.push_back(relative.substr(0, relative.size() - ending.size()));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// kind is used as the section name unchanged; unlike in CatalogueEntry, an empty one does not
// stand for "templates".
std::vector<std::string> Assets::CatalogueEntries(std::string_view kind) {
    std::vector<std::string> paths;
    constexpr std::string_view Ending = ".catalog.json";
    for (const std::string& catalogue : ResourceFilePaths(Ending)) {
        auto json = ReadJson("resources/" + catalogue + std::string(Ending));
        if (!json || !json.Value()->is_object()) continue; // reported where it is used
        auto section = json.Value()->find(kind);
        if (section == json.Value()->end() || !section->is_object()) continue;
        for (const auto& entry : section->items()) paths.push_back(catalogue + "/" + entry.key());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

void Assets::LoadProject() {
    auto json = ReadJson("project.json");
    if (!json) {
        projectErrors_.push_back(json.Message());
        layers_ = {"Default"};
        sortingLayers_ = {"Default"};
        return;
    }
    const nlohmann::json& p = *json.Value();
    auto readList = [&](const char* key, std::vector<std::string>& out) {
        if (!p.contains(key) || !p[key].is_array()) {
            projectErrors_.push_back((root_ / "project.json").string() + ": '" + key + "' must be a list of names");
            return;
        }
        for (auto& v : p[key])
            if (v.is_string()) out.push_back(v.get<std::string>());
    };
    readList("layers", layers_);
    readList("sortingLayers", sortingLayers_);
    readList("tags", tags_);
    // Keeps both lists from being empty, so index 0 has a name even when project.json gives none.
    if (layers_.empty()) layers_ = {"Default"};
    if (sortingLayers_.empty()) sortingLayers_ = {"Default"};
    if (layers_.size() > 32) projectErrors_.push_back("project.json: at most 32 physics layers");
}

// A layer's number is its position in project.json, so reordering that list renumbers layers.
// Unknown names give -1, which BuildObject reports.
int Assets::LayerIndex(std::string_view name) const {
    auto it = std::find(layers_.begin(), layers_.end(), name);
    return it == layers_.end() ? -1 : static_cast<int>(it - layers_.begin());
}

const std::string& Assets::LayerName(int index) const {
    // Static, so the reference returned for an index out of range stays valid.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(layers_.size()) ? layers_[static_cast<size_t>(index)] : none;
}

int Assets::SortingLayerOrder(std::string_view name) const {
    auto it = std::find(sortingLayers_.begin(), sortingLayers_.end(), name);
    return it == sortingLayers_.end() ? -1 : static_cast<int>(it - sortingLayers_.begin());
}

// "Untagged" is accepted without being listed in project.json.
bool Assets::IsKnownTag(std::string_view tag) const {
    return tag == "Untagged" || std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

} // namespace engine
