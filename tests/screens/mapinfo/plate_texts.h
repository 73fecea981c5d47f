// Text tables for the plates' tests: a game heap of their own and tables whose row N reads
// "t<N>", with the named system texts replaced, bound for the scope.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <map>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {

// Reserves a region of its own, starts the game heap in it, builds a text container in memory from
// three generated tables and attaches it. The destructor goes the other way: the tables are
// released first, then the heap is detached, and last the region under it is unmapped.
class ScopedPlateTexts {
public:
    explicit ScopedPlateTexts(const std::map<int, std::string>& system) {
        region_ = ::mmap(nullptr, kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region_ == MAP_FAILED || !GetGameHeap().Init(region_, kRegion, true)) {
            ADD_FAILURE() << "no game heap for the texts";
            return;
        }
        std::vector<std::string> tables[3];
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < counts[t]; ++i) tables[t].push_back("t" + std::to_string(i));
        // The row indexes the vector unchecked, so a key has to lie in 0 to kSystemTextCount - 1.
        for (const auto& [row, text] : system) tables[1][static_cast<std::size_t>(row)] = text;
        std::string image;
        bound_ = databuild::TextContainerImage(tables[0], tables[1], tables[2], &image) &&
                 AttachTextTables(image.data(), image.size());
        EXPECT_TRUE(bound_);
    }
    ~ScopedPlateTexts() {
        if (bound_) ReleaseTextTables();
        if (region_ != MAP_FAILED) {
            GetGameHeap().Detach();
            ::munmap(region_, kRegion);
        }
    }
    ScopedPlateTexts(const ScopedPlateTexts&) = delete;
    ScopedPlateTexts& operator=(const ScopedPlateTexts&) = delete;

private:
    static constexpr std::size_t kRegion = 16u << 20;
    // mmap reports failure with MAP_FAILED, not null, so this start value tells the destructor
    // there is nothing to unmap.
    void* region_ = MAP_FAILED;
    bool bound_ = false;
};

}  // namespace zorel::test
