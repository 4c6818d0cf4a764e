#include "core/ChangeMark.h"
#include "core/DisplayStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
/** Stores value over what is held: whether that marked the editor's shared timer. */
template <typename T>
bool marks (T& held, T value)
{
    ChangeMark::take();
    display::store (&held, value);
    return ChangeMark::take();
}

// Both zeros are one value: -0 and +0 in turn (a live value swinging around 0, rounded to the grid drawn)
// mark nothing, and what is stored is +0. Moving off 0 and back marks each time. A NaN marks when it
// comes and when it goes, not while it stays.
template <typename T>
void zerosAndChanges()
{
    const T tiny = (T) 1.0e-9;
    const T step = (T) display::drawable (1.0 / 524288.0);
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const struct
    {
        const char* what;
        T value;
        bool marks;
    } sequence[] = {
        { "-0 over +0", -T (0), false },
        { "a tiny negative, rounded", (T) display::drawable (-tiny), false },
        { "a tiny positive, rounded", (T) display::drawable (tiny), false },
        { "a tiny negative again", (T) display::drawable (-tiny), false },
        { "one step below 0", -step, true },
        { "back to -0", -T (0), true },
        { "+0", T (0), false },
        { "one step above 0", step, true },
        { "NaN", nan, true },
        { "NaN again", nan, false },
        { "-0 after NaN", -T (0), true },
    };

    T held = 0;
    for (const auto& s : sequence)
    {
        EXPECT_EQ (marks (held, s.value), s.marks) << s.what;
        if (s.value == T (0))
            EXPECT_FALSE (std::signbit (display::load (&held))) << s.what;
    }
}
} // namespace

TEST (DisplayStore, BothZerosAreOneValueForDoubleAndFloat)
{
    {
        SCOPED_TRACE ("double");
        zerosAndChanges<double>();
    }
    {
        SCOPED_TRACE ("float");
        zerosAndChanges<float>();
    }
}
