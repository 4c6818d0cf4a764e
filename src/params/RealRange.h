#pragma once

/** Sets a range kept as doubles with single-precision images; the float width is taken from the
    float ends, so float clamping and scaling agree with each other. */
template <typename Ranged>
void assignRealRange (Ranged& r, double newMinimum, double newMaximum) noexcept
{
    r.minimum = newMinimum;
    r.maximum = newMaximum;
    r.range = newMaximum - newMinimum;
    r.minimumF = (float) newMinimum;
    r.maximumF = (float) newMaximum;
    r.rangeF = r.maximumF - r.minimumF;
}
