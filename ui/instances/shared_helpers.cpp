#include "ui/instances/shared_helpers.h"

#include <cmath>

#include "engine/system/matrix.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTurn = 6.2831855f;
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
    if (dx >= -kSameSpot && dx <= kSameSpot && dz >= -kSameSpot && dz <= kSameSpot) return 0.0f;
    return WrapAngle(static_cast<float>(std::atan2(static_cast<double>(dx), static_cast<double>(dz))));
}

void MakeRotationZ(std::array<float, 16>& out, float angle) {
    float s = 0.0f;
    float c = 1.0f;
    vhgl::SinCos(angle, &s, &c);
    out = {c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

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
