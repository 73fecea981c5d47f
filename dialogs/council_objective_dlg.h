// The objective dialogs of a council proposal: the player sets what the force, corps or city shall
// achieve within the period (the domestic values, the armament values), sees its difficulty and
// proposes it, or the same dialog shows an adopted objective read-only. What the dialogs share is
// the frame (header, title, difficulty, period, OK and cancel), the refusal of an objective already
// proposed in the council, and writing the objective on OK. Built on the caller's stack inside the
// animated window over the dimming filter. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "command/council_objective.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/council_info_controls.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/text_label.h"

class CCity;

inline constexpr int kHyoujouObjectiveOkId = 840;
inline constexpr int kHyoujouObjectiveCancelId = 841;
// Every proposed objective runs this many days.
inline constexpr int kHyoujouObjectiveDays = 360;

// The council an objective dialog serves.
struct SHyoujouMokuhyouContext {
    int scope = 0;  // 0 force, 1 corps, 2 city
    int forceId = -1;
    int gundanId = -1;
    int cityId = -1;
    const std::vector<CCity*>* targetCities = nullptr;
    const std::vector<CHyoujouMokuhyouParam>* proposals = nullptr;
};

// The council's cities: the force's for scope 0, the corps' for 1, the one city for 2.
void ListHyoujouCouncilCities(const SHyoujouMokuhyouContext& context, std::vector<CCity*>& out);

// The back of an 850 x 530 council dialog with the rule under its header.
void DrawHyoujouDlgBack(SWinBack9* back, CPrimStretch3* rule, const CCmnView& dialog);

// Why OK is greyed.
enum class EHyoujouRefusal { kNone, kNoTarget, kDuplicate };

class CHyoujouMokuhyouDlgBase : public CCmdDlgBase {
public:
    ~CHyoujouMokuhyouDlgBase() override;

    void SetContext(const SHyoujouMokuhyouContext* value);
    // Where OK writes the objective; may be null.
    void SetOutput(CHyoujouMokuhyouParam* value) { output_ = value; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    // The modal body: true for OK (the objective written).
    bool RunLoop();
    // View mode: the objective shown read-only with the period of the given days, until closed.
    void RunDisplay(const CHyoujouMokuhyouParam& objective, int days);

    // The objective as OK would write it now.
    [[nodiscard]] CHyoujouMokuhyouParam Candidate() const;
    [[nodiscard]] EHyoujouRefusal Refusal() const { return refusal_; }
    // The proposer an equal proposal was made by, -1 none.
    [[nodiscard]] int DuplicateProposer() const { return duplicateProposer_; }
    [[nodiscard]] bool ViewMode() const { return viewMode_; }

    SWinBack9 back;
    CPrimStretch3 rule;
    CKoumokuString title;
    std::array<CKoumokuParamString, 2> lines{};
    CCmnButtonSet buttonSet;
    CIconNanidoString nanido;
    CHyoujouHoushinSelHeader header;

protected:
    CHyoujouMokuhyouDlgBase(int kind, int controlId);

    [[nodiscard]] const SHyoujouMokuhyouContext* Context() const { return context_; }
    [[nodiscard]] const std::vector<CCity*>& Cities() const { return cities_; }
    [[nodiscard]] int Kind() const { return kind_; }
    // The targets as they stand.
    virtual void FillTargets(std::array<int, 5>& targets) const = 0;
    // The dialog's own controls: placed after the frame, drawn after the frame's lines.
    virtual void OpenOwn() = 0;
    virtual void CloseOwn() = 0;
    virtual void DrawOwn() = 0;
    // View mode: the objective's targets shown, fixed.
    virtual void ShowTargets(const CHyoujouMokuhyouParam& objective) = 0;
    // The difficulty of the candidate.
    [[nodiscard]] virtual int ComputeNanido(const CHyoujouMokuhyouParam& candidate) const = 0;
    // OK greyed with its reason, or enabled.
    void Judge(bool needsTarget, bool hasTarget);
    // A click on one of the dialog's own controls, inside the loop.
    virtual void HandleClick(int /*controlId*/) {}
    // The help of the dialog's own disabled controls under the pointer.
    virtual void RaiseOwnHelp() {}
    // The council's soldiers as the second line shows them: the force's, the corps' or the city's
    // cities, each city's soldiers kept within 0-100000.
    [[nodiscard]] int CouncilSoldiers() const;

    char infoText_[24] = {};

private:
    void RaiseHelp();
    [[nodiscard]] int CapturedId() const;

    int kind_;
    int controlId_;
    const SHyoujouMokuhyouContext* context_ = nullptr;
    CHyoujouMokuhyouParam* output_ = nullptr;
    std::vector<CCity*> cities_;
    EHyoujouRefusal refusal_ = EHyoujouRefusal::kNone;
    int duplicateProposer_ = -1;
    bool viewMode_ = false;
    bool open_ = false;
    bool endRequested_ = false;
    char periodText_[24] = {};
};

// ---------------------------------------------------------------------------------------------
// The domestic and armament dialogs: one category per value, raised in steps by a slider.

// A category of the domestic or armament dialog.
class CHyoujouMokuhyouCategory : public CCmnControl {
public:
    // The step of each slider position per city.
    using Steps = std::array<int, 5>;

    virtual void Setup(int px, int py, int w, int h, CCmnView* ownerView);
    // What the slider's position adds: the step times the cities, within the room below the
    // ceiling (0 when the total is above it).
    [[nodiscard]] int GetIncrement() const;
    // The target: the total plus the increment, within the ceiling.
    [[nodiscard]] int GetTarget() const;
    // View mode: the fixed value, and the slider at the position it reaches.
    void SetTarget(int value);
    void Draw() override;

    CCmnSwitchSlider slider;
    std::array<CTextLabel, 3> labels;  // caption, value, increment
    CPrimStretch9 plate;
    CCmnView* owner = nullptr;
    int category = 0;
    int current = 0;
    unsigned ceiling = 0;
    int cityCount = 0;
    int fixedTarget = -1;
    const Steps* steps = nullptr;
    int captionText = -1;
    // The label boxes (caption, value, increment) relative to the category.
    std::array<SViewRect, 3> boxes{};
    // The armament form shows the target and its difference; the domestic one the total plus the
    // increment and the increment.
    bool showsTarget = false;
};

class CHyoujouNaiseiMokuhyouCategory : public CHyoujouMokuhyouCategory {};
class CHyoujouGunbiMokuhyouCategory : public CHyoujouMokuhyouCategory {};

// The step tables: domestic 50-1000; armament trainings 50-400, public support 20-200.
[[nodiscard]] const CHyoujouMokuhyouCategory::Steps& GetHyoujouNaiseiSteps();
[[nodiscard]] const CHyoujouMokuhyouCategory::Steps& GetHyoujouGunbiSteps(int category);

template <class Category, int N>
class THyoujouStepMokuhyouDlg : public CHyoujouMokuhyouDlgBase {
public:
    void Update() override;

    std::array<Category, N> categories{};

protected:
    THyoujouStepMokuhyouDlg(int kind, int controlId) : CHyoujouMokuhyouDlgBase(kind, controlId) {}
    void FillTargets(std::array<int, 5>& targets) const override;
    void OpenOwn() override;
    void CloseOwn() override;
    void DrawOwn() override;
    void ShowTargets(const CHyoujouMokuhyouParam& objective) override;
    [[nodiscard]] int ComputeNanido(const CHyoujouMokuhyouParam& candidate) const override;
};

class CHyoujouNaiseiMokuhyouDlgBase : public THyoujouStepMokuhyouDlg<CHyoujouNaiseiMokuhyouCategory, 3> {
public:
    CHyoujouNaiseiMokuhyouDlgBase() : THyoujouStepMokuhyouDlg(hyoujou_kind::kNaisei, 769) {}
};

class CHyoujouGunbiMokuhyouDlgBase : public THyoujouStepMokuhyouDlg<CHyoujouGunbiMokuhyouCategory, 4> {
public:
    CHyoujouGunbiMokuhyouDlgBase() : THyoujouStepMokuhyouDlg(hyoujou_kind::kGunbi, 769) {}
};

extern template class THyoujouStepMokuhyouDlg<CHyoujouNaiseiMokuhyouCategory, 3>;
extern template class THyoujouStepMokuhyouDlg<CHyoujouGunbiMokuhyouCategory, 4>;
