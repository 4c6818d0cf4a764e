/*
 * Follows a rising block peak at once and a falling one exponentially; process leaves the peak
 * standing, so the caller clears it between blocks.
 */
#include "AudioMeter.h"

#include "core/DisplayStore.h"

double AudioMeter::process()
{
    if (! (peak == peak)) // a NaN peak must not stick in the level
        peak = 0.0;

    if (peak >= level)
        level = peak;
    else
        level = coefficient * peak + (1.0 - coefficient) * level;

    if (levelOut != nullptr)
        display::store (levelOut, level > (double) silentLevel ? (float) level : 0.0f);
    if (clipOut != nullptr && peak > 1.0)
        display::store (clipOut, true);
    return level;
}
