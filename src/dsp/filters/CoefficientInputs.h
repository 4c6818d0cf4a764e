#pragma once

/** The input values a filter's coefficients were last computed from, so that updateCoefficients can skip
    the work while they hold. A NaN input never compares equal, so it always recomputes. */
template <int N>
class CoefficientInputs
{
public:
    /** True, remembering the new values, when any differs from the last call or after invalidate(). */
    bool changed (const double (&now)[N]) noexcept
    {
        bool same = valid;
        for (int k = 0; k < N; ++k)
            same = same && now[k] == last[k];
        if (same)
            return false;
        valid = true;
        for (int k = 0; k < N; ++k)
            last[k] = now[k];
        return true;
    }

    void invalidate() noexcept { valid = false; }

private:
    bool valid = false;
    double last[N] {};
};
