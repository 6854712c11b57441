// web_icons: the browser game's home-screen icons, drawn from the game's own art: the duster (its
// label left out) on a plate in the page's colours. Run again when that art changes:
//
//   web_icons [--assets DIR] OUT_DIR      writes OUT_DIR/icon-192.png and OUT_DIR/icon-512.png
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/base/JsonText.h"
#include "engine/render/DrawingRaster.h"
#include "engine/render/Pixels.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* Catalogue = "resources/Tools.catalog.json";
constexpr const char* Art = "Duster";
constexpr const char* PageColour = "#2b2b3a"; // the page's own background (web/shell.html)
constexpr const char* PlateColour = "#fff8ec";
// The art's share of the icon: inside the middle 80 %, which every launcher's mask keeps.
constexpr float ArtShare = 0.56f;

bool Inside(const json& rect, const json& point) {
    float x = rect[0], y = rect[1], w = rect[2], h = rect[3], px = point[0], py = point[1];
    return px >= x && px <= x + w && py >= y && py <= y + h;
}

// A label is no use on an icon this small: its text and the plate under it go.
json WithoutLabels(json drawing) {
    json kept = json::array();
    const json& shapes = drawing["shapes"];
    for (const json& shape : shapes) {
        if (shape.contains("text")) continue;
        bool plate = shape.contains("rect") && std::any_of(shapes.begin(), shapes.end(), [&](const json& s) {
                         return s.contains("text") && s.contains("at") && Inside(shape["rect"], s["at"]);
                     });
        if (!plate) kept.push_back(shape);
    }
    drawing["shapes"] = kept;
    return drawing;
}

struct Box {
    int x0, y0, x1, y1;
};

Box Opaque(const engine::Pixels& p) {
    Box b{p.width, p.height, 0, 0};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y).a > 8)
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    return b;
}

// Straight alpha over an opaque picture.
void Over(engine::Pixels& under, const engine::Pixels& art, Box from, int atX, int atY) {
    for (int y = from.y0; y < from.y1; ++y)
        for (int x = from.x0; x < from.x1; ++x) {
            const engine::Rgba8& s = art.At(x, y);
            engine::Rgba8& d = under.At(atX + x - from.x0, atY + y - from.y0);
            auto mix = [&](uint8_t a, uint8_t b) {
                return static_cast<uint8_t>(std::lround((a * s.a + b * (255 - s.a)) / 255.0));
            };
            d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255};
        }
}

engine::Result<engine::Pixels> Icon(const json& art, int size) {
    json plate = {{"size", {size, size}},
                  {"shapes",
                   {{{"rect", {0, 0, size, size}}, {"fill", PageColour}},
                    {{"ellipse", {size / 2.0, size / 2.0, size * 0.4, size * 0.4}}, {"fill", PlateColour}}}}};
    auto icon = engine::RasterizeDrawing(plate, "icon plate");
    if (!icon) return engine::Error{icon.Message()};
    // Drawn once to find where the art is, then again at the size that makes that part fit.
    auto probe = engine::RasterizeDrawing(art, Art);
    if (!probe) return engine::Error{probe.Message()};
    Box at = Opaque(probe.Value().pixels);
    if (at.x1 <= at.x0) return engine::Error{std::string(Art) + " draws nothing"};
    float scale = ArtShare * static_cast<float>(size) / static_cast<float>(std::max(at.x1 - at.x0, at.y1 - at.y0));
    const engine::Pixels& whole = probe.Value().pixels;
    auto drawn = engine::RasterizeDrawing(art, Art, nullptr, static_cast<int>(std::lround(whole.width * scale)),
                                          static_cast<int>(std::lround(whole.height * scale)));
    if (!drawn) return engine::Error{drawn.Message()};
    engine::Pixels& pixels = icon.Value().pixels;
    Box part = Opaque(drawn.Value().pixels);
    Over(pixels, drawn.Value().pixels, part, (size - (part.x1 - part.x0)) / 2, (size - (part.y1 - part.y0)) / 2);
    return std::move(pixels);
}

} // namespace

int main(int argc, char** argv) {
    std::string assets = TIDY_DEFAULT_ASSETS, out;
    CLI::App cli{"Draws the browser game's home-screen icons from the game's art.", "web_icons"};
    cli.add_option("--assets", assets, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_option("out", out, "Folder for icon-192.png and icon-512.png")->required()->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);

    std::ifstream in(fs::path(assets) / Catalogue, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto catalogue = engine::ParseJsonText(text.str());
    if (!catalogue || !catalogue.Value().contains("art") || !catalogue.Value()["art"].contains(Art)) {
        std::cerr << "web_icons: no art " << Art << " in " << (fs::path(assets) / Catalogue).string() << "\n";
        return 1;
    }
    json art = WithoutLabels(catalogue.Value()["art"][Art]);
    for (int size : {192, 512}) {
        fs::path file = fs::path(out) / ("icon-" + std::to_string(size) + ".png");
        auto icon = Icon(art, size);
        auto written =
            icon ? engine::WritePng(icon.Value(), file) : engine::Result<void>(engine::Error{icon.Message()});
        if (!written) {
            std::cerr << "web_icons: " << written.Message() << "\n";
            return 1;
        }
        std::cout << "wrote " << file.string() << "\n";
    }
    return 0;
}
