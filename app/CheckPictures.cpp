/*
 * Gathers one list of problems from the fonts, the PNG files and the drawings, in that order. A
 * PNG goes through the sprite library first and is decoded in full only if that load works.
 * Drawings are collected from both sources before DrawingProblems looks at them in a single call.
 */
#include "app/CheckPictures.h"

#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"
#include "engine/render/DrawingRaster.h"
#include "engine/render/Pixels.h"
#include "engine/render/Sprite.h"

namespace app {

std::vector<std::string> PictureProblems(engine::Runtime& runtime) {
    std::vector<std::string> problems = engine::FontProblems();
    engine::Assets& assets = runtime.GetAssets();
    auto& sprites = runtime.Service<engine::SpriteLibrary>();
    for (const std::string& path : assets.ResourceFilePaths(".png")) {
        auto sprite = sprites.TryLoad(path); // its header: a PNG, and not too big to decode
        if (!sprite) problems.push_back(sprite.Message());
        else if (auto pixels = engine::ReadPng(sprite.Value()->pngFile); !pixels) problems.push_back(pixels.Message());
    }
    std::vector<std::string> art = assets.ResourceFilePaths(".art.json");
    for (std::string& entry : assets.CatalogueEntries("art")) art.push_back(std::move(entry));
    std::vector<engine::NamedDrawing> drawings;
    for (const std::string& path : art) {
        auto sprite = sprites.TryLoad(path);
        // A path that loads but carries no drawing adds neither a problem nor an entry.
        if (!sprite) problems.push_back(sprite.Message());
        else if (sprite.Value()->drawing) drawings.push_back({sprite.Value()->drawing, "drawing " + path});
    }
    for (std::string& p : engine::DrawingProblems(drawings)) problems.push_back(std::move(p));
    return problems;
}

} // namespace app
