// Small pieces that the map screen's plates, the treasure dialogs, the mission letters and the
// command lists share: the test of two officers' home cities, the evaluation records of a city
// work and of a barracks work with the defaults their callers start from, the two item lists with
// their picture-cache slots, and the officer balloon of the army organisation dialogs.
#pragma once

#include <array>
#include <cstdint>

#include "dialogs/hscroll_list.h"
#include "lists/hensei_list.h"
#include "rules/naisei_gain.h"
#include "ui/toolkit/item_cards.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/view.h"

// Neither officer's home-city byte is 0. A byte outside 0-59 (such as none) counts as not 0, and
// so does an officer id without a record; home city 0 reads as none of the cities that may pair,
// so its officers stay out of the command lists.
[[nodiscard]] bool HaveNonzeroHomeCities(int officerA, int officerB);

// The city-work evaluation record with the defaults its callers start from: no actor and no
// workers, no helping officer, combination, work kind, plan or facility; ability 3; the plan fits;
// the gain limited to the room below the city's ceiling; every bonus.
struct CWorkEvalArgs : SNaiseiCandidate {
    CWorkEvalArgs() { Reset(); }
    void Reset();
};

// The barracks evaluation record with its defaults: no actor, no helping officer, troop class 3
// (no aptitude bonus), no plan (which would fit), facility or combination, no city, the gain
// limited to the room below the training ceiling.
struct CHeishaEvalArgs : SHeishaCandidate {
    CHeishaEvalArgs();
};

// An item card of a scroll list: the entry the list copies in, the card's item kept in step.
template <class Card>
class CItemListButton : public Card {
public:
    struct Entry {
        std::int32_t key = -1;
        std::int32_t second = 0;
        std::uint8_t enabled = 1;
    };
    Entry entry;
};
using CItemSimpleListButton = CItemListButton<CItemSimpleButton>;
using CItemOwnerListButton = CItemListButton<CItemOwnerButton>;

// The item lists of the treasure grant and confiscation dialogs. Each shown item keeps the
// picture-cache slot (item index + 1) mod 6 while the list scrolls: button i of the six holds
// item first - 1 + i and gets slot (first + i) mod 6, so no two shown items share a slot and an
// item's loaded picture stays where it is.
template <class Button, class Layout>
class CItemCardList : public CHScrollList<Button, CListBalloon, ITEM_ID, Layout, CHScrollBar> {
public:
    using Base = CHScrollList<Button, CListBalloon, ITEM_ID, Layout, CHScrollBar>;
    void Update() override {
        Base::Update();
        for (int i = 0; i < Base::kButtons; ++i) {
            Button& b = this->buttons[static_cast<std::size_t>(i)];
            b.pictureSlot = (this->firstIndex + i) % kItemPictureSlots;
            b.itemId = b.entry.key;
            b.itemEnabled = b.entry.enabled != 0;
        }
    }
};
using CItemSimpleList = CItemCardList<CItemSimpleListButton, CItemSimpleListLayout>;
using CItemOwnerList = CItemCardList<CItemOwnerListButton, CItemOwnerListLayout>;

// The officer balloon of the army organisation dialogs: the unit panel at the balloon's place,
// drawn; in its second pass, while the panel shows a unit with a leader, what is queued on the
// 2-D list so far (the panel with it) is drawn at once, before what the frame queues later.
class CCmdHenseiBalloon : public CCmnControl {
public:
    void Draw() override;
    void DrawPass() override;
    // Over the hovered one of a unit row's three faces whose officer (officers[k]) is valid: the
    // unit's panel at the face's x, 162 above it from row 2 on, 10 below it for rows 0 and 1;
    // hidden when no such face is hovered.
    void PlaceOverFace(const CButai* unit, const std::array<CCmnControl, 3>& faces, const std::array<int, 3>& officers,
                       int row);

    SButaiInfoPanel panel;
};
