#pragma once
// One card of the perk layout: a title, an icon, perhaps a perk skill from the pool, and what
// happens when the player picks it. PerkSystem::CreateSkillOption builds them by key.
#include <functional>
#include <memory>
#include <string>

class Skill;

// What a perk card does when it is picked.
using HKSCallback = std::function<void()>;

class PerkOption {
  public:
    // Sprite name of the card's icon; empty for none.
    std::string icon;
    // The card's title in the language current when the card was made.
    std::string title;
    // The pool skill the card grants; none for cards that only switch on a perk.
    std::shared_ptr<Skill> skill;
    HKSCallback onChosen;
    // Added to `count` at each pick of a repeatable card.
    int countStep = 0;
    int count = 0;
    // The card stays on offer after being picked.
    bool repeatable = false;

    // The player picked the card: runs its action, if it has one.
    void Choose() {
        if (onChosen) onChosen();
    }
};
