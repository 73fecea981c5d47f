// The text tables of the dialog benches: every row of the three tables reads "t<N>".
#pragma once

#include <string>
#include <vector>

#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace bench {

inline void AttachPlaceholderTexts() {
    std::vector<std::string> tables[3];
    const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < counts[t]; ++i) tables[t].push_back("t" + std::to_string(i));
    std::string image;
    if (databuild::TextContainerImage(tables[0], tables[1], tables[2], &image))
        (void)AttachTextTables(image.data(), image.size());
}

}  // namespace bench
