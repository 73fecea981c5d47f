// The timed requests' kinds (see match_requests.h).
#include "events/match/match_requests.h"

#include <cstddef>

#include "app/shared_services.h"
#include "engine/system/math_types.h"
#include "events/match/match_camera.h"
#include "events/match/match_effects.h"
#include "events/match/match_figures.h"
#include "events/match/match_manager.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"

namespace {

// Carries out the timed requests of a match when their moment comes. Each Execute combines the
// request's own constant parameters with the context of the participant it fires for, and turns
// them into a call to the sound, figure, effect or camera code. The requests keep no state of
// their own between calls. What lasts is held outside them: the one cross-fade object, which
// UpdateCrossFade advances once a frame, and g_MatchFrameRate, which GetMatchStep reads.
constexpr int kMatchRequestEffectUnbound = 13;
constexpr int kMatchRequestEffectScreen = 14;
constexpr int kMatchRequestEffectScreenTarget = 15;
constexpr int kMatchRequestEffectRider = 17;
constexpr int kMatchRequestStopRider = 18;
constexpr int kMatchRequestEffectMount = 19;
constexpr int kMatchRequestStopMount = 20;
constexpr int kMatchRequestCrossFadeFull = 21;
constexpr int kMatchRequestCrossFadeCapture = 23;
constexpr int kMatchRequestCamera = 25;
constexpr int kMatchRequestCameraFrameRandom = 27;
constexpr int kMatchRequestCameraOffsetRandom = 29;
constexpr int kMatchRequestCameraUnit = 30;
constexpr int kMatchRequestCameraTargetUnit = 32;
constexpr int kMatchRequestCameraPause = 33;
// A duration in units, not a request kind, although it has the same number as
// kMatchRequestCameraUnit. At 2 units a frame it lasts 15 frames.
constexpr int kMatchRequestFullFade = 30;

// Any choice other than the mount means the rider.
int MatchRequestFigure(const timing_data::SRequestContext& c, int choice) {
    return choice == timing_data::kMountFigure ? c.mountFigure : c.riderFigure;
}

void MatchRequestSound3D(int se, int figure) {
    vhgl::S_VECTOR4 at{};
    float heading = 0.0f;
    // A figure without a place makes no sound at all, rather than one at the origin.
    if (GetMatchFigurePlace(figure, &at, &heading)) (void)PlaySe3D(se, at.x, at.y, at.z);
}

// An empty list gives -1. A single motion is returned without a draw, so it uses up no random
// number.
int MatchRequestDrawn(std::span<const int> motions) {
    if (motions.empty()) return -1;
    const int n = static_cast<int>(motions.size());
    return motions[static_cast<std::size_t>(n > 1 ? NextRandom(n) : 0)];
}

}  // namespace

SMatchCrossFade& GetMatchCrossFade() {
    static SMatchCrossFade fade;
    return fade;
}

// Nothing here clears the flag again, so a later fade of kind 24 can show the same capture without
// taking a new one.
void CaptureScreen() { GetMatchCrossFade().captured = true; }

void StartCrossFade(int duration) { GetMatchCrossFade().clock.Start(duration); }

bool UpdateCrossFade() {
    SMatchCrossFade& fade = GetMatchCrossFade();
    // The clock is advanced before the flag is looked at. Testing captured first in one expression
    // would skip Update and hold the clock still while there is no capture.
    const bool shown = fade.clock.Update();
    return shown && fade.captured;
}

namespace timing_data {

void CRequestSoundEffect::Execute(const SRequestContext& /*context*/) const { (void)PlaySe(se_); }

void CRequestSoundEffect3D::Execute(const SRequestContext& context) const {
    MatchRequestSound3D(se_, MatchRequestFigure(context, figure_));
}

void CRequestSoundEffect3DTargetBukiType::Execute(const SRequestContext& context) const {
    if (context.weaponType == weaponType_) CRequestSoundEffect3D::Execute(context);
}

void CRequestSoundEffect3DTargetUnit::Execute(const SRequestContext& context) const {
    if (context.side == side_) CRequestSoundEffect3D::Execute(context);
}

void CRequestVoiceFromVcid::Execute(const SRequestContext& context) const {
    (void)PlayOfficerVoiceOver(cue_, context.officer, -1, nullptr);
}

void CRequestMotion::Execute(const SRequestContext& context) const {
    // The figures keep their motion; the frame it starts from goes with the figures proper.
    PlayMatchFigureMotion(MatchRequestFigure(context, figure_), motion_);
}

void CRequestMotionStartFrameRandom::Execute(const SRequestContext& context) const {
    (void)(frame_ > 1 ? NextRandom(frame_) : 0);
    CRequestMotion::Execute(context);
}

void CRequestEffect::Execute(const SRequestContext& context) const {
    SEffectAttachment* a = context.attachments;
    const std::size_t n = context.attachmentCount;
    // A participant without an attachment array gets no effects, and the stop kinds are skipped as
    // well.
    if (a == nullptr) return;
    const vhgl::S_VECTOR4 offset{offset_[0], offset_[1], offset_[2], offset_[3]};
    const vhgl::S_VECTOR4 second{0.0f, 0.0f, 1.0f, 1.0f};
    const vhgl::S_VECTOR4 screen{0.0f, 0.0f, 0.0f, 1.0f};
    switch (kind) {
    case kMatchRequestEffectUnbound: (void)StartAttachedEffect(a, n, effect_, -1, -1, offset, second, false); break;
    case kMatchRequestEffectScreenTarget:
        // Kind 15 is kind 14 with a side test in front: on the target side it falls through to the
        // screen effect, on the other side it ends here.
        if (context.side != side_) break;
        [[fallthrough]];
    case kMatchRequestEffectScreen: (void)StartAttachedEffect(a, n, effect_, -1, -1, screen, second, true); break;
    case kMatchRequestEffectRider:
        (void)StartAttachedEffect(a, n, effect_, context.riderFigure, bone_, offset, second, false);
        break;
    case kMatchRequestEffectMount:
        (void)StartAttachedEffect(a, n, effect_, context.mountFigure, bone_, offset, second, false);
        break;
    case kMatchRequestStopRider: StopAttachedEffect(a, n, effect_, context.riderFigure); break;
    case kMatchRequestStopMount: StopAttachedEffect(a, n, effect_, context.mountFigure); break;
    default: break;
    }
}

void CRequestCrossFade::Execute(const SRequestContext& /*context*/) const {
    // Kind 21 passes both lines and uses the fixed 30 units whatever duration_ holds. Kind 23 only
    // captures, and kind 24 only starts the clock, with duration_.
    if (kind == kMatchRequestCrossFadeFull || kind == kMatchRequestCrossFadeCapture) CaptureScreen();
    if (kind == kMatchRequestCrossFadeFull) StartCrossFade(kMatchRequestFullFade);
    else if (kind != kMatchRequestCrossFadeCapture) StartCrossFade(duration_);
}

void CRequestCamera::Execute(const SRequestContext& context) const {
    CMatchCamera& camera = GetMatchCamera();
    const SParams& p = params_;
    // The kinds that do not draw take the first motion of the list, or -1 from an empty one. The
    // span only refers to the list, so the array behind it must outlive the request.
    const int first = p.motions.empty() ? -1 : p.motions.front();
    switch (kind) {
    case kMatchRequestCamera: camera.PlayMotion(p.track, first, 0.0f, p.loop); break;
    // The draw stands inside the case, so the kinds with a fixed motion use up no random number.
    case kMatchRequestCameraFrameRandom: camera.PlayMotion(p.track, MatchRequestDrawn(p.motions), p.startTime, p.loop); break;
    case kMatchRequestCameraOffsetRandom:
        camera.PlayMotionAround(p.track, MatchRequestDrawn(p.motions), p.turn, p.offset, p.loop);
        break;
    // The side comes from the context, so one request shared by both timelines follows whichever
    // participant fires it.
    case kMatchRequestCameraUnit: camera.PlayMotionAtParticipant(p.track, first, context.side, 0.0f, p.loop); break;
    case kMatchRequestCameraTargetUnit:
        if (context.side == p.side) camera.PlayMotionAtParticipant(p.track, first, p.side, p.turn, p.loop);
        break;
    case kMatchRequestCameraPause:
        if (context.side == p.side) camera.PauseTrack(p.track);
        break;
    default: break;
    }
}

// The rate stays until another request changes it, as nothing here puts it back. With a time scale
// of 1, a rate of 0.5 halves the step from 2 to 1.
void CRequestFrameUpdateRate::Execute(const SRequestContext& /*context*/) const { g_MatchFrameRate = rate_; }

void CRequestPadVibration::Execute(const SRequestContext& /*context*/) const {}

}  // namespace timing_data
