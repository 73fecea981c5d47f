// The officers' spoken lines: a situation kind (0-132), the speaking officer and, for some kinds,
// the officer spoken to give a voice number (717-4014, the cue the voice manager plays) and the
// message id of the line's text. The line depends on the speaker's voice type (0-42), on a draw
// that holds for a whole day, or on how the speaker addresses the listener.
#pragma once

class CBushou;

inline constexpr int kVoiceTables = 149;
inline constexpr int kVoiceTypes = 43;
inline constexpr int kLastOfficerVoiceKind = 132;
inline constexpr int kNoVoiceMessage = 50000;

// The speaker's voice type (0-42), -1 for none.
[[nodiscard]] int GetBushouVoiceType(const CBushou* officer);
// Entry type of voice table t (0-148); -1 when the type has no line there or either is out of range.
[[nodiscard]] int GetVoiceTableEntry(int table, int type);
// The message id of a voice number: + 49284 for 717-4014, else 50000.
[[nodiscard]] int VoiceLineMessageId(int voice);

// *messageId (may be null) gets 50000 first, then the line's message id; the voice number, or -1.
int GetOfficerVoiceCue(int kind, const CBushou* speaker, const CBushou* listener, int* messageId);
// Stops both voice channels with a 100 ms fade and plays the line when there is one: its
// channel, else -1 (nothing stopped).
int PlayOfficerVoiceRecords(int kind, const CBushou* speaker, const CBushou* listener, int* messageId);
// Ids up to 1299 as records (others none), then as PlayOfficerVoiceRecords; but *messageId gets -1
// when there is no line, which the game's callers take as "no text to show".
int PlayOfficerVoiceIds(int kind, int speakerId, int listenerId, int* messageId);
// The single lookup of an officer id (up to 1299) without a listener or message id.
[[nodiscard]] int GetOfficerVoiceCueOfId(int kind, int officerId);
// Ids up to 1299 as records (others none); plays without stopping the channels first.
int PlayOfficerVoiceOver(int kind, int speakerId, int listenerId, int* messageId);
// Sample k of the speaker's voice (table 21 + k) for the officer encyclopaedia; -1 for none.
[[nodiscard]] int GetOfficerSampleVoice(const CBushou* speaker, int sample);
