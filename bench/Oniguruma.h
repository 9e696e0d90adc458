#pragma once
// Oniguruma, the reference engine of the regular-expression benchmarks: a Shift-JIS pattern, searched
// for the longest match (every start tried, the longest of all taken) or for the first that its
// backtracking finds at the leftmost start.
#include <oniguruma.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

class TOniguruma {
public:
    explicit TOniguruma(const std::string& Pattern, bool Longest = true);
    ~TOniguruma();
    TOniguruma(const TOniguruma&) = delete;
    TOniguruma& operator=(const TOniguruma&) = delete;

    // Whether the pattern matches somewhere in Line.
    bool Search(std::string_view Line);
    // The first match [Start, End) at or after the byte offset From of Line; false when none.
    bool SearchFrom(std::string_view Line, std::size_t From, std::size_t& Start, std::size_t& End);

private:
    regex_t* FReg = nullptr;
    OnigRegion* FRegion = nullptr;
};

} // namespace quillon
