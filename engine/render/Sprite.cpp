#include "engine/render/Sprite.h"

#include <fstream>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"

namespace engine {

std::optional<std::pair<int, int>> ReadPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!std::equal(std::begin(signature), std::end(signature), header)) return std::nullopt;
    auto be32 = [&](int at) {
        return static_cast<int>((uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) |
                                (uint32_t{header[at + 2]} << 8) | uint32_t{header[at + 3]});
    };
    return std::make_pair(be32(16), be32(20));
}

Result<void> ReadDrawingSprite(const nlohmann::json& art, const std::string& file, Sprite& sprite) {
    auto isSize = [](const nlohmann::json& v) { return IsFloatNumber(v) && v.get<float>() > 0; };
    if (!art.is_object() || !art.contains("size") || !art["size"].is_array() || art["size"].size() != 2 ||
        !isSize(art["size"][0]) || !isSize(art["size"][1]))
        return Error{file + ": a drawing needs \"size\": [width, height]"};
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
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto sprite = std::make_shared<Sprite>();
    sprite->path = std::string(path);
    Assets& assets = runtime_.GetAssets();
    if (auto png = assets.FindResourceFile(path, ".png")) {
        auto size = ReadPngSize(*png);
        if (!size) return Error{png->string() + ": not a PNG picture"};
        sprite->pngFile = *png;
        sprite->width = static_cast<float>(size->first);
        sprite->height = static_cast<float>(size->second);
    } else {
        auto entry = assets.FindResource(path, "art");
        if (Assets::IsMissing(entry))
            return Error{"no sprite '" + std::string(path) + "' (neither a .png nor a drawing)"};
        if (!entry) return Error{"sprite '" + std::string(path) + "': " + entry.Message()};
        if (auto read = ReadDrawingSprite(*entry.Value().json, entry.Value().file, *sprite); !read)
            return Error{read.Message()};
    }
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
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected a sprite path, found " + JsonKindName(j));
        return false;
    }
    auto sprite = ctx.GetRuntime().Service<SpriteLibrary>().TryLoad(j.get<std::string>());
    if (!sprite) {
        ctx.Error(sprite.Message());
        return false;
    }
    out = sprite.Value();
    return true;
}

} // namespace engine
