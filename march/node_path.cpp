// Army paths: the least the game needs until the road graph and its path finder land.
#include "march/node_path.h"

#include "app/archive.h"

bool CNodePath::Serialize(CArchive& archive) {
    std::int32_t listId = 0;
    std::uint32_t count = 0;
    archive.Transfer32(listId);
    archive.Transfer32(count);
    if (!archive.IsReading()) return !archive.Failed();
    Release();
    if (count > kMaxElements) archive.Fail();
    for (std::uint32_t i = 0; i < count && !archive.Failed(); ++i) {
        std::uint32_t element = 0;
        archive.Transfer32(element);
    }
    return !archive.Failed();
}
