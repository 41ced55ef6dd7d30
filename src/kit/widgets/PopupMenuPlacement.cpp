/*
 * Rewrites popup menu options so that the menu opens inside the Host found near its target.
 * showWithinEditor goes through placeWithinEditor, which picks the half with more room, stretches
 * the host over it and hands JUCE a thin anchor at the target's edge. The host's bounds are shared
 * by all placements: each one overwrites those of the one before.
 */
#include "PopupMenuPlacement.h"

namespace varnik::PopupMenuPlacement
{
    namespace
    {
        constexpr int margin = 4;
        constexpr int leastRegionHeight = 48;
    }

    Host::Host()
    {
        setInterceptsMouseClicks (false, true);
        setAlwaysOnTop (true);
    }

    Host::~Host() = default;

    Host* findHost (juce::Component& component)
    {
        // Only direct children are examined at each level, so a host nested deeper inside a
        // sibling is not found.
        for (auto* level = &component; level != nullptr; level = level->getParentComponent())
            for (auto* child : level->getChildren())
                if (auto* host = dynamic_cast<Host*> (child))
                    return host;

        return nullptr;
    }

    juce::PopupMenu::Options placeWithinEditor (juce::PopupMenu::Options options)
    {
        constexpr int anchorRoom = 8;

        auto* target = options.getTargetComponent();

        if (target == nullptr)
            return options;

        auto* host = findHost (*target);

        if (host == nullptr)
            return options;

        // The host was found in a parent's child list, so its parent cannot be null here.
        auto& parent = *host->getParentComponent();
        const auto availW = juce::jmax (0, parent.getWidth() - 2 * margin);
        const auto availH = juce::jmax (0, parent.getHeight() - 2 * margin);
        const auto t = parent.getLocalArea (nullptr, options.getTargetScreenArea());

        const auto tw = juce::jmin (t.getWidth(), availW);
        const auto th = juce::jmin (t.getHeight(), availH);
        // Shifts a target that sticks out back inside the margins. In a parent 400 wide, availW is
        // 392; a target 30 wide at x 380 moves to 4 + 362 = 366 and so ends at 396.
        const auto x0 = t.getX() < margin ? margin : juce::jmin (t.getX(), margin + juce::jmax (0, availW - t.getWidth()));
        const auto y0 = t.getY() < margin ? margin : juce::jmin (t.getY(), margin + juce::jmax (0, availH - t.getHeight()));

        // In a parent 300 high the middle is 4 + 146 = 150. A target 20 high at y 200 has its
        // centre at 210, so the menu goes upwards into the 196 px between the margin and the
        // target.
        const auto downwards = y0 + th / 2 <= margin + availH / 2;
        const auto regionTop = downwards ? y0 + th : margin;
        const auto regionHeight = downwards ? availH + margin - (y0 + th) : y0 - margin;

        const juce::Rectangle<int> anchor (x0, downwards ? y0 + th : y0 - 1, juce::jmax (1, tw), 1);
        // With less than leastRegionHeight beside the target, the menu gets the whole area within
        // the margins and may cover the target.
        const auto region = regionHeight >= leastRegionHeight ? juce::Rectangle<int> (margin, regionTop, availW, regionHeight)
                                                              : juce::Rectangle<int> (margin, margin, availW, availH);

        // JUCE clips the anchor to the host less the menu's border: an anchor on the host's edge
        // would vanish and the menu would open at the host's corner instead of at its target.
        host->setBounds (region.getUnion (anchor.expanded (anchorRoom)).getIntersection (parent.getLocalBounds()));
        host->toFront (false);

        // The anchor goes back to screen coordinates, which JUCE expects even with a parent
        // component. Item 0 means no item, so a combo box's selected entry does not shift the menu
        // away from the anchor.
        return options.withParentComponent (host)
                      .withTargetScreenArea (parent.localAreaToGlobal (anchor))
                      .withPreferredPopupDirection (downwards ? juce::PopupMenu::Options::PopupDirection::downwards
                                                              : juce::PopupMenu::Options::PopupDirection::upwards)
                      .withItemThatMustBeVisible (0);
    }

    void showWithinEditor (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> onChosen)
    {
        if (auto* target = options.getTargetComponent())
            menu.setLookAndFeel (&target->getLookAndFeel());

        menu.showMenuAsync (placeWithinEditor (options), std::move (onChosen));
    }
}
