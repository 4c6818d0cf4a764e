#pragma once

#include "ui/controls/TextSliders.h"

/** A filter slot's coarse pitch read-out: the value text 13 high over the whole slider. */
class MorrowgladeCoarseTextSlider : public CoarseTextSlider
{
public:
    using CoarseTextSlider::CoarseTextSlider;

    void resized() override;
};

/** A filter slot's fine pitch read-out, laid out as the coarse one. */
class MorrowgladeFineTextSlider : public FineTextSlider
{
public:
    using FineTextSlider::FineTextSlider;

    void resized() override;
};
