// Writes the text container of the game (archive entry 1049): a pack of one item, which is a
// pack of three typed tables (game, system and map screen texts) with the texts in column 0.
#pragma once

#include <string>
#include <vector>

namespace databuild {

// Row i of each table holds text i; tables may be shorter than the game's counts. False when a
// table cannot be built (a text with a NUL, more than 65535 rows).
[[nodiscard]] bool TextContainerImage(const std::vector<std::string>& gameTexts,
                                      const std::vector<std::string>& systemTexts,
                                      const std::vector<std::string>& mapScreenTexts, std::string* image);

// The texts of a source file: one text per line as "<row> <text>", with "\n" for a line break
// and "\e" for the escape byte inside a text; empty lines and lines from '#' are skipped. Rows
// not named stay empty. False (and the line in *error) for a line that does not parse or that
// names a row an earlier line gave.
[[nodiscard]] bool ParseTextSource(const std::string& source, std::vector<std::string>* texts,
                                   std::string* error = nullptr);

}  // namespace databuild
