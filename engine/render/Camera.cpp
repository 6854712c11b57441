/*
 * Finds the main camera and converts between screen and world points by scale and offset alone;
 * rotation plays no part.
 */
#include "engine/render/Camera.h"

#include "engine/core/Runtime.h"

namespace engine {

Camera* Camera::Main(const Runtime& runtime) {
    // A tagged object whose camera is missing or disabled is passed over for the next.
    for (Object* o : runtime.FindWithTag("MainCamera"))
        if (auto* cam = o->GetComponent<Camera>(); cam && cam->Enabled()) return cam;
    return nullptr;
}

Camera* Camera::Main() { return Main(Runtime::Current()); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 at = GetTransform().Position();
    float ppu = PixelsPerUnit();
    // At the default size 1080 / 10.8 gives 100 pixels per unit, so screen x 1060 lies one unit
    // right of the camera.
    return {at.x + (screen.x - ScreenSize.x / 2) / ppu, at.y + (screen.y - ScreenSize.y / 2) / ppu, at.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 at = GetTransform().Position();
    float ppu = PixelsPerUnit();
    return {(world.x - at.x) * ppu + ScreenSize.x / 2, (world.y - at.y) * ppu + ScreenSize.y / 2, world.z - at.z};
}

} // namespace engine
