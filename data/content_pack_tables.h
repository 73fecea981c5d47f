// The tables of the additional content packs: scenario titles and explanations, music and film
// titles, and the name texts of the content-pack officers 850-899, read from the current
// additional-content tables (content_tables.h). Without them every getter gives the empty text.
#pragma once

namespace content_pack {

// The parts of a content-pack officer's name.
enum class NamePart { Family, Given, Text2, Reading, Text3, Text4 };

[[nodiscard]] bool AreTablesLoaded();
[[nodiscard]] const char* GetScenarioTitle(int scenario);
[[nodiscard]] const char* GetScenarioExplanation(int scenario);
// Music titles by track - 100.
[[nodiscard]] const char* GetBgmTitle(int index);
// Film titles by row of the film table.
[[nodiscard]] const char* GetMovieTitle(int row);
// Name texts by officer id - 850.
[[nodiscard]] const char* GetBushouNamePart(int index, NamePart part);

}  // namespace content_pack
