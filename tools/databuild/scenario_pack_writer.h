// Writes the pack of a scenario's 29 tables: each a typed table whose rows are the packed rows
// that the record readers take in order (the row writers of city_rows.h, officer_rows.h,
// world_rows.h and master_rows.h make them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr int kScenarioTableCount = 29;

// A typed table of the rows, all `width` bytes wide (one byte column each). False when a row has
// another width or the table cannot be built.
[[nodiscard]] bool RowTableImage(const std::vector<std::string>& rows, std::uint32_t width, std::string* image);

// The pack of the table images, in item order. False unless there are 29 of them.
[[nodiscard]] bool ScenarioPackImage(const std::vector<std::string>& tables, std::string* pack);

}  // namespace databuild
