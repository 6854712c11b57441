/*
 * Answers what an action kind does, turns enumerators into names, and takes apart the text
 * conventions of item keys and lists. The kind and name tables are indexed by the enumerator's
 * number, with a fallback for numbers outside them. The functions work only on their arguments and
 * fixed tables, so calls need no order.
 */
#include "game/content/ItemData.h"

namespace game {

const ItemKind& KindOf(ItemActionType action) {
    static constexpr ItemKind none{};
    // Rows stand in the order of ItemActionType's numbers, so a new action needs its row at the
    // same position here and in the name table of ToString.
    static constexpr ItemKind kinds[] = {
        {.tapped = true, .helpImage = true, .helpAtStart = true},                // rotate
        {.dragged = true, .placed = true, .endAnchor = true, .helpImage = true}, // move
        {.dragged = true,
         .placed = true,
         .endAnchor = true,
         .changesLook = true,
         .helpImage = true},                                                         // moveAndChangeSprite
        {.dragged = true},                                                           // dispose
        {},                                                                          // clean
        {.endAnchor = true, .changesLook = true, .tapped = true, .helpImage = true}, // changeSprite
        {.tapped = true},                                                            // eraseSprite
        {},                                                                          // hide
        {},                                                                          // none
    };
    auto i = static_cast<size_t>(action);
    return i < std::size(kinds) ? kinds[i] : none;
}

bool ShowsHelpImage(const ItemData& d) {
    const ItemKind& kind = KindOf(d.ACTION);
    // The holder flag matters only for placed kinds: a move entry with DESTROY_WITH_I_H set shows
    // no help image, while a rotate entry with it still does.
    return kind.helpImage && !(kind.placed && d.DESTROY_WITH_I_H);
}

const char* ToString(ItemActionType action) {
    static const char* names[] = {
        "rotate", "move", "moveAndChangeSprite", "dispose", "clean", "changeSprite", "eraseSprite", "hide", "none"};
    auto i = static_cast<size_t>(action);
    return i < std::size(names) ? names[i] : "?";
}

const char* ToString(ToolType tool) {
    static const char* names[] = {"mop", "cloth", "glass", "duster", "sponge", "broom", "brush", "none"};
    auto i = static_cast<size_t>(tool);
    return i < std::size(names) ? names[i] : "?";
}

std::string TemplateName(std::string_view key) { return std::string(key.substr(0, key.find('*'))); }

std::string FinishedName(std::string_view name) {
    std::string out(name);
    // The search goes on two characters further, past the pair just changed, and covers the whole
    // name: "Box_A_A" becomes "Box_B_B".
    for (size_t at = out.find("_A"); at != std::string::npos; at = out.find("_A", at + 2)) out[at + 1] = 'B';
    return out;
}

std::vector<std::string> SplitKeepEmpty(std::string_view list) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t semi = list.find(';', start);
        // For the last part semi is npos and the length is far too large, which substr cuts to
        // what is left. "A1;" gives "A1" and an empty part.
        parts.emplace_back(list.substr(start, semi - start));
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return parts;
}

std::vector<std::string> SplitDropEmpty(std::string_view list) {
    std::vector<std::string> parts = SplitKeepEmpty(list);
    std::erase_if(parts, [](const std::string& s) { return s.empty(); });
    return parts;
}

bool ContainsEntry(std::string_view contents, std::string_view entry) {
    // The last name needs its own ";" too: "Sock2" is found in "Sock1;Sock2;" but not in
    // "Sock1;Sock2".
    return contents.find(std::string(entry) + ";") != std::string_view::npos;
}

} // namespace game
