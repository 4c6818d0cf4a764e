#include "ui/filters/FilterVisualBase.h"

std::unique_ptr<FilterVisualBase> makeFilterVisual (int typeId)
{
    switch (typeId)
    {
        default:
            return std::make_unique<EmptyVisualizer>();
    }
}
