// The screen window of a one-on-one scene: its header across the top and both command columns,
// set up from the scene's records whenever it opens. The duel and the debate each give it their
// header and records. Main thread only.
#pragma once

#include <array>

#include "events/match/match_windows.h"

namespace event_match {

template <class Header>
class CSceneUIWindow : public CCmnWindow {
public:
    using PlayerRecords = std::array<ui::SPlayerButtonSetup, ui::kMatchCommands>;
    using EnemyRecords = std::array<ui::SEnemyButtonSetup, ui::kMatchCommands>;

    CSceneUIWindow(const PlayerRecords& own, const EnemyRecords& other) : own_(own), other_(other) {}

    // Shown, not taking the focus, the header opened and both columns set up and opened.
    void Open() override {
        CCmnWindow::Open();
        SetActive(false);
        header.Open();
        player.SetupButtons(own_);
        player.Open();
        enemy.SetupButtons(other_);
        enemy.Open();
    }
    // The header and both columns closed.
    void Close() override {
        header.Close();
        player.Close();
        enemy.Close();
        CCmnWindow::Close();
    }

    CCmnAnimeWindowUpper<Header> header;
    ui::CPlayerButtonWinGroup player;
    ui::CEnemyButtonWinGroup enemy;

private:
    const PlayerRecords& own_;
    const EnemyRecords& other_;
};

}  // namespace event_match
