// The setup screen's frame and the flags the setup flow shares with the opening, the title, the
// start menu and the new-game set-up.
#pragma once

#include "app/frame.h"
#include "setup/title_film.h"

// Frame states of the setup frame: a game was started or loaded, set up again, back to the
// opening.
inline constexpr int kSetupStarted = 1;
inline constexpr int kSetupAgain = 2;
inline constexpr int kSetupToOpening = 3;

// Set by the opening flow when it ends without quitting; cleared once the title has been shown.
extern bool TitlePending;
// Set before every opening flow: the title starts under a black cover.
extern bool TitleCoverBlack;
// Set by the title while its picture stands whole and opaque over the screen: the film and the
// effects under it are hidden, so the frame neither draws nor queues them.
extern bool TitleHidesFilm;
// Set by the title for a frame that only redraws its prompt's box: the frame keeps the last
// frame's pixels instead of clearing them.
extern bool TitleKeepsLastFrame;
// The game records hold a scenario other than the start-up one and are reset before the start
// menu shows again.
extern bool GameDataDirty;

class CSetupFrame final : public CFrame {
public:
    void Update() override;
    // The film queued, once per drawn frame.
    void UpdateLate() override;
    void Draw() override;
    [[nodiscard]] std::uint32_t GetClearFlags() const override;
    void Step() override {}
    [[nodiscard]] bool HasEnded() const override { return state != kFrameRunning; }
    void Enter() override;
    void Leave() override;

    STitleFilm film;
};

// The setup frame while one exists (null otherwise).
extern CSetupFrame* CurrentSetupFrame;

// On the current setup frame's film: the tint fades to white (at once without animation).
void FadeTitleFilmToWhite(bool animate);
// On the current setup frame's film: the tint becomes dark at once.
void SetTitleFilmDark();
// The film's tint begins to dim for a choice's window.
void DimTitleFilmForChoice();

// The setup-screen image job of the frame (also its key in the job table) and its state callback.
void PrepareSetupImagesJob();
void OnSetupImagesJobState(int state, int frameCount);
// The image job is in the table or the frame has ended: the frame only flushes what is queued.
[[nodiscard]] bool IsSetupFrameWaiting(const CSetupFrame& frame);

// The title music: music slot 1 when it names a track the music manager has, else track 1, at
// volume 0.5; nothing while a hero-story scenario is selected.
void PlayTitleBgm();
// The track of music slot n (a slot of -1, out of range or without a track gives track n).
[[nodiscard]] int ChooseSlotTrack(int slot);

// The routine of start-menu choice 0.
[[nodiscard]] bool RunHeroStoryFromStartMenu();

// The flow that follows the setup frame's end state (a loaded game pending or not).
[[nodiscard]] int NextFlowOfSetupState(int frameState, bool loadPending);
