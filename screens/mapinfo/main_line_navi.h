// The guidance line at the bottom left of the strategic map: one hint of the message table that
// points the player at what to do next, chosen from his officer's mission letter, a pending
// request, his post and subordinates, the cities of his corps, his armies and his money. Several
// choices are gated by draws of the day, so the hint changes from day to day but stays the same
// within a day and after a reload. A pulsing choice makes the plate's marker pop three times.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/sprites/clock_painters.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CBushou;
class CCity;

inline constexpr std::size_t kMainLineNaviTextBytes = 128;
// A pulse runs the phase 0, 2, ..., 58; the plate pulses this many times.
inline constexpr int kMainLineNaviPulses = 3;
inline constexpr int kMainLineNaviPhaseEnd = 58;
// At this zoom level and above the line is not drawn.
inline constexpr int kMainLineNaviHiddenZoom = 5;

// The hint chosen for the player's officer: a message id of the message table (or the hero-story
// task text), and whether the plate pulses.
struct SMainLineNaviChoice {
    int messageId = -1;
    bool pulse = false;
    bool taskText = false;
};

class CMainLineNaviWinBase : public CCmnWindow {
public:
    CMainLineNaviWinBase();
    // The screen's set-up: placed, on its layer hidden and taking no input, no pulse running, the
    // text worked out; the retry flag is set while a hero-story scenario runs.
    bool Init();
    // Shown, and the text worked out again.
    void Open() override;
    void Close() override { SetVisible(false); }
    // The bottom-left anchor of a 64-unit window, 32 units higher.
    void Place();
    // The pulse: 30 frames a time, three times, then off.
    void Update() override;
    // The plate and the hint; a hidden window or the guidance option off marks the text for
    // working out again on the next shown draw.
    void Draw() override;
    // The plate's prims as the last draw left them.
    [[nodiscard]] const SMainLineNaviPrims& Prims() const { return prims_; }

    char text[kMainLineNaviTextBytes + 1] = {};
    bool dirty = true;
    bool retry = false;
    bool pulse = false;
    int pulseCount = 0;
    int pulsePhase = 0;

private:
    SMainLineNaviPrims prims_;
    CTextLabel label_;
};

// Chooses the hint for the player's officer and sets the message's arguments; false without a
// valid player's officer.
bool ChooseMainLineNavi(SMainLineNaviChoice* choice);
// Works the window's hint out again; false (the text left as it was) when the window is hidden or
// there is no valid player's officer.
bool UpdateMainLineNavi(CMainLineNaviWinBase& window);
// The same on the map screen's guidance line; nothing without a map screen.
void UpdateMainLineNavi();

// The rules the choice is made of.
// The text after the first line feed moved up over it; later line feeds stay.
void RemoveFirstLineBreak(char* text);
// The first officer of post 12 without a valid corps or force, or a ruler, or of merit rank class
// 6 or lower.
[[nodiscard]] bool HasPromotableOfficer(const std::vector<CBushou*>& officers);
// Post 0 the player's force's key-retainer slots, 4 his corps', 8 his home city's: one is empty.
[[nodiscard]] bool HasVacantJuushinSlot(int pos);
// The serving officers of the player's force (pos 0), corps (4) or home city (8).
bool ListPostSubordinates(std::vector<CBushou*>& out, int pos);
// The city work kind of a work letter kind (0, 1, 2, 11, 12); -1 for the others.
[[nodiscard]] int GetNinmuWorkKind(int kind);
// The officer is the first of one of the player's three officer pairs.
[[nodiscard]] bool IsPlayerSlotOfficer(int id);
// The first active officer who is not the first of one of the player's officer pairs.
bool FindOfficerOutsidePlayerSlots(int* out);
// A neighbour of one of the cities, of a force neither allied nor in truce with it nor of its own
// force, holds more troops.
[[nodiscard]] bool HasStrongerHostileNeighbour(const std::vector<CCity*>& cities);
// One of the cities has officers waiting in it (state 1).
[[nodiscard]] bool HasCityWithStateOneOfficers(const std::vector<CCity*>& cities);
// One of the officers holds post 9, 10, 11 or 12.
[[nodiscard]] bool ListHasCityPostOfficer(const std::vector<CBushou*>& officers);
