// Find marks of a screen: every row of a 50 x 100 screen painted with the matches of its logical
// line underlined (the whole collection of matches runs once per painted row), repeated. A fuzzy
// regular expression beside a plain find string, and beside the bare finder collecting the same
// lines without the editor. Rows per second. Then the editor's chunked search over a long text
// beside memmem and the Find command's FindNext over it, F3 and Shift+F3 in a line with patterns that
// read far, and find-all and replace-all on one long line.
#include "EditorEx.h"
#include "Cp932.h"
#include "HeapPeak.h"
#include "MotionLists.h"
#include "NullEditorHost.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace quillon;

namespace {

constexpr int ScreenRows = 50, ScreenCols = 100;

// 50 rows of 100 bytes: kana words in their full-width, half-width and hiragana forms among ASCII.
std::string ScreenText() {
    const std::string pieces[] = {Utf8ToCp932("ガッツ"), Utf8ToCp932("ｶﾞｯﾂ"),         Utf8ToCp932("がっつ"),
                                  " frame 123 ",         Utf8ToCp932("　フレーム　"), "\tattack;"};
    std::string text;
    for (int r = 0; r < ScreenRows; ++r) {
        std::string row;
        for (int i = r; row.size() < ScreenCols; ++i) row += pieces[i % 6];
        row.resize(ScreenCols);
        if (IsLeadByte(row.back())) row.back() = ' '; // no lead byte cut from its trail byte
        text += row + "\r\n";
    }
    return text;
}

struct TScreen {
    TNullHost Host;
    TEditorEx Editor;

    TScreen(const std::string& FindString, std::uint8_t Options) {
        Editor.SetHost(&Host);
        Editor.Lines().SetText(ScreenText());
        Editor.ExMarks().FindMark().SetVisible(true);
        Editor.SetFindString(FindString);
        Editor.SetSearchOptions(Options);
    }
    // The row hooks of one screen, each handed to the editor as painting does.
    int64_t PaintMarks(TPaintPlan& Plan) {
        int64_t bytes = 0;
        for (int row = 0; row < ScreenRows; ++row) {
            TPaintOp op;
            op.Kind = poDrawLine;
            op.Row = row;
            op.X = Editor.TextLeft();
            op.Y = Editor.TextTop() + row * Editor.RowHeight();
            op.Rect = {Editor.TextLeft(), op.Y, Host.ClientWidth(), op.Y + Editor.FontHeight()};
            Editor.DoDrawLine(op, Plan);
            bytes += ScreenCols;
        }
        return bytes;
    }
};

void Report(benchmark::State& State, int64_t Bytes, std::size_t Marks) {
    State.SetBytesProcessed(Bytes);
    State.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(State.iterations()) * ScreenRows, benchmark::Counter::kIsRate);
    State.counters["marks/screen"] = static_cast<double>(Marks);
}

void RunScreen(benchmark::State& State, const std::string& FindString, std::uint8_t Options) {
    TScreen screen(FindString, Options);
    TPaintPlan plan;
    int64_t bytes = 0;
    for (auto _ : State) {
        plan.clear();
        bytes += screen.PaintMarks(plan);
        benchmark::DoNotOptimize(plan.data());
    }
    Report(State, bytes, plan.size());
}

void BM_FuzzyFindMarks(benchmark::State& State) {
    RunScreen(State, Utf8ToCp932("がっつ|フレーム"), sfoRegExp | sfoFuzzy);
}
BENCHMARK(BM_FuzzyFindMarks);

// Reference: a plain find string (character-aware substring search, case folded).
void BM_PlainFindMarks(benchmark::State& State) { RunScreen(State, Utf8ToCp932("ガッツ"), 0); }
BENCHMARK(BM_PlainFindMarks);

// Reference: the finder alone over the same lines, without rows, marks or the pattern cache lookup.
void BM_FuzzyFinderOnly(benchmark::State& State) {
    TLineRegExpEx finder;
    finder.SetUseFuzzyCharDic(true);
    finder.SetRegExp(Utf8ToCp932("がっつ|フレーム"));
    std::vector<std::string> lines;
    const std::string text = ScreenText();
    for (std::size_t p = 0; p < text.size(); p = text.find('\n', p) + 1)
        lines.push_back(text.substr(p, text.find('\n', p) + 1 - p));
    TFindMatchList matches;
    int64_t bytes = 0;
    for (auto _ : State) {
        matches.clear();
        for (const std::string& line : lines) {
            finder.FindAll(line, matches);
            bytes += ScreenCols;
        }
        benchmark::DoNotOptimize(matches.data());
    }
    Report(State, bytes, matches.size());
}
BENCHMARK(BM_FuzzyFinderOnly);

} // namespace

namespace {

// The editor's search through a text of 100,000 rows of about 100 bytes (some 10 MB) wrapped at 80
// columns, for a pattern that is not there (every chunk is searched), forwards from the top and
// backwards from the end, beside memmem over the same bytes. Argument 0: the option word.
const std::string& SearchTextBody() {
    static const std::string text = [] {
        std::string all;
        for (int i = 0; i < 2000; ++i) all += ScreenText();
        return all;
    }();
    return text;
}

void BM_EditorSearchMiss(benchmark::State& State) {
    TNullHost host;
    TEditorEx editor;
    editor.SetHost(&host);
    editor.SetWordWrap(true);
    editor.WrapOption().SetWrapByte(80);
    editor.Lines().SetText(SearchTextBody());
    const auto options = static_cast<TSearchOptions>(State.range(0));
    const int from = options & stDown ? 0 : static_cast<int>(SearchTextBody().size());
    for (auto _ : State) {
        editor.SetSelStart(from);
        if (editor.SearchText("missing words", options)) State.SkipWithError("found what is not there");
    }
    State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(SearchTextBody().size()));
}
BENCHMARK(BM_EditorSearchMiss)
    ->Arg(stDown)
    ->Arg(stDown | stMatchCase)
    ->Arg(stDown | stSkipBlanks)
    ->Arg(0)
    ->Arg(stSkipBlanks)
    ->Unit(benchmark::kMillisecond);

void BM_MemmemMiss(benchmark::State& State) {
    const std::string& text = SearchTextBody();
    for (auto _ : State) benchmark::DoNotOptimize(memmem(text.data(), text.size(), "missing words", 13));
    State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MemmemMiss)->Unit(benchmark::kMillisecond);

// The Find command's own path: FindNext on a window's editor, from the top of the same 10 MB text, for
// a string that is not there, matching case and not, beside memmem above: a plain string, one that
// overlaps itself ("zqzqzq"), a regular expression, and a plain string that holds a line break (the
// chunked search does not serve it: each line is searched whole). Arguments: the options, the find
// string.
const char* const kMissFinds[] = {"missing words", "zqzqzq", "z[q]zqz[q]", "missing\r\nwords"};

void BM_FindNextMiss(benchmark::State& State) {
    TNullHost host;
    TEditorEx editor;
    editor.SetHost(&host);
    editor.Lines().SetText(SearchTextBody());
    const char* find = kMissFinds[State.range(1)];
    editor.SetFindString(find);
    editor.SetSearchOptions(static_cast<std::uint8_t>(State.range(0) | (State.range(1) == 2 ? sfoRegExp : 0)));
    for (auto _ : State) {
        editor.SetRowCol(0, 0);
        if (editor.FindNext()) State.SkipWithError("found what is not there");
    }
    State.SetLabel(find);
    State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(SearchTextBody().size()));
}
BENCHMARK(BM_FindNextMiss)->ArgsProduct({{sfoMatchCase, 0}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// F3 and Shift+F3 in one wrapped line of 16 MB beside the same bytes cut into lines of 1,000 bytes,
// and memmem over those bytes: a press that misses reads the text a piece at a time either way, and
// holds no copy of the long line (the heap's peak per press). Then a press to a hit a few rows from the
// caret (after it forwards, before it backwards), in the middle of the long line, which costs a piece,
// not the line. Arguments: 0 the long line, 1 short lines, 2 the nearby hit in the long line; the
// pattern (below); 1 backwards (from the text's end for a miss).
constexpr std::size_t kLongLineBytes = 16 << 20;

std::string LongLineText(bool ShortLines) {
    const std::string piece = "a long line of words, ";
    std::string line;
    line.reserve(kLongLineBytes + piece.size());
    while (line.size() < kLongLineBytes) line += piece;
    if (!ShortLines) return line;
    std::string lines;
    for (std::size_t at = 0; at < line.size(); at += 1000) lines.append(line, at, 1000).append("\r\n");
    return lines;
}

// Editor, in a window Host, holding Text, wrapped at 80 columns or not, searching for Pattern.
void FindEditor(TEditorEx& Editor, TNullHost& Host, const std::string& Text, const std::string& Pattern,
                std::uint8_t Options, bool Wrap) {
    Editor.SetHost(&Host);
    Editor.SetWordWrap(Wrap);
    Editor.WrapOption().SetWrapByte(80);
    Editor.Lines().SetText(Text);
    Editor.SetFindString(Pattern);
    Editor.SetSearchOptions(Options);
}

// The find strings of the F3 benchmark: for a miss and for the nearby hit ("needle zqzqzq" put in).
struct TF3Pattern {
    const char* Name;
    const char* Miss;
    const char* Hit;
    std::uint8_t Options;
};
const TF3Pattern kF3Patterns[] = {
    {"plain", "missing words", "needle", sfoMatchCase},
    {"overlapping", "zqzqzq", "zqzqzq", sfoMatchCase},
    {"regex", "z[q]zqz[q]", "z[q]zqz[q]", sfoMatchCase | sfoRegExp},
    // No match of it has a bounded length: the pieces are read from the line's start.
    {"unbounded regex", "zq+zqzq", "zq+zqzq", sfoMatchCase | sfoRegExp},
};

void BM_LongLineFindNext(benchmark::State& State) {
    const bool shortLines = State.range(0) == 1, nearby = State.range(0) == 2;
    const TF3Pattern& pattern = kF3Patterns[State.range(1)];
    const bool backward = State.range(2) != 0;
    std::string text = LongLineText(shortLines);
    const std::size_t middle = text.size() / 2;
    if (nearby) text.replace(backward ? middle - 300 : middle + 300, 13, "needle zqzqzq");
    TNullHost host;
    TEditorEx editor;
    FindEditor(editor, host, text, nearby ? pattern.Hit : pattern.Miss, pattern.Options, true);
    editor.RowCount(); // the rows are all cut first, as idle time cuts them
    editor.SetSelStart(static_cast<int>(middle));
    const int row = editor.Row();
    std::ptrdiff_t peak = 0;
    for (auto _ : State) {
        if (nearby)
            editor.SetRowCol(row, 0);
        else
            editor.SetSelStart(backward ? editor.GetTextLength() : 0);
        const THeapPeak heap;
        if ((backward ? editor.FindPrev() : editor.FindNext()) != nearby)
            State.SkipWithError(nearby ? "missed the hit" : "found what is not there");
        peak = std::max(peak, heap.Bytes());
    }
    State.SetLabel(std::string(pattern.Name) + (backward ? " backward, " : " forward, ") +
                   (nearby       ? "nearby hit, long line"
                    : shortLines ? "miss, short lines"
                                 : "miss, long line"));
    ReportPeak(State, text.size(), peak);
    if (!nearby) State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LongLineFindNext)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_LongLineMemmemMiss(benchmark::State& State) {
    const std::string text = LongLineText(false);
    for (auto _ : State) benchmark::DoNotOptimize(memmem(text.data(), text.size(), "missing words", 13));
    State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LongLineMemmemMiss)->Unit(benchmark::kMillisecond);

// One long line (no line break) of Megabytes MB, searched for every match (the find marks of its
// rows) and replaced all at once (wrapped, so that no column limit stops the search), for patterns
// that repeat or stand at the line's ends, and for plain text. The time per MB stays flat as the
// line grows when the search is linear. Arguments: the case (below), the size in MB and, for
// replace-all, the direction (1 backwards from the line's end).
struct TLongLineCase {
    const char* Name;
    const char* Pattern;
    const char* Piece; // repeated to make the line
    const char* Replacement;
    std::uint8_t Options = sfoRegExp | sfoMatchCase;
};
const TLongLineCase kLongLineCases[] = {
    {"e+", "e+", "e ", "x"},     {"com+ent", "com+ent", "a comment, commmment; ", "remark"},
    {"0+", "0+", "10020 ", "0"}, {"^", "^", "e ", "x"},
    {"$", "$", "e ", "x"},       {"plain", "comment", "a comment, commmment; ", "remark", sfoMatchCase},
};

std::string LongLineOf(const TLongLineCase& Case, std::size_t Bytes) {
    std::string line;
    line.reserve(Bytes + 64);
    while (line.size() < Bytes) line += Case.Piece;
    return line;
}

void LongLineEditor(TEditorEx& Editor, TNullHost& Host, const TLongLineCase& Case, std::size_t Bytes, bool Wrap) {
    FindEditor(Editor, Host, LongLineOf(Case, Bytes), Case.Pattern, Case.Options, Wrap);
}

void BM_LongLineFindAll(benchmark::State& State) {
    const TLongLineCase& c = kLongLineCases[State.range(0)];
    const std::size_t bytes = static_cast<std::size_t>(State.range(1)) << 20;
    TNullHost host;
    TEditorEx editor;
    LongLineEditor(editor, host, c, bytes, false);
    int matches = 0;
    std::ptrdiff_t peak = 0;
    for (auto _ : State) {
        State.PauseTiming();
        editor.Lines().SetText(LongLineOf(c, bytes)); // a new text: the matches are collected again
        State.ResumeTiming();
        const THeapPeak heap;
        matches = editor.CollectFindMatches(0);
        peak = std::max(peak, heap.Bytes());
    }
    State.SetLabel(c.Name);
    State.counters["matches"] = matches;
    ReportPeak(State, bytes, peak);
    State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(bytes));
}

void BM_LongLineReplaceAll(benchmark::State& State) {
    const TLongLineCase& c = kLongLineCases[State.range(0)];
    const std::size_t bytes = static_cast<std::size_t>(State.range(1)) << 20;
    const bool backward = State.range(2) != 0;
    int count = 0;
    std::ptrdiff_t peak = 0;
    for (auto _ : State) {
        State.PauseTiming();
        TNullHost host;
        TEditorEx editor;
        LongLineEditor(editor, host, c, bytes, true);
        if (backward) editor.SetSelStart(editor.GetTextLength());
        State.ResumeTiming();
        const THeapPeak heap;
        count = editor.ReplaceAll(c.Replacement, backward);
        peak = std::max(peak, heap.Bytes());
    }
    State.SetLabel(std::string(c.Name) + (backward ? " backward" : " forward"));
    State.counters["replaced"] = count;
    ReportPeak(State, bytes, peak); // the replaced text and its undo record included
    State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(bytes));
}

// F3 and Shift+F3 in one line of a's (no line break) for patterns whose steps read to the line's end
// before they take an "a", so that a press that searched the line step by step from its start would
// read the line once per match before the caret: forwards from the line's middle (unwrapped from
// column 500, as far as the caret goes), backwards from its end. The first press after the text
// changed collects the line's matches once; a run of presses over the unchanged line answers from
// them. Beside it the collection of the same matches (the find marks of the line, as in
// bench_findall). Lines of 16 KB, 64 KB and 1 MB: the time per byte stays flat as the line grows when
// a press is linear. Arguments: the pattern, the line's length in KB, 1 backwards, 1 wrapped, 1 a
// press of a run (for BM_FarFindNext).
const char* const kFarPatterns[] = {".*Z|a", "a[^Z]*Z|a", "a(.*Z)?", "(a|b)*c|a"};

void BM_FarFindNext(benchmark::State& State) {
    const char* pattern = kFarPatterns[State.range(0)];
    const std::string line(static_cast<std::size_t>(State.range(1)) << 10, 'a');
    const bool backward = State.range(2) != 0, wrap = State.range(3) != 0, run = State.range(4) != 0;
    TNullHost host;
    TEditorEx editor;
    FindEditor(editor, host, line, pattern, sfoRegExp | sfoMatchCase, wrap);
    std::ptrdiff_t peak = 0;
    for (auto _ : State) {
        State.PauseTiming();
        if (!run) editor.Lines().SetText(line); // a new text: the line's matches are collected again
        editor.RowCount();                      // the rows are all cut first, as idle time cuts them
        editor.SetSelStart(0);
        if (backward)
            editor.SetSelStart(editor.GetTextLength());
        else if (wrap)
            editor.SetSelStart(static_cast<int>(line.size() / 2));
        else
            editor.SetRowCol(0, 500);
        State.ResumeTiming();
        const THeapPeak heap;
        if (!(backward ? editor.FindPrev() : editor.FindNext())) State.SkipWithError("missed the hit");
        peak = std::max(peak, heap.Bytes());
    }
    State.SetLabel(std::string(pattern) + (backward ? " backward" : " forward") + (wrap ? "" : " unwrapped") +
                   (run ? ", a press of a run" : ", first press"));
    ReportPeak(State, line.size(), peak);
    State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(line.size()));
}

void BM_FarCollect(benchmark::State& State) {
    const char* pattern = kFarPatterns[State.range(0)];
    const std::string line(static_cast<std::size_t>(State.range(1)) << 10, 'a');
    TNullHost host;
    TEditorEx editor;
    FindEditor(editor, host, line, pattern, sfoRegExp | sfoMatchCase, true);
    int matches = 0;
    for (auto _ : State) {
        State.PauseTiming();
        editor.Lines().SetText(line);
        editor.RowCount();
        State.ResumeTiming();
        matches = editor.CollectFindMatches(0);
    }
    State.SetLabel(pattern);
    State.counters["matches"] = matches;
    State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(line.size()));
}

void FarFindArgs(benchmark::internal::Benchmark* B) {
    for (int p = 0; p < static_cast<int>(std::size(kFarPatterns)); ++p)
        for (int kb : {16, 64, 1024})
            for (int backward : {0, 1})
                for (int wrap : {1, 0})
                    for (int run : {0, 1}) B->Args({p, kb, backward, wrap, run});
}
void FarCollectArgs(benchmark::internal::Benchmark* B) {
    for (int p = 0; p < static_cast<int>(std::size(kFarPatterns)); ++p)
        for (int kb : {16, 64, 1024}) B->Args({p, kb});
}
BENCHMARK(BM_FarFindNext)->Apply(FarFindArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarCollect)->Apply(FarCollectArgs)->Unit(benchmark::kMillisecond);

void LongLineArgs(benchmark::internal::Benchmark* B) {
    for (int i = 0; i < static_cast<int>(std::size(kLongLineCases)); ++i)
        for (int mb : {1, 2, 4}) B->Args({i, mb});
}
void LongLineReplaceArgs(benchmark::internal::Benchmark* B) {
    for (int i = 0; i < static_cast<int>(std::size(kLongLineCases)); ++i)
        for (int backward : {0, 1})
            for (int mb : {1, 2, 4}) B->Args({i, mb, backward});
    for (int backward : {0, 1}) B->Args({0, 16, backward}); // the densest case, larger
}
BENCHMARK(BM_LongLineFindAll)->Apply(LongLineArgs)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongLineReplaceAll)->Apply(LongLineReplaceArgs)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
