// The scenario reader shared by the master records that hold an id and two bytes.
#pragma once

#include <cstdint>

class CAlgoType;
class CArchive;

// Sets the id, clears both bytes to none and reads them in order from the row (2 bytes); then
// the record's further transfer runs. False when the archive failed.
[[nodiscard]] bool ReadIdPairScenarioRecord(CArchive& archive, int id, CAlgoType& record);

// The shared body, for a record whose two bytes are given: both to none, then read in order.
void ReadIdPairScenarioBytes(CArchive& archive, std::uint8_t& first, std::uint8_t& second);
