// The save and load flows behind the system menu's and the start menu's choices. Both probe the
// 50 slots, show them in the slot window over the dimming filter and talk to the player in the
// frame's message window. A save writes the system data first and then the slot; a load only
// reads the slot and leaves its body pending for the resume flow, which the caller switches to.
// While a flow runs the main window may not close. Main thread only.
#pragma once

inline constexpr int kSaveCommentPromptUsed = 10158;
inline constexpr int kSaveCommentPromptEmpty = 10159;
inline constexpr int kSaveDoneMessage = 10160;
inline constexpr int kSaveFailedMessage = 10161;
inline constexpr int kLoadQuestion = 10162;
inline constexpr int kLoadRefusedMessage = 10163;
inline constexpr int kLoadFailedMessage = 10164;
// The caption's guide while a flow runs.
inline constexpr int kSaveCaptionGuide = 82;
inline constexpr int kLoadCaptionGuide = 83;
// The comment a save carries: at most 40 characters in an 82-byte buffer.
inline constexpr int kSaveCommentBytes = 82;
inline constexpr int kSaveCommentCharacters = 40;

// True when a save was written.
[[nodiscard]] bool SaveGameFlow();
// True when a slot was read and its body is pending.
[[nodiscard]] bool LoadGameFlow();
