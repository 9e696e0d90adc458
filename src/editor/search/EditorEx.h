#pragma once
// TEditorEx: the editor that the windows use, with a find string whose matches are highlighted,
// visible marks over blanks and tabs, searching the whole text for the find string, the list of
// dropped files and token selection on a double click.
//
// Matches are collected per logical line (the rows of a wrapped line taken together) into records of
// a 1-based byte position in that line and a length. The matches of the latest line are kept until
// the rows, the find string or the options change, so the painted rows of one line, however long,
// search it once; the finder's cache of compiled patterns keeps other lines from compiling the
// pattern each time. FindNext and FindPrev find what those collections hold, but read no more than
// they need: a plain find string in chunks of lines, a regular expression line by line, a long line
// in pieces near the search start (EditorExFind.cpp, LineSearch.h), and a line whose search reads it
// again and again from the line's matches collected once and kept for the presses that follow. The
// concerns lie in one file each: EditorExFind.cpp (collecting, FindNext and FindPrev),
// EditorExReplace.cpp (replacing every occurrence), EditorExPaint.cpp (the marks).
//
// Marks reach the screen through the paint plan: for each poDrawLine operation the window hands to
// DoDrawLine, the editor appends the marks of that part of the row as further operations.
//
// Invariants:
//   a match never starts on a trail byte and never has length 0;
//   the stored search options are normalised: whole word only without regular expressions, fuzzy
//   characters only with them;
//   nothing is marked past display column kColumnLimit;
//   without word wrap a match is offered (found, marked, replaced) only where the caret can select
//   the whole of it (CaretReach.h).
#include "CaretReach.h"
#include "LineRegExpEx.h"
#include "LineSearch.h"
#include "OleDndEditor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class TLineSearch;
struct TLineHit;

// Option bits of the find string (those of the find dialogs).
constexpr std::uint8_t sfoMatchCase = 0x1;
constexpr std::uint8_t sfoRegExp = 0x2;
constexpr std::uint8_t sfoFuzzy = 0x4;
constexpr std::uint8_t sfoWholeWord = 0x8;

// The four visible marks of the extended editor; a change of any mark is a change of the marks.
class TEditorExMarks : public TNotifyPersistent {
public:
    QUILLON_CLASS_INFO
    TEditorExMarks();
    TEditorMark& DBSpaceMark() const { return *FDBSpaceMark; } // full-width spaces
    void SetDBSpaceMark(const TEditorMark& Value) { FDBSpaceMark->Assign(Value); }
    TEditorMark& SpaceMark() const { return *FSpaceMark; } // spaces
    void SetSpaceMark(const TEditorMark& Value) { FSpaceMark->Assign(Value); }
    TEditorMark& TabMark() const { return *FTabMark; } // tabs
    void SetTabMark(const TEditorMark& Value) { FTabMark->Assign(Value); }
    TEditorMark& FindMark() const { return *FFindMark; } // matches of the find string
    void SetFindMark(const TEditorMark& Value) { FFindMark->Assign(Value); }
    void Assign(const TPersistent& Source) override;

private:
    std::unique_ptr<TEditorMark> NewMark();
    std::unique_ptr<TEditorMark> FDBSpaceMark, FSpaceMark, FTabMark, FFindMark;
};

class TEditorEx : public TOleDndEditor {
public:
    explicit TEditorEx(TComponent* Owner = nullptr);
    ~TEditorEx() override;

    TEditorExMarks& ExMarks() const { return *FExMarks; }
    void SetExMarks(const TEditorExMarks& Value) { FExMarks->Assign(Value); }
    // The names of the files of the last drop.
    const std::vector<std::string>& DroppedFiles() const { return FDroppedFiles; }

    const std::string& FindString() const { return FFindString; }
    void SetFindString(const std::string& Value);
    std::uint8_t SearchOptions() const { return FSearchOptions; }
    // Stores the normalised options (see the sfo bits): whole word is dropped with a regular
    // expression, fuzzy characters without one.
    void SetSearchOptions(std::uint8_t Value);
    const TLineRegExpEx& Finder() const { return *FFinder; }

    // The matches of the find string in the logical line of display row Row, into Matches; answers
    // their number. Raises ERegExpParser for a bad regular expression.
    int CollectFindMatches(int Row);
    const TFindMatchList& Matches() const { return FMarked.Matches; }
    // Search from the caret for the next or previous match and mark it as a hit; false when there is
    // none (nothing changes then). Raise ERegExpParser for a bad regular expression.
    bool FindNext();
    bool FindPrev();
    // Replaces the hit (or selection) by Replacement; after a backward search the caret then stands
    // before the inserted text, so that the next backward search never looks inside it.
    void ReplaceHit(const std::string& Replacement, bool Backward);
    // Replaces every occurrence from the caret on (Backward: before it) as repeated FindNext (FindPrev)
    // and ReplaceHit would, each search seeing the replacements made before it, but as one change of
    // the text: one undo step, the caret moved and the window scrolled and painted once. Answers the
    // number of replacements. Raises ERegExpParser for a bad regular expression.
    int ReplaceAll(const std::string& Replacement, bool Backward);
    // The logical line that contains display row Row ("" outside the rows).
    std::string LogicalLineText(int Row) const;

    // Painting: the marks of the row part described by Row go into Plan.
    void DoDrawLine(const TPaintOp& Row, TPaintPlan& Plan) override;
    // A file drop: Files become DroppedFiles, then OnDropFiles fires.
    void DoDropFiles(const std::vector<std::string>& Files, int KeyState, TPoint Point) override;

protected:
    // The marks, drawn into Plan at x (pixels) on the row whose top is Y.
    virtual void DrawDBSpaceMark(int X, int Y, bool Whole, TPaintPlan& Plan);
    virtual void DrawSpaceMark(int X, int Y, TPaintPlan& Plan);
    virtual void DrawTabMark(int X, int Y, TPaintPlan& Plan);
    virtual void DrawFindMark(int X1, int X2, int Y, TPaintPlan& Plan);
    virtual std::unique_ptr<TEditorExMarks> CreateExMarks();

    // A double click selects the token under the caret.
    void DblClick() override;

private:
    int FirstRowOfLine(int Row) const;
    int LastRowOfLine(int Row) const;
    // The find string as the lines are searched for it (lower case unless case matters).
    std::string SearchPattern() const;
    // Readies the regular expression finder for Pattern, before CollectLineMatches (nothing for a plain
    // search). Raises ERegExpParser for a bad regular expression.
    void PrepareFinder(const std::string& Pattern);
    // The matches of Pattern in the logical line Line (EndsText: the text's last line) into Matches, up to
    // its first NUL, where the search of a line ends.
    void CollectLineMatches(std::string_view Line, bool EndsText, const std::string& Pattern, TFindMatchList& Matches);
    // The matches of the finder in Text, a line of LineLength bytes and maybe its CR LF, into Matches.
    void CollectRegExp(std::string_view Text, std::size_t LineLength, TFindMatchList& Matches) const;
    // A match (not empty) in a line of Length bytes searched with its CR LF, that takes a part of the line
    // break, takes all of it: the break is one character. Next, where the search goes on, then follows it.
    // S with every line break made CR LF, as the rows hold it.
    static std::string WithCrLf(std::string_view S);
    // The text that replaces a hit: Replacement up to its first NUL, as a text typed in ends there,
    // with CR LF line breaks.
    static std::string ReplacementText(std::string_view Replacement);
    static void TakeWholeLineBreak(std::size_t Length, std::size_t& Start, std::size_t& End, std::size_t& Next);
    void CollectPlain(std::string_view Line, std::string_view Pattern, TFindMatchList& Matches) const;
    // One step of the search of a line as CollectLineMatches makes it in Work (the line folded as
    // the search folds it, and with the line break that a regular expression sees, from its byte
    // offset Base on): the candidate match [Start, End) found from the byte offset From, Next where
    // the following step searches, whether the search takes the match (a whole word when asked for;
    // not empty), and Resume where the step may search again, with the same result, once the line
    // changes from Start on (Reach: see SearchReach). BreakAt is the line's length when Work goes on
    // with its CR LF (a match taking part of it takes all of it), else npos. All offsets are of the
    // whole line. Work starts a character, and unless Base is 0 it starts before the character
    // before From: a whole word looks at that character, and a regular expression takes offset 0 for
    // the line start.
    // ReadEnd: every byte that the step read lies before it (also when it found nothing); ReadBefore:
    // the same for this step and every step before it; Passed: every byte that told the step that no
    // match starts between From and Start lies before it (a change from there on leaves Start the first
    // place to search again). Before: a regular expression step seeks only a match that starts before
    // it (see TLineRegExpEx::FindFrom), and may miss one at or after it.
    struct TScanStep {
        std::size_t Start = 0, End = 0, Next = 0, Resume = 0, ReadEnd = 0, ReadBefore = 0, Passed = 0;
        bool Counted = false;
    };
    // The steps of the search of a line that a later replacement may still need. Forwards every later
    // replacement lies at or after the search start, so of the steps that read nothing from there on
    // only the last is still looked at (where the search goes on). Backwards every later replacement
    // lies before the last one, so all steps before it may be needed: the newest are kept, older ones
    // in runs of kStepRun only by their run's last step (a mark), from which the run's steps are made
    // again when the search needs them (they read only text that no replacement changed).
    static constexpr std::size_t kStepRun = 1024;
    struct TStepStack {
        std::vector<TScanStep> Kept;  // in order; the step before the first is the last mark
        std::vector<TScanStep> Marks; // backwards: the last step of each older run, in order
        // The last step, kept or a mark; null for none.
        const TScanStep* Last() const;
        // Step with its ReadBefore, onto the stack; Backward: older steps become marked runs.
        void Push(TScanStep& Step, bool Backward);
        // Forwards: the search goes on from From on.
        void Settle(std::size_t From);
        void Clear();
    };
    bool ScanStep(std::string_view Work, std::size_t Base, const std::string& Pattern, std::size_t From, int Reach,
                  std::size_t BreakAt, std::size_t Before, TScanStep& Step) const;
    // Step, one step of the search of a line, is a callable bool(std::size_t From, std::size_t Before,
    // TScanStep& Step, bool& Short), as ScanStep makes it from From (Before as there) or from kept
    // states (ReplaceStates.h); Short: the step cannot answer from the part of the line it sees, the
    // search must see more of it or start again. (A template, not a std::function: replace-all makes
    // a step per replacement.)
    // The steps of a line from From on (From following them) into Steps, up to the first that finds a
    // match taken at or after Start; the last step before Start that finds one taken.
    template <typename TLineStep>
    static std::optional<TScanStep> HitAfter(const TLineStep& Step, std::size_t Start, std::size_t& From,
                                             TStepStack& Steps, bool& Short);
    // The last step before Start that finds a match taken, whose end Offered (a callable bool(End))
    // takes.
    template <typename TLineStep, typename TOffered>
    static std::optional<TScanStep> HitBefore(const TLineStep& Step, std::size_t Start, const TOffered& Offered,
                                              std::size_t& From, TStepStack& Steps, bool& Short);
    // How far past the start of a candidate match the step that found it may have read, so that a
    // change of the line from there on can change the step; -1 when unbounded.
    int SearchReach(const std::string& Pattern) const;
    // Whether FindNext and FindPrev seek Pattern (the find string as SearchPattern gives it) in
    // chunks of lines (see EditorExFind.cpp), and those searches.
    bool UsesChunkFind(const std::string& Pattern) const;
    bool FindNextInChunks(const std::string& Pattern);
    using TLineStart = TEditorScreenStrings::TLineStart;
    // Appends the rows from Row up to End, each followed by its line break, to Chunk, and stops
    // early, maybe inside a line, once Chunk holds kSearchChunkSize bytes. Every appended row that
    // begins a logical line goes to Lines, the offset of every row to Starts. Answers the row after
    // the last appended.
    int AppendRows(int Row, int End, std::string& Chunk, std::vector<TLineStart>& Lines,
                   std::vector<std::size_t>& Starts) const;
    bool FindPrevInChunks(const std::string& Pattern);
    // The matches of one logical line (rows First..Last; Last -1 for none) and what they were
    // collected with: the rows' Version, the pattern and the options.
    struct TKeptMatches {
        TFindMatchList Matches;
        int First = 0, Last = -1;
        std::uint64_t Version = 0;
        std::string Pattern;
        std::uint8_t Options = 0;
    };
    // Whether Kept holds the matches of the logical line of Row as the text and the find string are.
    bool Holds(const TKeptMatches& Kept, int Row);
    // Collects the matches of the logical line of Row into Kept unless it holds them; true when it
    // collected. Raises ERegExpParser for a bad regular expression.
    bool KeepLineMatches(int Row, TKeptMatches& Kept);
    // FindNext and FindPrev for a regular expression, reading each line in pieces (LineSearch.h).
    bool FindNextInLines(const std::string& Pattern);
    bool FindPrevInLines(const std::string& Pattern);
    // The first match of the line of Row at or after Start (bytes from Row's start) that Line finds;
    // or, when the line's steps read far, the same from the line's collected matches (FSearched).
    std::optional<TLineHit> FirstInLine(TLineSearch& Line, int Row, std::size_t Start);
    // The last row of the line of Row that FirstInLine searched, asked only after a miss: in a long
    // wrapped line it walks the line's rows.
    int LastSearchedRow(const TLineSearch& Line, int Row);
    // Marks the last offered match of the line of Row before Start (bytes from Row's start) that
    // Search finds (or the line's collected matches hold, as above); false when none. Top: the row
    // the line was searched from, at or before Row (the line's first row when its start was read).
    bool FindPrevInLine(TLineSearch& Search, int Row, std::size_t Start, int& Top);
    // FSearched, with the matches of the line of Row; the offset of Row's start in that line.
    const TKeptMatches& SearchedLine(int Row);
    std::size_t SearchedRowStart(int Row) const;
    // Where FindNext and FindPrev start in the caret's logical line, counted from row First of that
    // line (its first row, or any row up to the caret's).
    int NextSearchStart(int First) const;
    int PrevSearchStart(int First) const;
    // A part of the text that ReplaceAll changed: the OldLength bytes at Pos (an offset of the text
    // before any replacement) became NewLength bytes.
    struct TSpan {
        std::size_t Pos = 0, OldLength = 0, NewLength = 0;
    };
    // Backwards, a replacement of [Start, End) (offsets of the text as it stands) by NewLength bytes,
    // every earlier replacement lying after Start, into Spans (from the last in the text to the
    // first), merged with the spans it reaches into, or that follow it closely before LineEnd (the end
    // of its line, which holds no line break).
    // Spans that only a few bytes of a line keep apart are joined into one: the spans of a dense
    // replace-all take memory in proportion to the lines, not to the replacements.
    static constexpr std::size_t kJoinGap = 16;
    static void AddSpanBefore(std::vector<TSpan>& Spans, std::size_t Start, std::size_t End, std::size_t NewLength,
                              std::size_t LineEnd);
    // Forwards, a replacement of the OldLength bytes at Pos (an offset of the text as it stands, in the
    // line that starts at LineStart) by NewLength bytes, every earlier one lying before it, into Spans;
    // Shift: the text as it stands less the old text, before Pos (updated).
    static void AddSpanAfter(std::vector<TSpan>& Spans, std::size_t Pos, std::size_t OldLength, std::size_t NewLength,
                             std::size_t LineStart, std::ptrdiff_t& Shift);
    // What ReplaceAll changes: the whole text after the replacements, the parts of the text before
    // them that changed (in order, apart), and where the caret ends (an offset of Text).
    struct TReplacePlan {
        std::string Text;
        std::vector<TSpan> Spans;
        std::size_t Caret = 0;
        int Replacements = 0;
    };
    // The replacements ReplaceAll makes, as the replacements one by one make them.
    void PlanReplaceAll(const std::string& Replacement, bool Backward, TReplacePlan& Plan);
    // The walk of PlanReplaceAll over the lines (EditorExReplace.cpp): the forward walk, the backward
    // walk and the re-scan rule they share.
    struct TReplaceWalk;
    // Makes the planned changes as one change of the text, the caret where the plan puts it.
    void ApplyReplacePlan(const TReplacePlan& Plan);
    // The text offset of the start of Row (the text's length past the last row).
    std::size_t RowsStart(int Row) const;
    // The logical line of Row into Line.
    void LogicalLineText(int Row, std::string& Line) const;
    // The first match after Start of the logical line of Row, the last one at or before Start
    // (copies: painting during the caret move collects again).
    std::optional<TFindMatch> MatchAfter(int Row, int Start);
    // Columns measured for the offered matches of a row; whether Match, of the logical line whose
    // first row is FirstRow, is offered (always with word wrap; Reach measures that row).
    TCaretReach NewCaretReach() const;
    bool Offered(int FirstRow, const TFindMatch& Match, TCaretReach& Reach) const;
    std::optional<TFindMatch> MatchUpTo(int Row, int Start);
    void MarkMatch(int FirstRow, const TFindMatch& Match, bool CaretToStart);
    void RepaintFindMarks();
    // The x of every byte of S and of its end, for column 0 at Origin.
    std::vector<int> ByteXs(std::string_view S, int Origin) const;
    void DrawBlankMarks(const TPaintOp& Row, const std::string& S, const std::vector<int>& Xs, int Right,
                        TPaintPlan& Plan);
    void DrawFindMarks(const TPaintOp& Row, const std::string& S, const std::vector<int>& Xs, int Right,
                       TPaintPlan& Plan);
    // The matches of the find string that may reach Row, in order, and in First the 1-based position
    // of Row's first byte among them (see DrawFindMarks). Raises ERegExpParser for a bad regular
    // expression.
    const TFindMatchList& RowFindMatches(int Row, int& First);
    // The offset of Row's first byte in its logical line, a row of the line that FMarked belongs to;
    // stepped from the row asked before, so the painted rows of a long line each cost their own length.
    int MatchesRowStart(int Row);
    // What is known of which rows hold no NUL, kept while the rows stay as they are: the Find command's
    // presses and the painted marks look for one in a line's rows once between changes.
    TNulRows& NulRows();

    std::unique_ptr<TEditorExMarks> FExMarks;
    std::vector<std::string> FDroppedFiles;
    std::string FFindString;
    std::uint8_t FSearchOptions = 0;
    TKeptMatches FMarked;                      // of the last CollectFindMatches
    int FMatchesRow = 0, FMatchesRowStart = 0; // a row of FMarked's line, and the offset of its start in it
    // The line whose search read far that FindNext or FindPrev searched last (see FirstInLine).
    TKeptMatches FSearched;
    std::unique_ptr<TLineRegExpEx> FFinder;
    std::string FLineAndBreak;  // a searched line with its line break, memory reused
    std::string FRowsText;      // the rows around a painted row that RowFindMatches searched
    TFindMatchList FRowMatches; // of the last RowFindMatches that searched FRowsText
    TNulRows FNulRows;          // of the rows as they were at FNulRowsVersion: see NulRows
    std::uint64_t FNulRowsVersion = 0;
};

} // namespace quillon
