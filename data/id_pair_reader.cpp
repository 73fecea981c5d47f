/*
 * Fills a two-byte master record from the scenario stream, setting its id first and running the
 * record's own SerializeExtra last.
 */
#include "data/id_pair_reader.h"

#include "app/archive.h"
#include "data/algo_type.h"

void ReadIdPairScenarioBytes(CArchive& archive, std::uint8_t& first, std::uint8_t& second) {
    first = 0xFF;
    second = 0xFF;
    archive.Transfer8(first);
    archive.Transfer8(second);
}

bool ReadIdPairScenarioRecord(CArchive& archive, int id, CAlgoType& record) {
    // The unsigned cast turns a negative id into a huge one, so one comparison rejects both ends.
    record.id = static_cast<unsigned>(id) < CAlgoType::kCount ? static_cast<std::uint8_t>(id) : kNoId8;
    ReadIdPairScenarioBytes(archive, record.valueA, record.valueB);
    const bool result = record.SerializeExtra(archive);
    return result && !archive.Failed();
}
