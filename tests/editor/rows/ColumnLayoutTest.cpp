#include "ColumnLayout.h"

#include "Cp932.h"
#include "TabsAsBlanks.h"

#include <gtest/gtest.h>

#include <random>

namespace quillon {
namespace {

using test::TabsAsBlanks;

TColumnLayout Layout(int Tab) {
    TColumnLayout layout;
    layout.TabSpaceCount = Tab;
    return layout;
}

// Rows of tabs, blanks, letters, double-byte characters and a lone lead byte, with a fixed seed.
std::vector<std::string> RandomRows() {
    const std::vector<std::string> pieces = {"\t", "\t\t", "a", " ", "bc", Utf8ToCp932("あ"), Utf8ToCp932("漢字")};
    std::mt19937 random(57);
    std::vector<std::string> rows = {"", "\t", "\x82", "a\t\x82"};
    for (int n = 0; n < 300; ++n) {
        std::string row;
        for (int k = random() % 12; k > 0; --k) row += pieces[random() % pieces.size()];
        if (random() % 8 == 0) row += '\x82'; // a lead byte that ends the row takes one column
        rows.push_back(row);
    }
    return rows;
}

// Expanding, the columns of the bytes and the width all count as the plain rule does, for every tab
// width.
TEST(ColumnLayoutTest, ColumnsOfTabsAndDoubleBytesFollowThePlainRule) {
    for (int tab : {2, 4, 6, 8}) {
        const TColumnLayout layout = Layout(tab);
        for (const std::string& row : RandomRows()) {
            SCOPED_TRACE(testing::Message() << tab << " " << testing::PrintToString(row));
            const std::string blanks = TabsAsBlanks(row, static_cast<std::size_t>(tab));
            EXPECT_EQ(ExpandTabs(row, layout), blanks);
            EXPECT_EQ(DisplayWidth(row, layout), static_cast<int>(blanks.size()));
            EXPECT_EQ(ClassString(row, layout).size(), blanks.size());
            const std::vector<int> cols = ByteColumns(row, layout);
            ASSERT_EQ(cols.size(), row.size() + 1);
            // Each character starts at the width of the bytes before it; a trail byte one column on.
            for (std::size_t i = 0; i <= row.size(); ++i) {
                EXPECT_EQ(cols[i],
                          static_cast<int>(TabsAsBlanks(row.substr(0, i), static_cast<std::size_t>(tab)).size()))
                    << i;
                if (i + 1 < row.size() && IsLeadByte(row[i])) {
                    ++i;
                    EXPECT_EQ(cols[i], cols[i - 1] + 1) << i;
                }
            }
        }
    }
}

TEST(ColumnLayoutTest, CharColumns) {
    TColumnLayout layout = Layout(4);
    EXPECT_EQ(CharColumns('a', true, 5, layout), 1);
    EXPECT_EQ(CharColumns('\x82', true, 5, layout), 2);
    EXPECT_EQ(CharColumns('\x82', false, 5, layout), 1); // a lead byte without its trail byte
    EXPECT_EQ(CharColumns('\t', false, 5, layout), 3);
    EXPECT_EQ(CharColumns('\t', false, 8, layout), 4);
    // With word wrap a tab stops at the wrap margin when that comes first.
    layout = Layout(8);
    layout.WordWrap = true;
    layout.WrapByte = 21;
    EXPECT_EQ(CharColumns('\t', false, 18, layout), 3);
    EXPECT_EQ(CharColumns('\t', false, 10, layout), 6);
    EXPECT_EQ(ExpandTabs(std::string(18, 'a') + "\tb", layout), std::string(18, 'a') + "   b");
}

// Column 1001 only behind a double-byte character that starts at column 999.
TEST(ColumnLayoutTest, LastCaretColumn) {
    EXPECT_EQ(LastCaretColumn([](int Col) { return Col == 999; }), 1001);
    EXPECT_EQ(LastCaretColumn([](int Col) { return Col == 998; }), 1000);
    EXPECT_EQ(LastCaretColumn([](int) { return false; }), 1000);
}

} // namespace
} // namespace quillon
