// The scenario headers of the new-game list (archive entries 647 + n, and 1238 + n for the
// additional scenarios 30-32): each a typed table of one 165-byte scenario row.
//
// Their demo source is plain text, one header a line:
//   header <scenario> [width=<bytes>] [cityColours=<c0>,<c1>,...] <field>=<value> ...
// with the fields of the scenario row ("id", "codeA" the listing kind, "codeB" the badge,
// "startYear", "startMonth", ...). cityColours gives the colour of the force holding each city
// from city 0 on; the cities after the list hold none (255). width cuts or pads the row, for a
// header that the game must refuse. "#" starts a comment.
#pragma once

#include <string>
#include <vector>

namespace databuild {

// The header image of a row (a typed table of that one row). False for an empty row.
[[nodiscard]] bool ScenarioHeaderImage(const std::string& row, std::string* image);

// The row of header n from a source. False, with the reason, when the source has no such
// header or a line does not parse.
[[nodiscard]] bool ScenarioHeaderRowFromSource(const std::string& source, int scenario, std::string* row,
                                               std::string* why);

// Demo entry builder: "scenario_header <source> <scenario>".
bool BuildScenarioHeaderEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error);

}  // namespace databuild
