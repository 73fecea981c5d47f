// The dialogs in which the player's officer calls a council of his force, a corps or a city: he
// chooses the seat on the map (a corps or city council with more than one possible), up to eight
// participants among the eligible officers, sees the days the gathering takes, and confirms or
// cancels. The dialog works on the driver's candidate: when it ends the candidate holds the seat
// and the participants, which the driver applies on OK. Built on the driver's stack inside the
// animated window over the dimming filter, opened, run modally, closed. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "command/council_candidates.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/hscroll_list.h"
#include "dialogs/step_allow.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

class CCity;

inline constexpr int kHyoujouOrderPickId = 836;
inline constexpr int kHyoujouOrderSeatId = 837;
inline constexpr int kHyoujouOrderOkId = 840;
inline constexpr int kHyoujouOrderCancelId = 841;
inline constexpr int kHyoujouOrderListId = 835;
// The most participants a council takes.
inline constexpr int kHyoujouOrderMaxParticipants = 8;

// One participant's card: the officer, his post mark and his route days to the seat.
class CListedHyoujouButton : public CBushouHyoujouButton {
public:
    struct Entry {
        std::int32_t key = -1;  // the officer
        std::uint8_t enabled = 1;
        std::int32_t mark = -1;  // 4 ruler, 5 corps leader, 6 governor, 7 another officer, -1 none
        std::int32_t days = 0;
    };
    Entry entry;

    void Draw() override;
};

using CHyoujouParticipantList =
    CHScrollList<CListedHyoujouButton, CListBushouBalloon, BUSHOU_ID, CBushouListLayout, CHScrollBar>;

// The post mark of an eligible officer: 4 the ruler, 5 a corps leader, 6 the governor of his
// present city, -1 an officer of post 12, else 7.
[[nodiscard]] int GetHyoujouParticipantMark(const CBushou* officer);

class CCmdHyoujouOrderDlg : public CCmdDlgBase {
public:
    ~CCmdHyoujouOrderDlg() override;

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    // Column 157: the officer's route days to the actor's present city (360 without a route).
    [[nodiscard]] const char* GetParamText(int column, const CBushou* officer, int* key) override;
    // The modal body: true for OK.
    bool RunLoop();

    void PickParticipants();
    void OnSeatButton();

    [[nodiscard]] EHyoujouOrder Kind() const { return kind_; }
    [[nodiscard]] const CCmdHyoujouParamBase* Candidate() const { return candidate_; }
    // The caption message shown last.
    [[nodiscard]] int CaptionMessage() const { return caption_; }
    [[nodiscard]] bool ListSet() const { return listSet_; }

    SWinBack9 back;
    std::array<CPrimStretch3, 2> separators{};
    CImageButton pickButton;
    CStringButton seatButton;
    CCmnButtonSet buttonSet;
    std::array<CKoumokuString, 3> captions{};
    CImageListParamString summary;
    CImageListParamString daysValue;
    CKoumokuParamString governor;  // the city council's
    CHyoujouParticipantList participantList;
    CCmnDlgStepAllow<SEIRYOKU_20_80_03_LAYER_ID, 13, 2> seatSteps;
    CCmnDlgStepAllow<SEIRYOKU_20_80_01_LAYER_ID, 9, 1> forceSteps;

protected:
    explicit CCmdHyoujouOrderDlg(EHyoujouOrder kind);
    void SetCandidates(CCmdHyoujouParamBase* candidate, CCmdHyoujouGundanParam* corps, CCmdHyoujouToshiParam* city) {
        candidate_ = candidate;
        corps_ = corps;
        city_ = city;
    }

private:
    [[nodiscard]] int SeatCount() const;
    // The seat is settled: chosen on the map, or the force council's, which has no choice (its
    // candidate never marks a seat valid).
    [[nodiscard]] bool SeatChosen() const { return candidate_->seatValid == 1 || kind_ == EHyoujouOrder::kForce; }
    [[nodiscard]] const char* SeatName() const;
    void Build();
    void RefreshView();
    void UpdateTexts();
    void FillItems();
    bool ChooseSeat();
    void ShowCaption(int message);
    void ShowSeatControls(bool on);
    void TakeParticipants();
    [[nodiscard]] int CapturedId() const;

    EHyoujouOrder kind_;
    CCmdHyoujouParamBase* candidate_ = nullptr;
    CCmdHyoujouGundanParam* corps_ = nullptr;
    CCmdHyoujouToshiParam* city_ = nullptr;
    CHyoujouParticipantList::EntryList items_;
    std::vector<int> shownParticipants_;
    bool open_ = false;
    bool listSet_ = false;
    bool noPreviousSeat_ = false;
    bool endRequested_ = false;
    int caption_ = -1;
    char captionText_[44] = {};
    char seatText_[41] = {};
    char rowText_[41] = {};
    char summaryText_[41] = {};
    char daysText_[24] = {};
};

// The driver hands each its candidate before Open.
class CCmdHyoujouSeiryokuDlgBase : public CCmdHyoujouOrderDlg {
public:
    CCmdHyoujouSeiryokuDlgBase() : CCmdHyoujouOrderDlg(EHyoujouOrder::kForce) {}
    void SetCandidate(CCmdHyoujouSeiryokuParam* candidate) { SetCandidates(candidate, nullptr, nullptr); }
};

class CCmdHyoujouGundanDlgBase : public CCmdHyoujouOrderDlg {
public:
    CCmdHyoujouGundanDlgBase() : CCmdHyoujouOrderDlg(EHyoujouOrder::kCorps) {}
    void SetCandidate(CCmdHyoujouGundanParam* candidate) { SetCandidates(candidate, candidate, nullptr); }
};

class CCmdHyoujouToshiDlgBase : public CCmdHyoujouOrderDlg {
public:
    CCmdHyoujouToshiDlgBase() : CCmdHyoujouOrderDlg(EHyoujouOrder::kCity) {}
    void SetCandidate(CCmdHyoujouToshiParam* candidate) { SetCandidates(candidate, nullptr, candidate); }
};

// The dialog's name as the call log records it.
[[nodiscard]] const char* GetHyoujouOrderDlgName(EHyoujouOrder kind);

// Runs the council's dialog over the candidate, as the driver does; true for OK. A test may stand
// a double in its place (null puts the real dialog back).
[[nodiscard]] bool RunHyoujouOrderDialog(EHyoujouOrder kind, CCmdHyoujouParamBase& candidate);
using HyoujouOrderDialogDouble = std::function<bool(std::string_view name, CCmdHyoujouParamBase& candidate)>;
void InstallHyoujouOrderDialogDouble(HyoujouOrderDialogDouble stand);

// The seat's city chosen on the map among the cities, by selection kind, with the title message;
// the city chosen or -1. A test may stand a double in its place.
using HyoujouSeatChoice = std::function<int(const std::vector<CCity*>& cities, int selectKind)>;
[[nodiscard]] int RunHyoujouSeatChoice(const std::vector<CCity*>& cities, int selectKind);
void InstallHyoujouSeatChoiceDouble(HyoujouSeatChoice stand);
