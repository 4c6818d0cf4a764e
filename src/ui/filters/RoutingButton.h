#pragma once

#include "ui/controls/ParamComponent.h"

#include <memory>
#include <vector>

class PopupDisplay;

/** The five routing diagrams in one 64 x 40 box: paths (stroked, with arrowheads) and the circles in
    chain order, plus the slot numbers of each chain order. */
struct RoutingDiagrams
{
    std::vector<juce::String> orderLabels;
    std::vector<juce::Path> paths;
    std::vector<std::vector<juce::Rectangle<float>>> numberAreas;
};

void buildRoutingDiagrams (RoutingDiagrams& diagrams);
/** Routing r's diagram with the digits of order o in its circles; empty outside the tables. */
juce::Path buildRoutingOptionIcon (const RoutingDiagrams& diagrams, int routing, int order);

/** One diagram of the routing menu; a press selects its routing. */
class FilterRoutingOption : public BaseColoredComponent
{
public:
    FilterRoutingOption (VelaParam* routingParam, int routing, juce::Path&& diagram);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    VelaParam* routingParam;
    const int routing;
    juce::Path diagramPath, framePath, frameOutline;
    juce::Colour dimColour;
    bool selected = false, hovered = false;

private:
    juce::Path sourceDiagram;
};

/** The popup of the five routing diagrams, numbered with the order it was opened with. */
class FilterRoutingMenu : public ParamComponent
{
public:
    FilterRoutingMenu (VelaParam* routingParam, int order);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;

    VelaParam* routingParam;
    int selectedRouting = 0;
    int order;
    std::vector<std::unique_ptr<FilterRoutingOption>> options;
    RoutingDiagrams diagrams;
    juce::Path outerPath, innerPath;
    juce::Rectangle<float> contentArea;
};

/** The current routing as a diagram numbered in the current chain order; the chevrons step the
    routing, a press on the diagram opens the menu of all five. */
class FilterRoutingButton : public ParamComponent
{
public:
    static constexpr const char* popupName = "FilterRouting";

    FilterRoutingButton (PopupDisplay* popupHost, VelaParam* routingParam, VelaParam* orderParam);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent& e) override { mouseMove (e); }
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;

    PopupDisplay* popupHost;
    VelaParam* routingParam;
    VelaParam* orderParam;
    int routing = 0, order = 0;
    int hoverZone = -1; // -1 outside, 0 diagram, 1 left chevron side, 2 right chevron side
    bool popupOpen = false;
    juce::Image hoverImage;
    juce::Path diagramPath, nextArrowPath, previousArrowPath;
    RoutingDiagrams diagrams;
    juce::Rectangle<float> diagramArea;
    juce::Colour arrowColours[2], diagramColours[2];

private:
    void fitDiagram();
    bool isMenuShown() const;
};
