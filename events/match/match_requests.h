// The kinds of timed request a match's timelines are made of: sounds and voices, the figures'
// motions, effects on the figures or the screen, cross-fades, camera moves, the match's frame
// rate. Each fires through the context of the participant whose timeline it belongs to; the
// requests are static data shared between timelines. Main thread only.
#pragma once

#include <array>
#include <span>

#include "events/match/match_timeline.h"

// The cross-fade of the match scenes: a capture of the screen that shows over the next frames,
// fading out over its duration (30 units at start); the clock runs at 2 units a frame.
struct SMatchCrossFade {
    bool captured = false;
    SCrossFadeClock clock;
};
[[nodiscard]] SMatchCrossFade& GetMatchCrossFade();
void CaptureScreen();
void StartCrossFade(int duration);
// Once per frame: true while the captured picture shows this frame.
bool UpdateCrossFade();

namespace timing_data {

// Which of a participant's figures a request means.
inline constexpr int kRiderFigure = 0;
inline constexpr int kMountFigure = 1;

class CRequestSoundEffect : public CRequestObject {
public:
    CRequestSoundEffect(int start, bool repeats, int period, int se) : CRequestObject(0, start, repeats, period), se_(se) {}
    void Execute(const SRequestContext& context) const override;

private:
    int se_;
};

// A sound at the participant's rider or mount figure; the kinds 2-4 only for the participant of
// the weapon type or of the target side.
class CRequestSoundEffect3D : public CRequestObject {
public:
    CRequestSoundEffect3D(int start, bool repeats, int period, int se, int figure, int kindNumber = 1)
        : CRequestObject(kindNumber, start, repeats, period), se_(se), figure_(figure) {}
    void Execute(const SRequestContext& context) const override;

private:
    int se_;
    int figure_;
};

class CRequestSoundEffect3DTargetBukiType : public CRequestSoundEffect3D {
public:
    CRequestSoundEffect3DTargetBukiType(int start, bool repeats, int period, int se, int figure, int weaponType)
        : CRequestSoundEffect3D(start, repeats, period, se, figure, 2), weaponType_(weaponType) {}
    void Execute(const SRequestContext& context) const override;

private:
    int weaponType_;
};

class CRequestSoundEffect3DTargetUnit : public CRequestSoundEffect3D {
public:
    CRequestSoundEffect3DTargetUnit(int start, bool repeats, int period, int se, int side, int figure, int kindNumber = 3)
        : CRequestSoundEffect3D(start, repeats, period, se, figure, kindNumber), side_(side) {}
    void Execute(const SRequestContext& context) const override;

private:
    int side_;
};

class CRequestSoundEffect3DTargetUnitRepeat : public CRequestSoundEffect3DTargetUnit {
public:
    CRequestSoundEffect3DTargetUnitRepeat(int start, bool repeats, int period, int se, int side, int figure)
        : CRequestSoundEffect3DTargetUnit(start, repeats, period, se, side, figure, 4) {}
};

class CRequestVoiceFromVcid : public CRequestObject {
public:
    CRequestVoiceFromVcid(int start, bool repeats, int period, int cue) : CRequestObject(6, start, repeats, period), cue_(cue) {}
    void Execute(const SRequestContext& context) const override;

private:
    int cue_;
};

// A motion of the rider figure or, for the animal kinds, the mount figure: from frame 0, from the
// given frame, or from a frame drawn below the range.
class CRequestMotion : public CRequestObject {
public:
    CRequestMotion(int start, bool repeats, int period, int motion, int frame = 0, int figure = kRiderFigure, int kindNumber = 8)
        : CRequestObject(kindNumber, start, repeats, period), motion_(motion), frame_(frame), figure_(figure) {}
    void Execute(const SRequestContext& context) const override;

protected:
    int motion_;
    int frame_;
    int figure_;
};

class CRequestMotionFrame : public CRequestMotion {
public:
    CRequestMotionFrame(int start, bool repeats, int period, int motion, int frame)
        : CRequestMotion(start, repeats, period, motion, frame, kRiderFigure, 9) {}
};

class CRequestMotionStartFrameRandom : public CRequestMotion {
public:
    CRequestMotionStartFrameRandom(int start, bool repeats, int period, int motion, int range)
        : CRequestMotion(start, repeats, period, motion, range, kRiderFigure, 10) {}
    void Execute(const SRequestContext& context) const override;
};

class CRequestAnimalMotion : public CRequestMotion {
public:
    CRequestAnimalMotion(int start, bool repeats, int period, int motion) : CRequestMotion(start, repeats, period, motion, 0, kMountFigure, 11) {}
};

class CRequestAnimalMotionFrame : public CRequestMotion {
public:
    CRequestAnimalMotionFrame(int start, bool repeats, int period, int motion, int frame)
        : CRequestMotion(start, repeats, period, motion, frame, kMountFigure, 12) {}
};

// An effect in the participant's attachments: unbound at the offset (13), on the screen (14, and
// 15 only for the target side), bound to a bone of the rider (17) or the mount (19); 18 and 20 stop
// the kind bound to the rider or the mount.
class CRequestEffect : public CRequestObject {
public:
    CRequestEffect(int kindNumber, int start, bool repeats, int period, int effect, std::array<float, 4> offset = {0, 0, 0, 1},
                   int bone = -1, int side = -1)
        : CRequestObject(kindNumber, start, repeats, period), effect_(effect), offset_(offset), bone_(bone), side_(side) {}
    void Execute(const SRequestContext& context) const override;

private:
    int effect_;
    std::array<float, 4> offset_;
    int bone_;
    int side_;
};

// 21 captures and fades over 30 units; 23 captures only; 24 fades from the last capture.
class CRequestCrossFade : public CRequestObject {
public:
    CRequestCrossFade(int kindNumber, int start, bool repeats, int period, int duration = 30)
        : CRequestObject(kindNumber, start, repeats, period), duration_(duration) {}
    void Execute(const SRequestContext& context) const override;

private:
    int duration_;
};

// The camera moves: 25 a motion around the scene's origin; 27 a motion drawn from the list from
// a start time; 29 a drawn motion around the origin moved by the offset and turned; 30 at the
// participant of the timeline; 32 at the target side's participant, turned; 33 pauses the track
// for the target side.
class CRequestCamera : public CRequestObject {
public:
    struct SParams {
        std::span<const int> motions;  // one motion, or the list to draw from
        int track = 0;
        bool loop = false;
        int side = -1;  // the target side (32, 33)
        float turn = 0.0f;
        float startTime = 0.0f;
        std::array<float, 4> offset{0.0f, 0.0f, 0.0f, 0.0f};
    };
    CRequestCamera(int kindNumber, int start, bool repeats, int period, const SParams& params)
        : CRequestObject(kindNumber, start, repeats, period), params_(params) {}
    void Execute(const SRequestContext& context) const override;

private:
    SParams params_;
};

class CRequestFrameUpdateRate : public CRequestObject {
public:
    CRequestFrameUpdateRate(int start, bool repeats, int period, float rate) : CRequestObject(35, start, repeats, period), rate_(rate) {}
    void Execute(const SRequestContext& context) const override;

private:
    float rate_;
};

class CRequestPadVibration : public CRequestObject {
public:
    CRequestPadVibration(int start, bool repeats, int period) : CRequestObject(36, start, repeats, period) {}
    void Execute(const SRequestContext& context) const override;
};

}  // namespace timing_data
