/*
 * Tests the item search of motion lists. FindItemFirst, FindItemNext and FindItemPrev scan the
 * lines of a TStringLines from a caret row, using the colourer they are given to cut fields, and
 * match the requested field against the text under the option bits; a hit returns the row and the
 * byte span of the whole field. A fixture holds a sample list, a motion colourer and a captured
 * message service, so the boxes the scans show are checked rather than displayed. Further tests
 * cover the dialog's field choices, how options pack into bits, and the settings and history kept
 * for the dialog.
 */
#include "ItemSearch.h"
#include "Cp932.h"
#include "ItemHints.h"
#include "ListKinds.h"
#include "ListTokens.h"
#include "MemorySettingsStore.h"
#include "MessageBox.h"
#include "MotionColourer.h"
#include "MotionTestLines.h"
#include "OrvColourer.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <set>

using namespace quillon;
using quillon::testlines::Motion;

namespace {

// Selects which of the three search entry points Run calls.
enum TScan { sFirst, sNext, sPrev };

// Rows 0-2 are the template's header; frames follow.
std::vector<std::string> SampleList() {
    std::vector<std::string> lines;
    NewMotionList(lines);
    lines.push_back(Motion({.Num = "12", .Pic = "10", .Comment = Utf8ToCp932("立ちABC")}));    // row 3
    lines.push_back(Motion({.Num = "120", .To = "-1", .Pic = "1/10"}));                        // row 4
    lines.push_back(Motion({.Num = "312", .Pic = "110", .Comment = Utf8ToCp932("abc 攻撃")})); // row 5
    lines.push_back(Motion({.Num = "13", .Pic = "10", .Hit = "40", .Comment = "x_abc"}));      // row 6
    // Any line a test appends later becomes row 7.
    return lines;
}

struct Fixture : ::testing::Test {
    TMotionColourer Colourer{nullptr};
    TScriptedMessages Boxes;
    TMessageServiceScope Scope{Boxes};
    std::vector<std::string> Lines = SampleList();
    // Source is built from Lines and declared after it, so Lines is initialised first. Tests that
    // reassign or extend Lines then search Source and expect it to see the new rows.
    const TStringLines Source{Lines};

    // Sends one request to the entry point that Scan names; Caret is the row the scan starts from.
    bool Run(TScan Scan, int Caret, const TItemSearchRequest& Request, TItemHit& Hit) {
        switch (Scan) {
        case sFirst: return FindItemFirst(Source, Caret, Colourer, Request, Hit);
        case sNext: return FindItemNext(Source, Caret, Colourer, Request, Hit);
        case sPrev: return FindItemPrev(Source, Caret, Colourer, Request, Hit);
        }
        // Reached only for a value outside the enum, which counts as not found.
        return false;
    }
};

using ItemSearch = Fixture;

TEST_F(ItemSearch, FindsTheFieldInEveryOptionAndDirection) {
    struct Case {
        std::string Text;
        int Kind;
        int Options;
        int Direction;
        TScan Scan;
        int Caret;
        int Row; // -1 not found
    };
    // Exact matching finds "12" only as the whole Num of row 3, so from caret 4 the rows "120",
    // "312" and "13" give nothing; a part match finds "120" in row 4, and Next, which starts after
    // the caret, finds "312" in row 5. Scans stop at either end of the list without wrapping, and
    // an exact Pic search Next from row 3 passes over "1/10" and "110" to reach "10" in row 6.
    // Without ioMatchCase the text and the field are both folded, so even the whole "立ちabc" equals
    // row 3's comment.
    const Case cases[] = {
        // Num: exact against partial
        {"12", 50, 0, idDown, sFirst, 0, 3},
        {"12", 50, 0, idDown, sFirst, 4, -1},
        {"12", 50, ioSubString, idDown, sFirst, 4, 4},
        {"12", 50, ioSubString, idDown, sNext, 4, 5},
        {"12", 50, ioSubString, idUp, sFirst, 6, 5},
        {"12", 50, ioSubString, idUp, sPrev, 5, 4},
        {"12", 50, 0, idUp, sFirst, 2, -1},
        {"12", 50, 0, 7, sFirst, 3, -1}, // no direction, nothing found
        // the caret row counts for First only
        {"12", 50, 0, idDown, sFirst, 3, 3},
        {"12", 50, 0, idDown, sNext, 3, -1},
        {"12", 50, 0, idUp, sPrev, 3, -1},
        // Next and Prev ignore the direction
        {"13", 50, 0, idUp, sNext, 3, 6},
        {"12", 50, 0, idDown, sPrev, 6, 3},
        // Pic: a part of "1/10" or "110"
        {"10", 53, 0, idDown, sFirst, 0, 3},
        {"10", 53, 0, idDown, sNext, 3, 6},
        {"10", 53, ioSubString, idDown, sNext, 3, 4},
        // regular expressions: whole field unless a part will do
        {"1", 52, ioRegExp, idDown, sFirst, 0, -1},
        {"1[0-9]*", 50, ioRegExp, idDown, sFirst, 4, 4},
        {"1", 53, ioRegExp, idDown, sFirst, 0, -1},
        {"1", 53, ioRegExp | ioSubString, idDown, sFirst, 0, 3},
        {"^1/", 53, ioRegExp | ioSubString, idDown, sFirst, 0, 4},
        // the comment: case and whole words
        {"abc", 7, 0, idDown, sFirst, 0, -1},
        {"abc", 7, ioSubString, idDown, sFirst, 0, 3},
        {"abc", 7, ioSubString | ioMatchCase, idDown, sFirst, 0, 5},
        {Utf8ToCp932("立ちabc"), 7, 0, idDown, sFirst, 0, 3},
        {Utf8ToCp932("立ちabc"), 7, ioMatchCase, idDown, sFirst, 0, -1},
        {"abc", 7, ioSubString | ioWholeWord, idDown, sFirst, 0, 3}, // kanji then letters: a boundary
        {"abc", 7, ioSubString | ioWholeWord | ioMatchCase, idDown, sFirst, 0, 5},
        {"abc", 7, ioSubString | ioWholeWord, idDown, sFirst, 6, 6}, // "x_abc": "_" is a delimiter
        {"ab", 7, ioSubString | ioWholeWord, idDown, sFirst, 0, -1},
        {"ABC", 7, ioRegExp | ioSubString, idDown, sFirst, 4, 5}, // the pattern is folded too
        {"ABC", 7, ioRegExp | ioSubString | ioMatchCase, idDown, sFirst, 4, -1},
        // Hit and To
        {"40", 67, 0, idUp, sFirst, 6, 6},
        {"-1", 51, 0, idDown, sFirst, 0, 4},
        {"-1", 51, ioWholeWord, idDown, sFirst, 0, 4}, // "-" belongs to a word

    };
    for (const Case& c : cases) {
        // The request is the text, the field kind, the option bits and the direction, with each of
        // the last three narrowed to a byte.
        TItemSearchRequest request{c.Text, static_cast<std::uint8_t>(c.Kind), static_cast<std::uint8_t>(c.Options),
                                   static_cast<std::uint8_t>(c.Direction)};
        TItemHit hit{-5, -5, -5};
        const bool found = Run(c.Scan, c.Caret, request, hit);
        EXPECT_EQ(found, c.Row >= 0) << c.Text << " kind " << c.Kind << " options " << c.Options;
        EXPECT_EQ(found ? hit.Row : -1, c.Row) << c.Text << " kind " << c.Kind << " options " << c.Options;
    }
}

TEST_F(ItemSearch, MarksTheWholeFieldWhereItStands) {
    TItemHit hit;
    // Searching for the part "1/" still marks the whole Pic field "1/10" of row 4.
    ASSERT_TRUE(FindItemFirst(Source, 0, Colourer, {"1/", 53, ioSubString, idDown}, hit));
    EXPECT_EQ(hit.Row, 4);
    EXPECT_EQ(Lines[4].substr(static_cast<std::size_t>(hit.Col), static_cast<std::size_t>(hit.Length)), "1/10");
    ASSERT_TRUE(FindItemFirst(Source, 0, Colourer, {"ABC", 7, ioSubString, idDown}, hit));
    EXPECT_EQ(Lines[3].substr(static_cast<std::size_t>(hit.Col)), Utf8ToCp932("立ちABC"));
    // Length counts bytes: two CP932 kanji of two bytes each, plus "ABC", give 4 + 3 = 7.
    EXPECT_EQ(hit.Length, 7);
}

// A V list that the reader ends after a "/" before a sign ("1/-" is V "1/" and Vx "-"), and one that
// it reads whole ("1/2"): every field of the line is found where the reader cuts it, as the field of
// its choice, and the hints see the same field there.
TEST_F(ItemSearch, EveryFieldOfALineIsFoundAndHintedWhereTheReaderCutsIt) {
    using testlines::LoneSignVItemLine;
    for (const std::string& line :
         {testlines::kLoneSignVItemLine, LoneSignVItemLine("1/+"), LoneSignVItemLine("1/2 -")}) {
        const std::vector<testlines::TReaderField> fields = testlines::ReaderFields(line);
        // There must be exactly one reader field per search choice, because choice i is compared
        // with field i below.
        ASSERT_EQ(fields.size(), static_cast<std::size_t>(kItemTokenChoiceCount)) << line;
        Lines = {line};
        for (int choice = 0; choice < kItemTokenChoiceCount; ++choice) {
            const testlines::TReaderField& field = fields[static_cast<std::size_t>(choice)];
            const int kind = ItemKindOfChoice(lkMotion, choice);
            SCOPED_TRACE(line + ", field " + field.Text);
            TItemHit hit;
            // An exact, case-sensitive search for the field's own text must hit this one-line list
            // at the field's start, with the field's length.
            ASSERT_TRUE(FindItemFirst(Source, 0, Colourer,
                                      {field.Text, static_cast<std::uint8_t>(kind), ioMatchCase, idDown}, hit));
            EXPECT_EQ(hit.Col, static_cast<int>(field.Start));
            EXPECT_EQ(hit.Length, static_cast<int>(field.Text.size()));
            // The token is taken at the field's last byte, so a token cut shorter than the
            // reader's field fails the kind or the text check.
            const TListToken token =
                FieldTokenAt(Colourer, line, static_cast<int>(field.Start + field.Text.size() - 1));
            EXPECT_EQ(token.Kind, kind);
            EXPECT_EQ(token.Text, field.Text);
            EXPECT_TRUE(HasItemHint(lkMotion, token.Kind));
        }
        std::string text;
        // The description is asked for with the kind of the token at Rx's first byte.
        const testlines::TReaderField& rx = fields[mfRx];
        ASSERT_TRUE(
            ItemDescription(lkMotion, FieldTokenAt(Colourer, line, static_cast<int>(rx.Start)).Kind, rx.Text, text));
        EXPECT_EQ(text, "Rx: 74");
    }
    EXPECT_TRUE(Boxes.Shown.empty()) << "nothing was reported not found";
}

// Only FindItemFirst shows the not-found box, with the searched text quoted inside it; Next and
// Prev fail silently, so the count stays at one.
TEST_F(ItemSearch, OnlyFirstReportsANotFoundSearch) {
    TItemHit hit;
    EXPECT_FALSE(FindItemFirst(Source, 0, Colourer, {Utf8ToCp932("無い"), 7, 0, idDown}, hit));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "検索項目  ' 無い '\r\nは見つかりませんでした。");
    EXPECT_EQ(Boxes.Shown[0].Title, "項目検索");
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Information);
    EXPECT_FALSE(FindItemNext(Source, 0, Colourer, {"x", 7, 0, idDown}, hit));
    EXPECT_FALSE(FindItemPrev(Source, 6, Colourer, {"x", 7, 0, idDown}, hit));
    EXPECT_EQ(Boxes.Shown.size(), 1u);
}

TEST_F(ItemSearch, AnEmptyListEndsAtOnceWithoutAMessage) {
    TItemHit hit;
    // A list with no lines and a list with one empty line both fail at once and show nothing,
    // unlike a not-found FindItemFirst.
    for (const std::vector<std::string>& lines : {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        Lines = lines;
        EXPECT_FALSE(Run(sFirst, 0, {"1", 50, 0, idDown}, hit));
    }
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(ItemSearch, ABadRegularExpressionIsReportedWithItsPositionByEveryScan) {
    for (TScan scan : {sFirst, sNext, sPrev}) {
        Boxes.Shown.clear();
        TItemHit hit;
        // "1(2" leaves a group unclosed. Every scan must report it in an error box that begins
        // with the fixed text and gives a position, instead of letting an exception out.
        EXPECT_NO_THROW(EXPECT_FALSE(Run(scan, 4, {"1(2", 50, ioRegExp, idDown}, hit)));
        ASSERT_EQ(Boxes.Shown.size(), 1u) << scan;
        // rfind starting at position 0 checks that the text begins with the prefix.
        EXPECT_EQ(Boxes.Shown[0].Text.rfind("項目検索中にエラーが発生しました。\r\n", 0), 0u);
        EXPECT_NE(Boxes.Shown[0].Text.find("位置: "), std::string::npos) << Boxes.Shown[0].Text;
        EXPECT_EQ(Boxes.Shown[0].Title, "項目検索");
        EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Error);
    }
}

TEST_F(ItemSearch, CaseFoldingLeavesTrailBytesAlone) {
    // ア is 0x83 0x41: its trail byte is "A" and must not be folded into "a" (which would make it
    // 0x83 0x61, a different character, and let "ａ"-like texts match).
    Lines.push_back(Motion({.Num = "8", .Comment = Utf8ToCp932("ア")}));
    TItemHit hit;
    EXPECT_TRUE(FindItemFirst(Source, 0, Colourer, {Utf8ToCp932("ア"), 7, 0, idDown}, hit));
    // The appended line is row 7, and the search text is the same two bytes, so it matches
    // exactly.
    EXPECT_EQ(hit.Row, 7);
    // The literal is split because "\x83a" would be read as a single hex escape; the two pieces
    // join into byte 0x83 followed by "a".
    EXPECT_FALSE(FindItemFirst(Source, 0, Colourer,
                               {"\x83"
                                "a",
                                7, 0, idDown},
                               hit));
}

TEST_F(ItemSearch, SubStringNeverStartsOnATrailByte) {
    // ア (0x83 0x41) then "A": "AA" exists bytewise from the trail byte only.
    Lines.push_back(Motion({.Num = "8",
                            .Comment = "\x83"
                                       "AA"}));
    TItemHit hit;
    // From row 7, the only "AA" in the comment starts at the trail byte of ア, so a part match must
    // fail.
    EXPECT_FALSE(FindItemFirst(Source, 7, Colourer, {"AA", 7, ioSubString | ioMatchCase, idDown}, hit));
}

TEST(ItemSearchChoices, FieldKindsAndOptionBits) {
    // The choices are the fields of a motion line, each once, in the order of the line.
    std::set<int> kinds;
    for (int i = 0; i < kItemTokenChoiceCount; ++i) {
        const int kind = ItemKindOfChoice(lkMotion, i);
        EXPECT_TRUE(kinds.insert(kind).second) << i;
        EXPECT_FALSE(ItemHintKeyword(lkMotion, kind).empty()) << i;
        // Every choice except the comment must have a larger kind than the choice before it.
        if (i > 0 && kind != mtComment) {
            EXPECT_GT(kind, ItemKindOfChoice(lkMotion, i - 1)) << i;
        }
    }
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kItemTokenChoiceCount));
    // Choice indices one past the end or below zero both give mtAnyItem.
    EXPECT_EQ(ItemKindOfChoice(lkMotion, kItemTokenChoiceCount), mtAnyItem);
    EXPECT_EQ(ItemKindOfChoice(lkMotion, -1), mtAnyItem);

    struct Case {
        TItemSearchOptions Options;
        int Bits;
    };
    // From the table: MatchCase is 1, RegExp 2, Fuzzy 4, WholeWord 8 and SubString 16. WholeWord
    // counts only without RegExp (WholeWord with RegExp gives 2), and Fuzzy counts only with
    // RegExp (Fuzzy alone gives 0). So MatchCase, RegExp, Fuzzy and SubString give 1 + 2 + 4 + 16
    // = 23.
    const Case cases[] = {
        {{}, 0},
        {{.WholeWord = true}, 8},
        {{.WholeWord = true, .RegExp = true}, 2},
        {{.WholeWord = true, .RegExp = true, .Fuzzy = true}, 6},
        {{.Fuzzy = true}, 0},
        {{.MatchCase = true, .SubString = true}, 17},
        {{.WholeWord = true, .MatchCase = true, .SubString = true}, 25},
        {{.MatchCase = true, .RegExp = true, .Fuzzy = true, .SubString = true}, 23},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemOptionsOf(c.Options), c.Bits);
    // A flag of 1 maps to searching down and 0 maps to searching up.
    EXPECT_EQ(ItemDirectionOf(1), idDown);
    EXPECT_EQ(ItemDirectionOf(0), idUp);
}

TEST(ItemSearchChoices, RepeatingNeedsAMotionListAndAText) {
    // Repeating the search is offered only for a motion list with a non-empty text.
    EXPECT_TRUE(CanFindItemNext(lkMotion, {"1"}));
    EXPECT_FALSE(CanFindItemNext(lkMotion, {}));
    EXPECT_FALSE(CanFindItemNext(lkCommand, {"1"}));
}

TEST(ItemSearchChoices, EveryKindSearchesTheFieldsOfItsOwnRecord) {
    // The loop also passes -1 and kListKindCount, one past each end of the valid kinds. A kind
    // whose record lists no search fields starts its choices at mtAnyItem.
    for (int kind = -1; kind <= kListKindCount; ++kind) {
        const std::vector<int>& fields = KindRecord(kind).ItemSearchFields;
        EXPECT_EQ(CanFindItemNext(kind, {"1"}), KindOffers(kind, kcItemSearch)) << kind;
        EXPECT_EQ(ItemKindOfChoice(kind, 0), fields.empty() ? mtAnyItem : fields.front()) << kind;
    }
}

TEST(ItemSearchSettings, OptionsRoundTripWithTheirDefaults) {
    TMemorySettingsStore store;
    // Reading an empty store gives the defaults: all flags false, token 0 and direction 1.
    TItemSearchOptions options = ReadItemSearchOptions(store);
    EXPECT_FALSE(options.WholeWord || options.MatchCase || options.RegExp || options.Fuzzy || options.SubString);
    EXPECT_EQ(options.SearchToken, 0);
    EXPECT_EQ(options.Direction, 1);
    // The values fill WholeWord, MatchCase, RegExp, Fuzzy, SubString, SearchToken and Direction in
    // that order, as the reads below confirm; flags are stored as "1" and numbers in decimal.
    WriteItemSearchOptions(store, {true, false, true, true, false, 15, 0});
    EXPECT_EQ(store.Values["SearchItemOptions/WholeWord"], "1");
    EXPECT_EQ(store.Values["SearchItemOptions/SearchToken"], "15");
    options = ReadItemSearchOptions(store);
    EXPECT_TRUE(options.WholeWord && options.RegExp && options.Fuzzy);
    EXPECT_FALSE(options.MatchCase || options.SubString);
    EXPECT_EQ(options.SearchToken, 15);
    EXPECT_EQ(options.Direction, 0);
    // A stored direction of 2 is read back as 1.
    store.Values["SearchItemOptions/Direction"] = "2";
    EXPECT_EQ(ReadItemSearchOptions(store).Direction, 1);
}

TEST(ItemSearchSettings, HistoryKeepsThe32NewestDistinctTexts) {
    std::vector<std::string> history;
    // Adding 33 distinct texts keeps 32 with the newest first, so "t1", the oldest, is dropped.
    for (int i = 1; i <= 33; ++i) AddItemHistory(history, "t" + std::to_string(i));
    ASSERT_EQ(history.size(), 32u);
    EXPECT_EQ(history.front(), "t33");
    EXPECT_EQ(history.back(), "t2");
    // Re-adding a text already held moves it to the front without growing the list.
    AddItemHistory(history, "t10");
    EXPECT_EQ(history.size(), 32u);
    EXPECT_EQ(history[0], "t10");
    EXPECT_EQ(history[1], "t33");
    AddItemHistory(history, "T10"); // exact comparison: a new entry
    EXPECT_EQ(history[1], "t10");

    TMemorySettingsStore store;
    WriteItemHistory(store, {"a", Utf8ToCp932("立ち")});
    EXPECT_EQ(ReadItemHistory(store), (std::vector<std::string>{"a", Utf8ToCp932("立ち")}));
    // Reading splits the stored text on CRLF or on LF and skips empty lines.
    store.Values["SearchItems/ItemText"] = "a\r\n\r\nb\nc";
    EXPECT_EQ(ReadItemHistory(store), (std::vector<std::string>{"a", "b", "c"}));
    std::string many;
    // Forty stored lines are cut to 32 on reading.
    for (int i = 0; i < 40; ++i) many += "t" + std::to_string(i) + "\r\n";
    store.Values["SearchItems/ItemText"] = many;
    EXPECT_EQ(ReadItemHistory(store).size(), 32u);
}

} // namespace

// The item search's choices are fields of the kind, each once, one for each choice of its dialog.
TEST(ListKindRecords, ItemSearchFieldsAreFieldsOfTheKind) {
    // Starting after lkText, each kind that has search fields must have one field per dialog
    // choice, no duplicates, and a colour for every field in its own colourer.
    for (int kind = lkText + 1; kind < kListKindCount; ++kind) {
        const std::vector<int>& fields = ListKindInfo(kind).ItemSearchFields;
        if (fields.empty()) continue;
        const std::unique_ptr<TOrvColourer> colourer = ListKindInfo(kind).CreateColourer();
        EXPECT_EQ(fields.size(), static_cast<std::size_t>(kItemTokenChoiceCount)) << kind;
        EXPECT_EQ(std::set<int>(fields.begin(), fields.end()).size(), fields.size()) << kind;
        // A null KindColor means the colourer has no colour for that token kind.
        for (int field : fields) EXPECT_NE(colourer->KindColor(field), nullptr) << kind << ": " << field;
    }
    // The plain text list offers no field to search.
    EXPECT_TRUE(ListKindInfo(lkText).ItemSearchFields.empty());
}
