// The information selection: the strategic map put in front of the player during a command
// without asking for a target. The player scrolls and zooms the map and clicks map objects, which
// open their on-map command windows as they do outside a selection, and leaves with the decide
// button or a right click. At open the camera may be brought to one given city, town, army or road
// node over the first frames. The council's target selection is the same window without those
// camera steps. Built on the caller's stack; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "march/target_ref.h"
#include "screens/commands/select_stage_base.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/caption_bar.h"

class CCity;

class CCmnSelectInfoWinBase : public CCmnSelectStageWinBase {
public:
    // The camera steps: zoom out, settle, move to the focus, done.
    static constexpr int kCameraZoom = 0;
    static constexpr int kCameraSettle = 1;
    static constexpr int kCameraFocus = 2;
    static constexpr int kCameraDone = 3;

    CCmnSelectInfoWinBase();
    ~CCmnSelectInfoWinBase() override;
    CCmnSelectInfoWinBase(const CCmnSelectInfoWinBase&) = delete;
    CCmnSelectInfoWinBase& operator=(const CCmnSelectInfoWinBase&) = delete;

    // The per-frame update is the camera's step machine.
    void Update() override { UpdateCamera(); }
    virtual void UpdateCamera();
    void Open() override;
    void Close() override;
    // The modal step: the screen's pick loop in browse mode; true when the result list is not
    // empty or the loop ended with a pick.
    bool RunPick() override;
    // 391 (decide) ends the loop with the chosen list as the result; any other id goes on.
    bool OnControlClick(int controlId) override;
    void OnControlHover(int /*controlId*/) override {}

    // The run of the callers that use the window without the template.
    bool Run() { return RunPick(); }

    // The candidate cities (null entries left out) and the list-view value; installs the pick
    // parameters (every map pick refused) and shows the list button when there is a candidate.
    void SetCandidates(const std::vector<CCity*>& cities, int value);

    CCmnButtonSet decideButtons;
    CCmnIchiranKirikaeButtonSet listButtons;
    std::vector<STargetRef> picks;
    std::vector<CCity*> candidates;
    std::int32_t listViewValue = -1;
    std::uint8_t listViewByte = 1;
    std::vector<CCity*> results;
    std::vector<CCity*> chosen;
    std::int32_t cameraStep = kCameraZoom;
    std::int32_t focusCity = -1;
    std::int32_t focusTown = -1;
    std::int32_t focusArmy = -1;
    std::int32_t focusNode = -1;
    std::uint8_t zoomedOut = 0;
    CCmnSystemButtonSet captionButtons;
};

// The council's target selection: no camera steps of its own.
class CCmnSelectHyoujouWinBase : public CCmnSelectInfoWinBase {
public:
    CCmnSelectHyoujouWinBase();
    void UpdateCamera() override {}
};

// The council's final window: the template's modal run over the council selection.
class CCmnSelectHyoujouWin final : public CCmnAnimeWindowSelectStage<CCmnSelectHyoujouWinBase> {
public:
    // Closed through the template while its transform controls still stand.
    ~CCmnSelectHyoujouWin() override {
        if (IsSelectionOpen()) Close();
    }
};

// The information selection that is open; null while none is (the pick callbacks find nothing to
// do then).
extern CCmnSelectInfoWinBase* g_SelectInfoWin;
