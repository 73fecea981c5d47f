// The city selection window: the player chooses one city on the strategic map for a command
// (the development, diplomacy, appointment and council dialogs and the city, force and corps
// list views). The caller gives the candidate cities and may give the city already chosen; the
// player clicks a candidate on the map, keeps the chosen city with the decide button (391), or
// cancels with a right click on the map. While the window runs only the candidates' plates are
// unlocked; the diplomacy kinds (15-22) light the candidates on the stage and show the region
// view, and the list views (32, 33) glide out to the whole map. Main thread only.
//
// Use: construct a CCmnSelectCityWin, set the kind, Open, SetCandidates, optionally
// AddChosenCity and the initial city, set the caption, Run, read the result list (its first
// city is the choice, an empty one a cancel), Close, destroy.
#pragma once

#include <cstdint>
#include <vector>

#include "march/target_ref.h"
#include "screens/commands/select_stage_base.h"
#include "stage/camera/camera_ctrl.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/caption_bar.h"

class CCity;

// The decide button's image kind and the list button's.
inline constexpr int kSelectDecideKind = 17;
inline constexpr int kSelectListKind = 165;

class CCmnSelectCityWinBase : public CCmnSelectStageWinBase {
public:
    CCmnSelectCityWinBase();
    // Forgets itself as the open city selection.
    ~CCmnSelectCityWinBase() override;

    // The candidates (null entries dropped) with the list views' two options, and the pick
    // installed; the list button shows when there is a candidate. Called after Open.
    void SetCandidates(const std::vector<CCity*>& cities, std::int32_t listValue = -1, std::uint8_t listFlag = 1);
    // The caller's current city as the chosen one, when it is a candidate; other ids are ignored.
    void AddChosenCity(int cityId);

    // The base's open, the decide and list buttons placed, the caption's system buttons copied,
    // and the camera made ready for the kind. Nothing while another selection is open.
    void Open() override;
    // The camera and the stage back, the buttons off, the caption restored, the base's close.
    void Close() override;

    // The screen's pick in pick mode 2: the candidate city clicked becomes the result; true when
    // the result is not empty or the pick ended with a pick.
    bool RunPick() override;
    // 391 (decide) and 393 (list): the result becomes the chosen list and the pick ends.
    bool OnControlClick(int controlId) override;
    void OnControlHover(int /*controlId*/) override {}

    CCmnButtonSet decideButtons;
    CCmnIchiranKirikaeButtonSet listButtons;
    std::vector<STargetRef> picks;
    std::vector<CCity*> candidates;
    std::int32_t listValue = -1;
    std::uint8_t listFlag = 1;
    std::vector<CCity*> result;
    std::vector<CCity*> chosen;
    std::int32_t initialCity = -1;
    CCameraSnapshot camera;
    CCmnSystemButtonSet captionButtons;
    std::uint8_t savedDiplomacyView = 0;
    // Set when the list button ended the last run; the next Open shows the list button at once.
    std::uint8_t listMode = 0;

private:
    // The candidate cities into the stage's second highlight set (the diplomacy kinds).
    void HighlightCandidates() const;
};

// The final class: the window template's modal run inside the plates' lock.
class CCmnSelectCityWin : public CCmnAnimeWindowSelectStage<CCmnSelectCityWinBase> {
public:
    // The run slot of the final class.
    bool RunPick() override { return Run(); }
    // With candidates every plate but theirs locked; the template's run (open animation, the
    // base's pick, close animation) inside the screen's selection-run flag; the lock released.
    bool Run();
};

// The plates' lock of a city selection's run: with candidates every plate locked but the
// candidates' (true then); and the lock released again when it was taken.
[[nodiscard]] bool LockPlatesButCandidates(const std::vector<CCity*>& candidates);
void ReleasePlateLock(bool locked);

// The city selection window that is open; the pick's callbacks reach the window through it, and
// do nothing while it is null. Cleared by the window's Close and its destructor.
extern CCmnSelectCityWinBase* g_SelectCityWin;

// The pick's accept test: an empty pick passes; otherwise the first picked city must be one of
// the open window's candidates.
[[nodiscard]] bool IsPickedCityCandidate(const std::vector<STargetRef>& picks);
