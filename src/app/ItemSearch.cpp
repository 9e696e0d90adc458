/*
 * Looks for a text in one chosen field of list lines, and keeps the search dialog's choices and
 * history in the settings store. Each scan turns the request into a TItemMatcher once, folding
 * case and compiling a regular expression if asked. ScanItems then walks rows by a step of +1 or
 * -1, cuts each line into field tokens through a TFieldTokenizer over the kind's colourer, and
 * stops at the first row where a token of the requested kind matches. FindItemFirst starts on the
 * caret row and reports a miss; Next and Prev start one row away and stay silent. A regular
 * expression that does not compile is caught and reported inside ScanItems.
 */
#include "ItemSearch.h"

#include "AnsiCase.h"
#include "AsciiText.h"
#include "Cp932.h"
#include "EditorUtils.h"
#include "LineRegExp.h"
#include "ListKinds.h"
#include "ListTokens.h"
#include "MessageBox.h"
#include "MotionColourer.h"
#include "PlainFind.h"
#include "REScanner.h"
#include "SettingsStore.h"

#include <memory>
#include <optional>

namespace quillon {

namespace {

constexpr const char* kOptionsSection = "SearchItemOptions";
constexpr const char* kHistorySection = "SearchItems";
constexpr const char* kTitle = "項目検索";

// Byte offsets of the occurrences of Text in S that start on a character, from the left, each
// search going on after the end of the one before.
std::vector<std::size_t> Occurrences(std::string_view S, std::string_view Text) {
    std::vector<std::size_t> found;
    if (Text.empty()) return found;
    std::size_t i = 0;
    while (i + Text.size() <= S.size()) {
        if (S.compare(i, Text.size(), Text) == 0) {
            found.push_back(i);
            i += Text.size();
        } else {
            i += IsLeadByte(S[i]) && i + 1 < S.size() ? 2 : 1;
        }
    }
    return found;
}

// The comparison of a request, prepared once per scan.
class TItemMatcher {
public:
    // Raises ERegExpParser for a regular expression that does not compile.
    explicit TItemMatcher(const TItemSearchRequest& Request)
        : FOptions(Request.ItemOptions),
          FText(Has(ioMatchCase) ? Request.ItemText : LowerCaseFileName(Request.ItemText)) {
        // Without ioRegExp no expression object exists, and Matches compares the folded text
        // directly. The pattern given below is the already folded FText.
        if (!Has(ioRegExp)) return;
        FRegExp = std::make_unique<TLineRegExp>();
        FRegExp->SetUseFuzzyCharDic(Has(ioFuzzy));
        FRegExp->SetRegExp(FText);
    }

    bool Matches(std::string_view Token) const {
        const std::string token = Has(ioMatchCase) ? std::string(Token) : LowerCaseFileName(Token);
        if (FRegExp) return RegExpMatches(token);
        // Exact mode needs the whole folded token to equal the text. The whole-word test is then
        // made at 1-based position 1 over the text's length.
        if (!Has(ioSubString)) return token == FText && (!Has(ioWholeWord) || IsWholeWord(token, 1, Length()));
        // Offsets are turned 1-based for IsWholeWord. The first hit that passes the word test, or
        // any hit without it, accepts the token.
        for (std::size_t at : Occurrences(token, FText))
            if (!Has(ioWholeWord) || IsWholeWord(token, static_cast<int>(at) + 1, Length())) return true;
        return false;
    }

private:
    bool Has(std::uint8_t Bit) const { return (FOptions & Bit) != 0; }
    int Length() const { return static_cast<int>(FText.size()); }
    bool RegExpMatches(const std::string& Token) const {
        int pos = 0, len = 0;
        // A match counts when Match returns above zero. Without ioSubString its length must equal
        // the token's, so the pattern "ab" does not accept "abc".
        return FRegExp->Match(Token, pos, len) > 0 && (Has(ioSubString) || len == static_cast<int>(Token.size()));
    }

    // The io bits of the request, taken over unchanged.
    std::uint8_t FOptions;
    std::string FText;
    std::unique_ptr<TLineRegExp> FRegExp;
};

// The leftmost field of kind Kind in Line that the matcher accepts.
std::optional<TListToken> FindInLine(TFieldTokenizer& Tokenizer, const std::string& Line, int Kind,
                                     const TItemMatcher& Matcher) {
    // The kind is tested first, so other fields skip the comparison. The first token the callback
    // accepts is the leftmost in the line.
    return Tokenizer.FindToken(
        Line, [&](int TokenKind, std::string_view Text) { return TokenKind == Kind && Matcher.Matches(Text); });
}

bool TextIsEmpty(const TLineSource& Lines) {
    std::string buffer;
    // One empty line counts as empty, the same as no lines at all; buffer is only scratch storage
    // for Line.
    return Lines.Count() == 0 || (Lines.Count() == 1 && Lines.Line(0, buffer).empty());
}

// Visits lines From, From + Step ... while inside the list. A regular expression that does not
// compile is reported and finds nothing.
bool ScanItems(const TLineSource& Lines, int From, int Step, TOrvColourer& Colourer, const TItemSearchRequest& Request,
               TItemHit& Hit, bool& Failed) {
    // Cleared first so that, after a false return, the caller can tell a failed compile from a
    // plain miss.
    Failed = false;
    try {
        // Built inside the try because the constructor can raise ERegExpParser.
        const TItemMatcher matcher(Request);
        TFieldTokenizer tokenizer(Colourer);
        std::string buffer, line; // the parser reads a line that ends with a NUL
        const int count = static_cast<int>(Lines.Count());
        // The loop ends once row leaves 0 to count - 1. A start of -1 or count scans nothing, so
        // Next from the last row or Prev from the first row finds nothing.
        for (int row = From; row >= 0 && row < count; row += Step) {
            line.assign(Lines.Line(static_cast<std::size_t>(row), buffer));
            if (std::optional<TListToken> token = FindInLine(tokenizer, line, Request.ItemKind, matcher)) {
                // Col and Length cover the whole token, even when only a part of it matched.
                Hit = {row, token->Start, static_cast<int>(token->Text.size())};
                return true;
            }
        }
    } catch (const ERegExpParser& e) {
        Messages().Show("項目検索中にエラーが発生しました。\r\n" + e.Message() + "\r\n(位置: " + IntToStr(e.ErrorPos) +
                            ")",
                        kTitle, TMsgIcon::Error, TMsgButtons::OK);
        Failed = true;
    }
    return false;
}

bool FindFrom(const TLineSource& Lines, int From, int Step, TOrvColourer& Colourer, const TItemSearchRequest& Request,
              TItemHit& Hit) {
    bool failed = false;
    // An empty text is not scanned. The failure flag is dropped here because ScanItems has already
    // shown any compile error, and Next and Prev report nothing on a miss.
    return !TextIsEmpty(Lines) && ScanItems(Lines, From, Step, Colourer, Request, Hit, failed);
}

} // namespace

int ItemKindOfChoice(int ListKind, int Index) {
    const std::vector<int>& fields = KindRecord(ListKind).ItemSearchFields;
    // An index outside the kind's list, negative ones included, gives mtAnyItem.
    return Index >= 0 && Index < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(Index)] : mtAnyItem;
}

TItemSearchOptions ReadItemSearchOptions(TSettingsStore& Store) {
    TItemSearchOptions options;
    options.WholeWord = Store.ReadBool(kOptionsSection, "WholeWord", false);
    options.MatchCase = Store.ReadBool(kOptionsSection, "MatchCase", false);
    options.RegExp = Store.ReadBool(kOptionsSection, "RegExp", false);
    options.Fuzzy = Store.ReadBool(kOptionsSection, "Fuzzy", false);
    options.SubString = Store.ReadBool(kOptionsSection, "SubString", false);
    options.SearchToken = Store.ReadInteger(kOptionsSection, "SearchToken", 0);
    options.Direction = Store.ReadInteger(kOptionsSection, "Direction", 1);
    // Stored values of 2 and above fall back to 1, which is down; other values are kept as stored.
    if (options.Direction >= 2) options.Direction = 1;
    return options;
}

void WriteItemSearchOptions(TSettingsStore& Store, const TItemSearchOptions& Options) {
    Store.WriteBool(kOptionsSection, "WholeWord", Options.WholeWord);
    Store.WriteBool(kOptionsSection, "MatchCase", Options.MatchCase);
    Store.WriteBool(kOptionsSection, "RegExp", Options.RegExp);
    Store.WriteBool(kOptionsSection, "Fuzzy", Options.Fuzzy);
    Store.WriteInteger(kOptionsSection, "Direction", Options.Direction);
    Store.WriteBool(kOptionsSection, "SubString", Options.SubString);
    Store.WriteInteger(kOptionsSection, "SearchToken", Options.SearchToken);
}

std::vector<std::string> ReadItemHistory(TSettingsStore& Store) {
    std::vector<std::string> history;
    const std::string text = Store.ReadString(kHistorySection, "ItemText", "");
    TLineReader lines(text);
    // Stops after kItemHistoryMax entries; skipped empty lines do not count toward that limit.
    for (std::string_view line; history.size() < static_cast<std::size_t>(kItemHistoryMax) && lines.Next(line);)
        if (!line.empty()) history.emplace_back(line);
    return history;
}

void WriteItemHistory(TSettingsStore& Store, const std::vector<std::string>& History) {
    std::string text;
    // Every entry, the last one too, is followed by CR LF, which the reader splits on.
    for (const std::string& item : History) text += item + "\r\n";
    Store.WriteString(kHistorySection, "ItemText", text);
}

void AddItemHistory(std::vector<std::string>& History, const std::string& Text) {
    // Only the first equal entry is removed, which keeps the list free of repeats as long as it
    // had none before.
    for (auto it = History.begin(); it != History.end(); ++it) {
        if (*it == Text) {
            History.erase(it);
            break;
        }
    }
    History.insert(History.begin(), Text);
    // The list grows by at most one, so removing one entry keeps it within kItemHistoryMax if it
    // was within it before.
    if (History.size() > static_cast<std::size_t>(kItemHistoryMax)) History.pop_back();
}

std::uint8_t ItemOptionsOf(const TItemSearchOptions& Options) {
    // RegExp replaces the bits set so far, so whole word is dropped for regular expressions and
    // Fuzzy counts only with them. WholeWord, RegExp, Fuzzy and MatchCase together give 2 | 4 | 1
    // = 7.
    std::uint8_t bits = Options.WholeWord ? ioWholeWord : 0;
    if (Options.RegExp) bits = Options.Fuzzy ? ioRegExp | ioFuzzy : ioRegExp;
    if (Options.MatchCase) bits |= ioMatchCase;
    if (Options.SubString) bits |= ioSubString;
    return bits;
}

// Dialog index 1 maps to idDown (0), and every other index maps to idUp (1).
std::uint8_t ItemDirectionOf(int DirectionIndex) { return DirectionIndex == 1 ? idDown : idUp; }

bool FindItemFirst(const TLineSource& Lines, int CaretRow, TOrvColourer& Colourer, const TItemSearchRequest& Request,
                   TItemHit& Hit) {
    if (TextIsEmpty(Lines)) return false;
    bool failed = false;
    // A direction that is neither value scans nothing and goes straight to the not-found message.
    const bool directed = Request.ItemDirection == idDown || Request.ItemDirection == idUp;
    const int step = Request.ItemDirection == idDown ? 1 : -1;
    // The scan includes the caret row itself, so a hit anywhere on that row counts, even to the
    // left of the caret.
    if (directed && ScanItems(Lines, CaretRow, step, Colourer, Request, Hit, failed)) return true;
    // The not-found message is skipped after a compile error, which ScanItems has already shown.
    if (!failed)
        Messages().Show("検索項目  ' " + Cp932ToUtf8(Request.ItemText) + " '\r\nは見つかりませんでした。", kTitle,
                        TMsgIcon::Information, TMsgButtons::OK);
    return false;
}

bool FindItemNext(const TLineSource& Lines, int CaretRow, TOrvColourer& Colourer, const TItemSearchRequest& Request,
                  TItemHit& Hit) {
    // Starts on the row below the caret, so the field already found on the caret row is not found
    // again.
    return FindFrom(Lines, CaretRow + 1, 1, Colourer, Request, Hit);
}

bool FindItemPrev(const TLineSource& Lines, int CaretRow, TOrvColourer& Colourer, const TItemSearchRequest& Request,
                  TItemHit& Hit) {
    // Starts on the row above the caret and moves up.
    return FindFrom(Lines, CaretRow - 1, -1, Colourer, Request, Hit);
}

bool CanFindItemNext(int ListKind, const TItemSearchRequest& Request) {
    // An empty ItemText means no search has been confirmed yet, so there is nothing to repeat.
    return KindOffers(ListKind, kcItemSearch) && !Request.ItemText.empty();
}

} // namespace quillon
