/*
 * Gathers unrelated helpers that keep no state of their own: angle and matrix arithmetic, lookups
 * in constant tables, and setters that spread one set of values over effects or sliced prims. The
 * lookups answer a bad index with an empty text or rectangle instead of failing. ShowMessageAtCity
 * is the one with a strict order of calls: it saves the camera, moves it, shows the text and
 * restores the camera, running frames in between.
 */
#include "ui/instances/shared_helpers.h"

#include <cmath>
#include <cstddef>

#include "app/run_frame.h"
#include "battle/war_mode.h"
#include "engine/effect/effect.h"
#include "engine/effect/effect_container.h"
#include "engine/system/matrix.h"
#include "march/target_func.h"
#include "screens/strategy_screen.h"
#include "stage/camera/map_focus.h"
#include "text/big5_text.h"
#include "ui/prims/prim_stretch.h"
#include "ui/system/message_win.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTurn = 6.2831855f;
// Tolerance per axis, in world units, below which two points count as the same spot.
constexpr float kSameSpot = 0.000011920929f;
constexpr int kSystemMessageCount = 400;

struct SystemMessage {
    int id;
    const char* text;
};

// The slots that hold a text; the others are empty.
constexpr SystemMessage kSystemMessages[] = {
    {2, "\xA7\x59\xB1\x4E\xB5\xB2\xA7\xF4\xB9\x43\xC0\xB8\xA1\x43\n\xBD\x54\xA9\x77\xAD\x6E\xB0\xF5\xA6\xE6\xB6\xDC\xA1\x48"},
    {3, "\xB5\x4C\xAB\x4F\xA6\x73\xB8\xEA\xAE\xC6\xA1\x43"},
    {65, "\xA5\xBF\xA6\x62\xB8\xFC\xA4\x4A\xB8\xEA\xAE\xC6\xA1\x43"},
    {68, "\xAB\x4F\xA6\x73\xA8\x74\xB2\xCE\xB8\xEA\xAE\xC6\xA4\xA4"},
    {69, "\xAB\x4F\xA6\x73\xBD\x73\xBF\xE8\xB8\xEA\xAE\xC6\xA4\xA4"},
    {70, "\xB8\xFC\xA4\x4A\xA8\x74\xB2\xCE\xB8\xEA\xAE\xC6\xA4\xA4"},
    {71, "\xB8\xFC\xA4\x4A\xBD\x73\xBF\xE8\xB8\xEA\xAE\xC6\xA4\xA4"},
};

}  // namespace

float AbsF(float value) { return std::fabs(value); }

float WrapAngle(float angle) {
    while (angle < -kPi) angle += kTurn;
    while (angle >= kPi) angle -= kTurn;
    return angle;
}

float GetYawBetween(const SPoint3& from, const SPoint3& to) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    // A difference this small is mostly rounding noise, and atan2 would turn it into an arbitrary
    // heading.
    if (dx >= -kSameSpot && dx <= kSameSpot && dz >= -kSameSpot && dz <= kSameSpot) return 0.0f;
    // The x difference is passed first, which measures from +z: dx 1, dz 0 gives pi/2, and a point
    // straight along -z gives -pi after wrapping.
    return WrapAngle(static_cast<float>(std::atan2(static_cast<double>(dx), static_cast<double>(dz))));
}

void MakeRotationZ(std::array<float, 16>& out, float angle) {
    float s = 0.0f;
    float c = 1.0f;
    vhgl::SinCos(angle, &s, &c);
    out = {c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

// The table is sparse and searched in order. The result is never null and points to static text,
// so the caller must not free it.
const char* GetSystemMessage(int id) {
    if (id < 0 || id >= kSystemMessageCount) return "";
    for (const SystemMessage& m : kSystemMessages)
        if (m.id == id) return m.text;
    return "";
}

void InitEventSlotRecord(SEventSlotRecord* record) {
    if (record == nullptr) return;
    record->words.fill(0);
    record->words[1] = -1;
    record->words[2] = -1;
}

// ---------------------------------------------------------------------------------------------
// Button bars

namespace {

struct SBarRect {
    float x, y, w, h;
};

// In all three bars entry 0 is the bar itself and the buttons start at entry 1, inset by 8 on each
// side: the third button here ends at 256 + 124 = 380 of 388.
constexpr SBarRect kThreeButtonBar[4] = {{0, 0, 388, 52}, {8, 8, 124, 36}, {132, 8, 124, 36}, {256, 8, 124, 36}};
constexpr SBarRect kTwoButtonBar[3] = {{0, 0, 272, 52}, {8, 8, 124, 36}, {140, 8, 124, 36}};
constexpr SBarRect kOneButtonBar[2] = {{0, 0, 140, 52}, {8, 8, 124, 36}};

// N is deduced from the table passed in, so the range check follows each bar's own length: entry 3
// is a button for three buttons but an empty rectangle for two.
template <std::size_t N>
void BarEntry(const SBarRect (&table)[N], int entry, std::int32_t (&out)[4]) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= N) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    const SBarRect& r = table[static_cast<std::size_t>(entry)];
    out[0] = static_cast<std::int32_t>(r.x);
    out[1] = static_cast<std::int32_t>(r.y);
    out[2] = static_cast<std::int32_t>(r.w);
    out[3] = static_cast<std::int32_t>(r.h);
}

constexpr int kCityCount = 60;
constexpr std::size_t kCityMessageBytes = 256;

}  // namespace

void GetLayoutRectI(int entry, std::int32_t (&out)[4]) { BarEntry(kTwoButtonBar, entry, out); }
void GetLayoutRectI3(int entry, std::int32_t (&out)[4]) { BarEntry(kThreeButtonBar, entry, out); }
void GetLayoutRectI1(std::int32_t (&out)[4]) { BarEntry(kOneButtonBar, 1, out); }

// ---------------------------------------------------------------------------------------------
// A message at a city

namespace {

void ShowCityText(const char* text, bool plain) {
    if (plain) {
        GetMessageWin().ShowMessage(text);
    } else {
        GetMessageWin().ShowMessageWait(text, 0);
    }
}

}  // namespace

void ShowMessageAtCity(int place, const char* text, bool plain) {
    // In a running battle the text is passed on as given, with no camera saved or moved and no
    // extra frame run.
    if (IsWarRunning()) {
        ShowCityText(text, plain);
        return;
    }
    // The copy stays terminated: a longer text is cut at its last whole character.
    char copy[kCityMessageBytes + 1] = {};
    (void)CopyBig5Text(copy, sizeof copy, text, kCityMessageBytes);
    // SaveCameraForWindow fills these two along with the camera block, and all three go back to
    // RestoreCameraForWindow together.
    int city = -1;
    int follow = 0;
    SCameraBlock camera;
    SaveCameraForWindow(&camera, &city, &follow);
    // A place that fails this test skips only the move; the save, the frames and the restore still
    // run.
    if (place >= 0 && place < kCityCount && GetPlaceFunc(static_cast<unsigned>(place)) != nullptr) {
        CMapFocus& focus = GetMapFocus();
        (void)focus.FocusCity(place, 0);
        focus.WaitCameraMove();
    }
    (void)RunFrame();
    // Shown from the copy, so the text does not depend on the caller's buffer staying unchanged
    // while the frames above ran.
    ShowCityText(copy, plain);
    (void)RestoreCameraForWindow(camera, city, follow);
    (void)RunFrame();
}

bool IsMapSwitchD2OrOverride(const CStrategyWinMgr& screen) { return screen.IsSwitch276On(); }

// Empty entries in the set are skipped, so a partly filled set is accepted.
void SetEffectSetParam(vhgl::CEffectContainer* set, float value) {
    if (set == nullptr || set->effects == nullptr) return;
    for (std::uint32_t i = 0; i < set->effectCount; ++i) {
        if (set->effects[i] != nullptr) set->effects[i]->SetFadeLevel(value);
    }
}

// Screen sizes and atlas sizes start from the same numbers. The fourth value goes to spare alone
// and has no texel counterpart. The prim must not be null.
void SetPrimRect4(CPrimStretch3* prim, const float (&rect)[4], const float (&size)[2]) {
    prim->firstCap = rect[0];
    prim->middleSize = rect[1];
    prim->lastCap = rect[2];
    prim->spare = rect[3];
    prim->firstTexels = rect[0];
    prim->middleTexels = rect[1];
    prim->lastTexels = rect[2];
    prim->textureWidth = size[0];
    prim->textureHeight = size[1];
}

// The six values run left, middle, right, then top, middle, bottom; each sets both the screen size
// and the matching atlas size.
void SetPrimRect6(CPrimStretch9* prim, const float (&rect)[6], const float (&size)[2]) {
    prim->leftCap = prim->leftTexels = rect[0];
    prim->middleWidth = prim->middleColumnTexels = rect[1];
    prim->rightCap = prim->rightTexels = rect[2];
    prim->topCap = prim->topTexels = rect[3];
    prim->middleHeight = prim->middleRowTexels = rect[4];
    prim->bottomCap = prim->bottomTexels = rect[5];
    prim->textureWidth = size[0];
    prim->textureHeight = size[1];
}
