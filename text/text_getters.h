// Names of records from the game text table: a fixed base plus the record's index, or for the
// registered and additional-content officers the texts of their own records. Every getter gives
// the shared empty text for an index out of its range or while the tables are not loaded.
//
// Composed names are written into rings of five 32-byte buffers: a name stays valid until the
// same getter (or one sharing its ring) has been called five more times.
#pragma once

// Parts of an officer's name, by officer id.
[[nodiscard]] const char* GetBushouFamilyName(int id);
[[nodiscard]] const char* GetBushouGivenName(int id);
[[nodiscard]] const char* GetBushouNameText2(int id);
[[nodiscard]] const char* GetBushouNameReading(int id);
[[nodiscard]] const char* GetBushouNameText3(int id);
[[nodiscard]] const char* GetBushouText4(int id);

// Family name followed by given name, in the ring of five 32-byte buffers.
[[nodiscard]] const char* GetBushouName(int id);
// The name reading followed, for historical officers, by the given-name reading; its own ring.
[[nodiscard]] const char* GetBushouFullReading(int id);

// A name followed by the force suffix (system text 587), in one 32-byte buffer; with highlight
// the name is wrapped in colour markup.
[[nodiscard]] const char* MakeForceTitleName(const char* name, bool highlight);
// A name followed by the corps suffix (system text 588), in one 32-byte buffer; empty for null.
[[nodiscard]] const char* MakeGundanName(const char* name);
// The same for the full name of an officer (below 1300); empty otherwise.
[[nodiscard]] const char* MakeGundanNameById(int id);
