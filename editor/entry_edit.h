// The editing of one registered officer: what the main window keeps from its start, registering
// the officer (the edit data and the system data written) and discarding the edit.
#pragma once

#include "data/entry_bushou.h"
#include "editor/entry_kinship.h"

inline constexpr int kEntryEditExisting = 1;
inline constexpr int kEntryEditNew = 0;

struct SEntryEditSession {
    // The record being edited in the edit data; every page writes into it at once.
    CEntryBushou* record = nullptr;
    // The record as it was when an existing officer's edit began, bounded.
    CEntryBushou working;
    int mode = kEntryEditNew;
    // The relations of every registered officer at the start.
    EntryRelationSnapshot relations{};
};

// Starts the edit of officer 700-849: the relations of all registered officers kept; a new
// officer's record gets the defaults, an existing one's is kept as the working copy. False for
// an id outside 700-849.
[[nodiscard]] bool BeginEntryEdit(SEntryEditSession& session, int officerId, int mode);

enum class EEntryRegister {
    kUnnamed,     // the family or given name is empty: message 10067, the edit goes on
    kRegistered,  // copied into the game and both files written
    kNotWritten,  // a file could not be written: a storage message, the edit goes on
};
// Registers the officer: his affinity value, the registered officers into the game, the edit
// data and the system data written.
[[nodiscard]] EEntryRegister RegisterEntryEdit(SEntryEditSession& session);

// Asks message 10197; on yes the record is put back (an edit) or emptied (a new officer), the
// relations of every registered officer come back from the start and the game copies follow.
// Nothing is written. False on no.
[[nodiscard]] bool DiscardEntryEdit(SEntryEditSession& session);

// For tests: a stand-in that notes the editor's confirmation boxes (their text) in place of the
// box (null: the box).
using EntryEditTellDouble = void (*)(const char* text);
void InstallEntryEditTellDouble(EntryEditTellDouble stand);
// A confirmation box with the text (or the stand-in above).
void TellEntryEdit(const char* text);

// Start-up's notice about the edit data file (kept aside as damaged, or held as unreadable),
// shown once in a confirmation box the first time the editor is entered; the other notices stay
// for their own screens.
void ShowEditDataNoticeOnce();
