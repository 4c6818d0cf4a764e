/*
 * Drives the envelope one sample at a time and checks its output and state through attack, decay,
 * sustain, release and retrigger. The fixture binds the envelope to its own fields by pointer, so
 * a test changes an input by assigning a field between samples. The sample that sees the gate rise
 * only starts the attack and still returns 0, so tests spend one call on it first.
 */
#include "dsp/engine/VelocityADSR.h"

#include <gtest/gtest.h>

namespace
{
struct Adsr : testing::Test
{
    Adsr()
    {
        env.prepare (44100.0);
        env.gate = &gate;
        env.attack = &a;
        env.decay = &d;
        env.sustain = &s;
        env.release = &r;
        env.velocity = &velocity;
        env.velocitySensitivity = &sensitivity;
    }

    // Returns only the last sample's value, or 0 without touching the envelope when samples is 0.
    double run (int samples)
    {
        double y = 0.0;
        for (int i = 0; i < samples; ++i)
            y = env.process();
        return y;
    }

    VelocityADSR env;
    double gate = 0.0, a = 0.07, d = 0.5, s = 0.5, r = 0.3, velocity = 1.0, sensitivity = 1.0;
};
} // namespace

TEST_F (Adsr, AttackCurveDurationAndDecayToSustain)
{
    a = 0.5; // 0.625 s at time scale 5
    gate = 1.0;
    EXPECT_EQ (env.process(), 0.0) << "note-on sample moves idle to attack";
    const double samples = 0.625 * 44100.0;
    const double quarter = run ((int) (samples / 4));
    // u is about 0.25, so the expected curve gives 0.75 / 1.5 = 0.5: half the height after a
    // quarter of the time.
    const double u = (samples / 4 - 1) / samples;
    EXPECT_NEAR (quarter, 3 * u / (2 * u + 1), 1e-3);
    // About 6,890 samples remain past the attack's end, enough to be in decay but not yet in
    // sustain.
    run ((int) samples);
    EXPECT_EQ (env.state, VelocityADSR::decayState);
    run (5 * 44100);
    EXPECT_EQ (env.state, VelocityADSR::sustainState);
    EXPECT_DOUBLE_EQ (env.process(), 0.5);

    s = 0.8; // sustain follows at once
    EXPECT_DOUBLE_EQ (env.process(), 0.8);

    gate = 0.0;
    run (5 * 44100);
    EXPECT_EQ (env.state, VelocityADSR::idle);
    EXPECT_EQ (env.process(), 0.0);
}

TEST_F (Adsr, ZeroAttackJumpsToOneOnTheNextSample)
{
    a = 0.0;
    gate = 1.0;
    EXPECT_EQ (env.process(), 0.0);
    EXPECT_EQ (env.process(), 1.0);
    EXPECT_EQ (env.state, VelocityADSR::decayState);
}

TEST_F (Adsr, LegatoRetriggerRestartsAttackFromTheCurrentValue)
{
    a = 0.0;
    d = 0.5;
    gate = 1.0;
    run (2);
    const double midDecay = run (1000);
    // The value must lie strictly between sustain and peak, or a restart from the current value
    // could not be told from one at either level.
    ASSERT_LT (midDecay, 1.0);
    ASSERT_GT (midDecay, 0.5);
    env.retrigger = true;
    run (1);
    EXPECT_EQ (env.state, VelocityADSR::attackState);
    EXPECT_NEAR (env.segment.segmentStart, midDecay, 0.01);
}

TEST_F (Adsr, VelocitySensitivity)
{
    a = 0.0;
    gate = 1.0;
    velocity = 0.5;
    run (1);
    EXPECT_DOUBLE_EQ (env.process(), 0.5);
    sensitivity = 0.5;
    // Forcing sustain at level 1 leaves only the velocity factor: 1 - 0.5 * (1 - 0.5) = 0.75.
    env.state = VelocityADSR::sustainState;
    s = 1.0;
    EXPECT_DOUBLE_EQ (env.process(), 0.75);
}
