#pragma once
// The field tokens of one list line, as the list colourers cut it for token queries: one token per
// field (ParseMode 1), each with its kind, its byte offset in the line and its text without the
// blanks around it. The line is parsed on its own, as the start of a logical line.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class TColourerParser;
class TOrvColourer;

struct TListToken {
    int Kind = 0;  // 0: no token
    int Start = 0; // byte offset in the line
    std::string Text;
};

// Cuts line after line with one parser of the colourer, each line on its own: a scan over a list
// makes one parser, not one per line.
class TFieldTokenizer {
public:
    explicit TFieldTokenizer(TOrvColourer& Colourer);
    ~TFieldTokenizer();
    TFieldTokenizer(const TFieldTokenizer&) = delete;
    TFieldTokenizer& operator=(const TFieldTokenizer&) = delete;

    // Whether a token wanted: its kind and its text (a view into the line).
    using TWanted = std::function<bool(int Kind, std::string_view Text)>;
    // The leftmost token of Line that Wanted accepts; every token before it is read and passed over.
    std::optional<TListToken> FindToken(const std::string& Line, const TWanted& Wanted);

private:
    std::unique_ptr<TColourerParser> FParser;
};

// Every token of Line from the left.
std::vector<TListToken> FieldTokens(TOrvColourer& Colourer, const std::string& Line);

// The token that covers byte offset Col of Line; a token of kind 0 when none does.
TListToken FieldTokenAt(TOrvColourer& Colourer, const std::string& Line, int Col);

} // namespace quillon
