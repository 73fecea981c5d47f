// A save slot, loaded the way the resume flow loads one: the slot's parts restored from their
// scrambling, the header and its checksum checked, then the body read into the game that the scenario's tables
// have just been read into. The input is the slot file: the 1024-byte header area, then the body;
// a shorter input is the start of a slot whose tail is zeros, a longer one is cut at the slot's
// size.
//
// A refused load must leave everything the stream writes exactly as it was: every byte of the
// game data, the places' and the armies' map states and the version of the loaded save. An
// accepted load is undone before the next input, by putting back the image of all of these taken
// after the set-up, so that the next input meets the same game.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/data_archive.h"
#include "data/game.h"
#include "data/save_header.h"
#include "data/save_slot.h"
#include "data/save_stream.h"
#include "data/save_version.h"
#include "data/scenario_load.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "march/march_save.h"
#include "march/target_func.h"
#include "march/path_finder.h"
#include "text/text_tables.h"

namespace {

// The scenario the set-up reads, and so the only one whose saves the load may take here.
constexpr int kScenario = 0;

// What the march sections read into one army and one place.
struct ArmyMapState {
    std::vector<CGunzeiFunc*> hostile;
    std::uint32_t flags = 0;
    STargetRef current;
    STargetRef pending;
    STargetRef obstacle;
    TargetRefList waypoints;
    TargetRefList pendingWaypoints;
    CNode* standing = nullptr;
    CRouteData* route = nullptr;
    CNode* halt = nullptr;

    friend bool operator==(const ArmyMapState&, const ArmyMapState&) = default;
};

struct PlaceMapState {
    std::vector<CGunzeiFunc*> hostile;
    std::uint32_t flags = 0;
    std::int16_t nodeIndex = -1;

    friend bool operator==(const PlaceMapState&, const PlaceMapState&) = default;
};

// What the stream can write, as the set-up left it.
struct GameImage {
    std::vector<std::uint8_t> gameBytes;
    std::vector<PlaceMapState> places;
    std::vector<ArmyMapState> armies;
    std::int32_t loadedVersion = 0;
};

GameImage g_setUp;
// The slot as it would be read from its file; reused by every input.
std::vector<std::uint8_t> g_slot;

ArmyMapState ArmyStateOf(std::uint32_t index) {
    const CGunzeiFunc& a = *GetGunzeiFunc(index);
    return {a.hostileContacts, a.flags, a.currentTarget, a.pendingTarget, a.obstacle, a.waypoints, a.pendingWaypoints,
            a.standingNode, a.route, a.haltNode};
}

PlaceMapState PlaceStateOf(std::uint32_t index) {
    const CPlaceFunc& p = *GetPlaceFunc(index);
    return {p.hostileContacts, p.flags, p.nodeIndex};
}

GameImage TakeImage() {
    GameImage image;
    const CGame& game = GetGameData();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&game);
    image.gameBytes.assign(bytes, bytes + sizeof(CGame));
    for (std::uint32_t i = 0; i < CPlaceFunc::kCount; ++i) image.places.push_back(PlaceStateOf(i));
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) image.armies.push_back(ArmyStateOf(i));
    image.loadedVersion = LoadedSaveVersion;
    return image;
}

// Whether everything the stream writes is as the set-up left it; names the first part that is
// not.
bool SameAsSetUp() {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&GetGameData());
    if (std::memcmp(bytes, g_setUp.gameBytes.data(), sizeof(CGame)) != 0) {
        std::size_t at = 0;
        while (bytes[at] == g_setUp.gameBytes[at]) ++at;
        std::fprintf(stderr, "the game data differs at byte %zu of %zu\n", at, sizeof(CGame));
        return false;
    }
    for (std::uint32_t i = 0; i < g_setUp.places.size(); ++i) {
        if (!(PlaceStateOf(i) == g_setUp.places[i])) {
            std::fprintf(stderr, "the map state of place %u differs\n", i);
            return false;
        }
    }
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        if (!(ArmyStateOf(i) == g_setUp.armies[i])) {
            std::fprintf(stderr, "the map state of army %u differs\n", i);
            return false;
        }
    }
    if (LoadedSaveVersion != g_setUp.loadedVersion) {
        std::fprintf(stderr, "the loaded version is %d\n", LoadedSaveVersion);
        return false;
    }
    return true;
}

// Puts the set-up image back after an accepted load.
void UndoLoad() {
    RebuildMarchState();
    std::memcpy(static_cast<void*>(&GetGameData()), g_setUp.gameBytes.data(), sizeof(CGame));
    LoadedSaveVersion = g_setUp.loadedVersion;
}

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    ZOREL_FUZZ_CHECK(InitDataArchive());
    ZOREL_FUZZ_CHECK(LoadTextTables());
    // As the resume flow does before it reads the body.
    RebuildMarchState();
    ResetNodePathFinder();
    ZOREL_FUZZ_CHECK(LoadScenarioData(kScenario));
    LoadedSaveVersion = kCurrentSaveVersion;

    g_setUp = TakeImage();
    g_slot.assign(kSaveSlotFileSize, 0);
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const std::size_t used = size < g_slot.size() ? size : g_slot.size();
    if (used != 0) std::memcpy(g_slot.data(), data, used);
    std::memset(g_slot.data() + used, 0, g_slot.size() - used);
    std::uint8_t* area = g_slot.data();
    std::uint8_t* body = g_slot.data() + kSaveHeaderAreaSize;

    // What reading the slot checks before its body is left for the resume.
    SSaveSlotHeader header;
    InitSaveHeader(header);
    if (UnscrambleSaveSlot(area, body) && ReadSaveHeader(header, area) && IsSaveHeaderValid(header) &&
        SaveHeaderAreaChecksumMatches(area) && header.scenarioNo == kScenario) {
        if (LoadGameFromBuffer(body, kSaveBodySize)) {
            UndoLoad();
            // Not the reader's fault but this target's: the next input would meet another game.
            ZOREL_FUZZ_CHECK(SameAsSetUp() && "the undo of an accepted load");
            mark.Check();
            return 0;
        }
    }
    ZOREL_FUZZ_CHECK(SameAsSetUp() && "a refused load");
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(save_slot, SetUp, Run)
