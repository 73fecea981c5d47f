// The merit-ranking dialog of the quarter: the title row (the force or city, the year and the
// season just ended), the first place with his portrait, two more places and, when the player's
// officer is not among the first three, his own place; then the ceremony spoken over the map.
// Built on the stack inside the animated window over the dimming filter by
// RunKousekiRankingDialog. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "dialogs/cmd_dlg_base.h"
#include "ui/prims/prim.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/text_label.h"

class CBushou;
class CCity;
class CForce;

inline constexpr int kKousekiRankingDlgId = 3190;
inline constexpr int kKousekiRankingButtonSetId = 3191;
inline constexpr int kKousekiRankingOkId = 3192;
inline constexpr int kKousekiRankingWidth = 680;
inline constexpr int kKousekiRankingHeight = 568;

// What the dialog shows: a force ranking (city -1) or a city ranking (force -1), the speaker of
// the ceremony and the ranked officers, best first.
struct SKousekiRankingData {
    int forceId = -1;
    int cityId = -1;
    int speaker = -1;
    std::vector<CBushou*> list;
};

// The title row: the force's or the city's name, the year and the season of the quarter.
class CKousekiRanking_TitleInfo : public CCmnControl {
public:
    CKousekiRanking_TitleInfo();
    // Fills the three texts from the ids and the calendar.
    void Refresh();
    void Draw() override;

    int forceId = -1;
    int cityId = -1;
    SWinBack9 back;
    CCmnString name;
    CCmnString year;
    CCmnString season;

private:
    std::array<char, 32> yearText_{};
};

// One place: the window back and plate, the portrait, the place text, the name and the quarter
// merit. The first-place row always shows its place; a member row only with showPlace.
class CKousekiRanking_MemberInfo : public CCmnControl {
public:
    CKousekiRanking_MemberInfo();
    // Fills the texts from the officer, place and flag set.
    void Refresh();
    void Draw() override;

    int officer = -1;
    int placeIndex = 0;  // 0-based
    bool showPlace = false;
    SWinBack9 back;
    CPrimStretch3 plate;
    CPrimSprt face;
    CCmnString place;
    CCmnString name;
    CCmnString merit;

private:
    std::array<char, 32> placeText_{};
    std::array<char, 64> nameText_{};
    std::array<char, 32> meritText_{};
};

class CKousekiRanking_FirstInfo : public CKousekiRanking_MemberInfo {
public:
    CKousekiRanking_FirstInfo() { showPlace = true; }
};

class CKousekiRankingDlgBase : public CCmdDlgBase {
public:
    CKousekiRankingDlgBase();
    ~CKousekiRankingDlgBase() override;

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    // The loop: the jingle for a first place of 300 or more, help page 25, then frames until the
    // OK button is captured. False at once without a list, else true.
    bool RunLoop();
    // The spoken ceremony after the dialog has closed.
    void PlayCeremony();

    CCmnButtonSet okButtons;
    CKousekiRanking_TitleInfo title;
    CKousekiRanking_FirstInfo first;
    std::array<CKousekiRanking_MemberInfo, 3> members{};
    const SKousekiRankingData* data = nullptr;
    CCmnControl* hoveredAtOpen = nullptr;
    int head = -1;  // the force's ruler or the city's governor

private:
    void ResumeMusicAfterJingle();

    bool open_ = false;
    bool jinglePending_ = false;
};

// Shows one ranking to the player (force or city given, the other null) with its ceremony and
// gives his own award. A test or the headless driver may stand a double in place of the scene
// behind the dialog and the dialog's modal run (null puts them back): the voices, the messages,
// the ceremony and the award run as in the game.
void RunKousekiRankingDialog(CForce* force, CCity* city, const std::vector<CBushou*>& list);
void InstallKousekiRankingDialogDouble(std::function<void(const SKousekiRankingData&)> stand);
