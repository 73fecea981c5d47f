// The picture caches of the item, help and past-portrait pictures: fixed texture slots, each
// holding one picture at a time. Drawing a picture that is not in its slot queues one load on the
// "BackRead" worker and fails for that frame (the caller hides its prim); the worker only reads
// the pack item, and the cache's poll on the main thread inflates it and uploads it into the slot,
// so that a later draw succeeds. One load per cache is in flight; a request made meanwhile is
// dropped and made again by a later draw.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"

inline constexpr int kItemPictureSlots = 6;
inline constexpr int kHelpPictureSlots = 3;
inline constexpr int kKakoKaoStillSlots = 12;
inline constexpr int kKakoKaoStillLastId = 5921;

inline constexpr int kItemPictureEntry = 12;
inline constexpr int kHelpPictureEntry = 1126;
inline constexpr int kKakoKaoStillEntry = 987;
// Bytes of each of the two request buffers (the read item and the inflated image).
inline constexpr std::uint32_t kItemPictureBuffer = 65536;
inline constexpr std::uint32_t kHelpPictureBuffer = 71680;
inline constexpr std::uint32_t kKakoKaoStillBuffer = 49152;

// Creation makes every slot's texture and context list that is missing, then opens the pack
// (index only); the cache counts as created only with its pack open. A second call is harmless.
[[nodiscard]] bool CreateItemPictureCache();
[[nodiscard]] bool CreateHelpPictureCache();
// Made by a job of the setup flow; also loads the four gallery tables it owns.
[[nodiscard]] bool CreateKakoKaoStillCache();
// Cancels the cache's own pending load (waiting for the worker when it has it in hand), frees
// the pack and the request buffers, empties and releases every slot.
void ReleaseItemPictureCache();
void ReleaseHelpPictureCache();
void ReleaseKakoKaoStillCache();
// Once per frame on the main thread: a finished load is inflated and uploaded into its slot.
void PollItemPictureCache();
void PollHelpPictureCache();
void PollKakoKaoStillCache();
// The frame step's poll of the portrait, item and help caches, in that order (each noted in the
// frame call log).
void FinishPictureLoads();

// The id names a pack item that is not empty (false when the cache is not created).
[[nodiscard]] bool IsItemPictureValid(int id);
[[nodiscard]] bool IsHelpPictureValid(int id);

// Queues the load of picture id into slot, unless the cache's job is already registered (or, for
// the help cache, quit is requested).
void RequestItemPicture(int id, int slot);
void RequestHelpPicture(int id, int slot);
void RequestKakoKaoStill(int id, int slot);

// True (the prim's texture, UV (0, 0)-(u, v), position, default (0, 0), and size set) when the
// slot holds the picture; otherwise false, with the load requested for a valid id.
[[nodiscard]] bool DrawItemPicture(CPrimSprt* prim, int id, const SPrimPoint& position, const SPrimPoint* size,
                                   int slot);
// Flag set: the short picture (400 x 160 by default), else the tall one (400 x 224).
[[nodiscard]] bool DrawHelpPicture(CPrimSprt* prim, int id, const SPrimPoint* position, const SPrimPoint* size,
                                   int slot, bool flag);
// Kind: one of the twelve picture sets of the gallery (size and UV by kind); blend mode 0.
[[nodiscard]] bool DrawKakoKaoStill(CPrimSprt* prim, int id, const SPrimPoint* position, const SPrimPoint* size,
                                    int slot, int kind);

// The gallery tables loaded with the past-portrait pack (entries 985, 1042, 1044, 1047, in that
// order, index 0-3); null when not loaded. *size gets the bytes.
[[nodiscard]] const void* GetKakoKaoTable(int index, std::uint32_t* size);

// The background jobs (run on "BackRead"; also the keys of the caches' loads in the job table).
void LoadItemPictureJob();
void LoadHelpPictureJob();
void LoadKakoKaoStillJob();

// For tests and tools: the picture id a slot holds (-1 empty or out of range).
[[nodiscard]] int ItemPictureSlotId(int slot);
[[nodiscard]] int HelpPictureSlotId(int slot);
[[nodiscard]] int KakoKaoStillSlotId(int slot);
