// The match camera: up to eleven camera motions loaded for a match and two tracks, one per camera
// view of the view set, that play them around the scene, a participant or the match's reference.
// The camera requests of the timelines drive the tracks; the scenes call Init and LoadMotions
// when they start, Update once per frame and Release when they end. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/scene/camera_motion.h"

class CArchivePack;

// The point of the world the one-on-one scenes are staged at, far from the map.
inline constexpr std::array<float, 4> kMatchSceneOrigin{275000.0f, 0.0f, 275000.0f, 1.0f};

class CMatchCamera {
public:
    static constexpr int kMotionSlots = 11;
    static constexpr int kTracks = 2;
    static constexpr int kPlaying = 0;
    static constexpr int kPaused = 2;

    struct STrack {
        float time = 0.0f;   // seconds
        float start = 0.0f;  // seconds
        int motion = -1;     // none
        int participant = -1;  // -1: placed at the placement
        bool follow = false;   // placed at the match's reference
        float turn = 0.0f;     // radians about the vertical axis
        std::array<float, 4> placement = kMatchSceneOrigin;
        bool loop = false;
        int state = kPlaying;
    };

    // Keeps view 0's field of view for Release; every track idle.
    void Init();
    // Puts back the field of view Init kept, frees the motions and leaves the tracks idle.
    void Release();
    // Reads the archive entry's pack of camera motions into the free slots, in item order; an
    // item that is no camera motion is passed over. The number of motions now loaded.
    int LoadMotions(int entry);
    // The same from a pack already loaded.
    int LoadMotions(const CArchivePack& pack);
    // Once per frame: each track that plays or is paused and has a loaded motion is sampled at its
    // time, placed, and handed to its view; a playing track then advances by the match step (a
    // looping one wraps around the motion's length).
    void Update();

    // The track setters of the camera requests. Each sets the track's placement to the scene's
    // origin and plays from the start time. A track outside 0-1 is ignored.
    void PlayMotion(int track, int motion, float startTime, bool loop);
    // Around the origin moved by the offset and turned by the angle.
    void PlayMotionAround(int track, int motion, float turn, const std::array<float, 4>& offset, bool loop);
    // Placed at the participant of the side (0 or 1), turned by the angle.
    void PlayMotionAtParticipant(int track, int motion, int side, float turn, bool loop);
    void PauseTrack(int track);
    // Both tracks jump to the time (seconds) of their motions, as a skipped exchange asks.
    void JumpTo(float seconds);

    [[nodiscard]] const STrack& Track(int track) const { return tracks_[static_cast<std::size_t>(track)]; }
    [[nodiscard]] bool IsMotionLoaded(int motion) const;
    [[nodiscard]] const vhgl::CCameraMotion& Motion(int motion) const { return motions_[static_cast<std::size_t>(motion)]; }

private:
    STrack* TrackAt(int track);

    std::array<vhgl::CCameraMotion, kMotionSlots> motions_{};
    std::array<STrack, kTracks> tracks_{};
    float savedFovDegrees_ = 0.0f;
    bool saved_ = false;
};

// The one match camera, built on first use.
[[nodiscard]] CMatchCamera& GetMatchCamera();
