// The library's own placement of positioned sounds: one listener record and an emitter record
// per positioned sound give the emitter's distance, gain, doppler factor, pan pair and low-pass
// cut-off.
#pragma once

#include <cstdint>

namespace vhsl {

struct SVector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct SListener3D {
    float view[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    SVector4 ear;       // in listener space
    SVector4 position;
    SVector4 front{0.0f, 0.0f, -1.0f, 0.0f};
    SVector4 top{0.0f, 1.0f, 0.0f, 0.0f};
    SVector4 velocity;
    SVector4 offset;    // of the ear from the position
    float distanceUnit = 1.0f;
    float rolloffScale = 1.0f;
    float dopplerScale = 1.0f;
    float speedOfSound = 343.5f;
    // Front left, front right, rear left, rear right, in radians.
    float speakerAngles[4] = {-0.5235988f, 0.5235988f, -2.0943952f, 2.0943952f};
    float speakerFactor = 0.0f;
};

struct SEmitter3D {
    SVector4 position;
    SVector4 velocity;
    float minDistance = 1.0f;
    float maxDistance = 1.0e9f;
    float lowPassFactor = 0.0f;
    float volumeScale = 1.0f;
    // Results.
    float distance = 0.0f;
    float gain = 1.0f;
    float doppler = 1.0f;
    float panLeftRight = 0.0f;
    float panFrontBack = 0.0f;
    float lowPassCutoff = 0.0f;  // hertz, 0 = none
    std::uint8_t panning = 1;
    std::uint8_t unitPending = 1;  // distances still to be scaled by the listener's unit
};

// The speaker factor of the record's angles.
void InitListener3D(SListener3D& listener);
// Front angle a and rear angle b; refused (false, nothing changes) unless 0 < a < pi/2 < b < pi.
[[nodiscard]] bool SetListenerSpeakerAngles(SListener3D& listener, float front, float rear);
// The unit of distance; the speed of sound is divided by it.
void SetListenerDistanceUnit(SListener3D& listener, float unit);
// The view matrix and the ear point from the position, front, top and offset.
void UpdateListener3D(SListener3D& listener);
// The emitter's results against the listener.
void CalculateEmitter3D(const SListener3D& listener, SEmitter3D& emitter);

}  // namespace vhsl
