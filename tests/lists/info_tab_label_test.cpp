// The tab labels of the officer and city information lists follow the text tables bound now, not
// the ones bound when a label was first asked for.
#include <gtest/gtest.h>

#include <string>

#include "lists/info_bushou_list.h"
#include "lists/info_city_list.h"
#include "tests/text/text_fixture.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

class InfoTabLabelTest : public TextFixture {};

TEST_F(InfoTabLabelTest, ALabelReadsTheTablesBoundNow) {
    struct Case {
        const char* list;
        const char* (*label)(int tab);
        int tab;
        int row;
    };
    const Case cases[] = {{"officer", &GetBushouInfoTabLabel, 1, 805}, {"city", &GetInfoCityTabLabel, 2, 1079}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        LoadTexts({}, {{c.row, "before"}});
        EXPECT_EQ(std::string(c.label(c.tab)), "before");
        ReleaseTextTables();
        // Other tables, laid out otherwise: the row moves within them.
        LoadTexts({}, {{0, std::string(300, 'x')}, {c.row, "after"}});
        EXPECT_EQ(std::string(c.label(c.tab)), "after");
        EXPECT_EQ(std::string(c.label(7)), "") << "a tab beyond the list's";
        ReleaseTextTables();
    }
}

}  // namespace
}  // namespace zorel::test
