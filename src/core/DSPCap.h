#pragma once

/** The abstract signal block of the engine: one operation returning the next value. */
class DSPCap
{
public:
    virtual ~DSPCap() = default;
    virtual double process() = 0;
};
