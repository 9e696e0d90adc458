/*
 * Tests the list editor commands on a real TEditor with a test host: case and width conversion of
 * the selection, the table deciding which commands are enabled, formatting and renumbering that
 * replace the text as one undo step, the environment page per kind, converting a list and running
 * the character maker. TFakeDialogs stands in for the command dialogs, recording what it was asked
 * and answering from its public fields, while TScriptedMessages records message boxes and supplies
 * queued answers. ConvertCommand and MakerCommand add a temporary folder per process, made in
 * SetUp and removed in TearDown, for the tests that read or write files.
 */
#include "ListCommands.h"

#include "EditorTestHost.h"
#include "ListKinds.h"
#include "MakePattern.h"
#include "MessageBox.h"
#include "MotionTestLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace quillon {
namespace {

namespace fs = std::filesystem;
using testlines::Motion;

// Dialogs answered from the test: the requests they were given are kept.
class TFakeDialogs : public TListCommandDialogs {
public:
    // Whether AskRenumber confirms; when it does, Renumber is copied into the caller's request.
    bool RenumberOk = true;
    TRenumberRequest Renumber;
    // The first number each AskRenumber call received, in order.
    std::vector<std::int32_t> RenumberAsked;
    bool EnvOk = true;
    std::vector<int> EnvPages;
    int MakerResult = 1;
    std::vector<TMakerJob> Jobs;

    // The request is copied only on confirm, so a refused call leaves the caller's request as it
    // was.
    bool AskRenumber(std::int32_t FirstNum, TRenumberRequest& Request) override {
        RenumberAsked.push_back(FirstNum);
        if (RenumberOk) Request = Renumber;
        return RenumberOk;
    }
    bool EditEnvironment(const TListOptions& Options, int Page) override {
        EnvPages.push_back(Page);
        // MotionOptions is reached through the options struct, so this change lands in the
        // fixture's MotionOptions, which the environment test checks.
        if (EnvOk) Options.MotionOptions.SetCanDockMinus(true);
        return EnvOk;
    }
    // Records the job and returns MakerResult; in these tests 1 gives the completion box, 2 a
    // second box with the file-creation title, and 3 no second box.
    int RunMaker(const TMakerJob& Job) override {
        Jobs.push_back(Job);
        return MakerResult;
    }
};

class ListCommands : public ::testing::Test {
protected:
    // Attaches the test host before any test body uses the editor.
    void SetUp() override { E.SetHost(&Host); }

    // Puts the caret at the start and clears the modified flag, so tests can check that a refused
    // command leaves Modified false.
    void SetText(std::string_view S) {
        E.Lines().SetText(S);
        E.SetRowCol(0, 0);
        E.SetModified(false);
    }
    std::string Text() const { return E.Lines().Text(); }
    // Entries in the editor's undo list, used to check that a command adds exactly one step.
    int UndoSteps() { return static_cast<int>(E.ScreenStrings().UndoObj().UndoList().size()); }
    // Selects from the start of row First to the start of row Last (so row Last holds nothing of it).
    void SelectRows(int First, int Last) {
        // Offsets come from RowOffset, so the rows are display rows when word wrap is on.
        E.SetSelStart(E.RowOffset(First));
        E.SetSelLength(E.RowOffset(Last) - E.RowOffset(First));
    }
    void Select(int Start, int Length) {
        E.SetSelStart(Start);
        E.SetSelLength(Length);
    }

    TTestHost Host;
    TEditor E;
    TScriptedMessages Boxes;
    // Declared after Boxes, and members are built in declaration order, so the scope is made once
    // Boxes exists and is destroyed before it.
    TMessageServiceScope Scope{Boxes};
    TFakeDialogs Dialogs;
    TMotionFormatterOptions MotionOptions;
    TCommandFormatterOptions CommandOptions;
    TZCommandFormatterOptions ZCommandOptions;
    TMakerOptions MakerOptions;
    // Holds the four option objects above, so a test changing one of them after construction
    // changes what the commands receive through Options.
    TListOptions Options{MotionOptions, CommandOptions, ZCommandOptions, MakerOptions};
};

// One motion frame line with number Num, jump target To and comment "c", built by the shared test
// line builder.
std::string Frame(int Num, const std::string& To = "0") {
    return Motion({.Num = std::to_string(Num), .To = To, .Comment = "c"});
}

// ---- Case and width conversions

TEST(StringConversions, EachConversionOfMixedText) {
    // "aZ" ａ(82 81) Ａ(82 60) α(83 BF) я(84 91) ヂ(83 61: trail byte "a") ｶ(B6)
    const std::string mixed = "aZ\x82\x81\x82\x60\x83\xBF\x84\x91\x83\x61\xB6";
    struct Case {
        TStrConvert Conversion;
        std::string Expected;
    } cases[] = {
        {scToUpper, "AZ\x82\x60\x82\x60\x83\x9F\x84\x60\x83\x61\xB6"},
        {scToLower, "az\x82\x81\x82\x81\x83\xBF\x84\x91\x83\x61\xB6"},
        {scToUpperFile, "AZ\x82\x81\x82\x60\x83\xBF\x84\x91\x83\x61\xB6"},
        {scToLowerFile, "az\x82\x81\x82\x60\x83\xBF\x84\x91\x83\x61\xB6"},
        {scToZenkaku, "\x82\x81\x82\x79\x82\x81\x82\x60\x83\xBF\x84\x91\x83\x61\x83\x4A"},
    };
    // Each conversion runs on the same mixed input; SCOPED_TRACE names the conversion when a check
    // fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Conversion);
        EXPECT_EQ(ConvertString(c.Conversion, mixed), c.Expected);
    }
    EXPECT_EQ(ConvertString(scToHankaku, "\x82\x60\x83\x4A"), "A\xB6");
}

TEST_F(ListCommands, ConversionReplacesTheSelectionAsOneUndoStep) {
    SetText("abc def\r\nghi\r\n");
    Select(4, 7); // "def\r\ngh"
    const int steps = UndoSteps();
    ASSERT_TRUE(ConvertSelection(E, scToUpper));
    EXPECT_EQ(Text(), "abc DEF\r\nGHi\r\n");
    // The selection spans the line break, yet both rows change in one step, so one Undo restores
    // them both.
    EXPECT_EQ(UndoSteps(), steps + 1);
    E.Undo();
    EXPECT_EQ(Text(), "abc def\r\nghi\r\n");
}

TEST_F(ListCommands, ConversionDoesNothingWithoutSelectionReadOnlyOrWithoutChange) {
    SetText("abc\r\n");
    // With no selection the call returns false.
    EXPECT_FALSE(ConvertSelection(E, scToUpper));
    Select(0, 3);
    E.SetReadOnly(true);
    // Read only: refused, and the text and selection are kept.
    EXPECT_FALSE(ConvertSelection(E, scToUpper));
    EXPECT_EQ(Text(), "abc\r\n");
    EXPECT_TRUE(E.IsSelected());
    E.SetReadOnly(false);
    EXPECT_FALSE(ConvertSelection(E, scToLower)); // already lower case: no step, selection kept
    EXPECT_TRUE(E.IsSelected());
    // No call changed the text, so nothing can be undone and the editor is still unmodified.
    EXPECT_FALSE(E.CanUndo());
    EXPECT_FALSE(E.Modified());
}

TEST_F(ListCommands, BoxSelectionIsConvertedInPlace) {
    SetText("abcd\r\nefgh\r\nijkl\r\n");
    // Mode 1 is box selection here: from (0,1) to (1,3) it takes columns 1 and 2 of rows 0 and 1,
    // as the SelText check shows.
    E.SetSelectionMode(1);
    E.SetRowCol(0, 1);
    E.StartSelection();
    E.SetRowCol(1, 3);
    E.ExtendSelection();
    E.ActivateSelection();
    ASSERT_EQ(E.SelText(), "bc\r\nfg\r\n");
    ASSERT_TRUE(ConvertSelection(E, scToUpper));
    // Only the box's columns change; the bytes around them and row 2 stay as they were.
    EXPECT_EQ(Text(), "aBCd\r\neFGh\r\nijkl\r\n");
    E.Undo();
    EXPECT_EQ(Text(), "abcd\r\nefgh\r\nijkl\r\n");
}

// ---- Enabling

TEST(ListCommandEnablingTable, FollowsKindNameSelectionAndReadOnly) {
    struct Case {
        TListCommandState State;
        TListCommandEnabling Expected;
    } cases[] = {
        // Kind, Named, Selected, ReadOnly, Empty -> ReNum, Format, SetEnv, Go, StrConvert
        {{lkMotion, false, true, false, false}, {true, true, true, false, true}},
        {{lkMotion, false, false, false, false}, {false, true, true, false, false}},
        {{lkMotion, true, true, true, false}, {false, false, true, false, false}},
        {{lkMotion, false, false, false, true}, {false, false, true, false, false}},
        {{lkCommand, false, true, false, false}, {false, true, true, false, true}},
        {{lkZCommand, true, false, false, false}, {false, true, true, false, false}},
        {{lkVoice, true, true, false, false}, {false, false, true, false, true}},
        {{lkText, true, false, false, false}, {false, false, true, false, false}},
        {{lkBmp, true, false, false, false}, {false, false, true, true, false}},
        {{lkBmp, false, false, false, false}, {false, false, true, false, false}},
        {{lkQes, true, false, true, false}, {false, false, true, true, false}},
        {{lkEnemy, true, false, false, false}, {false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.State.Kind << " named " << c.State.Named << " sel "
                                        << c.State.Selected << " ro " << c.State.ReadOnly << " empty "
                                        << c.State.Empty);
        // In these rows ReNum is on only for a writable, non-empty motion list with a selection;
        // Format only for writable, non-empty motion, command and Z command lists; Go only for
        // named bitmap and Qes lists, read only or not; StrConvert only with a writable selection;
        // SetEnv in every row.
        EXPECT_EQ(ListCommandEnabling(c.State), c.Expected);
    }
}

TEST_F(ListCommands, StateIsReadFromTheEditor) {
    // An editor with no text reads as empty and unselected.
    TListCommandState s = ListCommandState(E, lkMotion, true);
    EXPECT_TRUE(s.Empty);
    EXPECT_FALSE(s.Selected);
    SetText("abc\r\n");
    Select(1, 1);
    E.SetReadOnly(true);
    // Kind and name flag are passed through; the other fields come from the editor.
    s = ListCommandState(E, lkCommand, false);
    EXPECT_EQ(s.Kind, lkCommand);
    EXPECT_FALSE(s.Named);
    EXPECT_FALSE(s.Empty);
    EXPECT_TRUE(s.Selected);
    EXPECT_TRUE(s.ReadOnly);
}

// Whether a byte is selected is read without measuring the selection, and agrees with its length:
// selections from one row to another anywhere in a text with empty lines and lines the wrap cuts, by
// line and as a box, empty ones and those from the end of a row to the start of the next among them.
TEST_F(ListCommands, SelectedAgreesWithTheLengthOfTheSelection) {
    std::string text;
    // Thirty lines of 0, 9, 18, 27, 36 and 45 bytes in turn, so with a wrap width of 20 some lines
    // are empty, some fit on one row and some wrap into two or three.
    for (int i = 0; i < 30; ++i) text += std::string(static_cast<std::size_t>(i % 6 * 9), 'a') + "\r\n";
    SetText(text + "end");
    E.WrapOption().SetWrapByte(20);
    // A fixed seed makes the 400 tries per setting the same on every run.
    std::mt19937 rng(5);
    for (const bool wrap : {false, true}) {
        E.SetWordWrap(wrap);
        for (const int mode : {0, 1}) {
            E.SetSelectionMode(mode);
            int zero = 0;
            for (int i = 0; i < 400; ++i) {
                const int from = static_cast<int>(rng() % static_cast<unsigned>(E.RowCount()));
                // Every fourth try selects from the end of a row to the start of the next; where
                // word wrap cuts a line, such a selection is empty.
                const int to = i % 4 == 0 ? from + 1 : static_cast<int>(rng() % static_cast<unsigned>(E.RowCount()));
                const auto end = [this](int Row) { return static_cast<int>(E.RowView(Row).size()); };
                E.CancelSelection();
                E.SetRowCol(from, i % 4 == 0 ? end(from) : static_cast<int>(rng() % 30));
                E.StartSelection();
                // Clamps the target row, since from + 1 on the last row would lie past the text.
                E.SetRowCol(std::min(to, E.RowCount() - 1), i % 4 == 0 ? 0 : static_cast<int>(rng() % 30));
                E.ExtendSelection();
                // The reference answer measures the length: an active selection of length zero
                // counts as not selected.
                const bool selected = E.IsSelected() && E.SelLength() > 0;
                zero += E.IsSelected() && !selected;
                ASSERT_EQ(ListCommandState(E, lkMotion, true).Selected, selected)
                    << "rows " << E.SelStr().StartRow << "-" << E.SelStr().EndRow << " wrap " << wrap << " mode "
                    << mode;
            }
            // Only wrapped line mode must have produced an empty selection, showing the end-of-row
            // case was really tried.
            if (wrap && mode == 0) {
                EXPECT_GT(zero, 0) << "no empty selection was tried";
            }
        }
    }
}

// ---- Formatting and the whole-text replacement

TEST_F(ListCommands, FormatReplacesTheTextAsOneStepKeepingTheSelection) {
    const std::vector<std::string> lines = {"; motions", Frame(1),
                                            "   12 3  3  10 0 0 9 0 0 0 0 9 0 U 0 - 0 "
                                            "000000000000 000000000000 000000000000 000000000000 end"};
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    SetText(text);
    Select(3, 5);
    // Saved so the checks after formatting show the same offsets selected in the new text.
    const int start = E.SelStart(), length = E.SelLength();

    // The expected text comes from TMotionFormatter with the same options and lines, so the test
    // follows the formatter instead of fixing its output.
    TMotionFormatter reference;
    reference.SetOptions(MotionOptions);
    reference.SetLines(lines);
    std::vector<std::string> expected;
    reference.Format(expected);
    std::string expectedText;
    for (const std::string& l : expected) expectedText += l + "\r\n";
    // Makes sure the input really needs formatting, so FormatList's true result is meaningful.
    ASSERT_NE(expectedText, text);

    ASSERT_TRUE(FormatList(E, lkMotion, Options));
    EXPECT_EQ(Text(), expectedText);
    EXPECT_EQ(E.SelStart(), start);
    EXPECT_EQ(E.SelLength(), length);
    // The whole-text replacement is a single step, so one Undo restores the original.
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_TRUE(E.Modified());
    E.Undo();
    EXPECT_EQ(Text(), text);

    // Formatting the formatted list again changes nothing and adds no step.
    E.Redo();
    const int steps = UndoSteps();
    EXPECT_FALSE(FormatList(E, lkMotion, Options));
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(ListCommands, FormatUsesTheOptionsOfTheKind) {
    const std::string line = "0 2U 0 0 1 3 Punch";
    SetText(line + "\r\n");
    // The two kinds get opposite settings, so the expected line, built with CommandOptions, shows
    // lkCommand uses its own set.
    CommandOptions.SetAddSemiColon(true);
    ZCommandOptions.SetAddSemiColon(false);
    TCommandFormatter command;
    command.SetOptions(CommandOptions);
    command.SetLines({line});
    std::vector<std::string> expected;
    command.Format(expected);
    ASSERT_TRUE(FormatList(E, lkCommand, Options));
    EXPECT_EQ(Text(), expected.at(0) + "\r\n");
}

TEST_F(ListCommands, FormatLeavesOtherKindsReadOnlyTextAndTheMissingFinalBreak) {
    const std::string text = "; motions\r\n" + Frame(1);
    SetText(text);
    for (int kind : {lkText, lkVoice, lkZVoice, lkEnemy, lkQes, lkBmp})
        EXPECT_FALSE(FormatList(E, kind, Options)) << kind;
    E.SetReadOnly(true);
    EXPECT_FALSE(FormatList(E, lkMotion, Options));
    EXPECT_EQ(Text(), text);
    EXPECT_FALSE(E.CanUndo());
    E.SetReadOnly(false);
    ASSERT_TRUE(FormatList(E, lkMotion, Options));
    // The text ends without a line break, and formatting keeps it so, still with two lines.
    EXPECT_NE(Text().substr(Text().size() - 2), "\r\n"); // no line is added at the end
    EXPECT_EQ(E.Lines().Count(), 2);
}

// Lines that are no data lines pass byte for byte, the title line in the middle of the list is
// rebuilt, and the last line keeps having no line break.
TEST_F(ListCommands, FormatRebuildsFramesAroundOtherLinesUpToALastLineWithoutBreak) {
    // A padded note, a title line, a frame with a negative jump, an empty line, a line that is no
    // frame, and a frame with a six-digit number.
    const std::vector<std::string> lines = {"  note\t  ", "-Num---To", Frame(1, "-12"), "", "x 1 2", Frame(123456)};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    // Drops the final CRLF so the last line has no break.
    text.resize(text.size() - 2);
    SetText(text);
    std::vector<std::string> expected;
    TMotionFormatter reference;
    reference.SetLines(lines);
    reference.Format(expected);
    std::string expectedText;
    for (const std::string& line : expected) expectedText += line + "\r\n";
    expectedText.resize(expectedText.size() - 2);
    // Confirms the reference keeps the note as it is and rebuilds the title line, so both cases
    // are covered.
    ASSERT_EQ(expected[0], lines[0]);
    ASSERT_NE(expected[1], lines[1]);

    ASSERT_TRUE(FormatList(E, lkMotion, Options));
    EXPECT_EQ(Text(), expectedText);
    EXPECT_EQ(UndoSteps(), 1);
    E.Undo();
    EXPECT_EQ(Text(), text);
}

// A text whose lines end in LF alone reads as the same lines: formatted already, it is left alone.
TEST_F(ListCommands, AFormattedListWithOtherLineEndsIsNotChanged) {
    std::vector<std::string> formatted;
    TMotionFormatter formatter;
    formatter.SetLines({"; motions", Frame(1), Frame(2, "-1")});
    formatter.Format(formatted);
    // The formatted lines are joined first with LF, then with CR; both must read as the same lines
    // and stay unchanged.
    for (const char* end : {"\n", "\r"}) {
        std::string text;
        for (const std::string& line : formatted) text += line + end;
        SetText(text);
        // Printing end[0] as a number names the line ending that failed.
        EXPECT_FALSE(FormatList(E, lkMotion, Options)) << static_cast<int>(end[0]);
        EXPECT_FALSE(E.CanUndo());
        EXPECT_FALSE(E.Modified());
    }
}

// ---- Renumbering

TEST_F(ListCommands, RenumberTakesTheSelectedLinesUpToTheLastOneTouched) {
    // Rows 3 to 7 selected with the selection ending at the start of row 7: rows 3 to 6 renumber.
    std::string text = "; title\r\n";
    // Row 0 is the title, so frame n sits on row n and rows 3 to 6 hold frames 3 to 6.
    for (int n = 1; n <= 8; ++n) text += Frame(n) + "\r\n";
    SetText(text);
    SelectRows(3, 7);
    int first = 0, last = 0;
    // SelectedLines reports lines; the last is 6 because the selection stops at the start of row
    // 7.
    ASSERT_TRUE(SelectedLines(E, first, last));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 6);
    Dialogs.Renumber.StartNum = "20";
    ASSERT_TRUE(ReNumSelection(E, Dialogs));
    // The dialog is asked once, with 3, which is both the first selected line and its frame
    // number.
    EXPECT_EQ(Dialogs.RenumberAsked, std::vector<std::int32_t>({3}));
    // Frames 3 to 6 become 20 to 23 from StartNum "20"; the others keep their numbers,
    // right-aligned in four columns.
    const std::vector<std::string> nums = {"   1", "   2", "  20", "  21", "  22", "  23", "   7", "   8"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(E.Lines().Get(i + 1).substr(0, 4), nums[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(UndoSteps(), 1);
    E.Undo();
    EXPECT_EQ(Text(), text);
}

// With word wrap the selection's rows are display rows: they name lines through the line starts.
TEST_F(ListCommands, RenumberUnderWordWrapCountsLogicalLines) {
    std::string text = "; title\r\n";
    for (int n = 1; n <= 5; ++n) text += Frame(n) + "\r\n";
    SetText(text);
    E.SetWordWrap(true);
    E.WrapOption().SetWrapByte(20);
    const TEditorStrings& lines = E.Lines();
    ASSERT_GT(lines.LineToRow(3), 3);
    int first = 0, last = 0;
    SelectRows(lines.LineToRow(2), lines.LineToRow(4));
    ASSERT_TRUE(SelectedLines(E, first, last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(2, 3));
    // Ending at the start of a later row of line 3 still selects some of line 3.
    SelectRows(lines.LineToRow(2) + 1, lines.LineToRow(3) + 1);
    ASSERT_TRUE(SelectedLines(E, first, last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(2, 3));

    Dialogs.Renumber.StartNum = "30";
    ASSERT_TRUE(ReNumSelection(E, Dialogs));
    EXPECT_EQ(Dialogs.RenumberAsked, std::vector<std::int32_t>({2}));
    const char* nums[] = {"   1", "  30", "  31", "   4", "   5"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lines.Get(i + 1).substr(0, 4), nums[i]) << i;
}

// The commands read the editor's lines one at a time and write the new text as they go: a jump to
// a frame that is renumbered further down, lines that are no frames between the frames and a last
// line without a line break must come out as the renumbering of the whole list gives them.
TEST_F(ListCommands, RenumberReachesJumpsOnEitherSideAndKeepsTheOtherLines) {
    const std::vector<std::string> lines = {
        Frame(40, "5"),
        "; frames",
        Motion({.Num = "1", .To = "5", .Hit = "1"}), // to a frame further down, and to itself
        "",
        Motion({.Num = "2", .To = "1"}),
        "  note\t  ",
        Motion({.Num = "5", .To = "2", .Hit = "5", .Comment = ";end"})};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    text.resize(text.size() - 2); // the last line has no line break
    SetText(text);
    // Selects from the start of row 1 to the end of the text, leaving frame 40 on row 0 outside
    // the range.
    Select(E.RowOffset(1), static_cast<int>(text.size()) - E.RowOffset(1));
    const int start = E.SelStart(), length = E.SelLength();
    Dialogs.Renumber.StartNum = "10";
    // With JumpMode rjAll, the reference below shows a jump outside the range, on frame 40,
    // following the renumbered frame as well.
    Dialogs.Renumber.JumpMode = rjAll;

    TMotionLineList expected = ParseMotionLines(lines);
    ASSERT_TRUE(RenumberMotionLines(expected, 1, 6, [&](std::int32_t, TRenumberRequest& Request) {
        Request = Dialogs.Renumber;
        return true;
    }));
    std::string expectedText;
    for (const TMotionLineRec& rec : expected) expectedText += rec.Line + "\r\n";
    expectedText.resize(expectedText.size() - 2);
    EXPECT_EQ(expected[2].Obj.Items[mfTo], "   12"); // the jump to frame 5, renumbered after frame 1
    EXPECT_EQ(expected[0].Obj.Items[mfTo], "   12"); // frame 40, above the range, follows too
    // Frames 1, 2 and 5 in the range become 10, 11 and 12, so the last frame's number and its hit
    // to itself both read 12.
    EXPECT_EQ(expected[6].Obj.Items[mfNum], "  12");
    EXPECT_EQ(expected[6].Obj.Items[mfHit], "   12");

    ASSERT_TRUE(ReNumSelection(E, Dialogs));
    EXPECT_EQ(Text(), expectedText);
    EXPECT_EQ(E.SelStart(), start);
    EXPECT_EQ(E.SelLength(), length);
    EXPECT_EQ(UndoSteps(), 1);
    E.Undo();
    EXPECT_EQ(Text(), text);
}

TEST_F(ListCommands, RenumberRefusalsChangeNothing) {
    // Two comment lines, then one frame: rows 0 to 2 select only the comments, rows 0 to 3 also
    // take the frame.
    const std::string text = "; title\r\n; more\r\n" + Frame(5) + "\r\n";
    SetText(text);
    EXPECT_FALSE(ReNumSelection(E, Dialogs)); // no selection
    SelectRows(0, 2);
    // No frame in the selection: a warning box, and the dialog is never asked.
    EXPECT_FALSE(ReNumSelection(E, Dialogs));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "リナンバできる行が選択されていません");
    EXPECT_EQ(Boxes.Shown[0].Title, "エラー");
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Warning);
    EXPECT_TRUE(Dialogs.RenumberAsked.empty());

    SelectRows(0, 3);
    // A refused dialog returns false after one question.
    Dialogs.RenumberOk = false;
    EXPECT_FALSE(ReNumSelection(E, Dialogs));
    EXPECT_EQ(Dialogs.RenumberAsked.size(), 1u);
    Dialogs.RenumberOk = true;
    Dialogs.Renumber.StartNum = "9";
    // Read only: even with a confirmed request the text and undo list stay unchanged.
    E.SetReadOnly(true);
    EXPECT_FALSE(ReNumSelection(E, Dialogs));
    EXPECT_EQ(Text(), text);
    EXPECT_FALSE(E.CanUndo());
}

// ---- Environment and convert

TEST_F(ListCommands, EnvironmentOpensOnThePageOfTheKind) {
    // Motion, command, Z command and bitmap lists open pages 0 to 3; the other kinds shown open
    // page 0.
    const std::pair<int, int> pages[] = {{lkMotion, 0}, {lkCommand, 1}, {lkZCommand, 2}, {lkBmp, 3},
                                         {lkText, 0},   {lkVoice, 0},   {lkQes, 0}};
    for (const auto& [kind, page] : pages) EXPECT_EQ(EnvironmentPage(kind), page) << kind;
    // The Z command kind opens page 2, and the fake's change made through Options shows up in the
    // fixture's MotionOptions.
    EXPECT_TRUE(SetEnvironment(lkZCommand, Options, Dialogs));
    EXPECT_EQ(Dialogs.EnvPages, std::vector<int>({2}));
    EXPECT_TRUE(MotionOptions.CanDockMinus());
}

class ConvertCommand : public ListCommands {
protected:
    void SetUp() override {
        ListCommands::SetUp();
        // The process id keeps the folders of separate processes apart; remove_all clears whatever
        // an earlier run left.
        Dir = fs::temp_directory_path() / ("quillon_listcmds_" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    fs::path Dir;
};

TEST_F(ConvertCommand, AnUnnamedListIsToldToBeSavedFirst) {
    SetText("1 a.bmp\r\n");
    for (int kind : {lkBmp, lkQes}) {
        Boxes.Shown.clear();
        // An empty path counts as unnamed: bitmap and Qes lists show one message and return false.
        EXPECT_FALSE(ConvertList(E, kind, {}, Options, Dialogs));
        ASSERT_EQ(Boxes.Shown.size(), 1u);
        EXPECT_EQ(Boxes.Shown[0].Text, "ファイルを保存してから実行してください");
    }
    Boxes.Shown.clear();
    // A named motion list is not converted: false, no message, no maker job.
    EXPECT_FALSE(ConvertList(E, lkMotion, Dir / "m.lst", Options, Dialogs));
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_TRUE(Dialogs.Jobs.empty());
}

TEST_F(ConvertCommand, AQuessaSourceBecomesItsEnemyList) {
    std::vector<std::string> source;
    NewQesSource(source);
    std::string text;
    for (const std::string& l : source) text += l + "\r\n";
    SetText(text);
    // Queues the Ok answer for a message box the conversion shows.
    Boxes.Answer(TMsgResult::Ok);
    ConvertList(E, lkQes, Dir / "E.QES", Options, Dialogs);
    // The enemy list is written next to the source as E.lst from the editor's text, while the
    // source file itself is never created.
    EXPECT_TRUE(fs::exists(Dir / "E.lst"));
    EXPECT_FALSE(fs::exists(Dir / "E.QES")); // the source itself is not written
}

// ---- The character maker command

TEST(BitmapListSuffixes, ByNameInAnyCase) {
    // The suffix is the digit after BMP or ZBMP in the file name, in any case; here a prefix, 0,
    // 8, a further extension or no digit give an empty suffix.
    const std::pair<const char*, const char*> cases[] = {
        {"/d/bmp3.lst", "3"}, {"/d/ZBMP2.LST", "2"}, {"/d/Bmp7.Lst", "7"},    {"/d/MYBMP.LST", ""},
        {"/d/BMP8.LST", ""},  {"/d/BMP0.LST", ""},   {"/d/BMP1.LST.bak", ""}, {"/d/ZBMP.LST", ""},
    };
    for (const auto& [name, suffix] : cases) EXPECT_EQ(BitmapListSuffix(name), suffix) << name;
}

class MakerCommand : public ConvertCommand {
protected:
    void SetUp() override {
        ConvertCommand::SetUp();
        // A one-byte bitmap file beside the list, named by the single entry in Lines.
        std::ofstream(Dir / "a.bmp") << "x";
        Lines = {"1 a.bmp"};
    }
    std::vector<std::string> Lines;
};

TEST_F(MakerCommand, MadeFilesAreReportedWithTheTimeTaken) {
    // Mode 0 and the colour depth settings must arrive unchanged in the job.
    MakerOptions.CreateMode = 0;
    MakerOptions.UseDecColorDepth = true;
    MakerOptions.DecColorDepthMethod = 2;
    // Yes answers the confirmation box; the completion box takes no answer.
    Boxes.Answer(TMsgResult::Yes);
    // bmp3.lst gives suffix 3, so both file names in the boxes carry 3.
    ASSERT_TRUE(MakePatternFromBitmapList(Lines, Dir / "bmp3.lst", MakerOptions, Dialogs));
    ASSERT_EQ(Boxes.Shown.size(), 2u);
    EXPECT_EQ(Boxes.Shown[0].Text, "\"PATTERN3.PAT\"と\"CHARA3.BMP\"の作成を開始します。\r\n"
                                   "(編集中のﾌｧｲﾙと同じﾌｫﾙﾀﾞに上書き作成されます)\r\nよろしいですか？");
    EXPECT_EQ(Boxes.Shown[0].Title, "確認");
    EXPECT_EQ(Boxes.Shown[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Question);
    const std::string done = "\"PATTERN3.PAT\" と \"CHARA3.BMP\" の作成が完了しました\r\n所要時間：";
    EXPECT_EQ(Boxes.Shown[1].Text.substr(0, done.size()), done);
    const std::string time = Boxes.Shown[1].Text.substr(done.size());
    // The time ends in "[s]" with three decimals: the dot sits seven bytes from the end, before
    // three digits and "[s]".
    EXPECT_EQ(time.substr(time.size() - 3), "[s]");
    EXPECT_EQ(time[time.size() - 7], '.'); // three decimals
    EXPECT_EQ(Boxes.Shown[1].Title, "ファイル作成");
    EXPECT_EQ(Boxes.Shown[1].Icon, TMsgIcon::Information);

    ASSERT_EQ(Dialogs.Jobs.size(), 1u);
    const TMakerJob& job = Dialogs.Jobs[0];
    // The output goes to the folder holding the list.
    EXPECT_EQ(job.OutputFolder, Dir);
    EXPECT_EQ(job.Suffix, "3");
    ASSERT_EQ(job.Entries.size(), 1u);
    EXPECT_EQ(job.Entries[0].Number, 1);
    EXPECT_TRUE(job.UseDecColorDepth);
    EXPECT_EQ(job.DecColorDepthMethod, 2);
    EXPECT_EQ(job.CreateMode, 0);
}

TEST_F(MakerCommand, VantorModeNamesTheVantorFiles) {
    // Mode 2 switches to the ZPATTERN and ZCHARA names; BMP2.LST gives suffix 2.
    MakerOptions.CreateMode = 2;
    Boxes.Answer(TMsgResult::Yes);
    ASSERT_TRUE(MakePatternFromBitmapList(Lines, Dir / "BMP2.LST", MakerOptions, Dialogs));
    // rfind from position 0 checks that the message starts with the given text.
    EXPECT_EQ(Boxes.Shown[0].Text.rfind("\"ZPATTERN2.ZPT\"と\"ZCHARA2.BMP\"の作成を開始します。", 0), 0u);
    EXPECT_EQ(Boxes.Shown[1].Text.rfind("\"ZPATTERN2.ZPT\" と \"ZCHARA2.BMP\" の作成が完了しました", 0), 0u);
}

TEST_F(MakerCommand, DeclinedFailedOrCancelledRunsReturnFalse) {
    // No: nothing more is shown and the dialog does not open.
    Boxes.Answer(TMsgResult::No);
    // bmp.lst has no suffix digit, yet the run still reaches the confirmation box.
    EXPECT_FALSE(MakePatternFromBitmapList(Lines, Dir / "bmp.lst", MakerOptions, Dialogs));
    EXPECT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_TRUE(Dialogs.Jobs.empty());

    // A list without data: the parser's message, no dialog.
    Boxes.Shown.clear();
    Boxes.Answer(TMsgResult::Yes);
    // Only blank lines: after Yes the parser reports the path in an error box, and no job is made.
    EXPECT_FALSE(MakePatternFromBitmapList({"", "  "}, Dir / "bmp.lst", MakerOptions, Dialogs));
    ASSERT_EQ(Boxes.Shown.size(), 2u);
    EXPECT_EQ(Boxes.Shown[1].Text, "\"" + (Dir / "bmp.lst").string() + "\"\r\nに有効なデータがありません");
    EXPECT_EQ(Boxes.Shown[1].Title, "エラー");
    EXPECT_EQ(Boxes.Shown[1].Icon, TMsgIcon::Error);
    EXPECT_TRUE(Dialogs.Jobs.empty());

    Boxes.Shown.clear();
    Boxes.Answer(TMsgResult::Yes);
    // Maker result 2 shows a second box with the file-creation title.
    Dialogs.MakerResult = 2;
    EXPECT_FALSE(MakePatternFromBitmapList(Lines, Dir / "bmp.lst", MakerOptions, Dialogs));
    ASSERT_EQ(Boxes.Shown.size(), 2u);
    EXPECT_EQ(Boxes.Shown[1].Text, "処理を中止しました");
    EXPECT_EQ(Boxes.Shown[1].Title, "ファイル作成");

    Boxes.Shown.clear();
    Boxes.Answer(TMsgResult::Yes);
    // Result 3: only the confirmation box is shown.
    Dialogs.MakerResult = 3;
    EXPECT_FALSE(MakePatternFromBitmapList(Lines, Dir / "bmp.lst", MakerOptions, Dialogs));
    EXPECT_EQ(Boxes.Shown.size(), 1u);

    // With an empty path false is returned and no job is added, so only the runs with results 2
    // and 3 reached the dialog.
    EXPECT_FALSE(MakePatternFromBitmapList(Lines, {}, MakerOptions, Dialogs));
    EXPECT_EQ(Dialogs.Jobs.size(), 2u);
}

TEST_F(MakerCommand, TheEditorsUnsavedLinesAreUsed) {
    SetText("1 a.bmp\r\n");
    Boxes.Answer(TMsgResult::Yes);
    // The job is built from the editor's unsaved text and the list file never exists on disk;
    // ZBMP5.LST gives suffix 5.
    ASSERT_TRUE(ConvertList(E, lkBmp, Dir / "ZBMP5.LST", Options, Dialogs));
    ASSERT_EQ(Dialogs.Jobs.size(), 1u);
    EXPECT_EQ(Dialogs.Jobs[0].Suffix, "5");
    EXPECT_EQ(Dialogs.Jobs[0].Entries.size(), 1u);
    EXPECT_FALSE(fs::exists(Dir / "ZBMP5.LST"));
}

} // namespace
} // namespace quillon
