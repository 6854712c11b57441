// The game's content folder: scenes, templates ("resources"), art, sounds, project settings.
//
// A resource path ("Items/Room1/Pillow_A") names a file under resources/ with the kind's
// extension, or an entry of a catalogue file: for "a/b/c" the catalogues "a/b.catalog.json"
// (entry "c") and "a.catalog.json" (entry "b/c") are tried in that order.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"

namespace engine {

class Assets {
public:
    explicit Assets(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path ScenePath(std::string_view name) const;
    bool HasScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;

    // Parsed JSON of a file below the root, cached. The error names the file and what is wrong.
    Result<const nlohmann::json*> ReadJson(const std::filesystem::path& relative);

    struct Entry {
        const nlohmann::json* json = nullptr;
        std::string file; // where it came from, for messages
    };
    // A JSON resource of the given kind: kind "" is a template ("Items/Room1/Pillow_A.json"),
    // "art" a drawing description ("BGCompressed/Room1.art.json" or an "art" catalogue entry).
    // The error names the file when one that would hold the resource cannot be read.
    Result<Entry> FindResource(std::string_view path, std::string_view kind = "");
    // True when FindResource found no file or entry at all, rather than a file it cannot read.
    static bool IsMissing(const Result<Entry>& found);
    bool HasResource(std::string_view path, std::string_view kind = "");
    // A plain file resource such as a picture or a sound ("Sounds/Click" + ".wav").
    std::optional<std::filesystem::path> FindResourceFile(std::string_view path, std::string_view extension) const;
    // Every resource path of a plain file with this ending under resources/ ("BGCompressed/Room1" for
    // ".art.json"), and every entry of a kind in the catalogues ("Items/Room1/Pillow_A" for "art"); sorted.
    std::vector<std::string> ResourceFilePaths(std::string_view ending) const;
    std::vector<std::string> CatalogueEntries(std::string_view kind);

    // Project settings (project.json): physics layers, sorting layers, tags.
    int LayerIndex(std::string_view name) const;        // -1 when unknown
    const std::string& LayerName(int index) const;      // "" when unknown
    int SortingLayerOrder(std::string_view name) const; // -1 when unknown
    const std::vector<std::string>& SortingLayers() const { return sortingLayers_; }
    bool IsKnownTag(std::string_view tag) const;
    // Problems found in project.json (missing file, bad lists).
    const std::vector<std::string>& ProjectErrors() const { return projectErrors_; }

private:
    void LoadProject();
    // The entry, or null when no catalogue holds it; an error when none holds it and one of them
    // cannot be read.
    Result<const nlohmann::json*> CatalogueEntry(std::string_view path, std::string_view kind, std::string& file);
    static constexpr std::string_view MissingPrefix = "no resource '";

    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> cache_;
    std::map<std::string, std::string, std::less<>> failures_;
    std::vector<std::string> layers_;
    std::vector<std::string> sortingLayers_;
    std::vector<std::string> tags_;
    std::vector<std::string> projectErrors_;
};

} // namespace engine
