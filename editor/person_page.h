// The personal page: the registered officer's sex, voice type, personal fields B, C and D and
// the three personality grades, eight value rows stepped by their arrows, and an icon that plays
// the chosen voice's samples in turn. OK checks a change of sex (and of an additional face that
// belongs to one sex); Cancel puts back the eight values the page opened with.
#pragma once

#include <array>

#include "editor/edit_anime_win.h"
#include "editor/edit_page.h"
#include "editor/value_rows.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"

inline constexpr int kPersonPageOk = 2982;
inline constexpr int kPersonPageCancel = 2983;
inline constexpr int kPersonPageGuide = 118;
inline constexpr int kPersonPageRows = 8;
inline constexpr int kPersonHintMessage = 10200;
inline constexpr int kPersonFaceQuestion = 2502;

// The first sample voice of a voice type, -1 for a type without one.
[[nodiscard]] int PersonVoiceSample(int voiceType);
// A voice type stepped by the arrow for the sex: a man 0-9, 14-17, 19-23, 26, a woman 10-13,
// wrapping at the ends; a none value (or one out of the sex's range) steps from the end.
[[nodiscard]] int StepPersonVoice(int voiceType, int sex, bool right);

class CBushouPersonEditWin : public CBushouEditPage {
public:
    CBushouPersonEditWin();
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    bool RunLoop();

    // The values as the rows read them (-1 for none), in row order.
    [[nodiscard]] std::array<int, kPersonPageRows> ReadValues() const;
    void TakeBackup();
    void Restore();
    // One step of a row by the arrow (left or right).
    void StepRow(int row, bool right);
    // Whether a held arrow's repeat leaves the row alone.
    [[nodiscard]] bool IsRowAtLimit(int row, bool left, bool right) const;
    // The next sample of the voice type (the counter runs 0, 1, 2); -1 when it has none.
    int NextSample();
    // OK: true when the page may close (a refused question keeps it open).
    [[nodiscard]] bool Confirm();

    void OnRow0Changed() { ChangeRow(0); }
    void OnRow1Changed() { ChangeRow(1); }
    void OnRow2Changed() { ChangeRow(2); }
    void OnRow3Changed() { ChangeRow(3); }
    void OnRow4Changed() { ChangeRow(4); }
    void OnRow5Changed() { ChangeRow(5); }
    void OnRow6Changed() { ChangeRow(6); }
    void OnRow7Changed() { ChangeRow(7); }

    std::array<CBushouEditAnimeWin<CBushouEditChangeWin1>, kPersonPageRows> rows;
    // The voice icon: picture 38 at rest, 39 under the pointer, 40 while a voice plays.
    CPrimSprt icon;
    int iconState = 0;
    int sampleCounter = 0;
    std::array<int, kPersonPageRows> backup{-1, -1, -1, -1, -1, -1, -1, -1};

private:
    void ChangeRow(int row);
    void RefreshRow(int row);
};
