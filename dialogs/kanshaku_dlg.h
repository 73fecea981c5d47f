// The ranks-and-titles dialog: the ruler edits the proposed assignment of his force's court ranks.
// It lists the officers whose rank changes, eight lines at a time, each comparing his rank, rank
// score, loyalty and four abilities now and after the change, counts the promotions and
// demotions, and offers six commands (promote by merit, automatic assignment, rank by rank, take
// ranks away, vacate all, undo all). Every command changes only the candidate's proposed holders:
// the values after the change are worked out on copies of the officer records, so nothing in the
// game changes before the driver applies the proposal. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "command/kanshaku_command.h"
#include "dialogs/cmd_dlg_base.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

class CIchiranRankList;

inline constexpr int kKanshakuDlgId = 956;
inline constexpr int kKanshakuPromoteId = 957;
inline constexpr int kKanshakuAutoId = 958;
inline constexpr int kKanshakuByRankId = 959;
inline constexpr int kKanshakuTakeId = 960;
inline constexpr int kKanshakuVacateId = 961;
inline constexpr int kKanshakuUndoId = 962;
inline constexpr int kKanshakuButtonSetId = 963;
inline constexpr int kKanshakuOkId = 964;
inline constexpr int kKanshakuBackId = 965;
inline constexpr int kKanshakuScrollId = 966;
inline constexpr int kKanshakuLines = 8;
// The rank-by-rank list: its first tab and its key guide, 72 once the proposal has changed in
// this run, else 12.
inline constexpr int kKanshakuRankTabs = 2;
inline constexpr int kKanshakuRankGuideChanged = 72;
inline constexpr int kKanshakuRankGuideSame = 12;

// The officer's record as the proposal would leave it, on a copy: the proposed rank (none when he
// has none) and his loyalty moved by the change, held to 0-255.
[[nodiscard]] CBushou KanshakuPreviewOf(const CCmdKanshakuParam& candidate, const CBushou& officer);
// The officers in the order the candidate's sort gives them under their proposed ranks (worked
// out on copies); the game's records in that order.
[[nodiscard]] std::vector<CBushou*> OrderKanshakuByProposal(const CCmdKanshakuParam& candidate,
                                                          const std::vector<CBushou*>& officers);
// The officer's merit class may take a rank of the grade: a class of 0-8 no higher than 9 - grade.
// An officer without a class (a ruler, no corps of a force) takes none, and grade 10 fits nobody.
[[nodiscard]] bool KanshakuClassFits(const CBushou* officer, int grade);

// One changed officer: name, rank now and after, rank score, loyalty and the four abilities now
// and after, the after values coloured by their direction (10 up, 11 down, 9 equal).
class CKanshakuListLineString : public CCmnControl {
public:
    CKanshakuListLineString();
    void Setup(int px, int py);
    void UpdateValues();
    void Update() override;
    void Draw() override;
    [[nodiscard]] const char* CellText(int cell) const { return cells[static_cast<std::size_t>(cell)].GetText(); }

    const CCmdKanshakuParam* param = nullptr;
    std::int32_t bushouId = -1;
    std::array<CParamString, 16> cells{};
    CPrimSprt rankArrow;
    std::array<CPrimSprt, 6> valueArrows{};
    int rankDirection = 0;  // 1 up, -1 down, 0 equal
};

class CCmdKanshakuDlgBase : public CCmdDlgBase {
public:
    CCmdKanshakuDlgBase();
    ~CCmdKanshakuDlgBase() override;

    void SetCandidate(CCmdKanshakuParam* candidate) { param = candidate; }
    [[nodiscard]] CCmdKanshakuParam* Candidate() const { return param; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;

    bool RunLoop();
    void DetachControls();
    void RefreshView();
    void FillLines();
    void UpdateGuide();
    void SetCaption();

    void OnPromote();
    void OnAutoAssign();
    void OnAssignByRank();
    void OnTakeRanks();
    void OnVacateAll();
    void OnUndoAll();

    // Whether promoting by merit would move anybody, without changing anything.
    [[nodiscard]] bool PromotionWouldMove();
    [[nodiscard]] int Promotions() const { return promotions_; }
    [[nodiscard]] int Demotions() const { return demotions_; }
    [[nodiscard]] int CaptionMessage() const { return caption_; }

    CCmdKanshakuParam* param = nullptr;
    std::uint8_t cancelRequested = 0;
    std::int32_t scrollTop = 0;

    SWinBack9 back;
    std::array<CPrimStretch9, 5> bands{};
    std::array<CStringButton, 6> commands{};
    std::array<CKoumokuParamString, 2> counts{};
    std::array<CKoumokuString, 9> headers{};
    std::array<CKanshakuListLineString, kKanshakuLines> lines{};
    CVScrollBar scrollBar;
    CCmnButtonSet buttonSet;
    CKeyGuideString keyGuide;

private:
    void SetupControls();
    // Places the officer at the rank in the proposal (taking him off any other), or leaves the
    // rank vacant for -1.
    void Place(int officer, int rank);
    void Vacate(int rank);
    // The grantable ranks less those a captive of the force holds.
    [[nodiscard]] std::vector<CRank*> RanksLessCaptives() const;
    void EndCommand();
    [[nodiscard]] bool AskWhenChanged(int message) const;
    // Each holder in the proposal's order takes the first empty rank of his rank's kind above his
    // own that his class fits, never above the rank of the holder before him. Placing moves them
    // (true when anyone moved); otherwise true as soon as anyone would.
    bool WalkPromotion(const std::vector<CRank*>& ranks, bool place);

    bool open_ = false;
    int caption_ = -1;
    int promotions_ = 0;
    int demotions_ = 0;
    std::array<char, 16> countTexts_[2]{};
};

// The rank list of the rank-by-rank command: the ranks with their locked rows, the rank shown
// first and whether its confirm control is open. The chosen rank, -1 when it was confirmed
// without one, -2 when it was cancelled.
struct SKanshakuRankChoice {
    std::vector<CRank*> ranks;
    std::vector<CRank*> locked;
    int shown = -1;
    bool confirmOpen = false;
};
[[nodiscard]] int RunKanshakuRankChoice(const SKanshakuRankChoice& request);
// The opened list made ready for the request: rows, mode, tabs, locks, the rank scrolled to,
// the confirm control and the key guide.
void SetupKanshakuRankList(CIchiranRankList& list, const SKanshakuRankChoice& request);
using KanshakuRankChoiceDouble = std::function<int(const SKanshakuRankChoice& request)>;
void InstallKanshakuRankChoiceDouble(KanshakuRankChoiceDouble stand);

// Runs the dialog over the candidate as the driver does; true on OK. Records "Dialog
// CCmdKanshakuDlgBase"; a double may stand in its place (null puts the real dialog back).
[[nodiscard]] bool RunKanshakuDialog(CCmdKanshakuParam& candidate);
using KanshakuDialogDouble = std::function<bool(CCmdKanshakuParam& candidate)>;
void InstallKanshakuDialogDouble(KanshakuDialogDouble stand);
