/*
 * Simulates particles on the CPU. Play's burst and Update's steady rate both go through Emit,
 * which adds particles with random direction, speed and lifetime; Update then ages, moves and
 * drops them. Colour, size and world position are not stored but worked out from a particle on
 * request.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"

namespace engine {

void ParticleSystem::Awake() {
    rng_.seed(static_cast<unsigned>(GetId().index) * 2654435761u + 1u); // its own stream: never the game's
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    std::vector<ParticleSystem*> systems;
    if (withChildren) GetObject().GetComponentsInChildren(systems, true);
    else systems.push_back(this);
    // Particles still alive stay; only the fraction owed by the steady emission is dropped before
    // the burst.
    for (ParticleSystem* ps : systems) {
        ps->emitting_ = true;
        ps->emitDebt_ = 0;
        ps->Emit(ps->burst);
    }
}

void ParticleSystem::Stop(bool withChildren) {
    std::vector<ParticleSystem*> systems;
    if (withChildren) GetObject().GetComponentsInChildren(systems, true);
    else systems.push_back(this);
    for (ParticleSystem* ps : systems) ps->emitting_ = false;
}

// Past maxParticles the rest of the count is lost, not put off.
void ParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Local particles start at zero and follow the object, as WorldPositionOf applies its
    // transform later; world ones stay where they were emitted.
    Vec3 origin = worldSpace ? GetTransform().Position() : Vec3{};
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // 90 degrees is straight up: a spreadDeg of 60 gives 60 to 120.
        float angle = (90.0f + (unit(rng_) - 0.5f) * spreadDeg) * std::numbers::pi_v<float> / 180.0f;
        float speed = startSpeed * (0.5f + unit(rng_));
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        p.lifetime = startLifetime * (0.7f + 0.6f * unit(rng_));
        if (spinDeg != 0) {
            p.angle = 360 * unit(rng_);
            p.spin = spinDeg * (2 * unit(rng_) - 1);
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    float dt = GetRuntime().GetTime().DeltaTime();
    // Exponential, so that two half steps slow a particle as much as one whole step.
    const float keep = drag > 0 ? std::exp(-drag * dt) : 1;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    // Removal comes before emission, making room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        // Carries the fraction over: 0.8 particles a frame emits 0, then 1 with 0.6 left.
        emitDebt_ += emissionRate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(startColor.r, endColor.r), mix(startColor.g, endColor.g), mix(startColor.b, endColor.b),
            mix(startColor.a, endColor.a)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    return startSize + (endSize - startSize) * t;
}

Vec3 ParticleSystem::WorldPositionOf(const Particle& p) const {
    return worldSpace ? p.position : GetTransform().TransformPoint(p.position);
}

} // namespace engine
