// Timed scene requests: every action of a participant is a timeline, a fixed list of requests
// that fire at given moments after the action begins, in 1/60 s units advanced by the match step,
// so that a slowed match slows every timeline. And the cross-fade's clock.
#pragma once

#include <cstddef>
#include <span>

struct SEffectAttachment;

namespace timing_data {

// What a participant passes to the requests it fires: its side, officer, figures, effect
// attachments and weapon type.
struct SRequestContext {
    int side = 2;  // 0 or 1, 2 for figures of neither side
    int officer = -1;
    int riderFigure = -1;
    int mountFigure = -1;  // -1 none
    SEffectAttachment* attachments = nullptr;
    std::size_t attachmentCount = 0;
    int weaponType = -1;
};

class CRequestObject {
public:
    CRequestObject(int kindNumber, int startTime, bool repeats, int repeatPeriod)
        : kind(kindNumber), start(startTime), repeat(repeats), period(repeats ? repeatPeriod : 1) {}
    virtual ~CRequestObject() = default;
    virtual void Execute(const SRequestContext& context) const = 0;

    int kind;
    int start;
    bool repeat;
    int period;
};

}  // namespace timing_data

// A timeline of the table: its id and its requests.
struct STimeline {
    int id = -1;
    std::span<const timing_data::CRequestObject* const> requests;
};

struct STimelinePlayer {
    float time = 0.0f;
    std::span<const STimeline> table;
    const STimeline* current = nullptr;
    timing_data::SRequestContext context;

    // Chooses the timeline of the id (none when the table has no such id) and starts it at 0.
    void Choose(int id);
    // Once per frame: fires every request whose moment the step covers, then advances the time.
    void Step();
};

// The cross-fade's clock: elapsed grows by 2 a frame; the captured picture shows while it is
// below the duration.
struct SCrossFadeClock {
    int elapsed = 30;
    int duration = 30;

    void Start(int length) {
        elapsed = 0;
        duration = length;
    }
    // True while the fade shows this frame; then the clock advances.
    bool Update();
    // The picture's alpha of this frame: 255 - 255 x elapsed / duration.
    [[nodiscard]] int Alpha() const { return duration > 0 ? 255 - 255 * elapsed / duration : 0; }
};
