// The small display controls every council dialog shares: the header strip naming the council,
// its leader and the objectives its bodies pursue; the panel of one proposal laid out by its
// kind; and the difficulty caption with its icon. None takes input: the owning dialog fills and
// places them and draws them from its own draw. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/text_label.h"

class CHyoujouMokuhyouParam;

// The scope a council header shows: a city id 0-59 wins, then a corps id 0-119, else the force.
enum class EHyoujouScope { kCity, kGundan, kForce };
[[nodiscard]] EHyoujouScope GetHyoujouScope(int cityId, int gundanId);

// The 808 x 64 header strip at the top of a council dialog.
class CHyoujouHoushinSelHeader : public CCmnString {
public:
    static constexpr int kLabels = 8;

    CHyoujouHoushinSelHeader();
    // Keeps the owner, takes id -1 and the rectangle (relative to the owner) and sets the title
    // from the three ids, which the owner writes first.
    virtual void Setup(int px, int py, int w, int h, CCmnView* ownerView);
    void Draw() override;

    std::array<CTextLabel, kLabels> labels;
    CKoumokuString title;
    struct Portrait {
        CPrimStretch9 plate;
        CPrimSprt face;
    } portrait;
    CCmnView* owner = nullptr;
    int forceId = -1;
    int gundanId = -1;
    int cityId = -1;

private:
    void Fill();
};

// The 640 x 88 panel of one proposal.
class CHyoujouHyouketsuInfo : public CCmnControl {
public:
    static constexpr int kLabels = 18;

    virtual void Setup(int px, int py, int w, int h, CCmnView* ownerView) { SetRect(px, py, w, h, ownerView); }
    virtual void SetRect(int px, int py, int w, int h, CCmnView* ownerView);
    void Draw() override;

    std::array<CTextLabel, kLabels> labels;
    // Each label's box at the last draw, relative to the panel.
    std::array<SViewRect, kLabels> boxes{};
    CPrimStretch9 plate;
    CCmnView* owner = nullptr;
    const CHyoujouMokuhyouParam* proposal = nullptr;

private:
    // Fills and places the labels for the proposal's kind; false for a kind outside 0-4.
    bool Fill();
};

// A caption, the difficulty's icon and its name.
class CIconNanidoString : public CCmnControl {
public:
    CIconNanidoString();
    [[nodiscard]] virtual int GetNanido() const { return nanido; }
    virtual void SetNanido(int value) { nanido = value; }
    void Draw() override;

    CPrimStretch3 icon;
    std::array<CTextLabel, 2> labels;
    int nanido = 0;
};
