// One tokenizer cuts line after line of a list as a parser made afresh for each line does: the golden
// sample of every list kind read down and up again (as item search scans), every token of every line.
#include "ListTokens.h"

#include "GoldenSamples.h"
#include "KindProperties.h"
#include "OrvColourer.h"
#include "RowStates.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// The reference: a parser of its own for Line, its tokens as it gives them.
std::vector<std::pair<int, std::string>> FreshTokens(TOrvColourer& Colourer, const std::string& Line) {
    std::vector<std::pair<int, std::string>> tokens;
    const std::unique_ptr<TColourerParser> parser = Colourer.CreateParserWithMode(pmSimple);
    parser->NewData(Line.c_str(), InitialRowState());
    while (int kind = parser->NextToken())
        tokens.emplace_back(kind, std::to_string(parser->SourcePos()) + ":" + parser->TokenString());
    return tokens;
}

TEST(FieldTokenizer, CutsEveryLineOfAListAsAFreshParserDoes) {
    for (const test::TSample& sample : test::GoldenSamples()) {
        SCOPED_TRACE(sample.Path.filename().string());
        const std::unique_ptr<TOrvColourer> colourer = CreateKindColourer(sample.Kind);
        if (!colourer) continue; // plain text has no fields
        TFieldTokenizer tokenizer(*colourer);
        std::vector<std::size_t> order(sample.Lines.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        order.insert(order.end(), order.rbegin(), order.rend());
        for (const std::size_t i : order) {
            const std::string& line = sample.Lines[i];
            std::vector<std::pair<int, std::string>> tokens;
            EXPECT_FALSE(tokenizer.FindToken(line, [&](int Kind, std::string_view Text) {
                tokens.emplace_back(Kind, std::to_string(Text.data() - line.data()) + ":" + std::string(Text));
                return false;
            }));
            ASSERT_EQ(tokens, FreshTokens(*colourer, line)) << "line " << i << ": " << line;
        }
    }
}

} // namespace
} // namespace quillon
