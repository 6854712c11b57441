/*
 * Checks a filled room table against itself and works out which resources and anchors it calls
 * for, without changing it. CheckTableRules goes through the rows, remembers which row took which
 * anchor and follows the holder links in both directions. NeedsOf makes no such checks and turns
 * the same fields into sets of names, where duplicates fall together.
 */
#include "game/content/TableRules.h"

#include <map>

namespace game {
std::vector<std::string> CheckTableRules(int room, const RoomTable& table) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& key, const std::string& what) {
        problems.push_back("room " + std::to_string(room) + ", " + key + ": " + what);
    };
    // Starts and ends are tracked apart, so one name may serve once as each. emplace keeps the
    // first owner, so a third row on the same anchor is also reported against the first.
    std::map<std::string, std::string> startOwner, endOwner;
    bool cleanRunOver = false;
    for (const auto& [key, d] : table) {
        const bool clean = d.ACTION == ItemActionType::clean;
        // Goes by the table's own order: for clean, move, clean the last row is reported, and so
        // is each clean row after it.
        if (!clean) cleanRunOver = true;
        else if (cleanRunOver) problem(key, "a clean entry after the other entries");
        if (clean != (d.TOOL != ToolType::none))
            problem(key, clean ? "dirt without a tool" : "a tool on an entry that is not dirt");
        // Equal means wrong: an anchor needed but empty gives true and true, one given but unused
        // gives false and false.
        if (KindOf(d.ACTION).endAnchor == d.END_POS_ANCHOR.empty())
            problem(key, d.END_POS_ANCHOR.empty() ? "no end anchor" : "an end anchor it never uses");
        std::vector<std::string> starts = SplitKeepEmpty(d.START_POS_ANCHORS);
        for (const std::string& a : starts) {
            if (a.empty()) problem(key, "an empty start anchor in '" + d.START_POS_ANCHORS + "'");
            else if (auto [it, fresh] = startOwner.emplace(a, key); !fresh)
                problem(key, "start anchor " + a + " is also " + it->second + "'s");
        }
        if (!d.END_POS_ANCHOR.empty())
            if (auto [it, fresh] = endOwner.emplace(d.END_POS_ANCHOR, key); !fresh)
                problem(key, "end anchor " + d.END_POS_ANCHOR + " is also " + it->second + "'s");
        if (!d.ITEM_HOLDER.empty()) {
            const ItemData* holder = table.Find(d.ITEM_HOLDER);
            if (!holder) problem(key, "its holder '" + d.ITEM_HOLDER + "' is not in the room");
            else if (!ContainsEntry(holder->ITEMS_LIST + ";", FinishedName(TemplateName(key))))
                problem(key, "holder '" + d.ITEM_HOLDER + "' does not list it");
        }
        // The link followed backwards: some row must name this key as its holder and have the
        // listed finished name. Without this a stale list entry would go unnoticed.
        for (const std::string& listed : SplitDropEmpty(d.ITEMS_LIST)) {
            bool found = false;
            for (const auto& [other, od] : table)
                if (od.ITEM_HOLDER == key && FinishedName(TemplateName(other)) == listed) found = true;
            if (!found) problem(key, "lists '" + listed + "', which does not go into it");
        }
        std::vector<std::string> alts = SplitDropEmpty(d.END_POS_ANCHOR2), temps = SplitDropEmpty(d.TEMPLATE2);
        if (alts.size() != temps.size()) problem(key, "alternative anchors and templates do not pair up");
    }
    return problems;
}

RoomNeeds NeedsOf(int room, const RoomTable& table) {
    RoomNeeds needs;
    const std::string prefix = "Items/Room" + std::to_string(room) + "/";
    for (const auto& [key, d] : table) {
        const std::string name = TemplateName(key);
        needs.templates.insert(prefix + name);
        for (const std::string& a : SplitKeepEmpty(d.START_POS_ANCHORS)) needs.anchors.insert(a);
        if (!d.END_POS_ANCHOR.empty()) needs.anchors.insert(d.END_POS_ANCHOR);
        for (const std::string& a : SplitDropEmpty(d.END_POS_ANCHOR2)) needs.anchors.insert(a);
        if (KindOf(d.ACTION).changesLook) needs.templates.insert(prefix + FinishedName(name));
        for (const std::string& t : SplitDropEmpty(d.TEMPLATE2)) needs.templates.insert(prefix + t);
        if (ShowsHelpImage(d)) {
            const bool atStart = KindOf(d.ACTION).helpAtStart;
            needs.templates.insert(prefix + FinishedName(name));
            // front() belongs to a temporary vector that lasts until the end of this statement,
            // long enough for insert to copy the name. It needs at least one start piece.
            needs.helpAnchors.insert(atStart ? SplitKeepEmpty(d.START_POS_ANCHORS).front() : d.END_POS_ANCHOR);
            if (atStart)
                for (const std::string& a : SplitKeepEmpty(d.START_POS_ANCHORS)) needs.helpAnchors.insert(a);
        }
    }
    return needs;
}

} // namespace game
