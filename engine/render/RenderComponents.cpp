/*
 * Ties the names of the render components and their fields to C++ types and member pointers, in
 * one chain of calls per component on the registry passed in. Values are converted by the
 * FieldCodec of each member's type, so a new field needs a type that has one.
 */
#include "engine/core/EngineComponents.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    // The codec of sortingLayer writes the layer's name, not its index: the default order of -1
    // goes out as a name too. Registered ahead of the two types below that inherit these fields.
    registry.Register<Renderer>("Renderer")
        .Field("sortingLayer", &Renderer::sortingLayer)
        .Field("sortingOrder", &Renderer::sortingOrder);
    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Inherits<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("upright", &SpriteRenderer::upright)
        .Field("withParentSprite", &SpriteRenderer::withParentSprite);
    // Has no Inherits<Renderer>, so a camera gets no sorting fields.
    registry.Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("background", &Camera::background);
    // Only the settings are listed; the live particles, the emission debt and the random generator
    // are private run-time state and stay out of the registry.
    registry.Register<ParticleSystem>("ParticleSystem")
        .Inherits<Renderer>()
        .Field("sprite", &ParticleSystem::sprite)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burst", &ParticleSystem::burst)
        .Field("spreadDeg", &ParticleSystem::spreadDeg)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("spinDeg", &ParticleSystem::spinDeg)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles);
}

} // namespace engine
