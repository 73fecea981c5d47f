// The army figures' table read from memory: a table is taken only when its magic is there and its
// count's rows fit, every row then read as it stands; a refused table gives no rows.
#include <cstdint>
#include <vector>

#include "battle/provisional_unit_figure_models.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
}

int Run(const std::uint8_t* data, std::size_t size) {
    std::vector<SUnitFigureTableRow> rows{{1, 2, 3, 4}};
    const auto bytes = static_cast<std::uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size);
    if (!ReadUnitFigureTable(data, bytes, &rows)) {
        ZOREL_FUZZ_CHECK(rows.empty());
        return 0;
    }
    ZOREL_FUZZ_CHECK(size >= 8);
    ZOREL_FUZZ_CHECK(rows.size() * 8 + 8 <= size);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::uint8_t* r = data + 8 + i * 8;
        ZOREL_FUZZ_CHECK(rows[i].model == static_cast<std::uint16_t>(r[0] | r[1] << 8));
        ZOREL_FUZZ_CHECK(rows[i].walk == static_cast<std::int16_t>(r[6] | r[7] << 8));
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(unit_figure_table, SetUp, Run)
