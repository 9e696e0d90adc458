/*
 * Runs a colourer's parser in simple mode over one line at a time to find or list its field
 * tokens. FieldTokens and FieldTokenAt both build on FindToken, passing a Wanted callback that
 * never accepts and collects each token on the way.
 */
#include "ListTokens.h"

#include "OrvColourer.h"
#include "RowStates.h"

namespace quillon {

TFieldTokenizer::TFieldTokenizer(TOrvColourer& Colourer) : FParser(Colourer.CreateParserWithMode(pmSimple)) {}

TFieldTokenizer::~TFieldTokenizer() = default;

std::optional<TListToken> TFieldTokenizer::FindToken(const std::string& Line, const TWanted& Wanted) {
    // Every line starts from the initial row state, so nothing carries over from the line parsed
    // before.
    FParser->NewData(Line.c_str(), InitialRowState());
    // A token kind of 0 from NextToken ends the scan.
    while (int kind = FParser->NextToken()) {
        const auto start = static_cast<std::size_t>(FParser->SourcePos());
        const std::string_view text =
            std::string_view(Line).substr(start, static_cast<std::size_t>(FParser->TokenLength()));
        if (Wanted(kind, text)) return TListToken{kind, static_cast<int>(start), std::string(text)};
    }
    return std::nullopt;
}

std::vector<TListToken> FieldTokens(TOrvColourer& Colourer, const std::string& Line) {
    std::vector<TListToken> tokens;
    TFieldTokenizer(Colourer).FindToken(Line, [&](int Kind, std::string_view Text) {
        // Text is a view into Line, so the pointer difference gives its byte offset.
        tokens.push_back({Kind, static_cast<int>(Text.data() - Line.data()), std::string(Text)});
        return false;
    });
    return tokens;
}

TListToken FieldTokenAt(TOrvColourer& Colourer, const std::string& Line, int Col) {
    for (TListToken& token : FieldTokens(Colourer, Line))
        if (token.Start <= Col && Col < token.Start + static_cast<int>(token.Text.size())) return token;
    // A default token has kind 0, start 0 and empty text.
    return {};
}

} // namespace quillon
