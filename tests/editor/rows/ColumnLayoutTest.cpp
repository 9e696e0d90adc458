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

// A head is the shortest run of whole characters that takes the columns asked for, and the reach
// width is the whole width below kCaretReach and no less than that or the class string beyond it,
// for rows that cross the caret's limit with tabs (a tab of width 6 ends at column 1002) and with a
// double-byte character at columns 999-1000 or 1001-1002.
TEST(ColumnLayoutTest, HeadsAndTheReachWidthOfLongRows) {
    const std::string kanji = Utf8ToCp932("漢");
    std::vector<std::string> rows = RandomRows();
    for (const std::string& head : {std::string(999, 'a'), std::string(1001, 'a'), std::string(996, 'a') + "\t"})
        for (const std::string& tail :
             {std::string(), std::string("b"), kanji, kanji + "\tc", "\t" + kanji, std::string(3000, 'd')})
            rows.push_back(head + tail);
    std::string pairs;
    while (pairs.size() < 2500) pairs += "a\t" + kanji;
    rows.push_back(pairs);
    for (int tab : {2, 4, 6, 8}) {
        const TColumnLayout layout = Layout(tab);
        for (const std::string& row : rows) {
            SCOPED_TRACE(testing::Message() << tab << " " << row.size());
            const std::string blanks = TabsAsBlanks(row, static_cast<std::size_t>(tab));
            for (int columns : {0, 1, 7, 999, 1000, 1001, kCaretReach, 5000}) {
                int width = -1;
                const std::size_t bytes = HeadBytes(row, columns, layout, width);
                EXPECT_EQ(width, DisplayWidth(row.substr(0, bytes), layout)) << columns;
                // Whole characters, and no shorter run of them reaches the columns.
                EXPECT_EQ(ExpandTabs(row.substr(0, bytes), layout), blanks.substr(0, static_cast<std::size_t>(width)));
                std::size_t last = 0; // the first byte of the head's last character
                for (std::size_t i = 0; i < bytes; i += IsLeadByte(row[i]) && i + 1 < row.size() ? 2 : 1) last = i;
                if (bytes > 0) EXPECT_LT(ByteColumns(row, layout)[last], columns);
                if (bytes < row.size()) {
                    EXPECT_GE(width, columns);
                } else {
                    EXPECT_EQ(width, static_cast<int>(blanks.size()));
                }
            }
            const int reach = ReachWidth(row, layout);
            if (blanks.size() < static_cast<std::size_t>(kCaretReach)) {
                EXPECT_EQ(reach, static_cast<int>(blanks.size()));
            } else {
                EXPECT_GE(reach, kCaretReach);
                EXPECT_GE(reach, static_cast<int>(ClassString(row, layout).size()));
                EXPECT_LE(reach, kCaretReach + tab);
            }
        }
    }
}

// Column 1001 only behind a double-byte character that starts at column 999.
TEST(ColumnLayoutTest, LastCaretColumn) {
    EXPECT_EQ(LastCaretColumn([](int Col) { return Col == 999; }), 1001);
    EXPECT_EQ(LastCaretColumn([](int Col) { return Col == 998; }), 1000);
    EXPECT_EQ(LastCaretColumn([](int) { return false; }), 1000);
}

} // namespace
} // namespace quillon
