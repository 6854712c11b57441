// The texts a player reads, in the player's language: one table a language in the content folder,
// strings/<code>.json, {"language": "Deutsch", "texts": {"home.play": "Spielen", ...}}. A text on
// screen that is a key of the tables ("home.play") is shown in the current language, in English
// where that language lacks it; any other text (a number, a time) is shown as it is. Log lines,
// stored keys and object names are never looked up.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets;

struct TextTable {
    std::string code; // "de"
    std::string name; // how the language calls itself: "Deutsch"
    std::map<std::string, std::string, std::less<>> texts;
};

class Strings {
public:
    static constexpr const char* Fallback = "en";

    // Reads every table of the content folder; English is the language until another is set.
    explicit Strings(Assets& assets);

    // In the order of their codes, English first.
    const std::vector<TextTable>& Tables() const { return tables_; }
    const TextTable* Table(std::string_view code) const;
    // Tables that could not be read or hold something else than texts, each naming its file.
    const std::vector<std::string>& Problems() const { return problems_; }

    // The first of these languages that has a table; English when none has.
    std::string FirstKnown(const std::vector<std::string>& codes) const;
    // The codes of every table, English first ("en, de, es, fr"), for messages.
    std::string Codes() const;

    // False, and nothing changes, when there is no table of that language.
    bool SetLanguage(std::string_view code);
    const std::string& Language() const { return language_; }

    // What a text on screen shows: a key's text in the current language (or English), any other
    // text as it is.
    const std::string& Text(const std::string& keyOrText) const;
    const std::string& TextIn(std::string_view code, const std::string& keyOrText) const;
    bool IsKey(std::string_view text) const;

private:
    void Publish() const;
    std::vector<TextTable> tables_;
    std::vector<std::string> problems_;
    std::string language_;
};

// What drawings' labels show, for the drawing back ends (which may draw on other threads): the key's
// text in the language a Strings last set, or English; nothing when no table has it.
std::optional<std::string> LookUpText(std::string_view key);
// Changes whenever the language of the drawings' labels does: pictures made before are out of date.
uint64_t TextsGeneration();

} // namespace engine
