/*
 * Holds one compiled Shift-JIS pattern and one match region that every search overwrites. The
 * constructor builds both and the destructor frees both.
 */
#include "Oniguruma.h"

#include <stdexcept>

namespace quillon {

TOniguruma::TOniguruma(const std::string& Pattern, bool Longest) {
    OnigEncoding encodings[] = {ONIG_ENCODING_SJIS};
    onig_initialize(encodings, 1);
    OnigErrorInfo info;
    const auto* p = reinterpret_cast<const OnigUChar*>(Pattern.data());
    const OnigOptionType options = Longest ? ONIG_OPTION_FIND_LONGEST : ONIG_OPTION_NONE;
    // The region is not allocated when compilation fails.
    if (onig_new(&FReg, p, p + Pattern.size(), options, ONIG_ENCODING_SJIS, ONIG_SYNTAX_DEFAULT, &info) != ONIG_NORMAL)
        throw std::runtime_error("onig_new");
    FRegion = onig_region_new();
}

TOniguruma::~TOniguruma() {
    // The 1 frees the region struct along with its contents.
    onig_region_free(FRegion, 1);
    onig_free(FReg);
}

bool TOniguruma::Search(std::string_view Line) {
    std::size_t start = 0, end = 0;
    return SearchFrom(Line, 0, start, end);
}

bool TOniguruma::SearchFrom(std::string_view Line, std::size_t From, std::size_t& Start, std::size_t& End) {
    const auto* s = reinterpret_cast<const OnigUChar*>(Line.data());
    const auto* e = s + Line.size();
    // The whole line is the subject, so anchors see its real start. A negative result (no match or
    // an error) gives false.
    if (onig_search(FReg, s, e, s + From, e, FRegion, ONIG_OPTION_NONE) < 0) return false;
    // Group 0 holds the whole match, as byte offsets into Line.
    Start = static_cast<std::size_t>(FRegion->beg[0]);
    End = static_cast<std::size_t>(FRegion->end[0]);
    return true;
}

} // namespace quillon
