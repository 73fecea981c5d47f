// Save slots of the demo game, written by the game's own save code: a new game of the demo
// scenario as the set-up starts it, its header and its body, plain and scrambled, each cut after
// the stream's end (the target gives back the slot's zero tail), plain slots cut short at
// section boundaries, and the game with a battle and a town battle under way.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "data/game.h"
#include "data/save_header.h"
#include "data/save_slot.h"
#include "data/save_stream.h"
#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "setup/new_game_setup.h"
#include "text/text_tables.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kTagSize = 32;

bool TagAt(const std::uint8_t* body, std::uint32_t at, const char* tag) {
    const std::size_t length = std::strlen(tag);
    if (std::memcmp(body + at, tag, length) != 0) return false;
    for (std::size_t i = length; i < kTagSize; ++i) {
        if (body[at + i] != 0) return false;
    }
    return true;
}

// The offset of each section's tag in stream order, then of the "Patch1" tag.
std::vector<std::uint32_t> TagOffsets(const std::uint8_t* body) {
    std::vector<std::uint32_t> offsets;
    std::uint32_t at = kTagSize;
    for (std::uint32_t s = 0; s <= kSaveSectionCount; ++s) {
        const char* tag = s < kSaveSectionCount ? SaveSectionTag(s) : kPatch1Tag;
        while (at + kTagSize <= kSaveBodySize && !TagAt(body, at, tag)) at += kTagSize;
        if (at + kTagSize > kSaveBodySize) break;
        offsets.push_back(at);
        at += kTagSize;
    }
    return offsets;
}

// The header area and the first `bodyBytes` of the body.
Bytes SlotStart(const Bytes& slot, std::uint32_t bodyBytes) {
    return Bytes(slot.begin(), slot.begin() + kSaveHeaderAreaSize + bodyBytes);
}

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    if (!InitDataArchive() || !LoadTextTables() || !RunPlainNewGame()) return false;

    Bytes slot(kSaveSlotFileSize, 0);
    std::uint8_t* area = slot.data();
    std::uint8_t* body = slot.data() + kSaveHeaderAreaSize;
    SSaveSlotHeader header;
    BuildSaveHeader(header, "seed");
    if (!WriteSaveHeader(header, area) || !SaveGameToBuffer(body, kSaveBodySize)) return false;

    const std::vector<std::uint32_t> tags = TagOffsets(body);
    if (tags.size() != kSaveSectionCount + 1) return false;
    // "Patch1" and its two values fill one 32-byte block behind the tag.
    const std::uint32_t streamEnd = tags.back() + 2 * kTagSize;
    sink.Add("new-game-plain", SlotStart(slot, streamEnd));

    for (const char* cut : {"Player", "City", "Bushou", "Item", "End"}) {
        for (std::uint32_t s = 0; s < kSaveSectionCount; ++s) {
            if (std::strcmp(SaveSectionTag(s), cut) == 0) {
                sink.Add(std::string("cut-before-") + cut, SlotStart(slot, tags[s]));
            }
        }
    }

    // The same game with a battle of two armies bound to the first battle record, fought in the
    // battle mode, and a town battle, for the "Battlefield" section.
    CBattlefieldManager& fields = GetBattlefieldManager();
    CBattlefield* field = fields.OpenBattlefield(0);
    CBattlefield* town = fields.OpenBattlefield(-1);
    if (field == nullptr || town == nullptr) return false;
    field->AddMember(GetGunzeiFunc(1), 0);
    field->AddMember(GetGunzeiFunc(2), 1);
    field->flags |= CBattlefield::kFlagWarMode | CBattlefield::kFlagArmed;
    town->flags |= CBattlefield::kFlagTown;
    town->AddMember(GetGunzeiFunc(3), 1);
    Bytes battles(kSaveSlotFileSize, 0);
    const bool written = WriteSaveHeader(header, battles.data()) && SaveGameToBuffer(battles.data() + kSaveHeaderAreaSize, kSaveBodySize);
    fields.Reset();
    const std::vector<std::uint32_t> battleTags = written ? TagOffsets(battles.data() + kSaveHeaderAreaSize) : std::vector<std::uint32_t>{};
    if (battleTags.size() != kSaveSectionCount + 1) return false;
    sink.Add("battles-plain", SlotStart(battles, battleTags.back() + 2 * kTagSize));

    // The scrambling runs from the start of each part, so a cut one keeps its stream; what the
    // target puts behind it unscrambles to bytes the load never reaches.
    if (!ScrambleSaveSlot(area, body)) return false;
    sink.Add("new-game-scrambled", SlotStart(slot, streamEnd));
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(save_slot, Write)
