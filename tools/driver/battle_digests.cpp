/*
 * Reduces battle or game state to one 64-bit number by running the save code into a memory buffer
 * and hashing the bytes. A change to the save format therefore changes the digests too.
 */
#include "tools/driver/battle_digests.h"

#include <vector>

#include "app/archive.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "data/save_stream.h"
#include "march/battle_record_fields.h"

// FNV-1a over the bytes, 64 bits.
std::uint64_t BattleDigest(const std::uint8_t* bytes, std::size_t size) {
    // Empty input gives this starting value, not 0.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The battle record, its battle base and the twenty battle unit records as the save writes them.
std::uint64_t DigestBattleRecords() {
    CGame& game = GetGameData();
    // The 64 bytes are slack; only what the archive wrote is hashed.
    std::vector<std::uint8_t> bytes(CBattle::kSaveBytes + CBattleBase::kSaveBytes + 20u * CBattleButai::kSaveBytes + 64u);
    CArchive archive;
    if (!archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data())) return 0;
    bool ok = game.battle.Serialize(archive);
    const int base = battle_field::GetBattleBaseId(game.battle);
    // A negative id means no base, and the digest then covers the other records alone. Serialize
    // stands before && so that it runs even after an earlier failure.
    if (base >= 0) ok = game.battleBases[static_cast<std::size_t>(base)].Serialize(archive) && ok;
    for (CBattleButai& r : game.battleButais) ok = r.Serialize(archive) && ok;
    return ok ? BattleDigest(bytes.data(), archive.Position()) : 0;
}

std::uint64_t DigestGame() {
    std::vector<std::uint8_t> body(kSaveBodySize);
    return SaveGameToBuffer(body.data(), kSaveBodySize) ? BattleDigest(body.data(), body.size()) : 0;
}

