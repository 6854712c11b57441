#include "engine/input/InputDispatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/frame/DrawList.h"

namespace engine {
namespace {

Object* ParentOf(const Object& o) {
    const Transform* p = o.GetTransform().Parent();
    return p ? &p->GetObject() : nullptr;
}

// The nearest component on the object or its parents that handles I and takes input now.
template <class I>
Component* FindHandler(Object* from) {
    for (Object* o = from; o; o = ParentOf(*o))
        for (auto& c : o->Components())
            if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

// The receiver if it is still there and still takes input.
template <class I>
I* Live(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<I*>(c) : nullptr;
}

bool IsAtOrBelow(const Object* o, const Object* top) {
    for (; o; o = ParentOf(*o))
        if (o == top) return true;
    return false;
}

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

} // namespace

Object* PointerDispatcher::Raycast(Vec2 screen) const {
    Camera* camera = Camera::Main(runtime_);
    if (!camera) return nullptr;
    Vec2 world = camera->ScreenToWorldPoint({screen.x, screen.y, 100}).XY();
    std::vector<Collider2D*> hits = runtime_.Service<PhysicsWorld>().OverlapPoint(world, AllLayers);
    std::vector<DrawItem> items = CollectDrawList(runtime_);
    std::vector<const Object*> drawn; // objects of hit colliders that draw a sprite
    for (size_t i = items.size(); i-- > 0;) {
        const DrawItem& item = items[i];
        Object& o = item.component->GetObject();
        if (item.kind == DrawItem::Kind::Image || item.kind == DrawItem::Kind::Text) {
            if (item.raycastable && GraphicContains(item, world)) return &o;
        } else if (item.kind == DrawItem::Kind::Sprite && !hits.empty()) {
            for (Collider2D* c : hits)
                if (&c->GetObject() == &o) return &o;
        }
    }
    if (hits.empty()) return NearestPickable(world);
    // Hit colliders left here draw nothing: nearest the camera first, else the first switched on.
    Object* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : hits) {
        float z = c->GetTransform().Position().z;
        if (!best || z < bestZ) {
            best = &c->GetObject();
            bestZ = z;
        }
    }
    return best;
}

// Rings of growing radius around the point: the first that touches a collider taking a press or a
// drag gives the nearest one (nearest the camera among equals).
Object* PointerDispatcher::NearestPickable(Vec2 world) const {
    constexpr int Rings = 5;
    PhysicsWorld& physics = runtime_.Service<PhysicsWorld>();
    for (int ring = 1; ring <= Rings; ++ring) {
        float radius = MinPickupSize / 2 * static_cast<float>(ring) / Rings;
        Object* best = nullptr;
        float bestZ = 0;
        for (Collider2D* c : physics.OverlapCircle(world, radius, AllLayers)) {
            Object* o = &c->GetObject();
            if (!FindHandler<IPointerDownHandler>(o) && !FindHandler<IBeginDragHandler>(o)) continue;
            float z = c->GetTransform().Position().z;
            if (!best || z < bestZ) best = o, bestZ = z;
        }
        if (best) return best;
    }
    return nullptr;
}

PointerEvent PointerDispatcher::Event(Vec2 screen) const { return {screen, pressPosition_, screen - lastPosition_}; }

void PointerDispatcher::Down(Vec2 screen) {
    pressed_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = screen;
    Object* hit = Raycast(screen);
    pressObject_ = hit;
    inside_ = hit != nullptr;
    downReceiver_ = FindHandler<IPointerDownHandler>(hit);
    tapReceiver_ = FindHandler<IPointerTapHandler>(hit);
    beginDragReceiver_ = dragReceiver_ = endDragReceiver_ = nullptr;
    if (auto* h = Live<IPointerDownHandler>(downReceiver_)) h->OnPointerDown(Event(screen));
}

void PointerDispatcher::Exit(Vec2 screen) {
    Object* pressed = pressObject_.Get();
    Component* receiver = FindHandler<IPointerExitHandler>(pressed);
    if (!receiver) return; // no one listens: spare the hit test
    bool inside = IsAtOrBelow(Raycast(screen), pressed);
    bool left = inside_ && !inside;
    inside_ = inside;
    if (left) dynamic_cast<IPointerExitHandler*>(receiver)->OnPointerExit(Event(screen));
}

void PointerDispatcher::Move(Vec2 screen) {
    if (!pressed_) return;
    Exit(screen);
    PointerEvent e = Event(screen);
    lastPosition_ = screen;
    if (!dragging_ && Length(screen - pressPosition_) > Input::DragThreshold) {
        dragging_ = true;
        Object* from = pressObject_.Get();
        beginDragReceiver_ = FindHandler<IBeginDragHandler>(from);
        dragReceiver_ = FindHandler<IDragHandler>(from);
        endDragReceiver_ = FindHandler<IEndDragHandler>(from);
        if (auto* h = Live<IBeginDragHandler>(beginDragReceiver_)) h->OnBeginDrag(e);
    }
    if (dragging_)
        if (auto* h = Live<IDragHandler>(dragReceiver_)) h->OnDrag(e);
}

void PointerDispatcher::Up(Vec2 screen) {
    if (!pressed_) return;
    // A release away from the last position moves there first (it may begin a drag).
    if (screen != lastPosition_) Move(screen);
    PointerEvent e = Event(screen);
    bool wasDrag = dragging_;
    Ref<Component> up = downReceiver_, tap = tapReceiver_, end = endDragReceiver_;
    pressed_ = dragging_ = inside_ = false;
    pressObject_ = nullptr;
    downReceiver_ = tapReceiver_ = beginDragReceiver_ = dragReceiver_ = endDragReceiver_ = nullptr;

    if (auto* h = Live<IPointerUpHandler>(up)) h->OnPointerUp(e);
    if (wasDrag) {
        if (auto* h = Live<IEndDragHandler>(end)) h->OnEndDrag(e);
    } else if (auto* h = Live<IPointerTapHandler>(tap)) {
        // A tap needs the release over the same receiver as the press.
        if (FindHandler<IPointerTapHandler>(Raycast(screen)) == tap.Get()) h->OnPointerTap(e);
    }
}

} // namespace engine
