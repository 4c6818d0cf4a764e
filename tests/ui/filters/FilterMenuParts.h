#pragma once

#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/filters/FilterMenu.h"
#include "ui/shell/SettingsTestSupport.h"

/** One instance's parameters with an order table on them and a filter menu, as the main window has them. */
struct FilterMenuParts
{
    LookAndFeelScope scope;
    MorrowgladeAudioProcessor processor;
    Params& params = processor.getParams();
    FilterOrderTable orderTable = [this]
    {
        FilterOrderTable table;
        table.orderParam = params.filterOrder;
        return table;
    }();
    FilterMenu menu { params, params.filterCatalogue, orderTable };
};
