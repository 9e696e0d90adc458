/*
 * Tests TCaretReach, which tells whether a row's bytes up to an end offset lie within the columns
 * the caret reaches, with tab stops 8 apart. That limit is column 1000, or 1001 when a double-byte
 * character starts at column 999. Each table case runs on a fresh object and on one that measured
 * the whole row first, and the answers must match. A second test changes the row and calls Forget
 * with the offset of the change before asking again.
 */
#include "CaretReach.h"
#include "FindMatchText.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

using test::Sj;

std::string Tabs(int N) { return std::string(static_cast<std::size_t>(N), '\t'); }

// One row, an end offset and the expected answer; End may pass the row's size, as a match taking
// the line break does, and then counts as past column 1000 only when the row's own end does.
struct ReachCase {
    const char* Note;
    std::string Row;
    std::size_t End;
    bool Reaches;
};

// Tab stops every 8 columns: 124 tabs end at column 992.
const ReachCase kReachCases[] = {
    {"a short row", "abc", 3, true},
    {"up to column 1000", std::string(1000, 'x'), 1000, true},
    {"one byte past column 1000", std::string(1001, 'x'), 1001, false},
    {"tabs: ab at columns 1000-1001", Tabs(124) + "xxxxxxx ab cd", 134, false},
    {"tabs: x up to column 999", Tabs(124) + "xxxxxxx ab cd", 131, true},
    {"tabs: the space up to column 1000", Tabs(124) + "xxxxxxx ab cd", 132, true},
    {"a double-byte character at column 999 ends at 1001", std::string(999, 'x') + Sj("あ"), 1001, true},
    {"a double-byte character at column 998 ends at 1000", std::string(998, 'x') + Sj("あ") + "x", 1000, true},
    {"a tab up to column 1000", std::string(993, 'x') + "\t", 994, true},
    {"a tab past column 1000", std::string(1000, 'x') + "\t", 1001, false},
    {"the line break of a short row", "abc", 5, true},
    {"the line break of a row past column 1000", std::string(1001, 'x'), 1003, false},
    {"a double-byte character behind tabs, ending at 1001", Tabs(124) + "xxxxxxx" + Sj("あ"), 133, true},
    {"a double-byte character behind tabs, ending at 1002", Tabs(124) + "xxxxxxxx" + Sj("あ"), 134, false},
};

TEST(CaretReach, ColumnsOfTheHitEnd) {
    for (const ReachCase& c : kReachCases) {
        TCaretReach reach(8);
        EXPECT_EQ(reach.Reaches(std::string_view(c.Row), c.End), c.Reaches) << c.Note;
        // Measured before up to another end, the columns give the same answer.
        TCaretReach measured(8);
        // Measures the whole row first, so the next call asks for an end before the one already
        // measured.
        measured.Reaches(std::string_view(c.Row), c.Row.size());
        EXPECT_EQ(measured.Reaches(std::string_view(c.Row), c.End), c.Reaches) << c.Note << " (measured before)";
    }
}

// A changed row is measured again from the change on.
TEST(CaretReach, ForgetsWhatAChangeMoved) {
    TCaretReach reach(8);
    std::string row = std::string(990, 'x') + "yy";
    EXPECT_TRUE(reach.Reaches(std::string_view(row), row.size()));
    row.replace(10, 1, Tabs(2)); // the tabs move the rest 13 columns on
    reach.Forget(10);
    // The tabs at byte 10 go to columns 16 and 24, so the row's end moves from column 992 to 24 +
    // 981 = 1005.
    EXPECT_FALSE(reach.Reaches(std::string_view(row), row.size()));
    row = std::string(990, 'x') + Sj("あ");
    reach.Forget(0);
    EXPECT_TRUE(reach.Reaches(std::string_view(row), row.size()));
    reach.Forget(991); // inside the double-byte character: measured again from its start
    row.replace(990, 2, "yy");
    EXPECT_TRUE(reach.Reaches(std::string_view(row), row.size()));
}

} // namespace
} // namespace quillon
