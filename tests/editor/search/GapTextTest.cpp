#include "GapText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quillon {
namespace {

// The gap text and a plain string agree byte for byte, through operator[], Find and the read side.
void ExpectSame(const TGapText& G, const std::string& S, bool Backward) {
    ASSERT_EQ(G.Size(), S.size());
    for (std::size_t i = 0; i < S.size(); ++i) ASSERT_EQ(G[i], S[i]) << "byte " << i;
    const std::string_view read = G.Read();
    ASSERT_EQ(read, std::string_view(S).substr(G.Base(), read.size()));
    if (Backward)
        EXPECT_EQ(G.Base(), 0U);
    else
        EXPECT_EQ(G.Base() + read.size(), S.size());
    for (std::size_t from = 0; from <= S.size(); ++from) {
        ASSERT_EQ(G.Find('x', from), S.find('x', from)) << from;
        // Bounded: only an x before the bound counts, the bound on either side of the gap.
        for (std::size_t before = from; before <= S.size() + 1; ++before) {
            const std::size_t at = S.find('x', from);
            ASSERT_EQ(G.Find('x', from, before), at < before ? at : std::string::npos) << from << " to " << before;
        }
    }
}

struct TGapOp {
    const char* Note;
    std::size_t Gap;         // where the gap goes first
    std::size_t Pos, Length; // the replaced bytes
    const char* With;        // their replacement
};

// Every edge of the gap: a replacement at the text's start and end, at the gap, across it, before
// and after it, longer than the gap holds (it grows), emptying the text; in both modes.
const TGapOp kOps[] = {
    {"at the start, gap at the start", 0, 0, 2, "xyz"},
    {"at the start, gap at the end", 10, 0, 3, ""},
    {"at the end, gap at the start", 0, 8, 2, "x"},
    {"at the end, gap at the end", 10, 10, 0, "tail x"},
    {"across the gap", 5, 3, 4, "x"},
    {"ending at the gap", 5, 2, 3, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
    {"starting at the gap", 5, 5, 3, "x"},
    {"before the gap", 8, 1, 2, "long x replacement"},
    {"after the gap", 2, 6, 3, "x"},
    {"the whole text", 4, 0, 10, ""},
    {"a gap past the end stops there", 99, 4, 1, "xy"},
};

TEST(GapText, ReplacementsAtTheEdgesOfTheGap) {
    for (const bool backward : {false, true})
        for (const TGapOp& op : kOps) {
            SCOPED_TRACE(std::string(op.Note) + (backward ? ", backward" : ", forward"));
            std::string s = "0123456789", taken = s;
            TGapText g(backward);
            g.Take(taken);
            EXPECT_TRUE(taken.empty());
            ExpectSame(g, s, backward);
            g.MoveGap(op.Gap);
            ExpectSame(g, s, backward);
            g.Replace(op.Pos, op.Length, op.With);
            s.replace(op.Pos, op.Length, op.With);
            ExpectSame(g, s, backward);
            g.MoveGap(0);
            ExpectSame(g, s, backward);
            g.MoveGap(s.size());
            ExpectSame(g, s, backward);
            EXPECT_EQ(std::move(g).Text(), s);
        }
}

// Replacements walking the text from one end to the other as replace-all makes them (forwards each
// after the last, backwards each before it), with the gap moved between them, against a string.
TEST(GapText, RandomWalksAsAString) {
    std::mt19937 rng(41);
    auto pick = [&rng](std::size_t N) { return static_cast<std::size_t>(rng() % N); };
    for (int round = 0; round < 200; ++round) {
        const bool backward = round % 2 == 1;
        std::string s;
        for (std::size_t n = pick(60); n > 0; --n) s += "abx"[pick(3)];
        std::string taken = s;
        TGapText g(backward);
        g.Take(taken);
        std::size_t at = backward ? s.size() : 0; // replacements go on from here
        for (int step = 0; step < 20; ++step) {
            const std::size_t pos = backward ? pick(at + 1) : at + pick(s.size() - at + 1);
            const std::size_t length = pick(std::min<std::size_t>(s.size() - pos, 4) + 1);
            const std::string with(pick(6), "xy"[pick(2)]);
            if (pick(2) == 0) g.MoveGap(pos + pick(3));
            g.Replace(pos, length, with);
            s.replace(pos, length, with);
            at = backward ? pos : pos + with.size();
            ExpectSame(g, s, backward);
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(std::move(g).Text(), s);
    }
}

} // namespace
} // namespace quillon
