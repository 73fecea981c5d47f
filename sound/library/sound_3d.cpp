// The listener's view and the emitter calculation.
#include "sound/library/sound_3d.h"

#include <algorithm>
#include <cmath>

namespace vhsl {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

struct V3 {
    float x, y, z;
};

V3 Of(const SVector4& v) { return {v.x, v.y, v.z}; }
float Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(const V3& v) { return std::sqrt(Dot(v, v)); }
V3 Normalise(const V3& v) {
    const float length = Length(v);
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
    return {v.x / length, v.y / length, v.z / length};
}

// (p, 1) through the view matrix as a row vector.
V3 ToListener(const SListener3D& l, const V3& p) {
    return {p.x * l.view[0][0] + p.y * l.view[1][0] + p.z * l.view[2][0] + l.view[3][0],
            p.x * l.view[0][1] + p.y * l.view[1][1] + p.z * l.view[2][1] + l.view[3][1],
            p.x * l.view[0][2] + p.y * l.view[1][2] + p.z * l.view[2][2] + l.view[3][2]};
}

// A share, or the fallback where the denominator is 0.
float Share(float numerator, float denominator, float fallback) {
    return denominator == 0.0f ? fallback : numerator / denominator;
}

}  // namespace

void InitListener3D(SListener3D& listener) {
    const float ca = std::cos(listener.speakerAngles[1]);
    const float cb = std::cos(listener.speakerAngles[3]);
    // The default angles of 30 and 120 degrees give (-0.5 + 0.866) / (0.866 + 0.5), about 0.268.
    // Equal cosines would divide by 0, so they yield 0 instead.
    listener.speakerFactor = ca == cb ? 0.0f : (cb + ca) / (ca - cb);
}

bool SetListenerSpeakerAngles(SListener3D& listener, float front, float rear) {
    // Written as a negated condition so that NaN is refused too. The strict limits keep the
    // denominators of the pan calculation above 0.
    if (!(front > 0.0f && front < kHalfPi && rear > kHalfPi && rear < kPi)) return false;
    listener.speakerAngles[0] = -front;
    listener.speakerAngles[1] = front;
    listener.speakerAngles[2] = -rear;
    listener.speakerAngles[3] = rear;
    InitListener3D(listener);
    return true;
}

void SetListenerDistanceUnit(SListener3D& listener, float unit) {
    listener.distanceUnit = unit;
    listener.speedOfSound = 343.5f / unit;
}

// Must run after a change to the position, front, top or offset, since CalculateEmitter3D reads
// the view and ear made here. The z axis points backwards, so what lies ahead has negative z. Top
// must not be parallel to front, or the x and y axes collapse to zero.
void UpdateListener3D(SListener3D& l) {
    const V3 front = Of(l.front);
    const V3 zAxis = Normalise({-front.x, -front.y, -front.z});
    const V3 xAxis = Normalise(Cross(Of(l.top), zAxis));
    const V3 yAxis = Cross(zAxis, xAxis);
    const V3 p = Of(l.position);
    const V3 axes[3] = {xAxis, yAxis, zAxis};
    for (int column = 0; column < 3; ++column) {
        l.view[1][column] = axes[column].y;
        l.view[2][column] = axes[column].z;
        l.view[0][column] = axes[column].x;
        l.view[column][3] = 0.0f;
        l.view[3][column] = -Dot(p, axes[column]);
    }
    l.view[3][3] = 1.0f;
    const V3 ear = ToListener(l, {p.x + l.offset.x, p.y + l.offset.y, p.z + l.offset.z});
    l.ear = {ear.x, ear.y, ear.z, 1.0f};
}

void CalculateEmitter3D(const SListener3D& l, SEmitter3D& e) {
    // 1. Distance in listener space.
    const V3 p = ToListener(l, Of(e.position));
    const float d = Length(p);
    // An emitter too far away to measure, or with NaN in its position, is silenced here and skips
    // the steps below.
    if (!std::isfinite(d)) {
        e.distance = 3.4028235e38f;
        e.gain = 0.0f;
        e.doppler = 1.0f;
        if (e.panning != 0) e.panLeftRight = e.panFrontBack = 0.0f;
        e.lowPassCutoff = 0.0f;
        return;
    }
    e.distance = d;

    // 2-3. Spread and angle from the ear.
    const float unit = l.distanceUnit;
    const float radius = e.unitPending != 0 ? e.minDistance / unit : e.minDistance;
    const V3 q{p.x - l.ear.x, p.y - l.ear.y, p.z - l.ear.z};
    const float f = Length(q);
    float h = 0.0f;
    float g = 0.0f;
    if (f > 0.0f && radius > 0.0f) {
        const float o = std::sqrt(q.x * q.x + q.z * q.z);
        const float r = std::min(radius, o) / f;
        // h is the strength of the pan. Level with the ear it grows from 0 at the centre to 1 at
        // radius: radius 2 and q = (1, 0, 0) give r = 1 and h = 0.5. Height above or below the ear
        // lowers it.
        h = r * o / radius;
        if (h != 0.0f) g = std::atan2(q.x * r, -(q.z * r));
    }

    // 4. The pan pair from the angle between the speakers.
    if (e.panning != 0) {
        const float a = l.speakerAngles[1];
        const float b = l.speakerAngles[3];
        float lr;
        float fb;
        // The pair walks round the edge of a square with the speakers at its corners; g is 0
        // straight ahead and positive to the right. The branches meet at their limits, so the pan
        // does not jump. With the default angles, g = pi/4 gives lr = 1 and fb = 0.25 - 1 = -0.75.
        if (g < -b) {
            lr = -Share(g + kPi, kPi - b, 0.5f);
            fb = 1.0f;
        } else if (g < -kHalfPi) {
            lr = -1.0f;
            fb = 1.0f - Share(g + b, b - kHalfPi, 0.5f);
        } else if (g < -a) {
            lr = -1.0f;
            fb = -Share(g + kHalfPi, kHalfPi - a, 0.5f);
        } else if (g < a) {
            lr = Share(g + a, 2.0f * a, 0.5f) * 2.0f - 1.0f;
            fb = -1.0f;
        } else if (g < kHalfPi) {
            lr = 1.0f;
            fb = Share(g - a, kHalfPi - a, 0.5f) - 1.0f;
        } else if (g < b) {
            lr = 1.0f;
            fb = Share(g - kHalfPi, b - kHalfPi, 0.5f);
        } else {
            lr = 1.0f - Share(g - b, kPi - b, 0.5f);
            fb = 1.0f;
        }
        e.panFrontBack = std::clamp(fb * h, -1.0f, 1.0f);
        e.panLeftRight = std::clamp(lr * h, -1.0f, 1.0f);
    }

    // 5. Gain by distance.
    const float s = unit * d;
    const float m1 = e.unitPending != 0 ? e.minDistance : e.minDistance * unit;
    const float m2 = e.unitPending != 0 ? e.maxDistance : e.maxDistance * unit;
    float attenuation = 1.0f;
    // Full gain up to m1, then a fall that stops at m2. With m1 = 1 and a rolloff of 1, s = 4
    // gives 1 / (3 + 1) = 0.25.
    if (l.rolloffScale > 0.0f && s >= m1) attenuation = m1 / ((std::min(s, m2) - m1) * l.rolloffScale + m1);
    e.gain = e.volumeScale * attenuation;

    // 6. Low-pass cut-off by distance.
    if (!(e.lowPassFactor > 0.0f)) {
        e.lowPassCutoff = 0.0f;
    } else if (s <= 2.0f) {
        e.lowPassCutoff = 8000.0f;
    } else {
        const float hz = 16000.0f / ((s - 2.0f) * e.lowPassFactor * 0.3f + 2.0f);
        // The formula gives 8000 at s = 2, so it joins the branch above. The floor of 10 keeps a
        // distant sound from reaching 0, which means no filter.
        e.lowPassCutoff = std::max(10.0f, std::trunc(hz));
    }

    // 7. Doppler.
    if (l.dopplerScale == 0.0f) {
        e.doppler = 1.0f;
        return;
    }
    const V3 towards{e.position.x - l.position.x, e.position.y - l.position.y, e.position.z - l.position.z};
    const float length = Length(towards);
    V3 u{0.0f, 0.0f, 0.0f};
    if (std::isinf(length)) {
        u = {NAN, NAN, NAN};
    } else if (length != 0.0f) {
        u = {towards.x / length, towards.y / length, towards.z / length};
    }
    const float c = l.speedOfSound;
    const float big = Dot(Of(e.velocity), u) + c;
    // An emitter closing in at the speed of sound or faster makes big 0 or less, and the test
    // below silences it. At a tenth of c, with the listener at rest, the ratio is 1 / 0.9, about
    // 1.11.
    const float ratio = big > 0.0f ? (Dot(Of(l.velocity), u) + c) / big : big;
    if (ratio <= 0.0f) {
        e.doppler = 1.0f;
        e.gain = 0.0f;
        return;
    }
    const float factor = l.dopplerScale * ratio;
    e.doppler = factor == 0.0f ? 1.0f : factor;
}

}  // namespace vhsl
