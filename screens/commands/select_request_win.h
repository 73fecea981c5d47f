// The target selections of the reinforcement request and of the demand: city selections whose
// candidates fall into groups, with a row of mode buttons in the lower left corner. Each mode
// offers one group: the map's candidates, the stage's highlighted cities and the unlocked city
// plates follow the chosen mode; a mode without candidates cannot be chosen. Built on the caller's
// stack and opened before its candidates are given; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screens/commands/select_city_win.h"
#include "screens/commands/select_request_modes.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/marker_strings.h"

class CCity;

// What the two windows share: the mode row on the window, the hidden key guide, one candidate
// list per mode and the current mode.
class CCmdSelectModeCityWinBase : public CCmnSelectCityWinBase {
public:
    void Open() override;
    void Close() override;
    // The row's mode change: the window takes the mode, and the mode's list becomes the
    // candidates, the stage's highlight and the unlocked plates. Nothing beyond the last mode.
    void OnModeChange();
    // The lock of every plate but the current candidates' while the template runs the pick
    // (inside the screen's selection-run flag), and its release after, whatever mode the player
    // ended on.
    bool RunInPlateLock(bool (*templateRun)(void*), void* self);

    CKeyGuideString keyGuide;
    std::array<std::vector<CCity*>, kSelectModeMax> modeLists;
    std::int32_t currentMode = 0;
    // A mode change locked the plates during this run.
    bool modeLocked = false;

protected:
    CCmdSelectModeCityWinBase(CSelectModeButtonSet& row, int rowId, int guideText);
    // The lists copied in; the first mode with candidates (else the last) chosen, the row given
    // the availability and that mode, its button selected, the row enabled and shown.
    void TakeModeLists(const std::vector<CCity*>* const* lists, int count);
    // Told each chosen mode (the demand hands it to the screen).
    virtual void NoteMode(int /*mode*/) {}

private:
    CSelectModeButtonSet& row_;
    int rowId_;
    int guideText_;
};

class CCmdSelectYouseiCityWinBase : public CCmdSelectModeCityWinBase {
public:
    CCmdSelectYouseiCityWinBase();
    // Closed while its row still stands, so that no button of it is left on a layer.
    ~CCmdSelectYouseiCityWinBase() override;
    void SetModeCandidates(const std::vector<CCity*>& first, const std::vector<CCity*>& second);

    CYouseiModeButtonSet modeButtons;
};

class CCmdSelectYoukyuuCityWinBase : public CCmdSelectModeCityWinBase {
public:
    CCmdSelectYoukyuuCityWinBase();
    ~CCmdSelectYoukyuuCityWinBase() override;
    void SetModeCandidates(const std::vector<CCity*>& gold, const std::vector<CCity*>& food,
                           const std::vector<CCity*>& prisoners);
    // Over a mode button whose list is empty, the frame's guide line explains why.
    void OnControlHover(int controlId) override;

    CYoukyuuModeButtonSet modeButtons;
    char hoverText[256] = {};

protected:
    void NoteMode(int mode) override;
};

// The final windows: the template's modal run inside the plate locks; their run is the pick slot.
class CCmdSelectYouseiCityWin : public CCmnAnimeWindowSelectStage<CCmdSelectYouseiCityWinBase> {
public:
    // Closed through the template while its transform controls still stand.
    ~CCmdSelectYouseiCityWin() override {
        if (IsSelectionOpen()) Close();
    }
    bool RunPick() override { return Run(); }
    bool Run();

private:
    static bool RunTemplate(void* self) { return static_cast<CCmdSelectYouseiCityWin*>(self)->RunModal(true); }
};

class CCmdSelectYoukyuuCityWin : public CCmnAnimeWindowSelectStage<CCmdSelectYoukyuuCityWinBase> {
public:
    ~CCmdSelectYoukyuuCityWin() override {
        if (IsSelectionOpen()) Close();
    }
    bool RunPick() override { return Run(); }
    bool Run();

private:
    static bool RunTemplate(void* self) { return static_cast<CCmdSelectYoukyuuCityWin*>(self)->RunModal(true); }
};
