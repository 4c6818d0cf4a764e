/*
 * Both accessors return the address of a function-local static, so all callers share one object.
 */
#include "TempoDelayMath.h"

#include "core/TransportInfo.h"

namespace tempodelay
{
const double* unboundValue() noexcept
{
    static const double zero = 0.0;
    return &zero;
}

const TransportInfo* idleTransport() noexcept
{
    static const TransportInfo idle;
    return &idle;
}
} // namespace tempodelay
