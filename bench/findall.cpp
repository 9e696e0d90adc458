// Collecting every match of one long line with patterns that read far from every place they try:
// over a line of "a" each match is one "a", but before taking it a search must rule out a longer
// match through the far-reaching alternative (".*Z", "a[^Z]*Z", "(a|b)*c"), which reads on to the
// line's end. The finder's FindAll (the collection that the editor's find marks and find-all run,
// through TEditorEx::CollectRegExp) beside Oniguruma's search-again loop, which searches again from
// the end of each match (a character on after an empty one) and so reads the rest of the line for
// every match. Lines of 16 KB, 64 KB, 256 KB and 1 MB: the time per byte stays flat as the line
// grows when the collection is linear, and grows with the line when it is quadratic. Oniguruma
// searches for the first match its backtracking finds at the leftmost start (".*Z" is tried to
// the end and back before "a"); its longest-match option tries every start for every search and
// does not finish at 16 KB. Here both find every "a". Oniguruma is left out at 1 MB: by its growth
// from 16 KB to 256 KB one collection there takes it about an hour.
//
// Replace-all over the same lines (BM_FarReplaceAll), forwards from the line's start and backwards
// from its end, wrapped and unwrapped, each "a" replaced by "b", and over a line of "aab " with
// "a[^Z]*Z|a" replaced by "": it stands for the one-at-a-time loop, which collects the line's matches
// again after each replacement, and it stays linear beside the collection of the same matches; so it
// does on a line whose search a NUL ends (BM_FarReplaceAllBeforeNul).
#include "EditorEx.h"
#include "LineRegExpEx.h"
#include "NullEditorHost.h"
#include "Oniguruma.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

namespace quillon {
namespace {

const char* const FarPatterns[] = {".*Z|a", "a[^Z]*Z|a", "(a|b)*c|a"};

void Report(benchmark::State& State, const char* Pattern, std::size_t Matches, std::size_t Bytes) {
    State.SetLabel(Pattern);
    State.counters["matches"] = static_cast<double>(Matches);
    State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(Bytes));
}

// Arguments: the pattern, the line's length in KB.
void BM_FarFindAll(benchmark::State& State) {
    const char* pattern = FarPatterns[State.range(0)];
    const std::string line(static_cast<std::size_t>(State.range(1)) << 10, 'a');
    TLineRegExpEx finder;
    finder.SetRegExp(pattern);
    TFindMatchList matches;
    for (auto _ : State) {
        matches.clear();
        finder.FindAll(line, matches);
    }
    Report(State, pattern, matches.size(), line.size());
}

void BM_FarOniguruma(benchmark::State& State) {
    const char* pattern = FarPatterns[State.range(0)];
    const std::string line(static_cast<std::size_t>(State.range(1)) << 10, 'a');
    TOniguruma onig(pattern, false);
    std::size_t matches = 0;
    for (auto _ : State) {
        matches = 0;
        std::size_t from = 0, start = 0, end = 0;
        while (from < line.size() && onig.SearchFrom(line, from, start, end)) {
            matches += end > start;
            from = end > start ? end : start + 1; // the line is single-byte
        }
    }
    Report(State, pattern, matches, line.size());
}

void FarArgs(benchmark::internal::Benchmark* B) {
    for (int p = 0; p < static_cast<int>(std::size(FarPatterns)); ++p)
        for (int kb : {16, 64, 256, 1024}) B->Args({p, kb});
}
void FarOnigurumaArgs(benchmark::internal::Benchmark* B) {
    for (int p = 0; p < static_cast<int>(std::size(FarPatterns)); ++p)
        for (int kb : {16, 64, 256}) B->Args({p, kb});
}

// One replace-all of Pattern by With over Text in an editor made afresh (not timed), from the text's
// start or, backwards, from its end; answers the count.
int ReplaceAllOnce(benchmark::State& State, const std::string& Text, const char* Pattern, const char* With,
                   bool Backward, bool Wrap) {
    State.PauseTiming();
    TNullHost host;
    TEditorEx editor;
    editor.SetHost(&host);
    editor.SetWordWrap(Wrap);
    editor.Lines().SetText(Text);
    editor.SetFindString(Pattern);
    editor.SetSearchOptions(sfoRegExp | sfoMatchCase);
    if (Backward) editor.SetSelStart(editor.GetTextLength());
    State.ResumeTiming();
    return editor.ReplaceAll(With, Backward);
}

// Arguments: the case (a pattern of FarPatterns over a's, or the last: "aab " lines), the line's
// length in KB, backwards, wrapped.
void BM_FarReplaceAll(benchmark::State& State) {
    const bool spaced = State.range(0) == static_cast<int64_t>(std::size(FarPatterns));
    const char* pattern = spaced ? "a[^Z]*Z|a" : FarPatterns[State.range(0)];
    const auto bytes = static_cast<std::size_t>(State.range(1)) << 10;
    const bool backward = State.range(2) != 0, wrap = State.range(3) != 0;
    std::string line;
    line.reserve(bytes + 4);
    while (line.size() < bytes) line += spaced ? "aab " : "aaaa";
    int count = 0;
    for (auto _ : State) count = ReplaceAllOnce(State, line, pattern, spaced ? "" : "b", backward, wrap);
    Report(State, pattern, static_cast<std::size_t>(count), line.size());
    State.SetLabel(std::string(pattern) + (spaced ? " on aab" : "") + (backward ? " backward" : " forward") +
                   (wrap ? "" : " unwrapped"));
}

// The same far-reading pattern over many short lines (62 a's and CR LF each), wrapped: each line's
// kept states are its own, so the time grows with the text, not with its lines times the text.
// Arguments: the text's length in KB, backwards.
void BM_FarReplaceAllLines(benchmark::State& State) {
    const char* pattern = FarPatterns[0];
    const auto bytes = static_cast<std::size_t>(State.range(0)) << 10;
    const bool backward = State.range(1) != 0;
    std::string text;
    text.reserve(bytes + 64);
    while (text.size() < bytes) text += std::string(62, 'a') + "\r\n";
    int count = 0;
    for (auto _ : State) count = ReplaceAllOnce(State, text, pattern, "b", backward, true);
    Report(State, pattern, static_cast<std::size_t>(count), text.size());
    State.SetLabel(std::string(pattern) + " on 64-byte lines" + (backward ? " backward" : " forward"));
}

// The far-reading pattern over a wrapped line of a's whose search a NUL 10 bytes before its end
// ends: the line's kept states are read up to the NUL, so the time per byte stays flat as on a line
// without one. Arguments: the line's length in KB, backwards.
void BM_FarReplaceAllBeforeNul(benchmark::State& State) {
    const char* pattern = FarPatterns[0];
    std::string line(static_cast<std::size_t>(State.range(0)) << 10, 'a');
    line[line.size() - 10] = '\0';
    const bool backward = State.range(1) != 0;
    int count = 0;
    for (auto _ : State) count = ReplaceAllOnce(State, line, pattern, "b", backward, true);
    Report(State, pattern, static_cast<std::size_t>(count), line.size());
    State.SetLabel(std::string(pattern) + " before a NUL" + (backward ? " backward" : " forward"));
}

void FarReplaceArgs(benchmark::internal::Benchmark* B) {
    for (int wrap : {1, 0})
        for (int p = 0; p <= static_cast<int>(std::size(FarPatterns)); ++p)
            for (int backward : {0, 1})
                for (int kb : {16, 64, 256, 1024}) B->Args({p, kb, backward, wrap});
}

BENCHMARK(BM_FarFindAll)->Apply(FarArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarReplaceAll)->Apply(FarReplaceArgs)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarReplaceAllBeforeNul)
    ->ArgsProduct({{4, 16, 64, 256}, {0, 1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarReplaceAllLines)->ArgsProduct({{64, 256, 1024}, {0, 1}})->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarOniguruma)->Apply(FarOnigurumaArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillon

BENCHMARK_MAIN();
