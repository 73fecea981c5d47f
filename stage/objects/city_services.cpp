// The small services tied to the cities: the city view's ambient sound in the stage's ambient
// handle, and the fixed map position of each city.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "sound/game_sound.h"
#include "sound/library/se_player.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"
#include "stage/objects/city_object.h"

namespace {

std::uint32_t g_ambientHandle = 0;

// The sound-effect player while the sound system is up; null otherwise.
vhsl::CSePlayer* ActiveSePlayer() {
    CSeManager* se = GetActiveSeManager();
    return se != nullptr ? se->Player() : nullptr;
}

// The city view's three ambient loops by level.
constexpr int kAmbientSe[3] = {141, 142, 143};

// The cities' places on the land map in world units (x, z), by city id.
constexpr std::array<std::pair<int, int>, 60> kCityMapPositions = {{
    {295682, 53391},  {259679, 63716},  {239939, 64795},  {242726, 78818},  {226733, 74548},  {223853, 83793},
    {232436, 91239},  {219300, 96531},  {199220, 82981},  {205664, 98681},  {241742, 89649},  {265427, 92579},
    {263225, 104406}, {254535, 114208}, {279602, 129473}, {241892, 96690},  {224717, 104510}, {219613, 108743},
    {244121, 108958}, {230078, 115925}, {215317, 114713}, {219464, 126830}, {210018, 104641}, {201178, 110831},
    {182333, 112549}, {160074, 112128}, {141552, 102446}, {121688, 107272}, {86928, 73968},   {97533, 97233},
    {126912, 117566}, {142072, 124352}, {168722, 139574}, {120998, 136639}, {106500, 146284}, {136359, 152176},
    {144859, 178235}, {91372, 167229},  {108310, 194606}, {59762, 195934},  {199256, 125200}, {198591, 130571},
    {193806, 134150}, {223590, 142175}, {173305, 131044}, {194836, 146341}, {204689, 169914}, {188708, 158837},
    {205798, 187593}, {188995, 183288}, {243554, 129350}, {248102, 140689}, {268630, 133487}, {292652, 140374},
    {285409, 152915}, {237174, 160211}, {271458, 178814}, {207934, 209708}, {165220, 221551}, {129397, 229930},
}};

}  // namespace

std::uint32_t& StageAmbientSeHandle() { return g_ambientHandle; }

bool PlayCityAmbientSe(int level) {
    StopStageAmbientSe();
    if (level < 1 || level > 3) return true;
    return PlaySe(kAmbientSe[level - 1], 1.0f, &g_ambientHandle);
}

void StopStageAmbientSe() {
    if (g_ambientHandle == 0) return;
    if (vhsl::CSePlayer* player = ActiveSePlayer()) {
        if (player->SetVoiceStop(g_ambientHandle, vhsl::kSeStopAtOnce, 0) == 0) (void)player->ReleaseVoice(g_ambientHandle);
    }
    g_ambientHandle = 0;
}

bool IsStageAmbientSePlaying() {
    if (g_ambientHandle == 0) return false;
    vhsl::CSePlayer* player = ActiveSePlayer();
    std::uint32_t state = 0;
    return player != nullptr && player->GetVoiceState(g_ambientHandle, &state) == 0 && (state & 1u) != 0;
}

std::pair<int, int> GetCityMapPosition(int cityId) {
    return kCityMapPositions[static_cast<std::size_t>(cityId >= 0 && cityId < 60 ? cityId : 0)];
}
