// The timeline player and the cross-fade's clock.
#include "events/match/match_timeline.h"

#include <cmath>

#include "events/match/match_manager.h"

// Fires the requests of a chosen timeline as the match step moves its time on, and counts the
// cross-fade's frames.
void STimelinePlayer::Choose(int id) {
    current = nullptr;
    for (const STimeline& t : table)
        if (t.id == id) current = &t;
    time = 0.0f;
}

void STimelinePlayer::Step() {
    const float step = GetMatchStep();
    if (current != nullptr) {
        for (const timing_data::CRequestObject* r : current->requests) {
            if (r == nullptr) continue;
            const float t = time;
            const float s = static_cast<float>(r->start);
            float c = t;
            if (r->repeat && r->period > 0) {
                const float p = static_cast<float>(r->period);
                // Folds the time into the first period: start 10, period 30, time 71 give 11,
                // which a step of 2 fires.
                c = t - p * std::floor((t - s) / p);
            }
            // A time before the start folds forward too, hence the test of t.
            if (t >= s && c >= s && c < s + step) r->Execute(context);
        }
    }
    time += step;
}

bool SCrossFadeClock::Update() {
    const bool shown = elapsed < duration;
    elapsed += 2;
    return shown;
}
