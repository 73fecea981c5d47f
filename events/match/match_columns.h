// The command columns of a one-on-one scene sliding out and back: each round they slide out of the
// screen once both commands are chosen and slide back in when the next round's choice comes. The
// scene's phases only note what they ask for; the frame that owns the windows plays each request
// once on both columns. Main thread only.
#pragma once

namespace event_match {

namespace ui {
class CPlayerButtonWinGroup;
class CEnemyButtonWinGroup;
}  // namespace ui

struct SCommandColumns {
    // Back in: the buttons take the mouse again and the columns replay their opening.
    void Show() {
        open = true;
        ++requests;
    }
    // Out: the buttons ignore the mouse and the columns play their closing, hidden at its end.
    void Hide() {
        open = false;
        ++requests;
    }
    bool open = true;
    int requests = 0;
};

// The last request, when the frame has not played it yet (seen: the requests played so far).
void FollowCommandColumns(const SCommandColumns& columns, int* seen, ui::CPlayerButtonWinGroup& player,
                          ui::CEnemyButtonWinGroup& enemy);

}  // namespace event_match
