/*
 * Makes sprites from resource paths and keeps one shared, constant Sprite per path. TryLoad looks
 * in the cache, then for a PNG, then for a drawing, and reports failure as a Result; Load turns
 * that into a log line and null, and the field codec into a load error. No pixels are made here: a
 * sprite gets its size and either the PNG's file name or a pointer to the drawing's JSON.
 */
#include "engine/render/Sprite.h"

#include <fstream>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"
#include "engine/render/Pixels.h"

namespace engine {

Result<void> ReadDrawingSprite(const nlohmann::json& art, const std::string& file, Sprite& sprite) {
    // Used for the two sides and for "ppu", by which SizeInUnits divides, so zero must not pass.
    auto isSize = [](const nlohmann::json& v) { return IsFloatNumber(v) && v.get<float>() > 0; };
    if (!art.is_object() || !art.contains("size") || !art["size"].is_array() || art["size"].size() != 2 ||
        !isSize(art["size"][0]) || !isSize(art["size"][1]))
        return Error{file + ": a drawing needs \"size\": [width, height]"};
    // As a picture file, at most MaxPictureSide a side (rounded as the drawing is made).
    for (const auto& side : art["size"])
        if (side.get<double>() >= MaxPictureSide + 0.5)
            return Error{file + ": /size: each side must be 1 to " + std::to_string(MaxPictureSide) + " pixels"};
    // Points at the caller's JSON without a copy, so `art` has to outlive the sprite. An error
    // further down leaves the sprite half filled; TryLoad then discards it.
    sprite.drawing = &art;
    sprite.width = art["size"][0].get<float>();
    sprite.height = art["size"][1].get<float>();
    if (art.contains("ppu")) {
        if (!isSize(art["ppu"])) return Error{file + ": /ppu: expected a number of pixels per unit above 0"};
        sprite.pixelsPerUnit = art["ppu"].get<float>();
    }
    if (art.contains("pivot")) {
        const auto& pivot = art["pivot"];
        if (!pivot.is_array() || pivot.size() != 2 || !IsFloatNumber(pivot[0]) || !IsFloatNumber(pivot[1]))
            return Error{file + ": /pivot: expected [x, y], numbers from 0 to 1"};
        sprite.pivot = {pivot[0].get<float>(), pivot[1].get<float>()};
    }
    return {};
}

Result<SpriteRef> SpriteLibrary::TryLoad(std::string_view path) {
    // Successes alone are cached, so a path that failed is looked up afresh at the next call.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto sprite = std::make_shared<Sprite>();
    sprite->path = std::string(path);
    Assets& assets = runtime_.GetAssets();
    // A picture takes precedence over a drawing of the same path, whose description is then not
    // read.
    if (auto png = assets.FindResourceFile(path, ".png")) {
        // Its size from the header: a picture too big to decode is refused before anything is decoded.
        auto size = ReadPngSize(*png);
        if (!size) return Error{size.Message()};
        sprite->pngFile = *png;
        sprite->width = static_cast<float>(size.Value().first);
        sprite->height = static_cast<float>(size.Value().second);
    } else {
        auto entry = assets.FindResource(path, "art");
        // Missing altogether and present but unreadable are told apart, so the message says which
        // it was.
        if (Assets::IsMissing(entry))
            return Error{"no sprite '" + std::string(path) + "' (neither a .png nor a drawing)"};
        if (!entry) return Error{"sprite '" + std::string(path) + "': " + entry.Message()};
        if (auto read = ReadDrawingSprite(*entry.Value().json, entry.Value().file, *sprite); !read)
            return Error{read.Message()};
    }
    // From here on the sprite is shared as const; the fields must be complete before this.
    SpriteRef ref = sprite;
    cache_.emplace(std::string(path), ref);
    return ref;
}

SpriteRef SpriteLibrary::Load(std::string_view path) {
    auto result = TryLoad(path);
    if (result) return result.Value();
    Log::Error(result.Message());
    return nullptr;
}

SpriteRef LoadSprite(std::string_view path) { return Runtime::Current().Service<SpriteLibrary>().Load(path); }

bool FieldCodec<SpriteRef>::Read(const nlohmann::json& j, SpriteRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        // Null is a valid value, "no sprite", and not an error.
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected a sprite path, found " + JsonKindName(j));
        return false;
    }
    // TryLoad and not Load: the message goes to the load context, which knows what is being read,
    // instead of straight to the log.
    auto sprite = ctx.GetRuntime().Service<SpriteLibrary>().TryLoad(j.get<std::string>());
    if (!sprite) {
        ctx.Error(sprite.Message());
        return false;
    }
    // Assigned on success alone; a failed read keeps the sprite the field had.
    out = sprite.Value();
    return true;
}

} // namespace engine
