// The dialogs of the diplomacy menu's commands that the player runs over their candidates: the
// envoy commands (the alliance, goodwill, the truce and the reinforcement request), and the
// breaking of an agreement (below).
// The envoy dialogs share one design: the target force chosen on the map (step 0, the dialog hidden), the target
// panel (the force's name, its ruler's closeness and whereabouts, the mission's merit), for the
// alliance, the truce and the request the favours spent and the chance they give (the request
// first the city its ally is to attack or defend, chosen on the map too), and the envoy panel over the strip of envoy
// cards (his ability, chance, the officers he would visit, his days and road). The player walks
// the candidate's step; OK works once an envoy is chosen. What the commands differ in lives in a
// row of traits. The dialog writes only into the candidate and refreshes it after every change;
// the command's driver writes the letter. Built on the driver's stack inside the animated window
// over the dimming filter, opened, run modally, closed, destroyed. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "command/agreement_break.h"
#include "command/diplomacy_candidates.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/force_selectors.h"
#include "dialogs/step_allow.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kEnvoyDlgId = 940;
inline constexpr int kEnvoyDlgListButtonId = 941;
inline constexpr int kEnvoyDlgTargetButtonId = 942;
inline constexpr int kEnvoyDlgFavourId = 944;
inline constexpr int kEnvoyDlgListId = 952;
inline constexpr int kEnvoyDlgButtonSetId = 953;
inline constexpr int kEnvoyDlgOkId = 954;
inline constexpr int kEnvoyDlgCancelId = 955;

// What the envoy dialogs differ in.
struct SEnvoyDlgTraits {
    const char* name;
    int letterKind;        // the command code
    int guideText;
    int height;            // of the window; the anchor is found for 54 more
    int selectKind;        // the screen mode of the map's choice
    int lastStep;          // the step at which OK works
    int targetCaption;     // step 0
    int noEnvoyOwed;       // no envoy yet, while favours are owed and none spent (alliance)
    int noEnvoy;           // no envoy yet
    std::array<int, 3> chosen;  // envoy chosen: mode 3, modes 1, 4 and 5, the others
    int okHintMode3;       // the hint over OK at the last step in mode 3
    int tabSet;            // of the officer list window
    int valueCap;          // the value that makes the mission certain
    int baseMerit;
    bool favours;
    int separatorY;        // the first rule; with favours a second at 267
    int envoyY;            // the envoy section's top
    int okY;
    int stepStrip;         // the step indicator: 0 three steps, 1 two, 2 the truce's three, 3 four
    bool truceBytes;       // the target panel shows the truce byte beside the alliance byte
    int firstPanelStep;    // the steps before it are the map's; the panels show from it
    int favourStep;        // a favour chosen before the panels show brings this step
    bool citySection;      // the request's city to attack or defend, below the target
    int cityCaption;       // the guide while the city is chosen on the map
    int favourY;           // the favour section's top
    bool demand;           // the demand's target: a thing demanded of a force, chosen with it on the map
    int targetLabel;       // the first section's label
    int chosenMode0;       // envoy chosen in mode 0 (-1: as the others)
    bool advice;           // the surrender advice: its adviser, forecast, rows and grade
    bool systemCity;       // another officer's command shows the first system button too, on the target ruler's home
};

[[nodiscard]] const SEnvoyDlgTraits& EnvoyDlgTraits(int letterKind);

// The chance in per cent of a mission value against the value that makes it certain.
[[nodiscard]] int GetEnvoyChance(int value, int cap);
// The OK and cancel image kinds of a diplomacy dialog in a decision mode; -1 hides the button.
[[nodiscard]] std::pair<int, int> EnvoyDlgButtonKinds(int mode);
// The merit figure of a mission of the kind (30-35) at the value: at value 0 the double of the
// value at the cap, falling to 0 at twice the cap; 0 for another kind.
[[nodiscard]] int GetGaikouMerit(int letterKind, int value);
// The value of a mission of the kind from the actor's force to the target with favours and an
// envoy (-1 none): the terms of the proposal with the bonus of a facility of kind 3; 0 when
// either force is missing. The request's extras are its attack and defence cities.
[[nodiscard]] int GetEnvoyMissionValue(int letterKind, int actorForce, int targetForce, int favours, int envoy,
                                       int extra1 = -1, int extra2 = -1);
// The system text of the surrender advice's grade of chance at the mission value: certain, 90 per
// cent and more, 70 and more, below.
[[nodiscard]] int GetKankokuGradeText(int value);
// The merit of the kind for the envoy (-1 none) between the forces, no favours spent.
[[nodiscard]] int GetEnvoyMerit(int letterKind, int actorForce, int targetForce, int envoy);

// The candidate's fields the dialog walks, wherever the candidate keeps them.
struct SEnvoyDlgView {
    std::int32_t* step = nullptr;
    std::int32_t* mode = nullptr;
    std::uint8_t* listsGiven = nullptr;
    std::uint8_t* envoyFixed = nullptr;
    std::int32_t* forceCount = nullptr;
    CRecordList<CBushou, kDiplomacyListCapacity>* envoyList = nullptr;
    CRecordList<CCity, 60>* cityList = nullptr;  // offered for the target's choice

    template <class Candidate>
    static SEnvoyDlgView Of(Candidate& c, CRecordList<CCity, 60>& cities) {
        return {&c.step, &c.mode, &c.listsGiven, &c.envoyFixed, &c.forceCount, &c.envoyList, &cities};
    }
};

class CCmdEnvoyDlg : public CCmdForceOrderDlg {
public:
    ~CCmdEnvoyDlg() override;

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    // Column 153: the officer's mission days, "%d"; any other column the empty text.
    [[nodiscard]] const char* GetParamText(int column, const CBushou* officer, int* key) override;

    // The modal body: true for OK; the candidate is refreshed on leaving.
    bool RunLoop();
    void DetachControls();

    void ChooseTarget(int previousStep);
    // The request's city on the map, from the step the dialog stood at.
    void ChooseCity(int previousStep);
    // The demand's city and kind on the map (and, for an officer, whom), until one is had or the
    // map is left.
    void ChooseDemand(int previousStep);
    void SetDemand(int city, int kind, int value);
    // The acting force's officer held in the force's cities: the one there is, or the one chosen
    // in the officer list; -1 none.
    [[nodiscard]] int ChooseDemandedOfficer(int force);
    void OnTargetButton();
    void OnCityButton();
    void OnOngiChosen();
    void ChooseEnvoy();

    [[nodiscard]] int Step() const { return view_.step != nullptr ? *view_.step : 0; }
    [[nodiscard]] const SDiplomacyLead* Lead() const { return lead_; }
    [[nodiscard]] int Favours() const { return favours_ != nullptr ? static_cast<int>(*favours_) : 0; }
    // The candidate's value of the mission with f favours (-1 the chosen ones) and the officer
    // (-1 none).
    [[nodiscard]] int Value(int favours, int officer) const;
    // The officer's mission days at the chosen favours, kept for the dialog's life.
    [[nodiscard]] int Days(int officer);

    const SEnvoyDlgTraits& traits;

    std::array<CKoumokuString, 3> labels{};  // target, favours, envoy
    std::array<CParamString, 2> relationValues{};
    std::array<CCmnMarkerString, 2> relationMarkers{};
    std::array<CKoumokuParamString, 8> targetRows{};  // the last four the advice's alone
    std::array<CKoumokuParamString, 2> favourRows{};
    std::array<CCmnSkillMarkerString, 2> skillMarkers{};
    CStringButton targetCityButton;
    CKoumokuString cityLabel;
    std::array<CKoumokuParamString, 2> cityRows{};  // own or foreign, its owner
    CCmdForceShiyouOngi favour;
    CCmnDlgStepAllow<SEIRYOKU_20_40_03_LAYER_ID, 31, 3> steps3;
    CCmnDlgStepAllow<SEIRYOKU_20_40_01_LAYER_ID, 17, 2> steps2;
    CCmnDlgStepAllow<SEIRYOKU_20_40_06_LAYER_ID, 33, 3> steps6;
    CCmnDlgStepAllow<SEIRYOKU_20_40_05_LAYER_ID, 36, 4> steps5;
    CCmnDlgStepAllow<SEIRYOKU_20_40_02_LAYER_ID, 30, 3> steps2b;

protected:
    explicit CCmdEnvoyDlg(int letterKind);

    // The candidate, the cities its target is chosen among, and its own refresh and mission days.
    template <class Candidate>
    void Bind(Candidate* c, CRecordList<CCity, 60>* cities, void (Candidate::*refresh)(),
              int (Candidate::*days)(int) const) {
        lead_ = c;
        if (c == nullptr) return;
        view_ = SEnvoyDlgView::Of(*c, *cities);
        refresh_ = [c, refresh] { (c->*refresh)(); };
        days_ = [c, days](int officer) { return (c->*days)(officer); };
        if constexpr (requires { c->GetEnvoyRouteLength(0); }) {
            route_ = [c](int officer) { return c->GetEnvoyRouteLength(officer); };
        } else {
            route_ = [c](int officer) { return c->RouteToTargetRuler(officer, false); };
        }
        if constexpr (requires { c->ongiUsed; }) {
            favours_ = &c->ongiUsed;
            setTarget_ = [c](int force) { c->SetTargetForce(force); };
        } else {
            setTarget_ = [c](int force) { SetDiplomacyTarget(*c, force); };
        }
    }

    // The candidate the dialog works on, and the candidate's own operations.
    SDiplomacyLead* lead_ = nullptr;
    SEnvoyDlgView view_;
    std::uint32_t* favours_ = nullptr;
    std::function<void()> refresh_;
    std::function<int(int officer)> days_;
    std::function<int(int officer)> route_;
    std::function<void(int force)> setTarget_;
    // The request's city: its lists, the city itself and its choice.
    CCmdYouseiParam* request_ = nullptr;
    CCmdYoukyuuParam* demand_ = nullptr;
    // The advice's own candidate (its forecast and its adviser).
    CCmdKankokuParam* advice_ = nullptr;
    // After a target force was taken from the map.
    virtual void OnTargetChosen() {}
    // The mark on an envoy's card: 8 for the officer the target's ruler holds a grudge against.
    [[nodiscard]] virtual int EnvoyMark(int officer) const;

private:
    [[nodiscard]] int ActorForce() const;
    [[nodiscard]] CCmnControl& StepStrip();
    void SetStepShown(int step);
    [[nodiscard]] int Stock() const;
    [[nodiscard]] int FirstEnvoyStep() const { return traits.lastStep - 1; }
    [[nodiscard]] bool PanelsShown(int step) const { return step >= traits.firstPanelStep && step <= traits.lastStep; }
    [[nodiscard]] std::pair<int, int> TargetCities() const;
    void ShowCityPanel(bool show);
    void SelectTargetCity(int city);
    [[nodiscard]] bool ChooseOnMap();
    [[nodiscard]] CDevOrderOfficerList::EntryList BuildEntries() const;
    [[nodiscard]] int EnvoyRows() const { return traits.favours ? 5 : 3; }
    void SetUpControls();
    void SetButtonKinds();
    void UpdateControls();
    void SetGuideText();
    void ShowAcceptHint();
    void ShowTargetPanel(bool show);
    void ShowOngiPanel(bool show, int favours);
    void ShowEnvoyPanel(bool show, int officer);
    [[nodiscard]] int ChosenMessage() const;
    [[nodiscard]] int NoEnvoyMessage() const;

    bool open_ = false;
    int endResult_ = -1;
    int shownFavours_ = -2;
    int shownEnvoy_ = -2;
    std::unordered_map<int, int> days_cache_;
    std::array<std::array<char, 40>, 8> targetTexts_{};
    std::array<std::array<char, 40>, 2> favourTexts_{};
    std::array<std::array<char, 16>, 2> relationTexts_{};
    std::array<std::array<char, 40>, 2> cityTexts_{};
    std::array<char, 16> paramText_{};
};

// The alliance's dialog over its candidate.
class CCmdDoumeiDlgBase : public CCmdEnvoyDlg {
public:
    CCmdDoumeiDlgBase();
    void SetCandidate(CCmdGaikouParam* candidate);
};

// The goodwill's dialog over its candidate.
class CCmdShinzenDlgBase : public CCmdEnvoyDlg {
public:
    CCmdShinzenDlgBase();
    void SetCandidate(CCmdShinzenParam* candidate);
};

// The truce's dialog over its candidate (the alliance's).
class CCmdTeisenDlgBase : public CCmdEnvoyDlg {
public:
    CCmdTeisenDlgBase();
    void SetCandidate(CCmdGaikouParam* candidate);
};

// The reinforcement request's dialog over its candidate.
class CCmdYouseiDlgBase : public CCmdEnvoyDlg {
public:
    CCmdYouseiDlgBase();
    void SetCandidate(CCmdYouseiParam* candidate);
};

// The demand's dialog over its candidate.
class CCmdYoukyuuDlgBase : public CCmdEnvoyDlg {
public:
    CCmdYoukyuuDlgBase();
    void SetCandidate(CCmdYoukyuuParam* candidate);
};

// The surrender advice's dialog over its candidate: the envoy dialogs' design with the adviser's
// words on the chosen force (once per force; his voice each time it is chosen), the envoys he
// expects to succeed first, the force's ruler, its allies and the merit, and the envoy's grade of
// chance.
class CCmdKankokuDlgBase : public CCmdEnvoyDlg {
public:
    CCmdKankokuDlgBase();
    void SetCandidate(CCmdKankokuParam* candidate);
    [[nodiscard]] const CCmdKankokuParam* Candidate() const { return advice_; }
    // The envoy chosen takes his draw with him.
    void Update() override;
    void Draw() override;
    // Column 155: flag 1 and text 996 for an envoy the adviser expects to succeed; the others as
    // the envoy dialogs give them.
    [[nodiscard]] const char* GetParamText(int column, const CBushou* officer, int* key) override;
    // The envoy the adviser names: the player's officer when he is among those scanned, else the
    // first, the adviser himself only when he is alone; the likely envoys first, then all.
    [[nodiscard]] int SuggestedEnvoy() const;
    [[nodiscard]] int EnvoyMark(int officer) const override;

    CJogenString adviserWords;

protected:
    void OnTargetChosen() override;

private:
    int spokenForce_ = -1;  // the force of the adviser's last text
    int drawnEnvoy_ = -1;   // the envoy whose draw the candidate holds
    std::array<char, 16> likelyText_{};
};

// The demand's choice on the map: the gold, food and officer cities as the window's three modes,
// the city preselected (-1 none); the city picked (-1 none) and the mode it was picked in. A test
// may stand a double in its place (null puts the map's selection back).
struct SDemandPick {
    int city = -1;
    int kind = 0;
};
using YoukyuuCityChoice = std::function<SDemandPick(const std::array<std::vector<CCity*>, 3>& lists, int current)>;
[[nodiscard]] SDemandPick RunYoukyuuCityChoice(const std::array<std::vector<CCity*>, 3>& lists, int current);
void InstallYoukyuuCityChoiceDouble(YoukyuuCityChoice stand);
// The officer list's choice among the held officers; -1 none. A test may stand a double in.
using DemandedOfficerChoice = std::function<int(const std::vector<CBushou*>& officers)>;
void InstallDemandedOfficerChoiceDouble(DemandedOfficerChoice stand);

// The request's city choice on the map: the attack and the defence cities as the window's two
// modes, the city preselected (-1 none); the city picked or -1. A test may stand a double in its
// place (null puts the map's selection back).
using YouseiCityChoice =
    std::function<int(const std::vector<CCity*>& attack, const std::vector<CCity*>& defend, int current)>;
[[nodiscard]] int RunYouseiCityChoice(const std::vector<CCity*>& attack, const std::vector<CCity*>& defend, int current);
void InstallYouseiCityChoiceDouble(YouseiCityChoice stand);

// The breaking of an agreement's dialog: nothing of its own is seen; its loop runs the map's
// choice of a city of the force whose agreement is to end. True when a force was chosen (at once
// when the candidate already names one); the candidate is refreshed on leaving.
class CCmdHakiDlgBase : public CCmdDlgBase {
public:
    CCmdHakiDlgBase();
    ~CCmdHakiDlgBase() override;
    void SetCandidate(CCmdHakiParam* candidate) { candidate_ = candidate; }
    void Open() override;
    void Close() override;
    bool RunLoop();
    void DetachControls() {}
    void ChooseTarget();

private:
    CCmdHakiParam* candidate_ = nullptr;
    bool open_ = false;
    char guide_[44] = {};
};

// Run the dialog over the candidate as the driver does; true for OK. Each records "Dialog
// <name>"; a test may stand a double in its place (null puts the real dialogs back).
[[nodiscard]] bool RunDoumeiDialog(CCmdGaikouParam& candidate);
[[nodiscard]] bool RunShinzenDialog(CCmdShinzenParam& candidate);
[[nodiscard]] bool RunTeisenDialog(CCmdGaikouParam& candidate);
[[nodiscard]] bool RunHakiDialog(CCmdHakiParam& candidate);
[[nodiscard]] bool RunYouseiDialog(CCmdYouseiParam& candidate);
[[nodiscard]] bool RunYoukyuuDialog(CCmdYoukyuuParam& candidate);
[[nodiscard]] bool RunKankokuDialog(CCmdKankokuParam& candidate);
using EnvoyDialogDouble = std::function<bool(std::string_view name, void* candidate)>;
void InstallEnvoyDialogDouble(EnvoyDialogDouble stand);
// The double standing in, null when none; the stratagem dialogs answer through it too.
[[nodiscard]] EnvoyDialogDouble CurrentEnvoyDialogDouble();
