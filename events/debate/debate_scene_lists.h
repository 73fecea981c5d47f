// What the debate hall loads for its figures: the officers it shows, their models and motions
// (with the variant motions of the figure kinds that have them and the extra figure of officer
// 283), the lamps' model and motion by the hall's kind, each officer's motion set, and the archive
// entry every model and motion comes from. Worked out on the main thread before the load starts.
#pragma once

#include <utility>
#include <vector>

struct DebateRequest;

namespace zessen {

struct SDebateSceneLists {
    std::vector<int> officers;
    std::vector<int> models;
    std::vector<int> animations;
    // The officer's motion set and whether he is officer 283.
    std::vector<std::pair<int, bool>> motionSets;
};

// The lists of the request: in a mission debate the nine parties' officers (each once), else
// the two debaters; every entry and pair listed once, in the order first met.
[[nodiscard]] SDebateSceneLists CollectDebateSceneLists(const DebateRequest& request);
// The archive entry of a model (278-377 848, 378 850, 379-389 852, the lamps' 390 875 and 391
// 877) or of a motion (366-437 849, 438-446 851, 447-457 853, the lamps' 458 876 and 459 878);
// -1 for any other number.
[[nodiscard]] int DebateModelArchiveEntry(int model);
[[nodiscard]] int DebateAnimationArchiveEntry(int animation);

}  // namespace zessen
