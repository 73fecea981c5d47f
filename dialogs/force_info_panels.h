// The information panels the force's command dialogs embed: who holds which post and what an
// order would change. They read the game's records when the owning dialog asks them to (their
// Set operations) and draw fixed layouts; only the two key-retainer panels react to the pointer
// (the hovered marker's skill description in the frame's hint line).
//
//   CCmdForceInfoShozokutyou  the head to whom key retainers are appointed
//   CCmdForceInfoGunJuushin   a force's ruler and its three key retainers
//   CCmdForceInfoGundanJuushin a corps' leader and its three key retainers
//   CCmdForceInfoJuushin      one candidate for one key-retainer post
//   CCmdTownJuuzokuritsu      a town's allegiance to up to four forces
//   CCmdBosshuuKouka          what confiscating a treasure takes from its owner
//
// Use: Setup once (id and place, relative to the dialog), set parent and layer, then the Set
// operation whenever the dialog's choice changes; Draw each frame. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/view.h"

class CItem;

// Key-retainer marker looks: the skill fits the post, or it does not.
inline constexpr int kJuushinMarkerMatching = 1;
inline constexpr int kJuushinMarkerDimmed = 6;
inline constexpr int kJuushinStyleMatching = 9;
inline constexpr int kJuushinStyleDimmed = 12;

// The officer's key-retainer skill (0-19), -1 none; and the kind (0-2) that skill serves, -1 none.
[[nodiscard]] int GetJuushinSkillOf(int officer);
[[nodiscard]] int GetJuushinSkillKind(int skill);
// Post 0 is the ruler's (or leader's), which every skill fits; post i (1-3) expects skill kind i - 1.
[[nodiscard]] bool JuushinSkillFitsPost(int skill, int post);

// One marker set to an officer's key-retainer skill in the look its post gives it (post -1: the
// kind k asked for instead).
void SetJuushinMarker(CCmnMarkerString& marker, int officer, bool matching);

class CCmdForceInfoShozokutyou : public CCmnControl {
public:
    void Setup(int controlId, int px, int py, int w, int h);
    // The officer's post title, name and key-retainer skill (an id outside 0-1299 changes nothing).
    void SetBushou(int officer);
    void Draw() override;

    std::array<CCmnString, 5> labels{};
    CCmnMarkerString marker;
    CPrimStretch9 plate;
    CPrimSprt face;
    int officerId = -1;
    int faceId = -1;
};

// A force's (or corps') head and three key retainers, each with the marker of his skill.
class CCmdForceInfoJuushinPanel : public CCmnControl {
public:
    void Setup(int controlId, int px, int py, int w, int h);
    // The four officers (head first), their faces; -1 for a group that does not exist.
    void SetOfficers(int group, const std::array<int, 4>& officers);
    // The titles, the group's name and the four markers.
    void RefreshTexts();
    // The four markers in their boxes and the panel on its layer in the current frame; and off again.
    void AddToFrame();
    void RemoveFromFrame();
    // While the pointer rests on a marker whose officer has a skill: its description as the hint.
    void Update() override;
    void Draw() override;
    // The hint the last update raised, -1 none (a game text id).
    [[nodiscard]] int HintText() const { return hint_; }

    std::array<CCmnString, 5> labels{};
    std::array<CCmnMarkerString, 4> markers{};
    std::array<CPrimStretch9, 4> plates{};
    std::array<CPrimSprt, 4> faces{};
    std::array<int, 4> officers{-1, -1, -1, -1};
    std::array<int, 4> faceIds{-1, -1, -1, -1};
    int group = -1;

protected:
    virtual int FirstMarkerId() const = 0;
    virtual int HeadTitle() const = 0;
    virtual const char* GroupName() const = 0;

private:
    int hint_ = -1;
};

class CCmdForceInfoGunJuushin : public CCmdForceInfoJuushinPanel {
public:
    // The force's ruler and its three key retainers (force 0-59).
    void SetForce(int force);

protected:
    int FirstMarkerId() const override { return 750; }
    int HeadTitle() const override { return 770; }
    const char* GroupName() const override;
};

class CCmdForceInfoGundanJuushin : public CCmdForceInfoJuushinPanel {
public:
    // The corps' leader and its three key retainers (corps 0-119).
    void SetGundan(int corps);

protected:
    int FirstMarkerId() const override { return 754; }
    int HeadTitle() const override { return 771; }
    const char* GroupName() const override;
};

// One candidate for key-retainer post kind 0-2.
class CCmdForceInfoJuushin : public CCmnControl {
public:
    void Setup(int controlId, int px, int py, int w, int h);
    void SetBushou(int officer, int postKind);
    void Draw() override;

    std::array<CCmnString, 10> labels{};
    CCmnMarkerString marker;
    // His rank, beside his force's flag.
    CIconMibunString rank;
    std::array<CPrimStretch9, 2> plates{};
    CPrimSprt face;
    int officerId = -1;
    int faceId = -1;
    int postKind = -1;

private:
    std::array<std::array<char, 64>, 4> texts_{};
};

// A town's allegiance: the shares of up to four forces, packed to the front.
class CCmdTownJuuzokuritsu : public CCmnControl {
public:
    void Setup(int controlId, int px, int py);
    // The town's slots and the chosen force's share; a force of 60 or more stands for the force of
    // the town's city.
    void SetTown(int town, int force);
    void Draw() override;

    std::array<CCmnString, 2> labels{};
    std::array<float, 4> shares{};
    std::array<int, 4> colours{-1, -1, -1, -1};
    std::array<int, 4> forces{-1, -1, -1, -1};
    // The gauge: its back and one part a force, as long as the force's share.
    CPrimStretch3 gaugeBack;
    std::array<CPrimBoxFill, 4> gaugeParts{};
    SForceFlagPrims flag;
    int townId = -1;
    int forceId = -1;

private:
    char shareText_[40] = {};
};

// What confiscating a treasure does to its owner: loyalty, the ability or value the item lends
// (less what his best other item of the same kind keeps), and the skill it carries.
class CCmdBosshuuKouka : public CCmnControl {
public:
    void Setup(int controlId, int px, int py);
    // The owner's items the dialog lists (kept as a copy).
    void SetItemList(const std::vector<const CItem*>& items);
    // The item (0-399) and its owner (0-1299); anything else changes nothing.
    void SetItem(int item);
    // Advances the row markers' blink (90 frames a cycle).
    void Update() override;
    void Draw() override;
    // Which row markers stand: loyalty, ability, the two fixed rows, skill.
    [[nodiscard]] std::array<bool, 5> MarkersShown() const;

    // 0-1 whether he keeps other items, 2-3 and 10 the mount row, 4-6 loyalty, 7-9 the ability,
    // 11-13 the skill (before, after, description), 15 the owner's name.
    std::array<CCmnString, 16> labels{};
    CKoumokuString caption;
    // The owner's force (its flag and title) and his city, beside the caption.
    CIconMibunString rank;
    CKoumokuParamString place;
    // The owner's face, the skill's plate and name, and the arrows between before and after.
    CPrimSprt face;
    CPrimStretch3 skillIcon;
    CTextLabel skillName;
    std::array<CPrimSprt, 5> markers{};
    int faceId = -1;
    int blink = 0;
    std::vector<const CItem*> itemList;
    int itemId = -1;
    int ownerId = -1;
    int loyaltyBefore = 0;
    int loyaltyAfter = 0;
    bool loyaltyShown = false;
    int abilityBefore = 0;
    int abilityAfter = 0;
    bool abilityShown = false;
    int skillBefore = 0;
    int skillAfter = 0;
    bool skillShown = false;

private:
    std::array<std::array<char, 50>, 16> texts_{};
};
