// The readable source of a scenario's tables and the pack that the builder makes of it.
//
// A source is plain text, one record a line:
//   <kind> <id> [<field>=<value> ...]
// where the kind names a table ("city", "officer", "force", ...), the id is the record's row in
// it and each field is a member of the table's row (tools/databuild/*_rows.h) by its name. A value
// is a whole number, "none" (the field's none: -1 or all bits set), a list "a,b,c" for a field of
// several entries (the entries not given keep their defaults) or a list of pairs "a:b,c:d" for a
// field of pairs. "#" starts a comment. Records not given, and fields not named, keep the row
// writers' defaults; every table gets exactly its record count of rows.
#pragma once

#include <string>
#include <vector>

namespace databuild {

class ScenarioSource {
public:
    ScenarioSource();

    // Reads one source text into the tables. False, with "<name>:<line>: <reason>" in *error,
    // for a line that does not parse: an unknown kind or field, a value that is not a number or
    // is out of the field's range, a record id beyond its table, a record or field given twice.
    // A failed parse leaves the tables as they were.
    [[nodiscard]] bool Parse(const std::string& text, const std::string& name, std::string* error);

    // The pack of the 29 tables, in item order.
    [[nodiscard]] bool PackImage(std::string* pack, std::string* error) const;

private:
    std::vector<std::vector<std::string>> rows_;  // per table item; an empty row is not given
};

// scenario <source> ...: the pack of a scenario's tables from one or more sources.
[[nodiscard]] bool BuildScenarioEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                      std::string* bytes, std::string* error);

}  // namespace databuild
