// The treasure grant's dialog: the ruler picks the recipient among his force's officers, then a
// treasure of the force's keeping, and sees what it would change for him (loyalty, the ability it
// raises, the two kinds of possession, its skill). Also the item lines that the confiscation
// dialog shows too: a treasure's skill with its effect, or its effect alone. The dialog writes
// only the candidate's recipient and treasure; the driver gives. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "command/meihin_commands.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/hscroll_list.h"
#include "dialogs/personnel_dialog_support.h"
#include "screens/mapinfo/list_balloons.h"
#include "screens/plate_support.h"
#include "ui/prims/prim.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kMeihinJuyoDlgId = 967;
inline constexpr int kMeihinJuyoOfficerListId = 968;
inline constexpr int kMeihinJuyoItemListId = 969;
inline constexpr int kMeihinJuyoButtonSetId = 972;
inline constexpr int kMeihinJuyoOkId = 973;
inline constexpr int kMeihinJuyoBackId = 974;
inline constexpr int kMeihinJuyoRecipientsId = 970;
inline constexpr int kMeihinJuyoItemsId = 971;

// The skill the treasure teaches as "name+level" (the level at most 9); empty without one.
void FormatMeihinSkill(const CItem* item, char* text, std::size_t size);

// A treasure's skill on a marker, then its effect text.
class CItemInfoEffectSkillString : public CCmnControl {
public:
    void Setup(CCmnView* owner, int px, int py);
    void SetText(const char* text);
    void Draw() override;

    CKoumokuString caption;
    CCmnMarkerString marker;
    CParamString text;
};

// A treasure's effect text alone.
class CItemInfoEffectOnlyString : public CCmnControl {
public:
    void Setup(CCmnView* owner, int px, int py);
    void Draw() override;

    CKoumokuString caption;
    CParamString text;
};

// The name, the value and whichever of the two effect lines fits the treasure shown (none: the
// effect line empty).
struct SMeihinItemInfo {
    CParamString name;
    CKoumokuParamString value;
    CItemInfoEffectSkillString skillLine;
    CItemInfoEffectOnlyString effectLine;

    void Setup(CCmnView* owner, int y, int valueX, int valueWidth);
    void Show(int itemId);
    void Draw();

private:
    std::array<std::array<char, 80>, 4> texts_{};
};

// What the treasure would change for the officer: loyalty now and after, the ability it raises,
// the two kinds of possession now and after, and its skill level now and after with the skill's
// description.
class CItemJuyoEffectWin : public CCmnControl {
public:
    void Setup(CCmnView* owner, int px, int py);
    void SetValues(int itemId, int officerId, bool holds5, bool holds4);
    void Draw() override;
    [[nodiscard]] const char* Label(int n) const {
        const char* text = labels[static_cast<std::size_t>(n)].GetText();
        return text != nullptr ? text : "";
    }
    [[nodiscard]] bool SkillShown() const { return skillShown_; }
    [[nodiscard]] const char* SkillMarker() const { return marker.GetText(); }

    std::array<CParamString, 16> labels{};
    CKoumokuString caption;
    CCmnMarkerString marker;
    std::array<CPrimSprt, 5> arrows{};

private:
    std::array<std::array<char, 80>, 16> texts_{};
    std::array<char, 48> markerText_{};
    bool skillShown_ = false;
};

// A recipient's card: his loyalty under his figure.
using CListedJuyoButton = CListedBushouCard<CBushouParam1ParamButton>;
// The post badge on a recipient's card: 4 a ruler, 5 a corps leader, 6 a governor, 7 a key
// retainer of his force, corps or city, -1 none.
[[nodiscard]] int GetJuyoRecipientBadge(const CBushou* officer);
using CMeihinJuyoRecipients = CHScrollList<CListedJuyoButton, CListBushouBalloon, BUSHOU_ID, CBushouParam1ListLayout, CHScrollBar>;

class CCmdMeihinJuyoDlgBase : public CCmdDlgBase {
public:
    CCmdMeihinJuyoDlgBase();
    ~CCmdMeihinJuyoDlgBase() override;

    void SetCandidate(CCmdMeihinJuyoParam* candidate) { param = candidate; }
    [[nodiscard]] CCmdMeihinJuyoParam* Candidate() const { return param; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    bool RunLoop();
    void DetachControls();
    void RefreshView();
    void ShowBushouInfo(int officer);
    void ShowItemInfo(int item);
    void ChooseFromBushouList();
    void ChooseFromItemList();
    [[nodiscard]] int CaptionMessage() const { return caption_; }

    CCmdMeihinJuyoParam* param = nullptr;
    std::uint8_t cancelRequested = 0;

    SWinBack9 back;
    CImageButton officerListButton;
    CImageButton itemListButton;
    std::array<CKoumokuString, 2> sections{};
    CParamString recipientName;
    std::array<CImageListKoumokuParamString, 2> officerValues{};
    CParamString post;
    SMeihinItemInfo itemInfo;
    CItemJuyoEffectWin preview;
    CMeihinJuyoRecipients recipients;
    CItemSimpleList items;
    CCmnButtonSet buttonSet;
    CKeyGuideString keyGuide;

private:
    void SetupControls();
    [[nodiscard]] int RecipientChoice() const;
    [[nodiscard]] int ItemChoice() const;

    bool open_ = false;
    bool listsSet_ = false;
    int caption_ = -1;
    std::array<std::array<char, 64>, 4> texts_{};
};

// Runs the dialog over the candidate as the driver does; true on OK. Records "Dialog
// CCmdMeihinJuyoDlgBase"; a double may stand in its place (null puts the real dialog back).
[[nodiscard]] bool RunMeihinJuyoDialog(CCmdMeihinJuyoParam& candidate);
using MeihinJuyoDialogDouble = std::function<bool(CCmdMeihinJuyoParam& candidate)>;
void InstallMeihinJuyoDialogDouble(MeihinJuyoDialogDouble stand);
