// The match camera (see match_camera.h).
#include "events/match/match_camera.h"

#include <cmath>

#include "app/archive_pack.h"
#include "engine/system/math_types.h"
#include "events/match/match_manager.h"
#include "render/view_set.h"

namespace {

constexpr float kMatchCameraDegreesPerRadian = 57.29578f;
// A match step of 1 moves a track on by 1/60 of a second.
constexpr float kMatchCameraFrameUnits = 60.0f;

// The point turned by the angle about the vertical axis and moved to the place.
vhgl::S_VECTOR4 MatchCameraPlace(const vhgl::S_VECTOR4& p, float angle, const std::array<float, 4>& place) {
    // The turn comes before the move, so it swings the point around the place. The point (0, 2,
    // 10) turned by a quarter circle becomes (10, 2, 0), which at the scene's origin is (275010,
    // 2, 275000).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return vhgl::S_VECTOR4{p.x * c + p.z * s + place[0], p.y + place[1], -p.x * s + p.z * c + place[2], 1.0f};
}

}  // namespace

CMatchCamera& GetMatchCamera() {
    static CMatchCamera camera;
    return camera;
}

void CMatchCamera::Init() {
    // Must run before the first Update, which overwrites the field of view of the views its tracks
    // drive. Motions already loaded are left alone.
    savedFovDegrees_ = GetMainView().fovDegrees;
    saved_ = true;
    tracks_.fill(STrack{});
}

void CMatchCamera::Release() {
    // The flag lets the field of view be put back once for each Init; a Release without one leaves
    // the view as it is but still clears motions and tracks.
    if (saved_) {
        CView& view = GetMainView();
        view.fovDegrees = savedFovDegrees_;
        // The kept value is in degrees, while SetFieldOfView takes radians.
        view.SetFieldOfView(savedFovDegrees_ / kMatchCameraDegreesPerRadian);
        saved_ = false;
    }
    for (vhgl::CCameraMotion& m : motions_) m.Clear();
    tracks_.fill(STrack{});
}

int CMatchCamera::LoadMotions(int entry) {
    CArchivePack pack;
    // A pack that cannot be loaded gives 0, even when slots hold motions from an earlier call.
    if (!pack.Load(entry)) return 0;
    return LoadMotions(pack);
}

int CMatchCamera::LoadMotions(const CArchivePack& pack) {
    std::size_t slot = 0;
    // The slot moves on only past loaded motions, so an item that fails to read leaves its slot to
    // the next one. If the third of four items fails, the fourth lands in slot 2: a motion's
    // number is its slot, not its place in the pack.
    for (std::uint32_t i = 0; i < pack.GetCount(); ++i) {
        while (slot < motions_.size() && motions_[slot].IsLoaded()) ++slot;
        // With every slot taken, the remaining items are dropped.
        if (slot >= motions_.size()) break;
        (void)motions_[slot].Read(pack.GetItem(i), pack.GetItemSize(i));
    }
    // Counts all slots, so motions from earlier packs are included.
    int loaded = 0;
    for (const vhgl::CCameraMotion& m : motions_) loaded += m.IsLoaded() ? 1 : 0;
    return loaded;
}

bool CMatchCamera::IsMotionLoaded(int motion) const {
    return motion >= 0 && motion < kMotionSlots && motions_[static_cast<std::size_t>(motion)].IsLoaded();
}

CMatchCamera::STrack* CMatchCamera::TrackAt(int track) {
    return track >= 0 && track < kTracks ? &tracks_[static_cast<std::size_t>(track)] : nullptr;
}

void CMatchCamera::PlayMotion(int track, int motion, float startTime, bool loop) {
    STrack* t = TrackAt(track);
    if (t == nullptr) return;
    *t = STrack{};
    // The number is stored unchecked; Update skips the track for as long as no such motion is
    // loaded. The reset before it also drops an earlier pause, turn and participant.
    t->motion = motion;
    t->start = startTime;
    t->time = startTime;
    t->loop = loop;
}

void CMatchCamera::PlayMotionAround(int track, int motion, float turn, const std::array<float, 4>& offset, bool loop) {
    PlayMotion(track, motion, 0.0f, loop);
    STrack* t = TrackAt(track);
    if (t == nullptr) return;
    t->turn = turn;
    // PlayMotion has just put the placement back to the origin, so offsets do not add up over
    // repeated calls. The fourth component is left alone.
    for (std::size_t n = 0; n < 3; ++n) t->placement[n] += offset[n];
}

void CMatchCamera::PlayMotionAtParticipant(int track, int motion, int side, float turn, bool loop) {
    PlayMotion(track, motion, 0.0f, loop);
    STrack* t = TrackAt(track);
    if (t == nullptr) return;
    // Only the side is stored; Update looks up his position and angle every frame, so the camera
    // goes with him as he moves.
    t->participant = side;
    t->turn = turn;
}

void CMatchCamera::PauseTrack(int track) {
    if (STrack* t = TrackAt(track); t != nullptr) t->state = kPaused;
}

void CMatchCamera::JumpTo(float seconds) {
    // The time is set whatever the track's state and is not wrapped here; the next Update samples
    // exactly this time.
    for (STrack& t : tracks_) t.time = seconds;
}

void CMatchCamera::Update() {
    ViewSet& set = GetViewSet();
    for (std::size_t n = 0; n < tracks_.size(); ++n) {
        STrack& t = tracks_[n];
        if ((t.state != kPlaying && t.state != kPaused) || !IsMotionLoaded(t.motion)) continue;
        const vhgl::CCameraMotion& motion = motions_[static_cast<std::size_t>(t.motion)];
        // Sampling comes before the advance, so the start time itself is shown on the first frame.
        const vhgl::S_CAMERA_MOTION_KEY k = motion.Sample(t.time);
        std::array<float, 4> place = t.placement;
        float angle = t.turn;
        // A participant takes precedence over the match's reference, and either one replaces the
        // placement. The track's own turn is added to their angle.
        if (t.participant >= 0) {
            place = event_match::GetParticipantPosition(t.participant);
            angle += event_match::GetParticipantAngle(t.participant);
        } else if (t.follow) {
            place = event_match::GetMatchReferencePosition();
            angle += event_match::GetMatchReferenceAngle();
        }
        // Track n drives view n, so the view set needs a view for each track.
        CView& view = set.views[n];
        view.SetEye(MatchCameraPlace(k.eye, angle, place));
        view.SetTarget(MatchCameraPlace(k.target, angle, place));
        view.SetFieldOfView(k.fieldOfView);
        view.fovDegrees = k.fieldOfView * kMatchCameraDegreesPerRadian;
        view.roll = k.roll;
        // The view's own matrices follow, its screen points among them.
        view.UpdateMatrices();
        // A paused track leaves only here, after its view was written, so it holds its picture
        // while its time stands still.
        if (t.state != kPlaying) continue;
        t.time += GetMatchStep() / kMatchCameraFrameUnits;
        const float length = motion.GetLength();
        // A loop of 2 seconds that reaches 2.01 goes on at 0.01. The length test keeps fmod from
        // dividing by zero; a track that does not loop lets its time run past the end.
        if (t.loop && length > 0.0f && t.time > length) t.time = std::fmod(t.time, length);
    }
}
