/*
 * Sets the language of the runtime's texts, either from a forced code or from an ordered list of
 * wishes, and steps through the tables on request. The choice NextLanguage stores is the one
 * ChooseLanguage puts first when no code is forced.
 */
#include "game/menus/Language.h"

#include "engine/core/Runtime.h"
#include "engine/data/Strings.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"

namespace game {

engine::Result<void> ChooseLanguage(engine::Runtime& runtime, const std::string& forced) {
    engine::Strings& texts = runtime.Texts();
    if (!forced.empty()) {
        // "de-AT" is German too.
        if (texts.SetLanguage(forced) || texts.SetLanguage(engine::LanguageOf(forced))) return {};
        return engine::Error{"no texts in the language \"" + forced + "\"; there are " + texts.Codes()};
    }
    std::vector<std::string> wanted = engine::PreferredLanguages();
    // A stored choice the content no longer has falls back to the system's.
    wanted.insert(wanted.begin(), runtime.Settings().GetString(LanguageKey));
    // The order of the list decides: a stored "de" goes before a system "en" when both have
    // tables.
    texts.SetLanguage(texts.FirstKnown(wanted));
    return {};
}

void NextLanguage(engine::Runtime& runtime) {
    engine::Strings& texts = runtime.Texts();
    const auto& tables = texts.Tables();
    if (tables.empty()) return;
    size_t now = 0;
    while (now < tables.size() && tables[now].code != texts.Language()) ++now;
    // The remainder wraps from the last table to the first: with 3 tables and now at 2, (2 + 1) %
    // 3 is 0.
    const std::string& next = tables[(now + 1) % tables.size()].code;
    texts.SetLanguage(next);
    runtime.Settings().SetString(LanguageKey, next);
}

std::string LanguageName(const engine::Runtime& runtime) {
    const engine::TextTable* table = runtime.Texts().Table(runtime.Texts().Language());
    return table ? table->name : runtime.Texts().Language();
}

} // namespace game
