// TEMPORARY: plain stand-ins for physics, pointer dispatch and animators so that main links while
// the Box2D, input and animation work is on its branch. That branch deletes this file.
#include <algorithm>
#include <map>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/data/Assets.h"
#include "engine/input/InputDispatch.h"
#include "engine/physics/Physics2D.h"

namespace engine {
// Everything an animator remembers here: the raised triggers, the named bools and the name last
// passed to Play. The transparent comparator std::less<> lets the const lookups search with a
// string_view directly, while insert, erase and operator[] are given a real std::string.
struct Animator::Impl { std::set<std::string, std::less<>> triggers; std::map<std::string, bool, std::less<>> bools; std::string state; };
Animator::Animator() : impl_(std::make_unique<Impl>()) {}
Animator::~Animator() = default;
// A trigger stays raised until ResetTrigger; no update step consumes it, and raising it twice
// equals raising it once.
void Animator::SetTrigger(std::string_view n) { impl_->triggers.insert(std::string(n)); }
void Animator::ResetTrigger(std::string_view n) { impl_->triggers.erase(std::string(n)); }
void Animator::SetBool(std::string_view n, bool v) { impl_->bools[std::string(n)] = v; }
// A name that was never set reads as false; find is used because operator[] would add an entry and
// cannot run in a const method.
bool Animator::GetBool(std::string_view n) const { auto it = impl_->bools.find(n); return it != impl_->bools.end() && it->second; }
bool Animator::IsTriggerSet(std::string_view n) const { return impl_->triggers.count(n) > 0; }
// Any name is accepted, in line with HasState, which answers true for all of them. Until the first
// call the state name is empty.
void Animator::Play(std::string_view s) { impl_->state = s; }
std::string Animator::CurrentStateName() const { return impl_->state; }
float Animator::CurrentStateLength() const { return 0.5f; }
bool Animator::HasState(std::string_view) const { return true; }
void Animator::Awake() {}
void Animator::Update() {}
void Collider2D::OnEnable() {}
void Collider2D::OnDisable() {}
void Collider2D::OnDestroy() {}
// Takes a world point into the component's local space, where offset and size apply without the
// object's position, rotation or scale.
static Vec2 L(const Component& c, Vec2 w) { Vec3 l = c.GetTransform().InverseTransformPoint({w.x, w.y, 0}); return {l.x, l.y}; }
// Edges count as inside: with offset 1 and size 2 on x, local x from 0 to 2 hits.
bool BoxCollider2D::ContainsPoint(Vec2 w) const { Vec2 p = L(*this, w); return std::abs(p.x - offset.x) <= size.x / 2 && std::abs(p.y - offset.y) <= size.y / 2; }
// Each axis yields the gap between the circle's centre and the box, or 0 when the centre lies
// within the box's span. For a box from 0 to 2 on both axes, centre (3, 1) and radius 1 give dx 1
// and dy 0, and 1 <= 1 counts as touching.
bool BoxCollider2D::OverlapsCircle(Vec2 c, float r) const { Vec2 mn, mx; WorldBounds(mn, mx); float dx = std::max({mn.x - c.x, 0.f, c.x - mx.x}), dy = std::max({mn.y - c.y, 0.f, c.y - mx.y}); return dx * dx + dy * dy <= r * r; }
// A negative scale swaps the two transformed corners, so min and max put them back in order.
void BoxCollider2D::WorldBounds(Vec2& mn, Vec2& mx) const { Vec3 a = GetTransform().TransformPoint({offset.x - size.x / 2, offset.y - size.y / 2, 0}), b = GetTransform().TransformPoint({offset.x + size.x / 2, offset.y + size.y / 2, 0}); mn = {std::min(a.x, b.x), std::min(a.y, b.y)}; mx = {std::max(a.x, b.x), std::max(a.y, b.y)}; }
// Centre and radius are recovered from the bounds, a square of side 2r, so offset and scale are
// handled in WorldBounds alone.
bool CircleCollider2D::ContainsPoint(Vec2 w) const { Vec2 mn, mx; WorldBounds(mn, mx); float r = (mx.x - mn.x) / 2; Vec2 c{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2}; return (w.x - c.x) * (w.x - c.x) + (w.y - c.y) * (w.y - c.y) <= r * r; }
bool CircleCollider2D::OverlapsCircle(Vec2 cc, float rr) const { Vec2 mn, mx; WorldBounds(mn, mx); float r = (mx.x - mn.x) / 2; Vec2 c{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2}; float d = r + rr; return (cc.x - c.x) * (cc.x - c.x) + (cc.y - c.y) * (cc.y - c.y) <= d * d; }
// The larger absolute axis scale keeps the shape a circle under uneven or mirrored scaling: radius
// 1 with scale (-2, 1) gives 2.
void CircleCollider2D::WorldBounds(Vec2& mn, Vec2& mx) const { Vec3 c = GetTransform().TransformPoint({offset.x, offset.y, 0}); Vec3 s = GetTransform().LossyScale(); float r = radius * std::max(std::abs(s.x), std::abs(s.y)); mn = {c.x - r, c.y - r}; mx = {c.x + r, c.y + r}; }
// Layer i becomes bit i, so layers 0 and 3 give 9. Unknown names add nothing, and a mask of 0
// matches no collider.
uint32_t LayerMask(std::initializer_list<std::string_view> names) { uint32_t m = 0; for (auto n : names) { int i = Runtime::Current().GetAssets().LayerIndex(n); if (i >= 0) m |= 1u << i; } return m; }
// Walks the object trees afresh for each query, so the empty enable and disable hooks above have
// no list to maintain. Disabled colliders are dropped afterwards.
static void All(std::vector<Collider2D*>& out) { for (Object* r : Runtime::Current().Roots()) r->GetComponentsInChildren(out, false); std::erase_if(out, [](Collider2D* c) { return !c->Enabled(); }); }
// The layer bit is tested first, which spares the shape test for colliders outside the mask.
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 c, float r, uint32_t mask) { std::vector<Collider2D*> all, out; All(all); for (auto* x : all) if ((mask >> x->GetObject().Layer()) & 1u && x->OverlapsCircle(c, r)) out.push_back(x); return out; }
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p, uint32_t mask) { std::vector<Collider2D*> all, out; All(all); for (auto* x : all) if ((mask >> x->GetObject().Layer()) & 1u && x->ContainsPoint(p)) out.push_back(x); return out; }
// Returns the first hit in tree-walk order, which need not be the nearest or topmost one; null
// when nothing is hit.
Collider2D* Physics2D::OverlapPoint(Vec2 p, uint32_t mask) { auto v = OverlapPointAll(p, mask); return v.empty() ? nullptr : v[0]; }
void PointerDispatcher::Down(Vec2) {}
void PointerDispatcher::Move(Vec2) {}
void PointerDispatcher::Up(Vec2) {}
} // namespace engine
