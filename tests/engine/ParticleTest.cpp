// Particles that fall, slow down in the air and spin (a tidied room's confetti), beside plain ones
// that fly straight at their speed.
#include <cmath>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/EngineTest.h"

namespace tidytest {
namespace {

class ParticleTest : public EngineTest {
protected:
    engine::ParticleSystem& Burst(float gravity, float drag, float spinDeg) {
        auto& ps = *Make("Burst").AddComponent<engine::ParticleSystem>();
        // One burst and no steady emission keep the count at 40, and a lifetime of 10 outlasts the
        // 4 seconds the test steps through.
        ps.burst = 40;
        ps.emissionRate = 0;
        ps.spreadDeg = 0; // all straight up
        ps.startSpeed = 4;
        ps.startLifetime = 10;
        ps.gravity = gravity;
        ps.drag = drag;
        ps.spinDeg = spinDeg;
        return ps;
    }
};

TEST_F(ParticleTest, ConfettiFallsSlowsDownAndSpinsWhilePlainParticlesFlyStraight) {
    engine::ParticleSystem& plain = Burst(0, 0, 0);
    engine::ParticleSystem& confetti = Burst(8, 0.6f, 720);
    plain.Play();
    confetti.Play();
    // Checked before any frame has run: Play itself must put the whole burst out.
    ASSERT_EQ(confetti.Particles().size(), 40u);
    // Launch speeds are kept per index, so each plain particle is compared with its own start
    // rather than with startSpeed.
    std::vector<float> speeds;
    for (const auto& p : plain.Particles()) speeds.push_back(p.velocity.y);
    game.StepSeconds(1);
    for (size_t i = 0; i < plain.Particles().size(); ++i) {
        const auto& p = plain.Particles()[i];
        EXPECT_NEAR(p.velocity.y, speeds[i], 1e-4) << "no fall, no slowing";
        EXPECT_EQ(p.angle, 0);
    }
    int turned = 0;
    for (const auto& p : confetti.Particles()) {
        // Allows a launch at up to 1.5 times startSpeed: 6 * 0.549 - 5.6 is about -2.3. Gravity
        // under this drag takes off 8 * 0.752 in a second, so 0.7 leaves some slack.
        EXPECT_LT(p.velocity.y, 4 * 1.5f * std::exp(-0.6f) - 8 * 0.7f) << "slowed and pulled down";
        EXPECT_LE(std::abs(p.spin), 720);
        turned += p.spin != 0;
    }
    // A few of the 40 may have no spin, but at least 31 must turn.
    EXPECT_GT(turned, 30);
    game.StepSeconds(3);
    for (const auto& p : confetti.Particles()) EXPECT_LT(p.velocity.y, 0) << "falling by now";
}

} // namespace
} // namespace tidytest
