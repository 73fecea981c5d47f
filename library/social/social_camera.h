// The relationship screen's camera: an orbit (target on the graph plane, distance, yaw, pitch)
// held within fixed limits, timed moves between two states with an easing step, panning, three
// zoom steps, and once per frame, when anything changed, the result written into the camera it
// is bound to and into the first view of the game's view set. One object for the whole run.
#pragma once

#include <cstdint>

namespace vhgl {
class CCamera;
}

struct SSocCameraPose {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
    double distance = 0.0;
    double yaw = 0.0;
    double pitchFraction = 0.0;
};

class CSocCameraCtrl {
public:
    CSocCameraCtrl() = default;
    CSocCameraCtrl(const CSocCameraCtrl&) = delete;
    CSocCameraCtrl& operator=(const CSocCameraCtrl&) = delete;

    // Bound and reset: target at the origin, default bounds, pitch limits 0, distance 1000.
    void Bind(vhgl::CCamera* camera);
    // The per-frame step; true when the camera was recomputed.
    bool Update();
    void SetTarget(float x, float y, float z, float w);
    void SetTargetXYZ(double x, double y, double z);
    void SetDefaultBounds();
    void SetPitch(double angle);
    void SetDistance(double d);
    void Pan(double a, double b);
    void MoveTo(int steps, float x, float y, float z, float w, double distance, double yaw, double pitch);
    void CancelMove();
    void FinishMove();
    void ZoomStep(bool in);
    void ResetView();
    [[nodiscard]] double LowerPitch(double d) const;
    [[nodiscard]] bool IsMoving() const { return moveCounter != moveCount; }

    double targetX = 0.0;
    double targetY = 0.0;
    double targetZ = 0.0;
    double targetW = 1.0;
    float minX = 0.0f, minY = 0.0f, minZ = 0.0f, minW = 1.0f;
    float maxX = 0.0f, maxY = 0.0f, maxZ = 0.0f, maxW = 1.0f;
    double pitchFraction = 0.0;
    double pitch = 0.0;
    double yaw = 0.0;
    double distance = 0.0;
    double upperPitch = 0.0;
    double lowerPitch = 0.0;
    double minDistance = 1000.0;
    double maxDistance = 7000.0;
    vhgl::CCamera* camera = nullptr;
    std::uint8_t changed = 1;
    std::uint8_t firstUpdate = 1;
    std::uint32_t moveCounter = 0;
    std::uint32_t moveCount = 0;
    SSocCameraPose moveStart;
    SSocCameraPose moveEnd;
    std::uint8_t linearStep = 0;

private:
    void ApplyToCamera();
};

[[nodiscard]] CSocCameraCtrl& GetSocCameraCtrl();
// 1000, 2500, 7000 for levels 0-2; 1.0 for 3 or more.
[[nodiscard]] double GetSocZoomDistance(int level);
// 0 up to 1000.1, 1 up to 3500, 2 up to 9500, else 3 (each level against the sum of its own
// distance and the one below).
[[nodiscard]] int GetSocZoomLevel(double distance);
