#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Mix-in for a component that draws with a skin of type T: it takes the skin from the nearest
    ancestor of the same kind that has one, as soon as it is placed under it, or from setSkin.
    While it has no skin it listens to its owner's hierarchy changes; once skinned it stops. */
template <typename T>
class VelaSkinElement : public juce::ComponentListener
{
public:
    explicit VelaSkinElement (juce::Component* ownerComponent) : owner (ownerComponent)
    {
        owner->addComponentListener (this);
    }

    ~VelaSkinElement() override
    {
        if (skin == nullptr)
            owner->removeComponentListener (this);
    }

    /** Gives the element its skin; null changes nothing. */
    void setSkin (T* newSkin)
    {
        if (newSkin == nullptr)
            return;

        if (skin == nullptr)
            owner->removeComponentListener (this);
        skin = newSkin;
        skinChanged();
    }

    T* getSkin() const noexcept { return skin; }

    void componentParentHierarchyChanged (juce::Component&) override
    {
        if (skin != nullptr || owner->getParentComponent() == nullptr)
            return;

        for (auto* c = owner->getParentComponent(); c != nullptr; c = c->getParentComponent())
        {
            auto* element = dynamic_cast<VelaSkinElement<T>*> (c);
            if (element == nullptr || element->skin == nullptr)
                continue;

            skin = element->skin;
            owner->removeComponentListener (this);
            skinChanged();
            return;
        }
    }

    /** Called after the skin was set or adopted. */
    virtual void skinChanged() {}

protected:
    T* skin = nullptr;

private:
    juce::Component* owner;

    JUCE_DECLARE_NON_COPYABLE (VelaSkinElement)
};
