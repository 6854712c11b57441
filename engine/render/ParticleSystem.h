// A simple particle emitter: while playing it emits at a rate (and a burst at play); particles fly
// with a random direction and speed, shrink and fade over their lifetime, and may fall, slow down
// in the air and spin (confetti). World-space particles stay where they were emitted when the
// system moves, so a moving system leaves a trail.
// Play and Stop act on the child systems too; stopping ends the emission and lets the particles
// already out die away.
#pragma once

#include <random>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    SpriteRef sprite;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float startSize = 0.2f; // world units
    float endSize = 0.05f;
    float startLifetime = 0.5f; // seconds
    float startSpeed = 1.0f;    // world units per second
    float emissionRate = 40;    // particles per second while playing
    int burst = 0;              // particles at each play
    float spreadDeg = 360;      // directions around "up"
    float gravity = 0;          // world units per second squared, downwards
    float drag = 0;             // share of its speed a particle loses per second in the air
    float spinDeg = 0;          // most degrees a second a particle turns (either way), from a random angle
    bool playOnAwake = false;
    bool worldSpace = true;
    int maxParticles = 300;

    struct Particle {
        Vec3 position; // world or local, as worldSpace says
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float angle = 0, spin = 0; // degrees, degrees a second
    };

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool IsEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // A particle's colour and size at its age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    Vec3 WorldPositionOf(const Particle& p) const;

    void Awake() override;
    void Update() override;

private:
    void Emit(int count);
    bool emitting_ = false;
    float emitDebt_ = 0;
    std::vector<Particle> particles_;
    std::minstd_rand rng_;
};

} // namespace engine
