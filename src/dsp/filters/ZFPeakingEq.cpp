/*
 * Starts a peaking equaliser with both integrator states at zero.
 */
#include "ZFPeakingEq.h"

ZFPeakingEq::ZFPeakingEq()
{
    reset();
}
