// The duel's timelines (see duel_timelines.h).
#include "events/duel/duel_timelines.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "events/match/match_requests.h"

namespace ikkiuchi {

namespace {

using timing_data::CRequestAnimalMotion;
using timing_data::CRequestCamera;
using timing_data::CRequestCrossFade;
using timing_data::CRequestEffect;
using timing_data::CRequestFrameUpdateRate;
using timing_data::CRequestMotion;
using timing_data::CRequestObject;
using timing_data::CRequestPadVibration;
using timing_data::CRequestSoundEffect3DTargetUnit;
using timing_data::CRequestSoundEffect3DTargetUnitRepeat;
using timing_data::kMountFigure;
using timing_data::kRiderFigure;

// The flash, the pad shake and both clash sounds take this one value, so they fire in the same
// moment; the manager's kRevealMark holds the same 122 and has to move with it.
constexpr int kDuelTlImpact = 122;
// The hoof requests begin at 1, 7, 26 and 33, inside one period, so the beats keep their order:
// after the one at 33 the first returns at 49. A period of 33 or less would mix the beats of two
// cycles.
constexpr int kDuelTlHoofPeriod = 48;

// Shared pieces.
const CRequestCrossFade g_duelTlFadeFromCapture(24, 0, false, 1, 30);
const CRequestCrossFade g_duelTlCrossFade(21, 0, false, 1, 30);
// The opening and the exchanges ask for the 0.7 rate; among the duel's lists only 20 and 21 ask
// for the full rate again.
const CRequestFrameUpdateRate g_duelTlSlow(0, false, 1, 0.7f);
const CRequestFrameUpdateRate g_duelTlFull(0, false, 1, 1.0f);
const CRequestPadVibration g_duelTlShake(kDuelTlImpact, false, 1);
constexpr std::array<int, 1> kDuelTlCameraFirst{9};
constexpr std::array<int, 1> kDuelTlCameraRide{3};
constexpr std::array<int, 1> kDuelTlCameraFace{5};
const CRequestCamera g_duelTlCameraOpening(32, 1, false, 1, CRequestCamera::SParams{kDuelTlCameraFirst, 0, false, 0, 0.698132f});
const CRequestCamera g_duelTlCameraRide(30, 1, false, 1, CRequestCamera::SParams{kDuelTlCameraRide, 0, false});
const CRequestCamera g_duelTlCameraFace(25, 1, false, 1, CRequestCamera::SParams{kDuelTlCameraFace, 0, true});
// The stop requests name the same effects, 195 and 196, as the starting requests below them, so a
// changed effect number has to be changed in both pairs.
const CRequestEffect g_duelTlStopDust(20, 0, false, 1, 195);
const CRequestEffect g_duelTlStopTrail(18, 0, false, 1, 196);
const CRequestEffect g_duelTlDust(19, 1, false, 1, 195, {0.0f, 0.0f, 0.0f, 1.0f}, 1);
const CRequestEffect g_duelTlTrail(17, 1, false, 1, 196, {0.0f, 0.0f, 0.0f, 1.0f}, 22);
const CRequestEffect g_duelTlHitFlash(15, kDuelTlImpact, false, 1, 197, {0.0f, 0.0f, 0.0f, 1.0f}, -1, 1);
// The hooves and the rider's breath of a ride, repeating for the side that rides.
const CRequestSoundEffect3DTargetUnitRepeat g_duelTlHoof1(1, true, kDuelTlHoofPeriod, 1049, 0, kMountFigure);
const CRequestSoundEffect3DTargetUnitRepeat g_duelTlHoof2(7, true, kDuelTlHoofPeriod, 1052, 0, kMountFigure);
const CRequestSoundEffect3DTargetUnitRepeat g_duelTlHoof3(26, true, kDuelTlHoofPeriod, 1050, 0, kMountFigure);
const CRequestSoundEffect3DTargetUnitRepeat g_duelTlHoof4(33, true, kDuelTlHoofPeriod, 1051, 0, kMountFigure);
const CRequestSoundEffect3DTargetUnitRepeat g_duelTlBreath(1, true, kDuelTlHoofPeriod, 1043, 0, kRiderFigure);
// The blow lands: for the side that struck.
const CRequestSoundEffect3DTargetUnit g_duelTlClash(kDuelTlImpact, false, 1, 1044, 0, kRiderFigure);
const CRequestSoundEffect3DTargetUnit g_duelTlClashB(kDuelTlImpact, false, 1, 1044, 1, kRiderFigure);

// The rider's and the horse's motion of each timeline. The horse walks (0), stands (1) or
// gallops (2), from the figures' first horse motion. The rider's is one of his seventeen duel
// motions: 0 idle, 1 walk, 2 charge, 3 strike, 4 guard, 5 fall, 6 heavy strike, 7 quick strike,
// 8 special strike, 9 struck, 10 victory, 11 on foot, 12 speak, 13 step forward, 14 ready,
// 15 beaten, 16 slain.
constexpr int kDuelTlFirstHorseAction = 6;
// Added to the table entry to give the figure's own motion number. Timeline 6 has rider entry 3
// and horse entry 2, so it starts rider motion 11 + 3 = 14 and horse motion 6 + 2 = 8.
constexpr int kDuelTlFirstRiderAction = 11;
constexpr std::array<int, kDuelTimelineCount> kDuelTlHorse{
    1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1,
};
constexpr std::array<int, kDuelTimelineCount> kDuelTlRider{
    0, 0, 14, 0, 1, 1, 3, 4, 3, 4, 6, 9, 6, 9, 7, 9, 7, 9, 8, 9, 10, 10, 2, 3, 15, 16, 0, 14, 12, 12, 13, 13, 14, 14,
};

struct SDuelTlMotion {
    CRequestMotion rider;
    CRequestAnimalMotion horse;
};

// Expands to one rider and horse pair per index, so pair n is built from entry n of both tables,
// whose columns must stay in timeline id order.
template <std::size_t... I>
std::array<SDuelTlMotion, sizeof...(I)> DuelTlMotions(std::index_sequence<I...>) {
    return {SDuelTlMotion{CRequestMotion(1, false, 1, kDuelTlFirstRiderAction + kDuelTlRider[I]),
                          CRequestAnimalMotion(1, false, 1, kDuelTlFirstHorseAction + kDuelTlHorse[I])}...};
}

// Built on the first call and kept until the program ends, because the lists store the addresses
// of these pairs; a temporary array here would leave them dangling.
const std::array<SDuelTlMotion, kDuelTimelineCount>& DuelTlMotionPairs() {
    static const std::array<SDuelTlMotion, kDuelTimelineCount> pairs = DuelTlMotions(std::make_index_sequence<kDuelTimelineCount>{});
    return pairs;
}

using DuelTlList = std::array<const CRequestObject*, 12>;

// Each timeline's list; the unused tail of a list is left null and not counted.
struct SDuelTlEntry {
    // Sized for the longest list: the opening fills all 12 places and an exchange takes 11. The
    // appending code does not check the count, so a longer list needs a larger array first.
    DuelTlList requests{};
    std::size_t count = 0;
};

std::array<SDuelTlEntry, kDuelTimelineCount> BuildDuelTimelineLists() {
    const auto& m = DuelTlMotionPairs();
    std::array<SDuelTlEntry, kDuelTimelineCount> lists{};
    // Appends to what the id already holds, so the loop below can assemble one list from several
    // calls.
    const auto add = [&lists](int id, std::initializer_list<const CRequestObject*> requests) {
        SDuelTlEntry& e = lists[static_cast<std::size_t>(id)];
        for (const CRequestObject* r : requests) e.requests[e.count++] = r;
    };
    // The opening: the picture fades in, the camera swings round the first side, both ride in
    // with their hooves.
    add(0, {&g_duelTlFadeFromCapture, &g_duelTlSlow, &g_duelTlCameraOpening, &m[21].rider, &m[10].horse, &g_duelTlStopDust,
            &g_duelTlStopTrail, &g_duelTlHoof1, &g_duelTlHoof2, &g_duelTlHoof3, &g_duelTlHoof4, &g_duelTlBreath});
    for (int id = 1; id < kDuelTimelineCount; ++id) {
        const std::size_t n = static_cast<std::size_t>(id);
        // These are the ids whose horse entry is the gallop, 2. The two have to agree, or a
        // standing horse would raise dust and a galloping one would have its dust stopped.
        const bool rides = (id >= 4 && id <= 19) || id == 22;
        const bool exchange = id >= 6 && id <= 19;
        const bool fadesIn = id == 2 || id == 24 || id == 25;
        const bool crossFades = exchange || id == 26 || (id >= 28 && id <= 32);
        if (fadesIn) add(id, {&g_duelTlFadeFromCapture});
        if (crossFades) add(id, {&g_duelTlCrossFade});
        add(id, {&m[n].rider, &m[n].horse});
        if (exchange) add(id, {&g_duelTlSlow, &g_duelTlCameraRide, &g_duelTlHitFlash, &g_duelTlShake, &g_duelTlClash, &g_duelTlClashB});
        if (rides) add(id, {&g_duelTlDust, &g_duelTlTrail});
        // A timeline that does not ride asks for the dust and the trail to stop, so those begun by
        // an earlier ride do not carry on into it.
        if (!rides) add(id, {&g_duelTlStopDust, &g_duelTlStopTrail});
        if (id == 2 || id == 26 || id == 32 || id == 33) add(id, {&g_duelTlCameraFace});
        if (id == 20 || id == 21) add(id, {&g_duelTlFull});
    }
    return lists;
}

}  // namespace

std::span<const STimeline> DuelTimelines() {
    // Declared before the table and static like it: each timeline's span points into these arrays.
    // The span covers only the counted requests, so timeline 1, with its two motions and two
    // stops, exposes 4 entries and not the 8 nulls behind them.
    static const std::array<SDuelTlEntry, kDuelTimelineCount> lists = BuildDuelTimelineLists();
    static const std::array<STimeline, kDuelTimelineCount> table = [] {
        std::array<STimeline, kDuelTimelineCount> t{};
        for (std::size_t n = 0; n < t.size(); ++n) t[n] = STimeline{static_cast<int>(n), std::span<const CRequestObject* const>(lists[n].requests.data(), lists[n].count)};
        return t;
    }();
    return table;
}

}  // namespace ikkiuchi
