// Rows of the record body table for the small tables that are whole already.
#include "tests/data/record_body_table.h"

#include "data/algo_type.h"

namespace zorel::test {
namespace {

const std::vector<RecordBodyCase> kRecordBodySmallRows = {
    {"AlgoType",
     [] {
         auto r = std::make_unique<CAlgoType>();
         r->id = 2;
         r->valueA = 7;
         r->valueB = 9;
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     [] {
         auto r = std::make_unique<CAlgoType>();
         r->id = 2;
         r->Clear();
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     {{14, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Small, RecordBodyTest, ::testing::ValuesIn(kRecordBodySmallRows), RecordBodyCaseName);

}  // namespace
}  // namespace zorel::test
