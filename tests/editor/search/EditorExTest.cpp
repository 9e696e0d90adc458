#include "EditorEx.h"
#include "AnsiCase.h"
#include "EditorTestHost.h"
#include "EditorUtils.h"
#include "FindMatchText.h"
#include "PlainFind.h"
#include "REScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <random>

namespace quillon {
namespace {

using test::MatchText;
using test::Sj;

class EditorEx : public ::testing::Test {
protected:
    void SetUp() override { E.SetHost(&Host); }

    void SetText(std::string_view S) {
        E.Lines().SetText(S);
        E.SetRowCol(0, 0);
    }
    void Find(const std::string& Pattern, std::uint8_t Options) {
        E.SetFindString(Pattern);
        E.SetSearchOptions(Options);
    }
    std::string Collect(int Row) {
        E.CollectFindMatches(Row);
        return MatchText(E.Matches());
    }
    std::pair<int, int> Caret() const { return {E.Row(), E.Col()}; }
    // The row hook as the painter emits it for row Row, the part from Left to Right (client pixels).
    TPaintOp RowOp(int Row, int Left = 0, int Right = -1) const {
        TPaintOp op;
        op.Kind = poDrawLine;
        op.X = E.TextLeft() - E.TopCol() * E.CharWidth();
        op.Y = E.TextTop() + (Row - E.TopRow()) * E.RowHeight();
        op.Rect = {std::max(Left, E.TextLeft()), op.Y, Right < 0 ? Host.Width : Right, op.Y + E.FontHeight()};
        op.Row = Row;
        return op;
    }
    TPaintPlan Draw(const TPaintOp& Op) {
        TPaintPlan plan;
        E.DoDrawLine(Op, plan);
        return plan;
    }
    // x of column Col on the row of Op.
    int X(const TPaintOp& Op, int Col) const { return Op.X + Col * E.CharWidth(); }

    TTestHost Host;
    TEditorEx E;
};

// ---- Options and marks

TEST_F(EditorEx, Defaults) {
    EXPECT_EQ(E.Caret().SelDragMode(), dmManual);
    EXPECT_EQ(E.FindString(), "");
    EXPECT_EQ(E.SearchOptions(), 0);
    for (TEditorMark* m :
         {&E.ExMarks().DBSpaceMark(), &E.ExMarks().SpaceMark(), &E.ExMarks().TabMark(), &E.ExMarks().FindMark()}) {
        EXPECT_EQ(m->Color(), TColor(0x808080));
        EXPECT_FALSE(m->Visible());
    }
}

TEST_F(EditorEx, SearchOptionsAreNormalised) {
    const struct {
        int Value, Stored;
    } cases[] = {{15, 7}, {12, 8}, {8, 8}, {9, 9}, {2, 2}, {6, 6}, {4, 0}, {5, 1}, {11, 3}, {10, 2}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        E.SetSearchOptions(static_cast<std::uint8_t>(c.Value));
        EXPECT_EQ(E.SearchOptions(), c.Stored) << c.Value;
    }
}

TEST_F(EditorEx, FuzzyFlagChangesOnlyWithRegularExpressions) {
    E.SetSearchOptions(6);
    EXPECT_TRUE(E.Finder().UseFuzzyCharDic());
    E.SetSearchOptions(12); // no regular expression: the finder keeps its flag
    EXPECT_TRUE(E.Finder().UseFuzzyCharDic());
    E.SetSearchOptions(2);
    EXPECT_FALSE(E.Finder().UseFuzzyCharDic());
}

TEST_F(EditorEx, FindStringAndOptionsRepaintOnlyWithVisibleFindMark) {
    SetText("abc");
    Host.Log.clear();
    E.SetFindString("a");
    E.SetSearchOptions(1);
    EXPECT_FALSE(Host.Logged("invalidate"));
    E.ExMarks().FindMark().SetVisible(true); // a mark change repaints
    EXPECT_TRUE(Host.Logged("invalidate"));
    Host.Log.clear();
    E.SetFindString("a"); // unchanged
    EXPECT_FALSE(Host.Logged("invalidate"));
    E.SetFindString("b");
    EXPECT_TRUE(Host.Logged("invalidate"));
    Host.Log.clear();
    E.SetSearchOptions(0);
    EXPECT_TRUE(Host.Logged("invalidate"));
}

TEST_F(EditorEx, MarksAssignIntoTheOwnedObjectsWithOneNotice) {
    TEditorExMarks marks;
    marks.SpaceMark().SetVisible(true);
    marks.TabMark().SetColor(clRed);
    marks.FindMark().SetVisible(true);
    int changes = 0;
    TEditorExMarks target;
    target.OnChange = [&](TPersistent*) { ++changes; };
    TEditorMark* owned = &target.SpaceMark();
    target.Assign(marks);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(&target.SpaceMark(), owned);
    EXPECT_TRUE(target.SpaceMark().Visible());
    EXPECT_EQ(target.TabMark().Color(), clRed);
    EXPECT_TRUE(target.FindMark().Visible());
    EXPECT_FALSE(target.DBSpaceMark().Visible());

    E.SetExMarks(marks);
    EXPECT_TRUE(E.ExMarks().FindMark().Visible());
}

// ---- Match collection

TEST_F(EditorEx, MatchesOfALineInEveryOptionCombination) {
    const struct {
        const char* Text; // UTF-8; the matches are collected on row 0
        const char* Pattern;
        int Options;
        const char* Matches;
    } cases[] = {
        // plain
        {"aaaa", "aa", 0, "1:2 3:2"},             // occurrences never overlap
        {"Cat CAT cat", "cat", 0, "1:3 5:3 9:3"}, // case folded
        {"Cat CAT cat", "cat", 1, "9:3"},
        {"Cat CAT cat", "CAT", 1, "5:3"},
        {"the cat.", "cat", 8, "5:3"},
        {"concat cat", "cat", 8, "8:3"}, // the skipped occurrence still moves the search on
        {"concat", "cat", 0, "4:3"},
        {"x-ab ab", "ab", 8, "6:2"},
        {"x-ab ab", "ab", 9, "6:2"},
        {"カタカナ漢字", "漢字", 8, "9:4"},
        {"abc", "", 0, ""},
        {"\xe3\x82\xa2"
         "A",
         "A", 1, "3:1"}, // ア is 0x83 0x41: no match on its trail byte
        {"\xe3\x82\xa2"
         "A",
         "a", 0, "3:1"}, // and folding leaves the trail byte alone
        {"ｶﾞガ", "ガ", 0, "3:2"},
        // regular expressions
        {"aba", "^a", 2, "1:1"},
        {"aba", "a$", 2, "3:1"},
        {"aXbx", "x", 2, "2:1 4:1"},
        {"aXbx", "x", 3, "4:1"},
        {"aBc", "[A-Z]", 2, "1:1 2:1 3:1"}, // the pattern is folded too
        {"aBc", "[A-Z]", 3, "2:1"},
        {"abc", "x*", 2, ""}, // only empty matches
        {"axxbx", "x*", 2, "2:2 5:1"},
        {"\xe3\x82\xa2"
         "A",
         "A", 3, "3:1"},
        {"ｶﾞガ", "ガ", 2, "3:2"},
        {"ｶﾞガ", "ガ", 6, "1:2 3:2"},  // fuzzy characters
        {"ｶﾞガ", "ガ", 14, "1:2 3:2"}, // whole word dropped
        {"abc abc", "b.", 2, "2:2 6:2"},
    };
    for (const auto& c : cases) {
        SetText(Sj(c.Text) + "\r\nsecond");
        Find(Sj(c.Pattern), static_cast<std::uint8_t>(c.Options));
        EXPECT_EQ(Collect(0), c.Matches) << c.Text << " / " << c.Pattern << " / " << c.Options;
    }
}

TEST_F(EditorEx, AnchorsAtLogicalLineEnds) {
    SetText("ba\r\nab\r\na");
    Find("^a", 2);
    EXPECT_EQ(Collect(0), "");
    EXPECT_EQ(Collect(1), "1:1");
    Find("a$", 2);
    EXPECT_EQ(Collect(0), "2:1"); // before the appended CR LF
    EXPECT_EQ(Collect(1), "");
    EXPECT_EQ(Collect(2), "1:1"); // at the end of the text
}

TEST_F(EditorEx, LineHeadOnlyInTheFirstSearch) {
    // "^" after the first search matches only after an LF of the line.
    SetText("aaa");
    Find("^a", 2);
    EXPECT_EQ(Collect(0), "1:1");
}

TEST_F(EditorEx, LogicalLinesOfWrappedRows) {
    E.SetWordWrap(true);
    E.WrapOption().SetWrapByte(20);
    SetText(std::string(18, 'x') + "cat" + std::string(10, 'y') + "\r\nnext");
    ASSERT_GE(E.RowCount(), 3);
    ASSERT_EQ(E.GetRowAttribute(0), raWrapped);
    const std::string line = std::string(18, 'x') + "cat" + std::string(10, 'y');
    EXPECT_EQ(E.LogicalLineText(0), line);
    EXPECT_EQ(E.LogicalLineText(1), line);
    EXPECT_EQ(E.LogicalLineText(2), "next");
    EXPECT_EQ(E.LogicalLineText(-1), "");
    EXPECT_EQ(E.LogicalLineText(E.RowCount()), "");
    Find("cat", 0);
    EXPECT_EQ(Collect(1), "19:3");
    Find("y$", 2);
    EXPECT_EQ(Collect(0), "31:1");
}

TEST_F(EditorEx, MatchesKeptForALineFollowEveryChange) {
    E.SetWordWrap(true);
    E.WrapOption().SetWrapByte(20);
    SetText(std::string(18, 'x') + "cat" + std::string(10, 'y') + "\r\nCat cat");
    const int last = E.RowCount() - 1;
    Find("cat", 0);
    EXPECT_EQ(Collect(0), "19:3");
    EXPECT_EQ(Collect(1), "19:3") << "another row of the line";
    EXPECT_EQ(Collect(last), "1:3 5:3") << "another line";
    Find("cat", sfoMatchCase);
    EXPECT_EQ(Collect(last), "5:3") << "the options";
    Find("Cat", sfoMatchCase);
    EXPECT_EQ(Collect(last), "1:3") << "the find string";
    E.SetRowCol(last, 0);
    E.Perform(WM_CHAR, 'C');
    EXPECT_EQ(Collect(last), "2:3") << "the text";
}

TEST_F(EditorEx, BadRegularExpressionRaisesFromCollecting) {
    SetText("a(b");
    Find("(", 2);
    EXPECT_THROW(E.CollectFindMatches(0), ERegExpParser);
    Find("(", 0); // plain text: a bracket is a character
    EXPECT_EQ(Collect(0), "2:1");
}

// ---- FindNext and FindPrev

class EditorExFind : public EditorEx {
protected:
    void SetUp() override {
        EditorEx::SetUp();
        SetText("cat a\r\nno\r\na cat cat");
        Find("cat", 0);
    }
    // Selected text and caret after a search.
    std::string Hit() const { return E.SelText(); }
};

TEST_F(EditorExFind, ForwardsToTheEndOfTheText) {
    const std::vector<std::pair<int, int>> starts = {{0, 0}, {2, 2}, {2, 6}};
    for (const auto& [row, col] : starts) {
        ASSERT_TRUE(E.FindNext());
        EXPECT_EQ(Hit(), "cat");
        EXPECT_EQ(E.SelDraw().StartRow, row);
        EXPECT_EQ(E.SelDraw().Start, col);
    }
    const auto caret = Caret();
    const int selStart = E.SelStart();
    EXPECT_FALSE(E.FindNext()); // no wrap-around: nothing changes
    EXPECT_EQ(Caret(), caret);
    EXPECT_EQ(E.SelStart(), selStart);
    EXPECT_EQ(Hit(), "cat");
}

TEST_F(EditorExFind, BackwardsToTheStartOfTheText) {
    E.SetRowCol(2, 9);
    const std::vector<std::pair<int, int>> found = {{2, 6}, {2, 2}, {0, 0}};
    for (const auto& [row, col] : found) {
        ASSERT_TRUE(E.FindPrev());
        EXPECT_EQ(Caret(), std::make_pair(row, col)); // the caret at the match start
    }
    EXPECT_FALSE(E.FindPrev());
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
}

TEST_F(EditorExFind, BackwardsFindsAMatchEndingAtTheCaretLine) {
    E.SetRowCol(1, 1);
    ASSERT_TRUE(E.FindPrev());
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
}

TEST_F(EditorExFind, CaretHitStyleStaysAtTheMatchStart) {
    E.SetHitStyle(hsCaret);
    ASSERT_TRUE(E.FindNext());
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
    ASSERT_TRUE(E.FindNext()); // moves on by the last hit's length
    EXPECT_EQ(Caret(), std::make_pair(2, 2));
    ASSERT_TRUE(E.FindNext());
    EXPECT_EQ(Caret(), std::make_pair(2, 6));
    EXPECT_FALSE(E.FindNext());
}

// The caret hit style walks the matches alike whether the editor has the focus (a widened caret
// shows the hit) or another window has it.
TEST_F(EditorExFind, CaretHitStyleWalksAlikeWithAndWithoutTheFocus) {
    const std::vector<std::pair<int, int>> hits = {{0, 0}, {0, 2}, {0, 7}, {2, 1}, {3, 0}};
    for (bool focus : {true, false}) {
        Host.HasFocus = focus;
        SetText("aaaa b aa\r\n\r\nxaa\r\naa");
        Find("aa", 0);
        E.SetHitStyle(hsCaret);
        for (const auto& hit : hits) {
            ASSERT_TRUE(E.FindNext()) << focus;
            EXPECT_EQ(Caret(), hit) << focus;
        }
        EXPECT_FALSE(E.FindNext()) << focus;
        E.CancelSelection();
        E.SetRowCol(3, 2);
        for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
            ASSERT_TRUE(E.FindPrev()) << focus;
            EXPECT_EQ(Caret(), *hit) << focus;
        }
        EXPECT_FALSE(E.FindPrev()) << focus;
    }
}

TEST_F(EditorExFind, MatchBeyondColumn1000IsSkippedWithoutWordWrap) {
    SetText(std::string(1000, 'x') + "cat\r\nxcat");
    ASSERT_TRUE(E.FindNext());
    EXPECT_EQ(Caret().first, 1);
    EXPECT_EQ(E.SelDraw().Start, 1);
}

TEST_F(EditorExFind, MatchesInWrappedLines) {
    E.SetWordWrap(true);
    E.WrapOption().SetWrapByte(20);
    SetText(std::string(18, 'x') + "cat" + std::string(10, 'y') + "cat");
    ASSERT_TRUE(E.FindNext());
    EXPECT_EQ(Hit(), "cat");
    EXPECT_EQ(E.SelStart(), 18);
    ASSERT_TRUE(E.FindNext());
    EXPECT_EQ(E.SelStart(), 31);
    EXPECT_FALSE(E.FindNext());
    ASSERT_TRUE(E.FindPrev()); // the caret ends the last hit: that hit is found again
    EXPECT_EQ(E.SelStart(), 31);
    ASSERT_TRUE(E.FindPrev()); // now from its start
    EXPECT_EQ(E.SelStart(), 18);
}

TEST_F(EditorExFind, EmptyMatchesEndTheSearch) {
    Find("q*", 2);
    EXPECT_FALSE(E.FindNext());
    E.SetRowCol(2, 9);
    EXPECT_FALSE(E.FindPrev());
}

TEST_F(EditorExFind, RegularExpressionsAcrossLines) {
    Find("^(a|n)", 2);
    ASSERT_TRUE(E.FindNext());
    EXPECT_EQ(Caret().first, 1);
    EXPECT_EQ(Hit(), "n");
    ASSERT_TRUE(E.FindNext());
    EXPECT_EQ(E.SelDraw().StartRow, 2);
    EXPECT_EQ(E.SelDraw().Start, 0);
    EXPECT_FALSE(E.FindNext());
}

TEST_F(EditorExFind, BadRegularExpressionRaisesAndChangesNothing) {
    const std::string text = E.Lines().Text();
    Find("[", 2);
    EXPECT_THROW(E.FindNext(), ERegExpParser);
    EXPECT_THROW(E.FindPrev(), ERegExpParser);
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
    EXPECT_EQ(E.Lines().Text(), text);
}

// A plain find string is sought in chunks of lines; every hit of FindNext from the top and of
// FindPrev from the end is a match that the line's own collection (the marks') holds, in order, none
// left out: with case folded or not (a trail byte that is a letter is not folded: ア and ヂ differ
// only there), whole words, word wrap on and off (the column limit), and lines longer than a chunk.
// E, in a window Host, holding Text, wrapped at 40 columns or not, searching for Pattern.
void FindIn(TEditorEx& E, TTestHost& Host, const std::string& Text, bool Wrap, const std::string& Pattern,
            std::uint8_t Options) {
    E.SetHost(&Host);
    E.SetWordWrap(Wrap);
    E.WrapOption().SetWrapByte(40);
    E.Lines().SetText(Text);
    E.SetFindString(Pattern);
    E.SetSearchOptions(Options);
}

TEST(FindInChunks, HitsAreTheLinesMatchesInOrder) {
    const std::vector<std::string> pieces = {"cat",      "CAT", "Cat",    " ",      " ",
                                             ".",        "a",   Sj("ア"), Sj("ａ"), Sj("漢字"),
                                             Sj("カタ"), "x",   "catcat", Sj("ヂ"), Sj("ニ")};
    const std::vector<std::string> patterns = {"cat", "Cat",      "a",  Sj("ア"), Sj("漢"),
                                               "t c", Sj("字カ"), "x.", "catcat", "aa"};
    std::mt19937 random(20261211);
    for (int trial = 0; trial < 120; ++trial) {
        std::string text;
        const int lines = 1 + static_cast<int>(random() % 12);
        for (int l = 0; l < lines; ++l) {
            const std::size_t kind = random() % 10;
            const std::size_t size = kind == 0  ? 70000 + random() % 5000
                                     : kind < 3 ? 900 + random() % 400
                                                : random() % 60;
            // A line longer than a chunk holds a piece now and then, so that its hits stay few.
            std::string line;
            while (line.size() < size)
                line += kind == 0 && random() % 8 != 0 ? std::string(1000, 'y') : pieces[random() % pieces.size()];
            text += line + (l + 1 < lines ? "\r\n" : "");
        }
        const std::string pattern = patterns[random() % patterns.size()];
        const auto options = static_cast<std::uint8_t>(random() % 2 * sfoMatchCase | random() % 2 * sfoWholeWord);
        const bool wrap = random() % 2;
        TTestHost host;
        TEditorEx E;
        FindIn(E, host, text, wrap, pattern, options);
        // The matches of every line as absolute offsets of the text, those that the caret can select
        // whole: without tabs, unwrapped, up to column 1000, 1001 behind a double-byte character.
        std::vector<int> expected;
        int lineStart = 0;
        for (int row = 0; row < E.RowCount();) {
            E.CollectFindMatches(row);
            const std::string line = E.LogicalLineText(row);
            for (const TFindMatch& m : E.Matches()) {
                const int end = m.Position - 1 + m.Length;
                if (wrap || end <= 1000 || (end == 1001 && CharStartOf(line, 999) == 999 && IsLeadByte(line[999])))
                    expected.push_back(lineStart + m.Position - 1);
            }
            lineStart += static_cast<int>(line.size()) + 2;
            while (E.GetRowAttribute(row) == raWrapped) ++row;
            ++row;
        }
        const std::string where = "trial " + std::to_string(trial) + " pattern " + pattern + " options " +
                                  std::to_string(options) + (wrap ? " wrapped" : "");
        std::vector<int> forward, backward;
        E.SetRowCol(0, 0);
        while (forward.size() <= expected.size() && E.FindNext()) forward.push_back(E.SelStart());
        ASSERT_EQ(forward, expected) << where;
        E.SetRowCol(E.RowCount() - 1, 0);
        E.SetSelStart(static_cast<int>(text.size()));
        while (backward.size() <= expected.size() && E.FindPrev()) backward.push_back(E.SelStart());
        std::reverse(backward.begin(), backward.end());
        ASSERT_EQ(backward, expected) << where;
    }
}

// A long wrapped line is read in chunks that end inside it: a match across the end of a chunk, or
// one whose whole-word look needs the character after it, is found in the next chunk, once.
TEST(FindInChunks, MatchesAcrossTheChunksOfALongLine) {
    for (const std::uint8_t options : {std::uint8_t{0}, sfoWholeWord})
        for (std::size_t at = 65520; at < 65560; ++at) {
            const std::string where = "at " + std::to_string(at) + " options " + std::to_string(options);
            const std::string text = std::string(at, 'y') + " " + Sj("猫") + "cat " + std::string(70000, 'y');
            TTestHost host;
            TEditorEx E;
            FindIn(E, host, text, true, Sj("猫") + "cat", options);
            E.SetRowCol(0, 0);
            ASSERT_TRUE(E.FindNext()) << where;
            EXPECT_EQ(E.SelStart(), static_cast<int>(at) + 1) << where;
            EXPECT_FALSE(E.FindNext()) << where;
        }
}

// The hits of F3 and Shift+F3 as the search of whole lines gives them (CollectFindMatches), as offsets
// of the text: forwards the first match from the caret on in its line, if the caret can select it,
// else the first of a later line that it can; backwards the last one it can before the caret. Only
// for texts without tabs.
class TWholeLineHits {
public:
    TWholeLineHits(TEditorEx& E, bool Wrap) {
        for (int row = 0, at = 0; row < E.RowCount(); ++row) {
            FLineStarts.push_back(at);
            E.CollectFindMatches(row);
            const std::string line = E.LogicalLineText(row);
            for (const TFindMatch& m : E.Matches()) {
                // A match that takes the line break ends, for the caret, at the line's end.
                const int end = std::min(m.Position - 1 + m.Length, static_cast<int>(line.size()));
                const bool offered =
                    Wrap || end <= 1000 || (end == 1001 && CharStartOf(line, 999) == 999 && IsLeadByte(line[999]));
                FMatches.push_back({at + m.Position - 1, offered});
            }
            at += static_cast<int>(line.size()) + 2;
            while (E.GetRowAttribute(row) == raWrapped) ++row;
        }
        FLineStarts.push_back(INT_MAX);
    }
    std::optional<int> Next(int At) const {
        for (auto it = From(FMatches.begin(), At); it != FMatches.end();) {
            if (it->Offered) return it->Start;
            // The rest of that line offers nothing: the next line.
            it = From(it, *(std::upper_bound(FLineStarts.begin(), FLineStarts.end(), it->Start)));
        }
        return std::nullopt;
    }
    std::optional<int> Prev(int At) const {
        for (auto it = From(FMatches.begin(), At); it != FMatches.begin();)
            if ((--it)->Offered) return it->Start;
        return std::nullopt;
    }

private:
    struct TMatch {
        int Start;
        bool Offered;
    };
    using TIt = std::vector<TMatch>::const_iterator;
    // The first match from First on that starts at or after At.
    TIt From(TIt First, int At) const {
        return std::lower_bound(First, FMatches.end(), At, [](const TMatch& m, int a) { return m.Start < a; });
    }
    std::vector<TMatch> FMatches;
    std::vector<int> FLineStarts;
};

// F3 and Shift+F3 read a line in pieces near the search start, entering a long line at a place that
// no match runs through; their hits are those of the search of the whole line (CollectFindMatches)
// for every kind of pattern: plain strings that overlap themselves, regular expressions bounded,
// unbounded, anchored and reading far, fuzzy characters, case folded or not. The texts hold lines
// longer than a piece, runs of matches across the pieces' edges, double-byte characters whose bytes
// all may lead one, and CR LF. Each caret walks a few hits each way, under a step bound.
TEST(FindInPieces, AsTheWholeLineSearch) {
    const std::string leadRun = Sj("＝ぁ亜字"); // every byte may lead a character
    const std::vector<std::string> atoms = {"a", "a", "a", "A", "b", " ", "x", "y", Sj("ア"), leadRun, Sj("字")};
    const struct {
        const char* Find;
        std::uint8_t Options;
    } finds[] = {{"aa", sfoMatchCase},
                 {"aa", 0},
                 {"aa", sfoWholeWord},
                 {"aba", 0},
                 {"a a", sfoMatchCase},
                 {"aa", sfoRegExp},
                 {"a[ab]?a", sfoRegExp | sfoMatchCase},
                 {"a+b", sfoRegExp},
                 {"x[^y]*y", sfoRegExp},
                 {"b.", sfoRegExp},
                 {"^a|a$", sfoRegExp},
                 {"y\r?", sfoRegExp | sfoMatchCase},
                 {"\\n", sfoRegExp},
                 {"字.", sfoRegExp},
                 {"ア|ｱ", sfoRegExp | sfoFuzzy}};
    std::mt19937 random(56);
    for (int trial = 0; trial < static_cast<int>(std::size(finds)); ++trial) {
        const auto& find = finds[static_cast<std::size_t>(trial) % std::size(finds)];
        const bool wrap = trial % 4 != 3;
        std::string text;
        for (int line = 0; line < 4; ++line) {
            const std::size_t size = random() % 2 == 0 ? 70000 + random() % 80000 : random() % 2000;
            while (text.size() < size) {
                // Runs of matches now and then, some across the pieces' edges.
                text += random() % 60 == 0 ? std::string(1 + random() % 3000, 'a') : atoms[random() % atoms.size()];
            }
            text += "\r\n";
        }
        TTestHost host;
        TEditorEx E;
        FindIn(E, host, text, wrap, Sj(find.Find), find.Options);
        const TWholeLineHits hits(E, wrap);
        for (int caret = 0; caret < 16; ++caret) {
            const int row = static_cast<int>(random() % static_cast<std::size_t>(E.RowCount()));
            const std::string where = "trial " + std::to_string(trial) + " " + find.Find + (wrap ? " wrapped" : "") +
                                      " row " + std::to_string(row);
            for (const bool backward : {false, true}) {
                E.SetSelStart(0); // no hit left from the press before
                E.SetRowCol(row, static_cast<int>(random() % 40));
                int at = E.SelStart();
                for (int step = 0; step < 3; ++step) {
                    const std::optional<int> expected = backward ? hits.Prev(at) : hits.Next(at);
                    ASSERT_EQ(backward ? E.FindPrev() : E.FindNext(), expected.has_value()) << where;
                    if (!expected) break;
                    ASSERT_EQ(E.SelStart(), *expected) << where << (backward ? " backwards" : " forwards");
                    // Forwards the caret behind the hit, backwards before it, as a replacement leaves it.
                    at = *expected + (backward ? 0 : E.HitSelLength());
                    E.SetSelStart(at);
                }
            }
        }
    }
}

// Where a piece of a long line ends, and where a search enters it, stand double-byte characters whose
// bytes all may lead one, and the line ends in a CR LF that a match takes: from a caret on every row
// around the pieces' edges, one press each way finds what the search of the whole line finds.
TEST(FindInPieces, EdgesAmongDoubleByteCharactersAndLineBreaks) {
    const std::string leadRun = Sj("＝ぁ亜字");
    std::string text;
    for (int i = 0; i < 20000; ++i) text += leadRun;
    text += "\r\n" + leadRun;
    const struct {
        const char* Find;
        std::uint8_t Options;
    } finds[] = {{"字＝", sfoMatchCase}, {"字＝", sfoRegExp}, {"字＝ぁ?", sfoRegExp}, {"字\\r?", sfoRegExp}};
    for (const auto& find : finds) {
        TTestHost host;
        TEditorEx E;
        FindIn(E, host, text, true, Sj(find.Find), find.Options);
        const TWholeLineHits hits(E, true);
        for (int row = 0; row < E.RowCount(); row += row % 1638 < 8 || row % 1638 > 1630 ? 1 : 97) {
            for (const bool backward : {false, true}) {
                E.SetSelStart(0); // no hit left from the press before
                E.SetRowCol(row, 0);
                const int at = E.SelStart();
                const std::optional<int> expected = backward ? hits.Prev(at) : hits.Next(at);
                ASSERT_EQ(backward ? E.FindPrev() : E.FindNext(), expected.has_value()) << find.Find << " row " << row;
                if (expected) {
                    ASSERT_EQ(E.SelStart(), *expected) << find.Find << " row " << row;
                }
            }
        }
    }
}

// The CPU time this thread has taken, in seconds.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time that work takes on a twin of an editor that holds the same text afresh (nothing of its
// searches kept), the least of a few tries: a sanitizer's allocator now and then takes a share of one.
class TTwinCpu {
public:
    TTwinCpu(bool Wrap, const std::string& Find, std::uint8_t Options) : FWrap(Wrap), FFind(Find), FOptions(Options) {}
    template <class TWork> double Least(const std::string& Text, int At, const TWork& Work) {
        double least = 1e9;
        for (int k = 0; k < 3; ++k) {
            FindIn(FTwin, FHost, Text, FWrap, FFind, FOptions);
            FTwin.RowCount(); // the rows are all cut, as idle time cuts them
            FTwin.SetSelStart(At);
            const double before = ThreadCpuSeconds();
            Work(FTwin);
            least = std::min(least, ThreadCpuSeconds() - before);
        }
        return least;
    }

private:
    bool FWrap;
    std::string FFind;
    std::uint8_t FOptions;
    TTestHost FHost;
    TEditorEx FTwin;
};

// F3 and Shift+F3 on lines of several KB, for patterns whose steps read to the line's end before they
// take a short match (".*Z|a" over a run of a's) beside ordinary ones, wrapped and unwrapped: the hits
// are those of the search of the whole line, also after replacements as the Replace command makes
// them, and no press from where each one starts, with nothing kept, takes more CPU than a few
// collections of every line's matches (a press that searched its line once per match before the
// caret would take hundreds).
TEST(FindFarReading, AsTheWholeLineSearchWithinAFewCollections) {
    const std::vector<std::string> atoms = {"a", "a", "a", "a", "a", "a", "b", "c", " ", Sj("ア")};
    const struct {
        const char* Find;
        std::uint8_t Options;
    } finds[] = {{".*Z|a", sfoRegExp},     {"a[^Z]*Z|a", sfoRegExp | sfoMatchCase},
                 {"a(.*Z)?", sfoRegExp},   {"(a|b)*c|a", sfoRegExp},
                 {"[^Z]*Z$|a", sfoRegExp}, {"(.*Z)?\\n|b", sfoRegExp},
                 {"a+", sfoRegExp},        {"a[ab]?a", sfoRegExp}};
    std::mt19937 random(62);
    for (int trial = 0; trial < 4 * static_cast<int>(std::size(finds)); ++trial) {
        const auto& find = finds[static_cast<std::size_t>(trial) % std::size(finds)];
        const bool wrap = trial % 4 != 3;
        std::string text;
        for (int line = 0; line < 3; ++line) {
            const std::size_t size = 3000 + random() % 6000;
            while (text.size() < size * (line + 1)) text += atoms[random() % atoms.size()];
            text += "\r\n";
        }
        TTestHost host;
        TEditorEx E;
        FindIn(E, host, text, wrap, find.Find, find.Options);
        TWholeLineHits hits(E, wrap);
        TTwinCpu twin(wrap, find.Find, find.Options);
        const double collecting = twin.Least(text, 0, [wrap](TEditorEx& T) { const TWholeLineHits all(T, wrap); });
        const double bound = 10 * collecting + 0.002;
        const std::string where = "trial " + std::to_string(trial) + " " + find.Find + (wrap ? " wrapped" : "");
        for (const bool backward : {false, true}) {
            // Forwards from the middle of the first line, backwards from the middle of the last.
            E.SetSelStart(0);
            E.SetSelStart(backward ? static_cast<int>(text.size()) - 2000 : 2000);
            for (int step = 0; step < 6; ++step) {
                const int at = E.SelStart() + (backward ? 0 : E.HitSelLength());
                const std::optional<int> expected = backward ? hits.Prev(at) : hits.Next(at);
                ASSERT_EQ(backward ? E.FindPrev() : E.FindNext(), expected.has_value()) << where;
                const double press = twin.Least(E.Lines().Text(), at, [backward](TEditorEx& T) {
                    if (backward)
                        T.FindPrev();
                    else
                        T.FindNext();
                });
                EXPECT_LT(press, bound) << where << " step " << step;
                if (!expected) break;
                ASSERT_EQ(E.SelStart(), *expected) << where << (backward ? " backwards" : " forwards");
                if (step < 3) continue;
                // The Replace command's loop: each replacement changes the line, which is searched anew.
                E.ReplaceHit("c", backward);
                hits = TWholeLineHits(E, wrap);
            }
        }
    }
}

// ---- Matches at line breaks
//
// A regular expression sees each line with its CR LF. A match that takes a part of the line break
// takes all of it, so that a search always moves on and a replacement always changes the text:
// before, "\n" was found at the row end again and again (F3 stood still, replace-all never ended,
// and backwards it counted replacements that changed nothing).

constexpr int kSearchSteps = 64; // far more than any case below needs

// The hits of repeated searches, each as "selection start:length", under a step bound; "LOOPS"
// when a search finds the hit it stands on, or the bound is reached.
std::string WalkHits(TEditorEx& E, bool Backward) {
    std::string hits;
    int last = Backward ? INT_MAX : -1;
    for (int step = 0; step < kSearchSteps; ++step) {
        if (!(Backward ? E.FindPrev() : E.FindNext())) return hits;
        const int start = E.SelStart();
        if (Backward ? start >= last : start <= last) return hits + " LOOPS";
        last = start;
        hits += (hits.empty() ? "" : " ") + std::to_string(start) + ":" + std::to_string(E.SelLength());
    }
    return hits + " LOOPS";
}

// The hits of WalkHits in the other order.
std::string Reversed(const std::string& Hits) {
    std::string r;
    for (std::size_t end = Hits.size(); end != std::string::npos && end > 0;) {
        const std::size_t space = Hits.rfind(' ', end - 1);
        const std::size_t from = space == std::string::npos ? 0 : space + 1;
        r += (r.empty() ? "" : " ") + Hits.substr(from, end - from);
        end = space;
    }
    return r;
}

// The one-at-a-time replace loop, as the replace command runs it, under a step bound: Count the
// replacements, -1 when the loop does not end within Steps. False when a replacement leaves the caret
// elsewhere than behind (backwards before) the text it put in, past the column limit of an unwrapped
// row or in a character cut in two: the next search then starts elsewhere than the text says.
bool ReplaceOneByOne(TEditorEx& E, const std::string& Replacement, bool Backward, int& Count,
                     int Steps = kSearchSteps) {
    bool sound = true;
    for (Count = 0; Count < Steps; ++Count) {
        if (!(Backward ? E.FindPrev() : E.FindNext())) return sound;
        const int start = E.SelStart(), length = E.GetTextLength() - E.HitSelLength();
        E.ReplaceHit(Replacement, Backward);
        sound = sound && E.SelStart() == start + (Backward ? 0 : E.GetTextLength() - length);
    }
    Count = -1;
    return sound;
}

struct LineBreakCase {
    const char* Pattern;
    const char* Hits;     // forwards from the top; backwards the same in reverse
    const char* Replaced; // every match replaced by "", either way
    int Count;
};

const std::string kBreaks = "ab\r\ncd \r\n\r\nef";

const LineBreakCase kLineBreakCases[] = {
    {"\\n", "2:2 7:2 9:2", "abcd ef", 3},    {"\\r", "2:2 7:2 9:2", "abcd ef", 3},
    {"[\\n]", "2:2 7:2 9:2", "abcd ef", 3},  {"[\\r\\n]", "2:2 7:2 9:2", "abcd ef", 3},
    {"\\n*", "2:2 7:2 9:2", "abcd ef", 3},   {"(b|\\n)", "1:1 2:2 7:2 9:2", "acd ef", 4},
    {"\\r\\n", "2:2 7:2 9:2", "abcd ef", 3}, {"[ \\t\\r\\n]+", "2:2 6:3 9:2", "abcdef", 3},
    {"d.\\r", "5:4", "ab\r\nc\r\nef", 1},
};

TEST_F(EditorEx, SearchesMoveOnOverLineBreaks) {
    for (const bool wrap : {false, true})
        for (const LineBreakCase& c : kLineBreakCases) {
            const std::string where = std::string(c.Pattern) + (wrap ? " wrapped" : "");
            E.SetWordWrap(wrap);
            E.WrapOption().SetWrapByte(4);
            SetText(kBreaks);
            Find(c.Pattern, sfoRegExp);
            EXPECT_EQ(WalkHits(E, false), c.Hits) << where;
            E.CancelSelection();
            E.SetSelStart(static_cast<int>(kBreaks.size()));
            EXPECT_EQ(Reversed(WalkHits(E, true)), c.Hits) << where << " backwards";
        }
}

TEST_F(EditorEx, ReplacingMatchesAtLineBreaksEnds) {
    for (const bool wrap : {false, true})
        for (const bool backward : {false, true})
            for (const LineBreakCase& c : kLineBreakCases) {
                const std::string where =
                    std::string(c.Pattern) + (wrap ? " wrapped" : "") + (backward ? " backwards" : "");
                E.SetWordWrap(wrap);
                E.WrapOption().SetWrapByte(4);
                SetText(kBreaks);
                Find(c.Pattern, sfoRegExp);
                E.SetHitStyle(hsDraw);
                if (backward) E.SetSelStart(static_cast<int>(kBreaks.size()));
                int count = 0;
                EXPECT_TRUE(ReplaceOneByOne(E, "", backward, count)) << where;
                EXPECT_EQ(count, c.Count) << where;
                EXPECT_EQ(E.Lines().Text(), c.Replaced) << where;
            }
}

// ---- Hits where the caret reaches
//
// Without word wrap the caret stands at display columns up to 1000; tabs put a match that starts
// before byte 1000 past that column. Before, F3 stopped at such a match again and again with the
// caret at column 1000, and replacing it inserted the text beside the match and kept the match.

const std::string kTabsTo992 = std::string(124, '\t'); // the tab stops are 8 columns apart

// ab at columns 1000-1001, then ab on the next line (text offset 139): the first is never offered.
TEST_F(EditorEx, MatchPastColumn1000BehindTabsIsNeverOffered) {
    const std::string text = kTabsTo992 + "xxxxxxx ab cd\r\nab";
    for (const std::uint8_t options : {sfoMatchCase, static_cast<std::uint8_t>(sfoMatchCase | sfoRegExp)})
        for (const TEditorHitStyle style : {hsSelect, hsDraw, hsCaret})
            for (const bool backward : {false, true}) {
                const std::string where = std::to_string(options) + ", hit style " + std::to_string(style) +
                                          (backward ? ", backwards" : ", forwards");
                SetText(text);
                Find("ab", options);
                E.SetHitStyle(style);
                if (backward) E.SetSelStart(static_cast<int>(text.size()));
                const std::string hits = WalkHits(E, backward);
                EXPECT_EQ(hits.substr(0, hits.find(':')), "139") << where;
                EXPECT_EQ(hits.find(' '), std::string::npos) << where << ": " << hits;
            }
}

// Hits astride column 1000: every F3 moves on, each way, and stops at the last hit that the caret
// selects whole (ab at columns 996-997; the next one ends at column 1001).
TEST_F(EditorEx, SearchesMoveOnAndStopWhereTheCaretReaches) {
    const std::string text = kTabsTo992 + "xxx ab ab ab ab";
    for (const std::uint8_t options : {sfoMatchCase, static_cast<std::uint8_t>(sfoMatchCase | sfoRegExp)}) {
        SetText(text);
        Find("ab", options);
        EXPECT_EQ(WalkHits(E, false), "128:2") << int{options};
        E.SetSelStart(static_cast<int>(text.size()));
        EXPECT_EQ(WalkHits(E, true), "128:2") << int{options};
    }
}

TEST_F(EditorEx, FindMarksOnlyWhereTheCaretSelectsTheMatch) {
    SetText(kTabsTo992 + "xxx ab ab ab ab");
    E.ExMarks().FindMark().SetVisible(true);
    Find("ab", sfoMatchCase);
    TPaintOp op = RowOp(0);
    op.X = E.TextLeft() - 990 * E.CharWidth(); // scrolled to column 990
    const TPaintPlan plan = Draw(op);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].Rect.Left, X(op, 996));
    EXPECT_EQ(plan[0].Rect.Right, X(op, 998) - 1);
}

// Hits that end at column 1001, behind a double-byte character at column 999 (the caret's last
// column), among them the line break after it: F3 and Shift+F3 find them, the marks hold them, and
// replace-all and the one-at-a-time loop replace them, each way; one column further on none of them.
// Before, F3 and Shift+F3 skipped a hit that started at byte 1001 (the line break) that the marks and
// replace-all took.
TEST_F(EditorEx, HitsThatEndAtTheCaretsLastColumnOnEveryPath) {
    const std::string at999 = std::string(999, 'y') + Sj("あ") + "\r\nx";
    const std::string at1000 = std::string(1000, 'y') + Sj("あ") + "\r\nx";
    const struct {
        const std::string& Text;
        std::string Find;
        std::uint8_t Options;
        std::vector<std::pair<int, int>> Hits; // text offset and length, forwards from the top
        int Forwards, Backwards;               // replaced by "" from the top, from the end
    } cases[] = {
        {at999, "\\n", sfoRegExp, {{1001, 2}}, 1, 1},
        {at999, "\\r\\n", sfoRegExp | sfoMatchCase, {{1001, 2}}, 1, 1},
        {at999, "\\r", sfoRegExp, {{1001, 2}}, 1, 1},
        {at999, "[\\r\\n]+x?", sfoRegExp, {{1001, 2}}, 1, 1},
        // Forwards the x joins the line behind the limit.
        {at999, "\\n|x", sfoRegExp, {{1001, 2}, {1003, 1}}, 1, 2},
        {at999, Sj("あ") + "\\r?\\n", sfoRegExp, {{999, 4}}, 1, 1},
        {at999, Sj("あ"), sfoMatchCase, {{999, 2}}, 1, 1},
        {at999, "y" + Sj("あ"), sfoRegExp, {{998, 3}}, 1, 1},
        {at999, Sj("あ") + "$|x", sfoRegExp, {{999, 2}, {1003, 1}}, 2, 2},
        {at1000, "\\n|x", sfoRegExp, {{1004, 1}}, 1, 1},
        {at1000, Sj("あ") + "|x", sfoRegExp, {{1004, 1}}, 1, 1},
        {at1000, "y" + Sj("あ"), sfoRegExp, {}, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string where = c.Find + (&c.Text == &at999 ? " at 999" : " at 1000");
        std::string hits, backwardHits, starts;
        for (const auto& [start, length] : c.Hits) {
            hits += (hits.empty() ? "" : " ") + std::to_string(start) + ":" + std::to_string(length);
            backwardHits =
                std::to_string(start) + ":" + std::to_string(length) + (backwardHits.empty() ? "" : " ") + backwardHits;
            starts += (starts.empty() ? "" : " ") + std::to_string(start);
        }
        SetText(c.Text);
        Find(c.Find, c.Options);
        EXPECT_EQ(WalkHits(E, false), hits) << where;
        E.SetSelStart(E.GetTextLength());
        EXPECT_EQ(WalkHits(E, true), backwardHits) << where << " backwards";
        // The marks: the matches of each line that the caret reaches.
        const TWholeLineHits marks(E, false);
        std::string marked;
        for (std::optional<int> hit = marks.Next(0); hit; hit = marks.Next(*hit + 1))
            marked += (marked.empty() ? "" : " ") + std::to_string(*hit);
        EXPECT_EQ(marked, starts) << where << " marks";
        for (const bool backward : {false, true}) {
            const std::string way = where + (backward ? " backwards" : " forwards");
            SetText(c.Text);
            if (backward) E.SetSelStart(E.GetTextLength());
            EXPECT_EQ(E.ReplaceAll("", backward), backward ? c.Backwards : c.Forwards) << way;
            const std::string all = E.Lines().Text();
            SetText(c.Text);
            E.SetHitStyle(hsDraw);
            if (backward) E.SetSelStart(E.GetTextLength());
            int count = 0;
            EXPECT_TRUE(ReplaceOneByOne(E, "", backward, count)) << way;
            EXPECT_EQ(count, backward ? c.Backwards : c.Forwards) << way << ", one at a time";
            EXPECT_EQ(E.Lines().Text(), all) << way;
            E.SetHitStyle(hsSelect);
        }
    }
}

// A window that paints at once when asked to update, as a real one does: every row's hook runs and
// collects the matches of its line again while the search moves the caret.
class TPaintingHost : public TTestHost {
public:
    TEditorEx* Editor = nullptr;
    int Paints = 0;
    void UpdateWindow() override {
        if (!Editor) return;
        ++Paints;
        TPaintPlan plan;
        for (int row = 0; row < Editor->RowCount(); ++row) {
            TPaintOp op;
            op.Kind = poDrawLine;
            op.Row = row;
            op.Rect = {0, 0, Width, 16};
            Editor->DoDrawLine(op, plan);
        }
    }
};

TEST(EditorExPainting, SearchSurvivesPaintingDuringTheCaretMove) {
    TPaintingHost host;
    TEditorEx e;
    e.SetHost(&host);
    e.Lines().SetText("xx cat\r\ncat cat\r\nno");
    e.ExMarks().FindMark().SetVisible(true);
    e.SetFindString("cat");
    e.SetRowCol(0, 0);
    host.Editor = &e;
    for (int expected : {3, 8, 12}) {
        ASSERT_TRUE(e.FindNext());
        EXPECT_EQ(e.SelStart(), expected);
        EXPECT_EQ(e.SelText(), "cat");
    }
    EXPECT_GT(host.Paints, 0);
    for (int expected : {12, 8, 3}) {
        ASSERT_TRUE(e.FindPrev());
        EXPECT_EQ(e.SelStart(), expected);
    }
}

// ---- Marks in the paint plan

TEST_F(EditorEx, BlankMarksOnSpacesTabsAndFullWidthSpaces) {
    SetText("a b\tc" + Sj("　") + "d");
    E.ExMarks().SpaceMark().SetVisible(true);
    E.ExMarks().TabMark().SetVisible(true);
    E.ExMarks().DBSpaceMark().SetVisible(true);
    E.ExMarks().DBSpaceMark().SetColor(clRed);
    const TPaintOp op = RowOp(0);
    const TPaintPlan plan = Draw(op);
    const int w = E.CharWidth(), h = E.FontHeight(), y = op.Y;
    ASSERT_EQ(plan.size(), 4u);
    // the space at column 1: a frame of one column
    EXPECT_EQ(plan[0].Kind, poLines);
    EXPECT_EQ(plan[0].Points, (std::vector<std::pair<int, int>>{{X(op, 1), y + 1},
                                                                {X(op, 1) + w - 2, y + 1},
                                                                {X(op, 1) + w - 2, y + h - 3},
                                                                {X(op, 1), y + h - 3},
                                                                {X(op, 1), y + 1}}));
    // the tab at column 3: an arrow in its first column
    const int m = y + h / 2, d = std::max(3, h / 8), r = X(op, 3) + w - 1;
    EXPECT_EQ(plan[1].Points, (std::vector<std::pair<int, int>>{{X(op, 3) + 1, m}, {r, m}, {r - d, m - d}}));
    EXPECT_EQ(plan[2].Points, (std::vector<std::pair<int, int>>{{r, m}, {r - d, m + d}}));
    // the full-width space after the tab stop (c at 8): columns 9 and 10
    EXPECT_EQ(plan[3].Color, clRed);
    EXPECT_EQ(plan[3].Points.front(), std::make_pair(X(op, 9), y + 1));
    EXPECT_EQ(plan[3].Points[1], std::make_pair(X(op, 9) + 2 * w - 2, y + 1));
}

TEST_F(EditorEx, TabMarksFollowTheTabStops) {
    E.Caret().SetTabSpaceCount(4);
    SetText("\tab\t" + Sj("漢") + "\t");
    E.ExMarks().TabMark().SetVisible(true);
    const TPaintOp op = RowOp(0);
    const TPaintPlan plan = Draw(op);
    ASSERT_EQ(plan.size(), 6u); // two lines per tab
    EXPECT_EQ(plan[0].Points.front().first, X(op, 0) + 1);
    EXPECT_EQ(plan[2].Points.front().first, X(op, 6) + 1);  // after "ab" at columns 4 and 5
    EXPECT_EQ(plan[4].Points.front().first, X(op, 10) + 1); // after the kanji at columns 8 and 9
}

TEST_F(EditorEx, HalfVisibleFullWidthSpaceGetsItsRightHalf) {
    SetText("a" + Sj("　") + "b");
    E.ExMarks().DBSpaceMark().SetVisible(true);
    const TPaintOp whole = RowOp(0);
    const TPaintOp op = RowOp(0, X(whole, 2)); // a part from column 2 on
    const TPaintPlan plan = Draw(op);
    const int w = E.CharWidth(), h = E.FontHeight(), x = X(op, 1);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(
        plan[0].Points,
        (std::vector<std::pair<int, int>>{
            {x + w, op.Y + 1}, {x + 2 * w - 2, op.Y + 1}, {x + 2 * w - 2, op.Y + h - 3}, {x + w - 1, op.Y + h - 3}}));
    EXPECT_TRUE(Draw(RowOp(0, X(whole, 3))).empty()); // neither half
}

TEST_F(EditorEx, NoFullWidthSpaceMarkAcrossCharacters) {
    SetText("\x81\x81\x40 "); // ＝ followed by @: the bytes 0x81 0x40 are no full-width space
    E.ExMarks().DBSpaceMark().SetVisible(true);
    EXPECT_TRUE(Draw(RowOp(0)).empty());
}

TEST_F(EditorEx, NothingIsMarkedPastColumn1000) {
    std::string s(1002, 'x');
    s[999] = ' ';
    s[1000] = ' ';
    SetText(s);
    E.ExMarks().SpaceMark().SetVisible(true);
    TPaintOp op = RowOp(0);
    op.X = E.TextLeft() - 990 * E.CharWidth(); // scrolled to column 990
    const TPaintPlan plan = Draw(op);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].Points.front().first, X(op, 999));
}

TEST_F(EditorEx, NoMarksWhenHiddenOrWithoutAWindow) {
    SetText(" \t x");
    Find("x", 0);
    EXPECT_TRUE(Draw(RowOp(0)).empty());
    E.ExMarks().SpaceMark().SetVisible(true);
    E.ExMarks().FindMark().SetVisible(true);
    EXPECT_FALSE(Draw(RowOp(0)).empty());
    const TPaintOp op = RowOp(0);
    E.SetHost(nullptr);
    EXPECT_TRUE(Draw(op).empty());
}

TEST_F(EditorEx, FindMarksUnderlineTheMatches) {
    SetText("a cat\tcat");
    E.ExMarks().FindMark().SetVisible(true);
    E.ExMarks().FindMark().SetColor(clBlue);
    Find("cat", 0);
    const TPaintOp op = RowOp(0);
    const TPaintPlan plan = Draw(op);
    const int bottom = op.Y + E.FontHeight() - 1;
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].Kind, poFill);
    EXPECT_EQ(plan[0].BkColor, clBlue);
    EXPECT_EQ(plan[0].Rect, (TRect{X(op, 2), bottom, X(op, 5) - 1, bottom + 1}));
    EXPECT_EQ(plan[1].Rect, (TRect{X(op, 8), bottom, X(op, 11) - 1, bottom + 1})); // after the tab stop
    // A part that cuts a match: the mark is cut at the part's edges.
    const TPaintPlan cut = Draw(RowOp(0, X(op, 3), X(op, 9)));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].Rect, (TRect{X(op, 3), bottom, X(op, 5) - 1, bottom + 1}));
    EXPECT_EQ(cut[1].Rect, (TRect{X(op, 8), bottom, X(op, 9) - 1, bottom + 1}));
}

TEST_F(EditorEx, FindMarksOfAMatchAcrossWrappedRows) {
    E.SetWordWrap(true);
    E.WrapOption().SetWrapByte(20);
    SetText(std::string(18, 'x') + "cat" + std::string(10, 'y'));
    ASSERT_EQ(E.GetRowString(0).size(), 20u);
    E.ExMarks().FindMark().SetVisible(true);
    Find("cat", 0);
    const TPaintOp row0 = RowOp(0), row1 = RowOp(1);
    const TPaintPlan first = Draw(row0), second = Draw(row1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].Rect.Left, X(row0, 18));
    EXPECT_EQ(first[0].Rect.Right, X(row0, 20) - 1);
    EXPECT_EQ(second[0].Rect.Left, X(row1, 0));
    EXPECT_EQ(second[0].Rect.Right, X(row1, 1) - 1);
}

TEST_F(EditorEx, FindMarksOfWrappedRowsInAnyOrder) {
    E.SetWordWrap(true);
    E.WrapOption().SetWrapByte(20);
    SetText(std::string(18, 'x') + "cat" + std::string(17, 'y') + "cat" + std::string(10, 'z'));
    ASSERT_EQ(E.RowCount(), 3);
    E.ExMarks().FindMark().SetVisible(true);
    Find("cat", 0);
    auto marks = [&](int row) {
        std::vector<TRect> rects;
        for (const TPaintOp& op : Draw(RowOp(row))) rects.push_back(op.Rect);
        return rects;
    };
    const std::vector<std::vector<TRect>> inOrder = {marks(0), marks(1), marks(2)};
    ASSERT_EQ(inOrder[1].size(), 2u);
    EXPECT_EQ(inOrder[1][0].Left, X(RowOp(1), 0));
    EXPECT_EQ(inOrder[1][1].Left, X(RowOp(1), 18));
    for (int row : {2, 0, 1, 1, 0}) EXPECT_EQ(marks(row), inOrder[static_cast<std::size_t>(row)]) << row;
}

// The marks of each row of a wrapped line, searched in the rows around it, are the matches of the
// whole line that reach the row: across row ends, on double-byte characters, as whole words, with
// case folded, and for a find string whose occurrences may overlap (collected for the whole line).
// The middle line holds a NUL halfway, which ends its search: its rows below hold no marks.
TEST_F(EditorEx, FindMarksOfWrappedRowsAreTheMatchesOfTheirWholeLine) {
    const std::string pieces[] = {"ab", "a", "b", " ", "AB", "x", Sj("の"), Sj("あ")};
    const std::pair<std::string, std::uint8_t> patterns[] = {
        {"ab", sfoMatchCase}, {"ab", 0}, {"ab", sfoMatchCase | sfoWholeWord}, {Sj("の"), sfoMatchCase},
        {"aa", sfoMatchCase}, {"b a", 0}};
    std::mt19937 rng(38);
    E.SetWordWrap(true);
    E.ExMarks().FindMark().SetVisible(true);
    for (const int width : {5, 8, 20}) {
        E.WrapOption().SetWrapByte(width);
        std::string text;
        for (int line = 0; line < 3; ++line) {
            for (int n = 0; n < 150; ++n) text += pieces[rng() % std::size(pieces)];
            if (line == 1) text.insert(text.size() - 150, 1, '\0');
            text += "\r\n";
        }
        SetText(text);
        for (const auto& [pattern, options] : patterns) {
            Find(pattern, options);
            int lineStart = 0; // the offset of the row's first byte in its line
            for (int row = 0; row < E.RowCount(); ++row) {
                const TPaintOp op = RowOp(row);
                std::vector<std::pair<int, int>> expected, drawn;
                E.CollectFindMatches(row);
                const int first = lineStart + 1, last = lineStart + static_cast<int>(E.GetRowString(row).size());
                for (const TFindMatch& m : E.Matches()) {
                    const int end = m.Position + m.Length - 1;
                    if (end >= first && m.Position <= last)
                        expected.push_back(
                            {X(op, std::max(m.Position, first) - first), X(op, std::min(end, last) - first + 1) - 1});
                }
                for (const TPaintOp& mark : Draw(op)) drawn.push_back({mark.Rect.Left, mark.Rect.Right});
                ASSERT_EQ(drawn, expected) << "width " << width << ", " << pattern << ", row " << row;
                lineStart = E.GetRowAttribute(row) == raWrapped ? last : 0;
            }
        }
    }
}

TEST_F(EditorEx, BadRegularExpressionNeverRaisesOutOfPainting) {
    SetText("a (b");
    E.ExMarks().FindMark().SetVisible(true);
    E.ExMarks().SpaceMark().SetVisible(true);
    Find("(", 2);
    TPaintPlan plan;
    EXPECT_NO_THROW(plan = Draw(RowOp(0)));
    ASSERT_EQ(plan.size(), 1u); // the space mark only
    EXPECT_EQ(plan[0].Kind, poLines);
}

TEST_F(EditorEx, MarksFollowThePainterRowHooks) {
    SetText("a b\r\ncd");
    E.ExMarks().SpaceMark().SetVisible(true);
    TPaintMarks marks;
    TPaintGeometry g;
    g.CharWidth = E.CharWidth();
    g.FontHeight = E.FontHeight();
    g.RowHeight = E.RowHeight();
    g.TextLeft = E.TextLeft();
    g.TextTop = E.TextTop();
    g.ClientWidth = Host.Width;
    g.ClientHeight = Host.Height;
    TEditorPainter painter(E.ScreenStrings(), E.ActiveColourerRef(), marks, g, TPaintLook(), TPaintSelection());
    TPaintPlan plan, over;
    painter.PaintText({0, 0, Host.Width, Host.Height}, plan);
    for (const TPaintOp& op : plan)
        if (op.Kind == poDrawLine) E.DoDrawLine(op, over);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].Points.front(), std::make_pair(E.TextLeft() + E.CharWidth(), E.TextTop() + 1));
}

// ---- Double click and drops

TEST_F(EditorEx, DoubleClickSelectsTheTokenUnderTheCaret) {
    SetText("foo bar baz");
    int clicks = 0;
    E.OnDblClick = [&](TEditor&) { ++clicks; };
    E.SetRowCol(0, 5);
    E.Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(E.SelText(), "bar");
    E.Perform(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(E.SelText(), "bar");
}

TEST_F(EditorEx, DroppedFilesKeepTheLastDrop) {
    std::vector<std::string> reported;
    E.OnDropFiles = [&](TEditor&, const std::vector<std::string>& Files, int, TPoint) {
        EXPECT_EQ(E.DroppedFiles(), Files); // filled before the event fires
        reported = Files;
    };
    E.DoDropFiles({"a.txt", "b.txt"}, 0, {});
    E.DoDropFiles({"c.txt"}, 0, {});
    EXPECT_EQ(E.DroppedFiles(), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(reported, std::vector<std::string>{"c.txt"});
}

// ---- ReplaceAll

struct ReplaceAllCase {
    const char* Note;
    std::string Text;
    std::string Find;
    std::uint8_t Options;
    std::string Replacement;
    // False where the one-at-a-time way may leave the caret elsewhere than the text says (a match or
    // a replacement past the column limit of an unwrapped row, a character cut in two); ReplaceAll
    // then goes on from where the text says.
    bool Sound = true;
};

void PrintTo(const ReplaceAllCase& c, std::ostream* os) { *os << c.Note; }

std::string Repeat(const std::string& S, int N) {
    std::string r;
    for (int i = 0; i < N; ++i) r += S;
    return r;
}

// ---- Replace-all on a plain string
//
// The one-at-a-time loop drives the editor: each search copies the caret's logical line out of the
// rows and each replacement edits them and records an undo step, so over a long text it costs far
// more than what it checks. Big cases are compared with the same loop on a plain string instead:
// after each replacement the caret's logical line is searched again from its start for every match,
// forwards the first one at or after the caret is taken, backwards the last one before it, where the
// caret can select it (unwrapped rows); then the lines after (before) it. Small cases compare with
// both, which keeps this loop true to the editor's.
constexpr std::size_t kOracleBytes = 2000; // texts up to this long are replaced one at a time in an editor too

struct TReplaced {
    std::string Text;
    int Count = 0;
    std::size_t Caret = 0; // a text offset
};

// The text of a replacement as the editor puts it in: up to a NUL, with CR LF line breaks.
std::string AsPutIn(const std::string& With) {
    std::string r;
    const std::string cut = With.substr(0, With.find('\0'));
    for (std::size_t i = 0; i < cut.size(); ++i) {
        if (cut[i] != '\r' && cut[i] != '\n') {
            r += cut[i];
            continue;
        }
        r += "\r\n";
        if (cut[i] == '\r' && i + 1 < cut.size() && cut[i + 1] == '\n') ++i;
    }
    return r;
}

// The matches of the logical line Line (EndsText: the text's last) as the find marks collect them: a
// NUL ends the line's search as the end of the text does.
TFindMatchList MatchesOfLine(const TLineRegExpEx& Finder, std::string_view Line, bool EndsText,
                             const std::string& Pattern, std::uint8_t Options) {
    if (const std::size_t nul = Line.find('\0'); nul != std::string_view::npos) {
        Line = Line.substr(0, nul);
        EndsText = true;
    }
    const std::string line = Options & sfoMatchCase ? std::string(Line) : LowerCaseFileName(Line);
    TFindMatchList list;
    if (!(Options & sfoRegExp)) {
        for (std::size_t from = 0, start = 0; !Pattern.empty() && FindPlainFrom(line, Pattern, from, start);) {
            const int position = static_cast<int>(start) + 1, length = static_cast<int>(Pattern.size());
            if (!(Options & sfoWholeWord) || IsWholeWord(line, position, length)) list.push_back({position, length});
        }
        return list;
    }
    const std::string text = EndsText ? line : line + "\r\n";
    TLineMatches matches = Finder.Matches(text);
    for (std::size_t from = 0, start = 0, end = 0; matches.Next(from, start, end);) {
        if (end == start) continue;
        // A match that takes a part of the line break takes all of it.
        if (start == line.size() + 1) start = line.size();
        if (end == line.size() + 1) from = std::max(from, end = line.size() + 2);
        list.push_back({static_cast<int>(start) + 1, static_cast<int>(end - start)});
    }
    return list;
}

// The start of the logical line that holds the text offset At.
std::size_t LineStartAt(const std::string& Text, std::size_t At) {
    const std::size_t crlf = At < 2 ? std::string::npos : Text.rfind("\r\n", At - 2);
    return crlf == std::string::npos ? 0 : crlf + 2;
}

TReplaced ReplaceAllOnString(const std::string& Text, std::size_t LineStart, std::size_t From, const std::string& Find,
                             std::uint8_t Options, const std::string& Replacement, bool Backward, bool Wrap,
                             int TabSpaceCount) {
    const std::string pattern = Options & sfoMatchCase ? Find : LowerCaseFileName(Find);
    TLineRegExpEx finder;
    if (Options & sfoRegExp) {
        finder.SetUseFuzzyCharDic(Options & sfoFuzzy);
        finder.SetRegExp(pattern);
    }
    const std::string with = AsPutIn(Replacement);
    TReplaced r{Text, 0, 0};
    std::size_t lineStart = LineStart, from = From;
    for (int step = 0; step < 1000000; ++step) { // every replacement takes a byte before (after) the caret
        const std::size_t lineEnd = r.Text.find("\r\n", lineStart);
        const bool endsText = lineEnd == std::string::npos;
        const std::string_view line =
            std::string_view(r.Text).substr(lineStart, (endsText ? r.Text.size() : lineEnd) - lineStart);
        const TFindMatchList matches = MatchesOfLine(finder, line, endsText, pattern, Options);
        TCaretReach reach(TabSpaceCount);
        const auto offered = [&](const TFindMatch& m) {
            return Wrap || reach.Reaches(line, static_cast<std::size_t>(m.Position - 1 + m.Length));
        };
        std::optional<TFindMatch> hit;
        if (!Backward) {
            const auto it = std::find_if(matches.begin(), matches.end(),
                                         [&](const TFindMatch& m) { return m.Position - 1 >= static_cast<int>(from); });
            if (it != matches.end() && offered(*it)) hit = *it;
        } else {
            const auto it = std::find_if(matches.rbegin(), matches.rend(), [&](const TFindMatch& m) {
                return static_cast<std::size_t>(m.Position - 1) < from && offered(m);
            });
            if (it != matches.rend()) hit = *it;
        }
        if (hit) {
            const std::size_t pos = lineStart + static_cast<std::size_t>(hit->Position - 1);
            r.Text.replace(pos, static_cast<std::size_t>(hit->Length), with);
            ++r.Count;
            r.Caret = Backward ? pos : pos + with.size();
            lineStart = LineStartAt(r.Text, r.Caret);
            from = r.Caret - lineStart;
        } else if (!Backward && !endsText) {
            lineStart = lineEnd + 2;
            from = 0;
        } else if (Backward && lineStart > 0) {
            lineStart = LineStartAt(r.Text, lineStart - 2);
            from = std::string::npos;
        } else {
            return r;
        }
    }
    ADD_FAILURE() << "replace-all on a string does not end";
    return r;
}

// Where the search of E starts: the text offset of the caret's logical line and the caret's offset in
// it, which passes the line's end with the caret; past the last row, nothing is left forwards and the
// whole last line backwards.
std::pair<std::size_t, std::size_t> SearchStart(TEditorEx& E) {
    const int row = E.Row(), col = E.Col();
    const std::string text = E.Lines().Text();
    if (row >= E.RowCount()) return {LineStartAt(text, text.size()), std::string::npos};
    int first = row;
    while (first > 0 && E.GetRowAttribute(first - 1) == raWrapped) --first;
    const auto from = static_cast<std::size_t>(E.LineOffset(first, row, col));
    E.SetRowCol(first, 0);
    const auto lineStart = static_cast<std::size_t>(E.SelStart());
    E.SetRowCol(row, col);
    return {lineStart, from};
}

// E, after ReplaceAll from From in the line at LineStart of Before, holds what the loop on a plain
// string makes: the text, the count, the caret (where an editor with that text puts it: an unwrapped
// row keeps it within the column limit) and no selection.
void ExpectAsOnString(TEditorEx& E, const std::string& Before, std::size_t LineStart, std::size_t From, int Count,
                      const std::string& Find, std::uint8_t Options, const std::string& Replacement, bool Backward,
                      const std::string& Where) {
    const TReplaced r = ReplaceAllOnString(Before, LineStart, From, Find, Options, Replacement, Backward, E.WordWrap(),
                                           E.Caret().TabSpaceCount());
    ASSERT_EQ(Count, r.Count) << Where;
    ASSERT_EQ(E.Lines().Text(), r.Text) << Where;
    if (Count == 0) return;
    EXPECT_EQ(E.SelLength(), 0) << Where;
    TTestHost host;
    TEditorEx at;
    at.SetHost(&host);
    at.SetWordWrap(E.WordWrap());
    at.WrapOption().SetWrapByte(E.WrapOption().WrapByte());
    at.Lines().SetText(r.Text);
    at.SetSelStart(static_cast<int>(r.Caret));
    EXPECT_EQ(E.Row(), at.Row()) << Where;
    EXPECT_EQ(E.Col(), at.Col()) << Where;
    EXPECT_EQ(E.SelStart(), at.SelStart()) << Where;
}

const std::string kLongRow = Repeat("x", 500) + "yy" + Repeat("x", 540) + "yy" + Repeat("x", 100) + "\r\nyy\r\n";
const std::string kTabRow = Repeat("\tyy", 130) + "\r\nyy";

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceAllCase> {
protected:
    void SetUp() override {
        E.SetHost(&Host);
        Slow.SetHost(&SlowHost);
    }
    // Both editors with the text, the search and the caret at Row and Col; wrapped at 10 columns.
    void Prepare(bool Wrap, int Row, int Col) {
        const ReplaceAllCase& c = GetParam();
        for (TEditorEx* e : {&E, &Slow}) {
            e->SetWordWrap(Wrap);
            e->WrapOption().SetWrapByte(10);
            e->Lines().SetText(c.Text);
            e->SetRowCol(Row, Col);
            e->SetHitStyle(hsDraw);
            e->SetFindString(c.Find);
            e->SetSearchOptions(c.Options);
        }
    }
    TTestHost Host, SlowHost;
    TEditorEx E, Slow;
};

// Every case from the top, from the middle of its first line and from the end, both ways, with and
// without word wrap: the same text, the same count, the same caret and selection as one at a time
// (small cases in an editor and on a string, big ones on a string), and (made in one change) one
// undo gives the text back byte for byte, and one redo the replaced text.
TEST_P(ReplaceAllTest, AsOneAtATimeAndUndoneAtOnce) {
    const ReplaceAllCase& c = GetParam();
    for (const bool wrap : {false, true})
        for (const bool backward : {false, true})
            for (const auto& [row, col] : {std::pair{0, 0}, std::pair{0, 3}, std::pair{1000, 0}}) {
                const std::string where = std::string(wrap ? "wrapped" : "unwrapped") +
                                          (backward ? ", backwards" : ", forwards") + ", from " + std::to_string(row) +
                                          "," + std::to_string(col);
                Prepare(wrap, row, col);
                const auto [lineStart, from] = SearchStart(E);
                const int count = E.ReplaceAll(c.Replacement, backward);
                ExpectAsOnString(E, c.Text, lineStart, from, count, c.Find, c.Options, c.Replacement, backward, where);
                int slowCount = 0;
                if (c.Text.size() > kOracleBytes) {
                } else if (ReplaceOneByOne(Slow, c.Replacement, backward, slowCount, 100000)) {
                    ASSERT_EQ(count, slowCount) << where;
                    ASSERT_EQ(E.Lines().Text(), Slow.Lines().Text()) << where;
                    EXPECT_EQ(E.Row(), Slow.Row()) << where;
                    EXPECT_EQ(E.Col(), Slow.Col()) << where;
                    EXPECT_EQ(E.SelStart(), Slow.SelStart()) << where;
                    EXPECT_EQ(E.SelLength(), Slow.SelLength()) << where;
                } else {
                    EXPECT_FALSE(c.Sound) << where;
                }
                if (count == 0) continue;
                const std::string replaced = E.Lines().Text();
                E.Undo();
                EXPECT_EQ(E.Lines().Text(), c.Text) << where;
                E.Redo();
                EXPECT_EQ(E.Lines().Text(), replaced) << where;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(
        ReplaceAllCase{"a shorter text searched again from the line start", "aaaa\r\naaaaa\r\n", "aa", 0, "a"},
        ReplaceAllCase{"a longer text holding the pattern", "ab ab\r\nabab", "ab", 0, "aab"},
        ReplaceAllCase{"deleting", "a-b-c\r\n--\r\n-", "-", 0, ""},
        ReplaceAllCase{"whole words see the new neighbours", "cat cat_cat catcat\r\ncat", "cat", sfoWholeWord, "x"},
        ReplaceAllCase{"whole words, joined by the replacement", "cat.cat cat\r\n", "cat", sfoWholeWord, "catz"},
        ReplaceAllCase{"case folded", "ABC abc Abc\r\naBc", "abc", 0, "X"},
        ReplaceAllCase{"case kept", "ABC abc Abc\r\naBc", "abc", sfoMatchCase, "X"},
        ReplaceAllCase{"never on a trail byte", Sj("ア表\\A") + "\r\n\\" + Sj("ア"), "\\", 0, "\\\\"},
        ReplaceAllCase{"trail byte looking like a letter", Sj("アA") + "a" + Sj("ア"), "a", 0, "b"},
        ReplaceAllCase{"double-byte text", Sj("ガッツ攻撃ガッツ\r\nガッツ"), Sj("ガッツ"), 0, Sj("構え")},
        ReplaceAllCase{"a lead byte left at the end of the replacement", "ab ab\r\nab", "b", 0, "\x83", false},
        ReplaceAllCase{"a replacement with a line break", "ab ab\r\nab", "b", 0, "\r\n", false},
        ReplaceAllCase{"the last line emptied", "x\r\nab", "ab", 0, ""},
        ReplaceAllCase{"regex anchored at the line start", "aaa b\r\naab", "^a", sfoRegExp, ""},
        ReplaceAllCase{"regex at the line end", "ba\r\naa\r\na", "a$", sfoRegExp, "c"},
        ReplaceAllCase{"regex longest match", "xx-xxx-x\r\nx", "x+", sfoRegExp, "yy"},
        ReplaceAllCase{"regex taking the line break", "ab\r\ncb\r\nb", "b.", sfoRegExp, "z"},
        ReplaceAllCase{"backwards a match reaching into the replacement", "aaab\r\naab", "ab", sfoMatchCase, "b"},
        ReplaceAllCase{"lines joined", "ab\r\ncd \r\n\r\nef\r\n", "\\n", sfoRegExp, ""},
        ReplaceAllCase{"lines joined, a match at the line end", "ab\r\ncd \r\n\r\nef", "(b|\\n)", sfoRegExp, "-"},
        ReplaceAllCase{"lines joined by a class", "ab\r\ncd \r\n\r\nef", "[ \\t\\r\\n]+", sfoRegExp, "_"},
        ReplaceAllCase{"lines joined, empty matches", "ab\r\ncd \r\n\r\nef", "\\n*", sfoRegExp, "x"},
        ReplaceAllCase{"a match up to the CR", "ab\r\ncb\r\nb", "b\\r", sfoRegExp, "<>"},
        ReplaceAllCase{"line breaks replaced by line breaks", "ab\r\ncd\r\n", "\\r\\n", sfoRegExp, "\r\n\r\n"},
        ReplaceAllCase{"a lone LF in the replacement", "ab ab\r\nab", "b", 0, "1\n2"},
        ReplaceAllCase{"lines cut and joined", "a-b-c\r\n-\r\n", "-|\\n", sfoRegExp, "\r\n"},
        ReplaceAllCase{"everything deleted", "ab\r\nab\r\n", "ab", 0, ""},
        ReplaceAllCase{"unwrapped matches past column 1000", kLongRow, "yy", 0, "zzz"},
        ReplaceAllCase{"tabs past column 1000 (unwrapped)", kTabRow, "yy", 0, "z"},
        ReplaceAllCase{"hits astride column 1000 behind tabs", Repeat("\t", 124) + "xx" + Repeat(" ab", 7) + "\r\nab",
                       "ab", sfoMatchCase, "XY"},
        ReplaceAllCase{"regex hits astride column 1000 behind tabs",
                       Repeat("\t", 124) + "xx" + Repeat(" ab", 7) + "\r\nab", "a.", sfoMatchCase | sfoRegExp, "XY"},
        ReplaceAllCase{"a tab put in moves the hit after it past column 1000",
                       Repeat("\t", 120) + "a" + Repeat("x", 34) + "a\r\na", "a", sfoMatchCase, "\t"},
        ReplaceAllCase{"a double-byte hit at column 999", Repeat("x", 999) + Sj("あ") + "\r\n" + Sj("あ"), Sj("あ"),
                       sfoMatchCase, Sj("い")},
        ReplaceAllCase{"a NUL in the replacement ends it", "ab ab\r\nab", "b", 0, std::string("X\0Y", 3)}));

// Long lines with many hits, where ReplaceAll searches on from what it replaced instead of from the
// line start, in the cases where the two could part: a match before the replacement that now reaches
// into it, a match starting inside it, anchors, empty matches, whole words, double-byte text.
INSTANTIATE_TEST_SUITE_P(
    LongLines, ReplaceAllTest,
    ::testing::Values(
        ReplaceAllCase{"a shorter text meeting the match before it", Repeat("aaaab", 150) + "\r\naaaa", "aa", 0, "a"},
        ReplaceAllCase{"a match starting inside the replacement", Repeat("abb ", 200), "ab", 0, "xa"},
        ReplaceAllCase{"the same after gaps without a match", Repeat("bbbbbbbbbbaaaa", 60), "aa", 0, "a"},
        ReplaceAllCase{"whole words among many", Repeat("cat cat_cat catcat ", 60) + "\r\ncat", "cat", sfoWholeWord,
                       "x"},
        ReplaceAllCase{"case folded beside trail bytes", Repeat(Sj("アA") + "aA", 200), "a", 0, "Bb"},
        ReplaceAllCase{"double-byte text", Repeat(Sj("ガッツ攻撃") + "a", 150), Sj("ッ"), 0, Sj("構え")},
        ReplaceAllCase{"regex bounded, reaching into the replacement", Repeat("acb ", 200), "a[bx]?[bx]?|c|b",
                       sfoRegExp, "x"},
        ReplaceAllCase{"regex bounded, a match now starting in a gap", Repeat("zzzzzzzzzzzzadx ", 60), "acx|d|x",
                       sfoRegExp, "c"},
        ReplaceAllCase{"regex repeated, reaching into the replacement", Repeat("acb ", 200), "a[bx]*|c|b", sfoRegExp,
                       "x"},
        ReplaceAllCase{"regex class", Repeat("0102030", 150), "0[0-9]", sfoRegExp, "10"},
        ReplaceAllCase{"regex with empty matches", Repeat("xa", 300) + "\r\nx", "x?", sfoRegExp, "-"},
        ReplaceAllCase{"regex anchored at the line start", Repeat("a", 600) + "b\r\naab", "^a", sfoRegExp, ""},
        ReplaceAllCase{"regex anchored at the line end", "b" + Repeat("a", 300) + "\r\nba", "a$", sfoRegExp, ""},
        ReplaceAllCase{"regex double-byte", Repeat(Sj("ガッツ攻撃") + "z", 80), Sj("[ッ攻]."), sfoRegExp, Sj("撃")},
        ReplaceAllCase{"regex walks reading far past the replacement", Repeat("a" + Repeat("b", 100) + " ", 8),
                       "ab*c|b", sfoRegExp, "x"},
        ReplaceAllCase{"regex a match made far across the replacements", Repeat("a" + Repeat("d", 100) + "c ", 3),
                       "ab*c|d", sfoRegExp, "b"},
        ReplaceAllCase{"regex walks failing at the line end", Repeat("ab ", 150) + "\r\nab", "a[^x]*x|b", sfoRegExp,
                       "x"},
        ReplaceAllCase{"regex repeated inside a literal", Repeat("a comment, commmment; ", 40), "com+ent", sfoRegExp,
                       "remark"},
        ReplaceAllCase{"regex repeated, the replacement matching again", Repeat("10020 ", 120), "0+", sfoRegExp, "0"}));

// Lines of ten kilobytes with a thousand hits or more, where ReplaceAll reads only the part of the
// line that the search may still read and leaves the rest where it is: longer and shorter
// replacements, one that grows the line several times over, whole words looking back over long runs
// of bytes that may lead a character, bounded regular expressions.
const std::string kLeadRun = Sj("＝ぁ亜字"); // every byte may lead a character

// Matches 16 bytes long between gaps of every even length from 240 to 300 bytes: a regular expression
// step reads a part of the line, first a few hundred bytes, more when a match may reach past it.
std::string SparseMatches() {
    std::string s;
    for (int gap = 240; gap <= 300; gap += 2) s += "a" + Repeat("y", 15) + Repeat("z", gap);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    VeryLongLines, ReplaceAllTest,
    ::testing::Values(
        ReplaceAllCase{"longer", Repeat("abc de ", 1500) + "\r\nabc", "abc", 0, "<abcabc>", false},
        ReplaceAllCase{"shorter", Repeat("abcd e ", 1500) + "\r\nabcd", "abcd", 0, "x", false},
        ReplaceAllCase{"growing many times over", Repeat("ab", 2000), "a", 0, "xxxxxxxxxxxxxxxx", false},
        ReplaceAllCase{"whole words", Repeat("cat cat_cat catcat ", 600), "cat", sfoWholeWord, "kitten", false},
        ReplaceAllCase{"whole words after lead bytes", Repeat(kLeadRun + "x" + kLeadRun + "xx" + Sj("ア") + "x ", 450),
                       "x", sfoWholeWord, "yy", false},
        ReplaceAllCase{"whole words made lead bytes", Repeat(kLeadRun + "x" + kLeadRun + "x " + kLeadRun, 350), "x",
                       sfoWholeWord, Sj("ぁ"), false},
        ReplaceAllCase{"double-byte text astride lead bytes", Repeat(kLeadRun + Sj("亜＝") + "\x9f", 750), "\x9f\x81",
                       0, "z", false},
        ReplaceAllCase{"regex bounded, longer", Repeat("0102030 ", 1000), "0[0-9]", sfoRegExp, "<10>", false},
        ReplaceAllCase{"regex bounded, shorter", Repeat("acb ", 1200), "a[bx]?[bx]?|c|b", sfoRegExp, "x", false},
        ReplaceAllCase{"regex bounded, sparse matches", SparseMatches(), "a" + Repeat("y?", 20), sfoRegExp, "b", false},
        ReplaceAllCase{"regex double-byte", Repeat(Sj("ガッツ攻撃") + "z" + kLeadRun, 500), Sj("[ッ攻]."), sfoRegExp,
                       Sj("撃撃"), false}));

// Many lines, most changed, so that the rows changed fill several blocks of the row store and grow or
// shrink them past their limits.
INSTANTIATE_TEST_SUITE_P(
    ManyLines, ReplaceAllTest,
    ::testing::Values(ReplaceAllCase{"growing", Repeat("a 12 b 12\r\n\r\nc\r\n", 1500), "12", 0, Repeat("345", 12)},
                      ReplaceAllCase{"shrinking", Repeat("a 12 b 12 " + Repeat("x", 60) + "\r\n", 2000), "12 b 12 x", 0,
                                     ""}));

// Backwards along an unwrapped row past column 1000, a replacement wider than its hit would put the
// caret behind it past the column limit, where it stands clamped; the next search still starts where
// the replacement begins, so no hit next to the limit is skipped, and narrower replacements pull
// hits back under the limit: the same text and count as ReplaceAll.
TEST(ReplaceHitBackwards, AsReplaceAllAroundColumn1000) {
    const std::string as = "=" + Repeat("a", 1030);
    const struct {
        const char* Note;
        std::string Text, Find;
        std::uint8_t Options;
        std::string With;
    } cases[] = {
        {"wider", as, "a", sfoMatchCase, "XY"},
        {"any character, wider", as, ".", sfoRegExp, "XY"},
        {"any character, the same letters doubled", as, ".", sfoRegExp, "aa"},
        {"any character, tabs", as, ".", sfoRegExp, "\t\t"},
        {"an alternative, wider", "=" + Repeat("ab", 515), "a|b", sfoRegExp, "ab"},
        {"double-byte characters by tabs", "=" + Repeat(Sj("ア"), 520), Sj("ア"), sfoMatchCase, "\t\t"},
        {"narrower", as, "aa", sfoMatchCase, "b"},
        {"narrower, a double-byte character by a letter", "=" + Repeat(Sj("ア"), 520), Sj("ア"), sfoMatchCase, "b"},
    };
    for (const auto& c : cases) {
        TTestHost host, slowHost;
        TEditorEx all, slow;
        for (auto [e, h] : {std::pair{&all, &host}, std::pair{&slow, &slowHost}}) {
            e->SetHost(h);
            e->Lines().SetText(c.Text);
            e->SetFindString(c.Find);
            e->SetSearchOptions(c.Options);
            e->SetSelStart(e->GetTextLength());
        }
        const int count = all.ReplaceAll(c.With, true);
        int slowCount = 0;
        EXPECT_TRUE(ReplaceOneByOne(slow, c.With, true, slowCount, 5000)) << c.Note;
        EXPECT_EQ(slowCount, count) << c.Note;
        EXPECT_EQ(slow.Lines().Text(), all.Lines().Text()) << c.Note;
    }
}

// ---- A NUL in a line
//
// A line may hold a NUL (put there through Lines; a file's text ends at its first one). Its search
// ends there on every path, as every search of the engine does: the marks, F3 and Shift+F3 (the line
// read in pieces and entered at a way in; a plain string in chunks), the one-at-a-time loops and
// replace-all, for plain strings, fuzzy characters and regular expressions. Before, Shift+F3 entered
// a long line past the NUL and found hits the marks did not hold, and replace-all counted otherwise
// than the loop.

// A line of Length bytes with a NUL at Nul: a's and a half-width ｱ spread over y's, an a right
// before the NUL (a$ matches there) and one right after it.
std::string LineWithNul(std::size_t Length, std::size_t Nul) {
    std::string line(Length, 'y');
    for (const std::size_t at : {std::size_t{0}, Length / 4, Length / 2 + 3, 3 * Length / 4, Length - 3})
        line[at] = 'a';
    line[Length / 3] = '\xB1';
    line[2 * Length / 3] = 'A';
    if (Nul > 0) line[Nul - 1] = 'a';
    if (Nul + 1 < Length) line[Nul + 1] = 'a';
    line[Nul] = '\0';
    return line;
}

// The hits as WalkHits gives them: the matches of the lines, each "text offset:length", in order.
std::string HitsOf(const TFindMatchList& Line, std::size_t Next, const TFindMatchList& NextLine) {
    std::string hits;
    for (const auto& [matches, base] : {std::pair{&Line, std::size_t{0}}, std::pair{&NextLine, Next}})
        for (const TFindMatch& m : *matches)
            hits += (hits.empty() ? "" : " ") + std::to_string(base + static_cast<std::size_t>(m.Position - 1)) + ":" +
                    std::to_string(m.Length);
    return hits;
}

TEST(NulInALine, EndsTheSearchOnEveryPath) {
    const struct {
        const char* Note;
        std::size_t Length, Nul;
    } lines[] = {{"short, early", 40, 1},         {"short, middle", 40, 20},       {"short, late", 40, 37},
                 {"long, early", 100000, 10},     {"long, middle", 100000, 50000}, {"long, late", 100000, 99990},
                 {"a few KB, middle", 3000, 1500}};
    const struct {
        const char* Find;
        std::uint8_t Options;
    } finds[] = {{"a", sfoMatchCase},  {"ya", 0},         {"a", sfoRegExp},    {"ア", sfoRegExp | sfoFuzzy},
                 {"a$|^y", sfoRegExp}, {"a*", sfoRegExp}, {".*Z|a", sfoRegExp}};
    const std::string next = "ya" + Sj("ア");
    for (const auto& l : lines)
        for (const auto& f : finds)
            for (const bool wrap : {true, false}) {
                if (!wrap && l.Length > 1000) continue; // the caret reaches every match
                const std::string where = std::string(l.Note) + ", " + f.Find + (wrap ? ", wrapped" : "");
                const std::string line = LineWithNul(l.Length, l.Nul), text = line + "\r\n" + next;
                // The line's matches: those of its part before the NUL as a text of its own.
                TTestHost host, oracleHost;
                TEditorEx E, oracle;
                FindIn(oracle, oracleHost, line.substr(0, l.Nul), wrap, Sj(f.Find), f.Options);
                oracle.CollectFindMatches(0);
                FindIn(E, host, text, wrap, Sj(f.Find), f.Options);
                const int nextRow = E.RowCount() - 1, midRow = nextRow / 2;
                E.CollectFindMatches(midRow);
                ASSERT_EQ(MatchText(E.Matches()), MatchText(oracle.Matches())) << where << ": the marks";
                const TFindMatchList lineMatches = E.Matches();
                E.CollectFindMatches(nextRow);
                const TFindMatchList nextMatches = E.Matches();
                const std::string hits = HitsOf(lineMatches, line.size() + 2, nextMatches);
                // From the top and from the end; from the caret after the NUL, forwards the next line's
                // hits, backwards the line's.
                const struct {
                    std::size_t Caret;
                    bool Backward;
                    std::string Hits;
                } walks[] = {{0, false, hits},
                             {text.size(), true, Reversed(hits)},
                             {l.Nul + 1, false, HitsOf({}, line.size() + 2, nextMatches)},
                             {l.Nul + 1, true, Reversed(HitsOf(lineMatches, 0, {}))}};
                for (const auto& w : walks) {
                    E.CancelSelection();
                    E.SetSelStart(static_cast<int>(w.Caret));
                    EXPECT_EQ(WalkHits(E, w.Backward), w.Hits)
                        << where << (w.Backward ? ": Shift+F3 from " : ": F3 from ") << w.Caret;
                }
                // The loops and replace-all, each way: the same text, every hit replaced.
                for (const bool backward : {false, true}) {
                    TTestHost allHost, slowHost;
                    TEditorEx all, slow;
                    for (auto [e, h] : {std::pair{&all, &allHost}, std::pair{&slow, &slowHost}}) {
                        FindIn(*e, *h, text, wrap, Sj(f.Find), f.Options);
                        e->SetHitStyle(hsDraw);
                        if (backward) e->SetSelStart(static_cast<int>(text.size()));
                    }
                    const int count = all.ReplaceAll("<>", backward);
                    int slowCount = 0;
                    EXPECT_TRUE(ReplaceOneByOne(slow, "<>", backward, slowCount)) << where;
                    EXPECT_EQ(slowCount, count) << where << (backward ? ": backwards" : ": forwards");
                    EXPECT_EQ(slow.Lines().Text(), all.Lines().Text()) << where << (backward ? ": backwards" : "");
                }
            }
}

// Replace-all of a pattern that reads to the line's end from every place keeps the line's reverse
// states (ReplaceStates.h), and stays linear in the line; so it does when a NUL ends the line's search,
// the states then read up to the NUL. Before, such a line was refused its states, and each step read
// on to the NUL: backwards a line of 4 KB took over a minute. Against the same line without the NUL,
// on the thread's CPU time.
TEST(NulInALine, ReplaceAllStaysLinear) {
    const std::size_t length = 4096, nul = length - 10;
    for (const bool backward : {false, true}) {
        double cpu[2] = {};
        for (const bool withNul : {false, true}) {
            std::string line(length, 'a');
            if (withNul) line[nul] = '\0';
            TTestHost host;
            TEditorEx E;
            FindIn(E, host, line + "\r\nab", true, ".*Z|a", sfoRegExp);
            if (backward) E.SetSelStart(static_cast<int>(length));
            const double start = ThreadCpuSeconds();
            const int count = E.ReplaceAll("b", backward);
            cpu[withNul] = ThreadCpuSeconds() - start;
            // Every a up to the NUL (forwards the next line's too) is replaced.
            const std::size_t replaced = withNul ? nul : length;
            std::string expected =
                std::string(replaced, 'b') + line.substr(replaced) + (backward ? "\r\nab" : "\r\nbb");
            EXPECT_EQ(count, static_cast<int>(replaced) + (backward ? 0 : 1)) << backward << withNul;
            EXPECT_EQ(E.Lines().Text(), expected) << backward << withNul;
        }
        EXPECT_LT(cpu[1], 4 * cpu[0] + 0.05) << (backward ? "backwards" : "forwards");
    }
}

// One round of the random differentials below: ReplaceAll on Text from the caret at Row, Col against
// the one-at-a-time way. Where that way is sound, the text, the count, the caret and the selection
// are its own; always one undo gives the text back byte for byte, and one redo the replaced text.
// Compared: the one-at-a-time way was sound; Replaced: ReplaceAll replaced something.
struct TRandomRound {
    std::string Text, Find, With;
    std::uint8_t Options = 0;
    bool Wrap = false, Backward = false;
    int Row = 0, Col = 0; // Row -1: the end of the text
};

void CompareRandomRound(const TRandomRound& R, const std::string& Where, int& Compared, int& Replaced) {
    TTestHost host, slowHost;
    TEditorEx e, slow;
    e.SetHost(&host);
    slow.SetHost(&slowHost);
    for (TEditorEx* x : {&e, &slow}) {
        x->SetWordWrap(R.Wrap);
        x->WrapOption().SetWrapByte(8);
        x->Lines().SetText(R.Text);
        if (R.Row < 0)
            x->SetSelStart(x->GetTextLength());
        else
            x->SetRowCol(R.Row, R.Col);
        x->SetHitStyle(hsDraw);
        x->SetFindString(R.Find);
        x->SetSearchOptions(R.Options);
    }
    const std::string before = e.Lines().Text();
    const auto [lineStart, from] = SearchStart(e);
    const int count = e.ReplaceAll(R.With, R.Backward);
    ExpectAsOnString(e, before, lineStart, from, count, R.Find, R.Options, R.With, R.Backward, Where);
    if (testing::Test::HasFatalFailure()) return;
    int slowCount = 0;
    if (before.size() > kOracleBytes) {
        ++Compared;
    } else if (ReplaceOneByOne(slow, R.With, R.Backward, slowCount, 100000)) {
        ++Compared;
        ASSERT_EQ(count, slowCount) << Where;
        ASSERT_EQ(e.Lines().Text(), slow.Lines().Text()) << Where;
        EXPECT_EQ(e.Row(), slow.Row()) << Where;
        EXPECT_EQ(e.Col(), slow.Col()) << Where;
        EXPECT_EQ(e.SelStart(), slow.SelStart()) << Where;
        EXPECT_EQ(e.SelLength(), slow.SelLength()) << Where;
    }
    if (count == 0) return;
    ++Replaced;
    const std::string after = e.Lines().Text();
    e.Undo();
    ASSERT_EQ(e.Lines().Text(), before) << Where;
    e.Redo();
    ASSERT_EQ(e.Lines().Text(), after) << Where;
}

std::string RoundName(int Round, const TRandomRound& R) {
    return "round " + std::to_string(Round) + ": " + R.Find + " -> " + R.With + (R.Wrap ? ", wrapped" : "") +
           (R.Backward ? ", backwards" : "") + ", from " + std::to_string(R.Row) + "," + std::to_string(R.Col);
}

// ReplaceAll against the one-at-a-time way on random texts, with fixed seeds: few letters, so that
// matches crowd, meet and reach into the replacements; line breaks in the texts, the patterns and the
// replacements; empty replacements; double-byte characters; now and then one line of thousands of
// bytes.
TEST(ReplaceAllRandom, AsOneAtATimeAndUndoneAtOnce) {
    const std::string kana = Sj("ア"); // 0x83 0x41: its trail byte is "A"
    const std::vector<std::string> atoms = {"a", "a", "b", "A", " ", "\r\n", kana, "ab"};
    const struct {
        const char* Find;
        std::uint8_t Options;
    } finds[] = {{"a", 0},
                 {"ab", 0},
                 {"aa", sfoMatchCase},
                 {"a", sfoWholeWord},
                 {"ba", 0},
                 {"a+", sfoRegExp},
                 {"b|\\n", sfoRegExp},
                 {"\\n", sfoRegExp},
                 {"a$", sfoRegExp},
                 {"^b", sfoRegExp},
                 {"a*", sfoRegExp},
                 {"[ab]\\r", sfoRegExp},
                 {"b.", sfoRegExp},
                 {"\\r\\n", sfoRegExp},
                 {"[ \\r\\n]+", sfoRegExp},
                 {"(ab)+", sfoRegExp},
                 {"A", sfoRegExp | sfoMatchCase},
                 {".*Z|a", sfoRegExp},
                 {"a[^Z]*Z|a", sfoRegExp | sfoMatchCase},
                 {"(a|b)*c|a", sfoRegExp},
                 {"a[^Z]*\\n|b", sfoRegExp}};
    const std::vector<std::string> replacements = {"", "a", "b", "xy", "\r\n", "a\r\nb", "ab", "\n"};
    std::mt19937 rng(36);
    auto pick = [&rng](std::size_t N) { return static_cast<std::size_t>(rng() % N); };
    int compared = 0, replaced = 0; // rounds compared with the one-at-a-time way; rounds that replaced
    for (int round = 0; round < 1500; ++round) {
        const bool longLine = round % 50 == 49;
        TRandomRound r;
        const std::size_t atomCount = longLine ? 1500 + pick(1500) : pick(24);
        for (std::size_t i = 0; i < atomCount; ++i) {
            const std::string& atom = atoms[pick(atoms.size())];
            r.Text += longLine && atom == "\r\n" ? "b" : atom;
        }
        const auto& find = finds[pick(std::size(finds))];
        r.Find = find.Find;
        r.Options = find.Options;
        r.With = replacements[pick(replacements.size())];
        r.Wrap = pick(2) == 0;
        r.Backward = pick(2) == 0;
        TTestHost host;
        TEditorEx rows;
        rows.SetHost(&host);
        rows.SetWordWrap(r.Wrap);
        rows.WrapOption().SetWrapByte(8);
        rows.Lines().SetText(r.Text);
        r.Row = static_cast<int>(pick(static_cast<std::size_t>(rows.RowCount()) + 1));
        r.Col = static_cast<int>(pick(6));
        CompareRandomRound(r, RoundName(round, r), compared, replaced);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(compared, 1200);
    EXPECT_GT(replaced, 600);
}

// The same on one long wrapped line of repeated pieces, mostly backwards from its end, for patterns
// whose search may read far: repetitions, a repetition inside a literal, a replacement that matches
// again, walks that run on to the line's end and fail, anchors, plain text, and patterns that read to
// the line's end from every place before they take a short match (".*Z|e"), where replace-all walks
// the line's kept reverse states back from each replacement. Lines of several kilobytes: compared
// with the loop on a string (and in an editor below kOracleBytes), which ends within its step bound.
// The rounds are dealt out to kLongLineParts cases, so that the suite's shards share them.
constexpr int kLongLineParts = 8;
class ReplaceAllLongLines : public ::testing::TestWithParam<int> {};

TEST_P(ReplaceAllLongLines, AsOneAtATime) {
    const std::vector<std::string> pieces = {
        "e ", "ee", "a comment, commmment; ", "10020 ", "com", "ent", "x", Sj("ア"), "a", "c", Repeat("d", 20)};
    const struct {
        const char* Find;
        std::uint8_t Options;
    } finds[] = {{"e+", sfoRegExp},         {"com+ent", sfoRegExp},
                 {"0+", sfoRegExp},         {"^", sfoRegExp},
                 {"$", sfoRegExp},          {"e$", sfoRegExp},
                 {"^e", sfoRegExp},         {"e[^x]*x", sfoRegExp},
                 {"comment", sfoMatchCase}, {"e", 0},
                 {"ab*c|d", sfoRegExp},     {".*Z|e", sfoRegExp},
                 {"e[^Z]*Z|e", sfoRegExp},  {"(e|c)*Z|c", sfoRegExp},
                 {"(a|d)*x|d", sfoRegExp},  {"[^Z]*Z$|e", sfoRegExp}};
    const std::vector<std::string> replacements = {"", "x", "0", "remark", "ee", "e\r\ne", "b"};
    std::mt19937 rng(37);
    auto pick = [&rng](std::size_t N) { return static_cast<std::size_t>(rng() % N); };
    int compared = 0, replaced = 0;
    for (int round = 0; round < 200; ++round) {
        TRandomRound r;
        for (std::size_t i = 300 + pick(900); i > 0; --i) r.Text += pieces[pick(pieces.size())];
        const auto& find = finds[pick(std::size(finds))];
        r.Find = find.Find;
        r.Options = find.Options;
        r.With = replacements[pick(replacements.size())];
        r.Wrap = true;
        r.Backward = pick(4) != 0;
        r.Row = r.Backward ? -1 : 0;
        if (round % kLongLineParts != GetParam()) continue;
        CompareRandomRound(r, RoundName(round, r), compared, replaced);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(compared, 200 / kLongLineParts); // a wrapped line: the one-at-a-time way is always sound
    EXPECT_GE(replaced, 3 * compared / 5);     // most rounds find something to replace
}

INSTANTIATE_TEST_SUITE_P(Parts, ReplaceAllLongLines, ::testing::Range(0, kLongLineParts));

} // namespace
} // namespace quillon
