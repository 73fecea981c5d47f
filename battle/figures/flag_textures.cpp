/*
 * Keeps the tables that say which force or officer each slot shows, with user counts for the flags
 * and painted and named marks for the textures. Taking a slot writes its key and clears its marks;
 * the painting pass then goes over the taken slots, hands every unmarked texture to an IPainter
 * and marks those that succeed. Freeing a slot and resetting or restoring the tables clear the
 * marks too, so a picture made for one key is not taken for another's. Callers get a slot number,
 * which indexes the table, the marks and the counts alike.
 */
#include "battle/figures/flag_textures.h"

#include <memory>

#include "data/force.h"
#include "data/force_color.h"
#include "data/game.h"
#include "rules/record_ids.h"

namespace {

std::unique_ptr<CFlagTextureManager> g_flagTextureManager;

constexpr std::uint32_t kFlagWhite = 0xFFFFFFFFu;

const CForceColor* FlagForceColourRecord(int force) {
    if (force < 0 || force > kFlagLastColouredForce) return nullptr;
    const CForce* record = FindForce(force);
    // The id indexes the colour table directly, so anything above 69 is turned away before the
    // lookup.
    if (record == nullptr || record->colorId > 69) return nullptr;
    return &GetGameData().forceColors[record->colorId];
}

}  // namespace

std::uint32_t FlagPaintColour(int force) {
    if (force < 0 || force > kFlagLastColouredForce) return kFlagWhite;
    const CForce* record = FindForce(force);
    // A force in range but without a record gets colour 0, not the white used for forces out of
    // range.
    const unsigned colourId = record != nullptr ? record->colorId : 0u;
    const UiColor c = GetForceColor(colourId, 248);
    // Packed as ARGB: alpha 248, red 16, green 32 and blue 64 give 0xF8102040. The painter swaps
    // red and blue itself when it draws.
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

int FlagNameColourSlot(int force) {
    const CForceColor* colour = FlagForceColourRecord(force);
    // Only the first component decides: 15 gives slot 43 and 16 gives 42. A force without a colour
    // record also gets 42.
    return colour != nullptr && colour->baseColor[0] <= 15 ? 43 : 42;
}

void CFlagTextureManager::InitSlots() {
    ResetFlagKeys();
    // ResetFlagKeys leaves the user counts alone, so they are cleared here.
    largeUsers_.fill(0);
    smallUsers_.fill(0);
    largeCapacity_ = kLargeFlagSlots;
}

int CFlagTextureManager::AcquireLargeFlag(int key, int key2, bool option) {
    int found = -1;
    for (int i = 0; i < largeCapacity_ && found < 0; ++i) {
        const SLargeFlagSlot& s = tables_.large[static_cast<std::size_t>(i)];
        // Without the option the officer is ignored. With slots {5, 100} and {5, 200}, a request
        // for (5, 200) finds the second slot with the option and the first one without it.
        if (s.key == key && (!option || s.key2 == key2)) found = i;
    }
    for (int i = 0; i < largeCapacity_ && found < 0; ++i) {
        const SLargeFlagSlot& s = tables_.large[static_cast<std::size_t>(i)];
        // Both keys must be -1. A slot that has an officer but no force is taken.
        if (s.key == -1 && s.key2 == -1) found = i;
    }
    if (found < 0) return -1;
    const auto n = static_cast<std::size_t>(found);
    // Written for a shared slot too, so the latest caller's officer and option apply to everyone
    // showing it.
    tables_.large[n] = SLargeFlagSlot{key, key2, static_cast<std::uint8_t>(option ? 1 : 0)};
    // The two marks belong together. A repaint clears the texture and the character with it, so
    // the name has to be drawn again afterwards.
    largePainted_[n] = {0, 0};
    largeNamed_[n] = {0, 0};
    // Every slot counts its users, the extended ones too, so that a flag still showing a slot
    // keeps it when another flag of the same key ends.
    ++largeUsers_[n];
    return found;
}

void CFlagTextureManager::ReleaseLargeFlag(int slot) {
    if (slot < 0 || slot >= kLargeFlagSlots) return;
    const auto n = static_cast<std::size_t>(slot);
    // After two takes the first release stops here with the count at 1. A release without a user
    // brings the count to -1, goes on to free the slot and ends at 0.
    if (--largeUsers_[n] > 0) return;
    largePainted_[n] = {0, 0};
    largeNamed_[n] = {0, 0};
    tables_.large[n] = SLargeFlagSlot{};
    largeUsers_[n] = 0;
}

int CFlagTextureManager::AcquireSmallFlag(int force) {
    int found = -1;
    for (int i = 0; i < kSmallFlagSlots && found < 0; ++i)
        if (tables_.small[static_cast<std::size_t>(i)] == force) found = i;
    for (int i = 0; i < kSmallFlagSlots && found < 0; ++i)
        if (tables_.small[static_cast<std::size_t>(i)] == -1) found = i;
    if (found < 0) return -1;
    const auto n = static_cast<std::size_t>(found);
    tables_.small[n] = force;
    smallPainted_[n] = 0;
    ++smallUsers_[n];
    return found;
}

void CFlagTextureManager::ReleaseSmallFlag(int slot) {
    if (slot < 0 || slot >= kSmallFlagSlots) return;
    const auto n = static_cast<std::size_t>(slot);
    if (--smallUsers_[n] > 0) return;
    smallPainted_[n] = 0;
    smallUsers_[n] = 0;
    tables_.small[n] = -1;
}

int CFlagTextureManager::AcquirePiece(int key, int style, int extra, int option) {
    int found = -1;
    for (int i = 0; i < kPieceSlots && found < 0; ++i)
        if (tables_.pieces[static_cast<std::size_t>(i)].key == key) found = i;
    for (int i = 0; i < kPieceSlots && found < 0; ++i)
        if (tables_.pieces[static_cast<std::size_t>(i)].key == -1) found = i;
    if (found < 0) return -1;
    const auto n = static_cast<std::size_t>(found);
    tables_.pieces[n] = SPieceSlot{key, style, static_cast<std::uint8_t>(extra), static_cast<std::uint8_t>(option)};
    piecePainted_[n] = {0, 0};
    pieceNamed_[n] = 0;
    return found;
}

// Pieces have no user count: taking the same key twice gives the same slot, and a single release
// frees it.
void CFlagTextureManager::ReleasePiece(int slot) {
    if (slot < 0 || slot >= kPieceSlots) return;
    const auto n = static_cast<std::size_t>(slot);
    piecePainted_[n] = {0, 0};
    pieceNamed_[n] = 0;
    tables_.pieces[n] = SPieceSlot{};
}

void CFlagTextureManager::MarkFlagsDirty() {
    for (auto& p : largePainted_) p = {0, 0};
    for (auto& p : largeNamed_) p = {0, 0};
    smallPainted_.fill(0);
    for (auto& p : piecePainted_) p = {0, 0};
    pieceNamed_.fill(0);
    // Without a pending index RenderFlagTextures draws no character until PrepareFlagText has
    // chosen again.
    pendingLargeFlag_ = -1;
    pendingLargeTexture_ = -1;
    pendingPiece_ = -1;
}

// There is one saved copy, so a second save replaces the first. It holds the keys only, not the
// marks or the user counts.
void CFlagTextureManager::SaveFlagKeys() { saved_ = tables_; }

void CFlagTextureManager::ResetFlagKeys() {
    tables_.large.fill(SLargeFlagSlot{});
    tables_.small.fill(-1);
    tables_.pieces.fill(SPieceSlot{});
    MarkFlagsDirty();
}

void CFlagTextureManager::RestoreFlagKeys() {
    tables_ = saved_;
    // The textures still show whatever was painted under the keys just replaced, so all of them
    // have to be painted again.
    MarkFlagsDirty();
}

int CFlagTextureManager::LargeFlagUsers(int slot) const {
    return slot >= 0 && slot < kLargeFlagSlots ? largeUsers_[static_cast<std::size_t>(slot)] : 0;
}

int CFlagTextureManager::SmallFlagUsers(int slot) const {
    return slot >= 0 && slot < kSmallFlagSlots ? smallUsers_[static_cast<std::size_t>(slot)] : 0;
}

bool CFlagTextureManager::LargeFlagPainted(int slot, int texture) const {
    if (slot < 0 || slot >= kLargeFlagSlots || texture < 0 || texture > 1) return false;
    return largePainted_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(texture)] != 0;
}

bool CFlagTextureManager::SmallFlagPainted(int slot) const {
    return slot >= 0 && slot < kSmallFlagSlots && smallPainted_[static_cast<std::size_t>(slot)] != 0;
}

bool CFlagTextureManager::PiecePainted(int slot, int texture) const {
    if (slot < 0 || slot >= kPieceSlots || texture < 0 || texture > 1) return false;
    return piecePainted_[static_cast<std::size_t>(slot)][static_cast<std::size_t>(texture)] != 0;
}

int CFlagTextureManager::RenderFlagTextures(IPainter& painter) {
    int painted = 0;
    for (int i = 0; i < largeCapacity_; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const SLargeFlagSlot& s = tables_.large[n];
        // The same test for a free slot as in AcquireLargeFlag. A slot with an officer but force
        // -1 is painted, and FlagPaintColour makes it white.
        if (s.key == -1 && s.key2 == -1) continue;
        for (int t = 0; t < 2; ++t) {
            std::uint8_t& done = largePainted_[n][static_cast<std::size_t>(t)];
            if (done != 0) continue;
            if (painter.PaintLargeFlag(i, t, FlagPaintColour(s.key))) {
                done = 1;
                ++painted;
            }
        }
    }
    for (int i = 0; i < kSmallFlagSlots; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (tables_.small[n] == -1 || smallPainted_[n] != 0) continue;
        if (painter.PaintSmallFlag(i, FlagPaintColour(tables_.small[n]))) {
            smallPainted_[n] = 1;
            ++painted;
        }
    }
    for (int i = 0; i < kPieceSlots; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (tables_.pieces[n].key == -1) continue;
        for (int t = 0; t < 2; ++t) {
            std::uint8_t& done = piecePainted_[n][static_cast<std::size_t>(t)];
            if (done != 0) continue;
            if (painter.PaintPiece(i, t, tables_.pieces[n].style)) {
                done = 1;
                ++painted;
            }
        }
    }
    return painted;
}

CFlagTextureManager* GetFlagTextureManager() { return g_flagTextureManager.get(); }

void CreateFlagTextureManager() {
    if (!g_flagTextureManager) g_flagTextureManager = std::make_unique<CFlagTextureManager>();
}

// Destroying the manager also releases its device resources. Pointers from GetFlagTextureManager
// are invalid afterwards, and the getter returns null.
void DestroyFlagTextureManager() { g_flagTextureManager.reset(); }
