#pragma once

#include "core/DSPCap.h"

/** The block of a switched-off modulation slot: always 0. */
class DummyCap : public DSPCap
{
public:
    double process() override { return 0.0; }
};
