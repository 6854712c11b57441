// A drawing description (an art file, or one entry of an art catalogue) read as a sprite (size,
// pixels per unit, pivot) and rasterised as the game draws its pictures.
#include "engine/base/JsonText.h"
#include "engine/render/DrawingRaster.h"
#include "engine/render/Sprite.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto json = engine::ParseJsonText(fuzz::Text(data, size));
    if (!json) return 0;
    engine::Sprite sprite;
    (void)engine::ReadDrawingSprite(json.Value(), "fuzz.art.json", sprite);
    (void)engine::RasterizeDrawing(json.Value(), "fuzz.art.json");
    return 0;
}
