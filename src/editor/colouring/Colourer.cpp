/*
 * Splits one row of text at a time into kinded tokens for colouring, and holds the colour settings
 * a colourer exposes. TColourerColor carries a background colour, a text colour and a style, and
 * fires Changed when one of them changes. Bracket items own such a colour, and TColourer routes
 * the changes of its brackets and its reserve colour into one notify event list. A parser is
 * loaded per row by NewData with the state the row before left behind; each NextToken call then
 * skips blanks, chooses a method by continuation, open bracket or a per-byte table, and moves
 * FRunPtr to the token's end. HasItalic and SetColourerColors walk an object's properties to read
 * or write each TColourerColor they find.
 */
#include "Colourer.h"

#include "Cp932.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quillon {
namespace {

using Byte = unsigned char;

// NUL, LF and CR all end a row, so every scanning loop that tests this stops at a row break as
// well as at the end of the buffer.
bool IsRowEnd(char c) { return c == '\0' || c == '\n' || c == '\r'; }
bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }
// Only ASCII digits, letters and the underscore count; no byte of 0x80 or above matches, so a
// double-byte character always ends an ANK run.
bool IsAnk(char c) { return IsDigitByte(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsHexDigit(char c) { return IsDigitByte(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool InRange(Byte b, Byte lo, Byte hi) { return b >= lo && b <= hi; }

// The NUL test is needed because strchr also finds the terminating NUL of its set; without it the
// row end would count as a URL character and the scan would run past the end of the text.
bool IsUrlChar(char c) { return IsAnk(c) || (c != '\0' && std::strchr("#%&+-./:=?~", c) != nullptr); }

// Text at p begins with s (p is NUL-terminated).
bool StartsWith(const char* p, const std::string& s) { return std::strncmp(p, s.c_str(), s.size()) == 0; }

// A symbol among the characters of lead 0x82 and 0x83.
bool IsDBSymbolTrail(Byte lead, Byte trail) {
    if (lead == 0x82)
        return InRange(trail, 0x40, 0x4E) || InRange(trail, 0x59, 0x5F) || InRange(trail, 0x7A, 0x80) ||
               InRange(trail, 0x9B, 0x9E) || InRange(trail, 0xF2, 0xFF);
    // For every lead byte other than 0x82 and 0x83 the answer is false, so callers may pass any
    // lead byte.
    return lead == 0x83 && InRange(trail, 0x97, 0xF0);
}

// KanjiProc keeps taking characters while the current byte falls in either of these two lead
// ranges.
bool IsKanjiLead(Byte b) { return InRange(b, 0x88, 0x9F) || InRange(b, 0xE0, 0xFC); }

// The double-byte character at p is lead + one of the trails in [lo, hi].
bool IsPair(const char* p, Byte lead, Byte lo, Byte hi) {
    // p[1] is read only when p[0] matches the lead; every lo used here is at least 0x40, so a NUL,
    // LF or CR in the trail position never matches.
    return static_cast<Byte>(p[0]) == lead && InRange(static_cast<Byte>(p[1]), lo, hi);
}
bool IsFullDigit(const char* p) { return IsPair(p, 0x82, 0x4F, 0x58); }
bool IsFullLetter(const char* p) { return IsPair(p, 0x82, 0x60, 0x79) || IsPair(p, 0x82, 0x81, 0x9A); }
bool IsHiragana(const char* p) { return IsPair(p, 0x82, 0x9F, 0xF1); }
bool IsKatakana(const char* p) { return IsPair(p, 0x83, 0x40, 0x96); }
// The prolonged sound mark ー and the full-width hyphen-minus －.
bool IsProlong(const char* p) { return IsPair(p, 0x81, 0x5B, 0x5B) || IsPair(p, 0x81, 0x7C, 0x7C); }
// The full-width comma and full stop, which continue a run of full-width digits.
bool IsDigitPunct(const char* p) { return IsPair(p, 0x81, 0x43, 0x44); }

} // namespace

// Needs the same NUL test as IsUrlChar, for the same reason: strchr would otherwise match the
// terminator.
bool IsMailChar(char c) { return IsAnk(c) || (c != '\0' && std::strchr("!$%&*,-./;=?@^~", c) != nullptr); }

// ---- TColourerColor

const TClassInfo& TColourerColor::StaticClassInfo() {
    // Properties are listed with their setters, so streamed or enumerated writes go through
    // SetBkColor, SetColor and SetStyle and fire Changed; Style is a set over the four named font
    // styles.
    static const TClassInfo info{"TColourerColor",
                                 &TNotifyPersistent::StaticClassInfo(),
                                 {ColorProp("BkColor", &TColourerColor::BkColor, &TColourerColor::SetBkColor),
                                  ColorProp("Color", &TColourerColor::Color, &TColourerColor::SetColor),
                                  SetProp("Style", &TColourerColor::Style, &TColourerColor::SetStyle,
                                          {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"})}};
    return info;
}

void TColourerColor::SetBkColor(TColor Value) {
    // Writing the current value fires nothing, so listeners hear only about real changes; the
    // other two setters follow the same rule.
    if (FBkColor == Value) return;
    FBkColor = Value;
    Changed();
}

void TColourerColor::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}

void TColourerColor::SetStyle(TFontStyles Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}

void TColourerColor::Assign(const TPersistent& Source) {
    auto* source = dynamic_cast<const TColourerColor*>(&Source);
    // A source of another class goes to the base Assign; a TColourerColor source copies all three
    // fields and fires Changed once, even when nothing differed.
    if (!source) return TNotifyPersistent::Assign(Source);
    FBkColor = source->FBkColor;
    FColor = source->FColor;
    FStyle = source->FStyle;
    Changed();
}

// ---- bracket items and collection

const TClassInfo& TColourerColorItem::StaticClassInfo() {
    static const TClassInfo info{"TColourerColorItem",
                                 &TCollectionItem::StaticClassInfo(),
                                 {ObjProp("ItemColor", &TColourerColorItem::ItemColor)}};
    return info;
}

TColourerColorItem::TColourerColorItem(TCollection* Collection)
    : TCollectionItem(Collection), FItemColor(std::make_unique<TColourerColor>()) {
    // A colour gets hooked only when its collection is a TNotifyCollection; a change to the colour
    // is then reported through that collection's changed handler.
    if (auto* notify = dynamic_cast<TNotifyCollection*>(Collection)) FItemColor->OnChange = notify->ChangedHandler();
}

void TColourerColorItem::Assign(const TPersistent& Source) {
    auto* source = dynamic_cast<const TColourerColorItem*>(&Source);
    if (!source) return TCollectionItem::Assign(Source);
    FItemColor->Assign(source->ItemColor());
}

const TClassInfo& TColourerBracketItem::StaticClassInfo() {
    static const TClassInfo info{
        "TColourerBracketItem",
        &TColourerColorItem::StaticClassInfo(),
        {StrProp("LeftBracket", &TColourerBracketItem::LeftBracket, &TColourerBracketItem::SetLeftBracket),
         StrProp("RightBracket", &TColourerBracketItem::RightBracket, &TColourerBracketItem::SetRightBracket)}};
    return info;
}

void TColourerBracketItem::Assign(const TPersistent& Source) {
    // The bracket strings are copied before the base Assign copies the colour, so the Changed that
    // copy fires already sees the new brackets; a source of another class copies no strings.
    if (auto* source = dynamic_cast<const TColourerBracketItem*>(&Source)) {
        FLeftBracket = source->FLeftBracket;
        FRightBracket = source->FRightBracket;
    }
    TColourerColorItem::Assign(Source);
}

const TClassInfo& TColourerBracketCollection::StaticClassInfo() {
    static const TClassInfo info{"TColourerBracketCollection", &TNotifyCollection::StaticClassInfo(), {}};
    return info;
}

TCollectionItem& TColourerBracketCollection::Add() {
    // Add throws once Count has reached MaxBrackets, and both AddBracket and Assign add through
    // it, so the collection never holds more than MaxBrackets items.
    if (Count() >= MaxBrackets)
        throw Exception("TColourerBracketCollection\r\nYou can not add item over " + std::to_string(MaxBrackets));
    return TNotifyCollection::Add();
}

TColourerBracketItem& TColourerBracketCollection::AddBracket(const std::string& Left, const std::string& Right) {
    // The cast relies on CreateItem below making every item a TColourerBracketItem.
    auto& item = static_cast<TColourerBracketItem&>(Add());
    item.SetLeftBracket(Left);
    item.SetRightBracket(Right);
    return item;
}

void TColourerBracketCollection::Assign(const TPersistent& Source) {
    auto* source = dynamic_cast<const TColourerBracketCollection*>(&Source);
    if (!source) return TNotifyCollection::Assign(Source);
    if (source == this) return; // clearing first would lose every bracket
    // The guard calls EndUpdate on every way out of Assign, including an exception from Add or an
    // item's Assign, so Clear and the adds all run between BeginUpdate and EndUpdate.
    struct TUpdate {
        TCollection& c;
        ~TUpdate() { c.EndUpdate(); }
    } update{*this};
    BeginUpdate();
    Clear();
    for (int i = 0; i < source->Count(); ++i) Add().Assign(source->Items(i));
}

std::unique_ptr<TCollectionItem> TColourerBracketCollection::CreateItem() {
    return std::make_unique<TColourerBracketItem>(this);
}

// ---- TColourer

const TClassInfo& TColourer::StaticClassInfo() {
    // Brackets and Reserve are published as owned objects; ReserveWordList is published as a
    // string list written through SetReserveWordList.
    static const TClassInfo info{
        "TColourer",
        &TFileExtComponent::StaticClassInfo(),
        {ObjProp("Brackets", &TColourer::Brackets), ObjProp("Reserve", &TColourer::Reserve),
         ListProp<TStringList>("ReserveWordList", &TColourer::ReserveWordList, &TColourer::SetReserveWordList)}};
    return info;
}

TColourer::TColourer(TComponent* Owner) : TColourer(Owner, std::make_unique<TColourerBracketCollection>(this)) {}

// Accepts any bracket collection, so a caller may supply one of a derived class; the one-argument
// constructor supplies a plain TColourerBracketCollection.
TColourer::TColourer(TComponent* Owner, std::unique_ptr<TColourerBracketCollection> Brackets)
    : TFileExtComponent(Owner), FNotifyEventList(std::make_unique<TNotifyEventList>(this)),
      FBrackets(std::move(Brackets)) {
    // A change to any bracket reaches the colourer's event list through the collection's OnChange;
    // CreateColourerColor hooks the reserve colour to the same list.
    FBrackets->OnChange = FNotifyEventList->ChangedHandler();
    FReserve = CreateColourerColor();
}

TColourer::~TColourer() = default;

// The returned colour reports to FNotifyEventList, which therefore has to exist first; the
// constructor builds it in its initialiser list, before its body calls this.
std::unique_ptr<TColourerColor> TColourer::CreateColourerColor() {
    auto color = std::make_unique<TColourerColor>();
    color->OnChange = FNotifyEventList->ChangedHandler();
    return color;
}

void TColourer::SetReserveWordList(const TStringList& Value) {
    FReserveWordList.Assign(Value);
    // No comparison is made, so every call notifies, even when Value equals the current list.
    FNotifyEventList->ChangedProc(this);
}

bool TColourer::HasItalic(TPersistent& Instance) {
    // FItalic is reset here and HasItalicProc only ever sets it true, so the result is true when
    // any TColourerColor that EnumProperties visits has fsItalic.
    FItalic = false;
    EnumProperties(Instance, [this](TPersistent& instance, const TPropInfo& prop) { HasItalicProc(instance, prop); });
    return FItalic;
}

void TColourer::SetColourerColors(TPersistent& Instance, const TColourerColor& Color, int Mask) {
    // The source and mask reach SetColourerColorProc through members because the callback only
    // gets an instance and a property; clearing FColorSource afterwards makes any later call of
    // that callback do nothing.
    FColorSource = &Color;
    FColorMask = Mask;
    EnumProperties(Instance,
                   [this](TPersistent& instance, const TPropInfo& prop) { SetColourerColorProc(instance, prop); });
    FColorSource = nullptr;
}

namespace {
TColourerColor* ColourerColorOf(TPersistent& Instance, const TPropInfo& Prop) {
    // Only object properties can hold a colour, so GetObject is never called for other kinds.
    if (Prop.Kind != TPropKind::Object) return nullptr;
    return dynamic_cast<TColourerColor*>(&Prop.GetObject(Instance));
}
} // namespace

void TColourer::HasItalicProc(TPersistent& Instance, const TPropInfo& Prop) {
    if (TColourerColor* color = ColourerColorOf(Instance, Prop))
        if (HasStyle(color->Style(), fsItalic)) FItalic = true;
}

void TColourer::SetColourerColorProc(TPersistent& Instance, const TPropInfo& Prop) {
    TColourerColor* color = ColourerColorOf(Instance, Prop);
    if (!color || !FColorSource) return;
    // Mask bits: 1 background, 2 text colour, 4 style; e.g. Mask 3 copies both colours and leaves
    // every style as it was. The setters skip equal values, so unchanged colours fire nothing.
    if (FColorMask & 1) color->SetBkColor(FColorSource->BkColor());
    if (FColorMask & 2) color->SetColor(FColorSource->Color());
    if (FColorMask & 4) color->SetStyle(FColorSource->Style());
}

// ---- TColourerParser

const TColourerParser::TMethodTables& TColourerParser::BaseMethodTables() {
    // Built once, on first use. Order matters: digits are tested before IsAnk, which accepts
    // digits too, so a leading digit starts a number; any byte no branch claims is a one-byte
    // symbol.
    static const TMethodTables tables = [] {
        TMethodTables t;
        for (int b = 0; b < 256; ++b) {
            TProc proc = &TColourerParser::SymbolProc;
            if (b == 0x00)
                proc = &TColourerParser::NullProc;
            else if (b == 0x09)
                proc = &TColourerParser::TabProc;
            else if (b == 0x0A)
                proc = &TColourerParser::LFProc;
            else if (b == 0x0D)
                proc = &TColourerParser::CRProc;
            else if (IsDigitByte(static_cast<char>(b)))
                proc = &TColourerParser::NumberProc;
            else if (IsAnk(static_cast<char>(b)))
                proc = &TColourerParser::AnkProc;
            else if (b == 0x81 || InRange(static_cast<Byte>(b), 0x84, 0x87))
                proc = &TColourerParser::DBSymbolProc;
            else if (b == 0x82 || b == 0x83)
                proc = &TColourerParser::DBProc;
            else if (IsKanjiLead(static_cast<Byte>(b)))
                proc = &TColourerParser::KanjiProc;
            else if (InRange(static_cast<Byte>(b), 0xA1, 0xA5))
                proc = &TColourerParser::KanaSymbolProc;
            else if (InRange(static_cast<Byte>(b), 0xA6, 0xDF))
                proc = &TColourerParser::KanaProc;
            t.Method[b] = proc;
            // Token maps a token kind to the method that carries it on after a wrap; each kind not
            // set below stays SymbolProc.
            t.Token[b] = &TColourerParser::SymbolProc;
        }
        auto kinds = [&t](std::initializer_list<int> list, TProc proc) {
            for (int k : list) t.Token[k] = proc;
        };
        kinds({tkInteger, tkFloat}, &TColourerParser::NumberProc);
        kinds({tkBracket}, &TColourerParser::BracketProc);
        kinds({tkComment}, &TColourerParser::CommentProc);
        kinds({tkReserveWord}, &TColourerParser::ReserveWordProc);
        kinds({tkAnk}, &TColourerParser::AnkProc);
        kinds({tkDBSymbol}, &TColourerParser::DBSymbolProc);
        // One method carries on all four double-byte run kinds, because DBProc classifies the
        // character again on each call.
        kinds({tkDBDigit, tkDBLetter, tkHiragana, tkKatakana}, &TColourerParser::DBProc);
        kinds({tkKanji}, &TColourerParser::KanjiProc);
        kinds({tkKanaSymbol}, &TColourerParser::KanaSymbolProc);
        kinds({tkKana}, &TColourerParser::KanaProc);
        kinds({tkUrl}, &TColourerParser::UrlProc);
        kinds({tkMail}, &TColourerParser::MailProc);
        kinds({tkHex}, &TColourerParser::HexProc);
        kinds({tkSingleQuoted}, &TColourerParser::SingleQuotationProc);
        kinds({tkDoubleQuoted}, &TColourerParser::DoubleQuotationProc);
        return t;
    }();
    return tables;
}

TColourerParser::TColourerParser(TColourer* Colourer) : FColourer(Colourer) {
    if (!Colourer) throw Exception("TColourerParser.Create need instance of TColourer");
    const TMethodTables& base = BaseMethodTables();
    // Each parser copies both base tables, so changing an entry in one parser's tables leaves the
    // shared tables and other parsers as they were.
    std::copy(std::begin(base.Method), std::end(base.Method), std::begin(FMethodTable));
    std::copy(std::begin(base.Token), std::end(base.Token), std::begin(FTokenMethodTable));
}

void TColourerParser::NewData(const char* Text, const TRowAttributeData& Data) {
    // All pointers start at the row's first byte. The mail limit, the cut marks and
    // FLastBracketIndex belong to this row alone; everything else comes from Data.
    FBuffer = FNextPtr = FTokenPtr = Text;
    FRunPtr = Text;
    FNoMailBefore = nullptr;
    FCut = nullptr;
    FCutPair = false;
    FLastBracketIndex = biNotComputed;
    FRowAttribute = Data.RowAttribute;
    FPrevRowAttribute = Data.PrevRowAttribute;
    FBracketIndex = Data.BracketIndex;
    FFieldIndex = Data.FieldIndex;
    FRemain = Data.Remain;
    FParseValue = Data.ParseValue;
    FContinuedToken = Data.ContinuedToken;
    FParseFlag = Data.ParseFlag;
    FDataStr = Data.DataStr;
}

int TColourerParser::NextToken() {
    SkipSpaces();
    FRunPtr = FTokenPtr = FNextPtr;
    // The order below is the priority: row end first, then a token cut by the wrap, then an open
    // bracket, then the byte table. FContinued tells the quote methods and IsReserveWord that this
    // token is a continuation.
    FContinued = FContinuedToken != 0;
    if (IsRowEnd(*FRunPtr))
        FTokenKind = tkEnd;
    else if (FContinuedToken != 0)
        ContinuedTokenProc();
    else if (FBracketIndex >= 0)
        BracketProc();
    else
        DispatchProc();
    // FNextPtr is where the next call starts, and together with FTokenPtr it bounds the text that
    // IsReserveWord looks up.
    FNextPtr = FRunPtr;
    return FTokenKind;
}

void TColourerParser::SkipSpaces() {
    // What goes on over a wrap (a cut token, the inside of a bracket) goes on from the row's first
    // byte, blanks and all, as it does in the line unwrapped.
    if (FContinuedToken != 0 || (FNextPtr == FBuffer && FBracketIndex >= 0 && FPrevRowAttribute == raWrapped)) return;
    while (*FNextPtr != '\0' && static_cast<Byte>(*FNextPtr) <= 32 && *FNextPtr != '\t') ++FNextPtr;
}

void TColourerParser::ContinuedTokenProc() {
    // A positive Remain is the length of the token's rest in this row; e.g. Remain 3 on "abc def"
    // gives "abc" with the continued kind.
    if (FRemain > 0) {
        FTokenKind = FContinuedToken;
        // The rest of the token lies in this row: never past its end.
        for (int i = 0; i < FRemain && !IsRowEnd(*FRunPtr); ++i) ++FRunPtr;
        if (FContinuedToken == tkBracket) {
            FLastBracketIndex = FBracketIndex;
            // A continued bracket is closed within the counted bytes, so no bracket stays open
            // after it.
            FBracketIndex = biNone;
        }
    } else {
        // A negative Remain: the bytes that finish what the wrap cut (the rest of a left bracket, the
        // second quote of a doubled pair) come first, then the kind's method reads on (the inside of
        // the bracket, the rest of the quoted text).
        for (int i = FRemain; i < 0 && !IsRowEnd(*FRunPtr); ++i) ++FRunPtr;
        const TProc proc = FTokenMethodTable[FContinuedToken];
        (this->*proc)();
    }
    // Cleared so that later calls on this row scan normally.
    FContinuedToken = 0;
    FRemain = 0;
}

void TColourerParser::DispatchProc() {
    // A left bracket is looked for only when no bracket is open, and before the byte table, so a
    // bracket start wins over any other token beginning at the same byte.
    if (FBracketIndex == biNone && IsLeftBracket())
        BracketProc();
    else
        CallMethodTable();
}

TColourerBracketItem* TColourerParser::BracketAt(int Index) const {
    const TColourerBracketCollection& brackets = FColourer->Brackets();
    return Index >= 0 && Index < brackets.Count() ? &brackets.Item(Index) : nullptr;
}

bool TColourerParser::IsLeftBracket() {
    const TColourerBracketCollection& brackets = FColourer->Brackets();
    for (int i = 0; i < brackets.Count(); ++i) {
        const std::string& left = brackets.Item(i).LeftBracket();
        if (!left.empty() && StartsWith(FRunPtr, left)) {
            FBracketIndex = i;
            FRunPtr += left.size();
            return true;
        }
    }
    return false;
}

void TColourerParser::BracketProc() {
    TColourerBracketItem* bracket = BracketAt(FBracketIndex);
    // Without a usable right string the token is tkEnd and FRunPtr does not move.
    if (!bracket || bracket->RightBracket().empty()) {
        FTokenKind = tkEnd;
        return;
    }
    FTokenKind = tkBracket;
    FLastBracketIndex = FBracketIndex;
    const std::string& right = bracket->RightBracket();
    // When the row ends first, FBracketIndex keeps the bracket's index. StepChar moves by whole
    // characters, so a right bracket is never matched starting on a trail byte.
    while (!IsRowEnd(*FRunPtr)) {
        if (StartsWith(FRunPtr, right)) {
            FRunPtr += right.size();
            FBracketIndex = biNone;
            return;
        }
        StepChar();
    }
}

// A lead byte just before a row end moves only one byte, so the step never passes the terminator.
void TColourerParser::StepChar() { FRunPtr += IsLeadByte(*FRunPtr) && !IsRowEnd(FRunPtr[1]) ? 2 : 1; }

bool TColourerParser::IsMail() {
    // A start inside a run already found to hold no address is refused at once, so a long run is
    // scanned once, not once per byte.
    if (!IsMailChar(*FRunPtr) || *FRunPtr == '@' || FRunPtr < FNoMailBefore) return false;
    bool at = false;
    const char* p = FRunPtr + 1;
    for (; IsMailChar(*p); ++p) {
        if (*p == '@')
            at = true;
        else if (*p == '.' && at) {
            FRunPtr = p + 1;
            return true;
        }
    }
    // An address from a later start in this run would be one from this start too.
    FNoMailBefore = p;
    return false;
}

void TColourerParser::MailProc() {
    FTokenKind = tkMail;
    while (IsMailChar(*FRunPtr)) ++FRunPtr;
}

bool TColourerParser::IsUrl() {
    static const char* const prefixes[] = {"http:", "https:", "ftp:", "www."};
    for (const char* prefix : prefixes)
        if (std::strncmp(FRunPtr, prefix, std::strlen(prefix)) == 0) {
            FRunPtr += std::strlen(prefix);
            return true;
        }
    return false;
}

void TColourerParser::UrlProc() {
    FTokenKind = tkUrl;
    while (IsUrlChar(*FRunPtr)) ++FRunPtr;
}

void TColourerParser::ReserveWordProc() {
    // The token's extent is whatever the byte table's method scans; only its kind is changed.
    CallMethodTable();
    FTokenKind = tkReserveWord;
}

void TColourerParser::NullProc() { FTokenKind = tkEnd; }

void TColourerParser::TabProc() {
    FTokenKind = tkTab;
    ++FRunPtr;
}

void TColourerParser::LFProc() {
    FTokenKind = tkEnd;
    ++FRunPtr;
}

void TColourerParser::CRProc() {
    FTokenKind = tkEnd;
    ++FRunPtr;
    // A CR followed by LF is taken as one row break.
    if (*FRunPtr == '\n') ++FRunPtr;
}

void TColourerParser::CommentProc() {
    FTokenKind = tkComment;
    while (!IsRowEnd(*FRunPtr)) ++FRunPtr;
}

void TColourerParser::HexProc() {
    FTokenKind = tkHex;
    while (IsHexDigit(*FRunPtr)) ++FRunPtr;
}

void TColourerParser::NumberProc() {
    auto digits = [this] {
        while (IsDigitByte(*FRunPtr)) ++FRunPtr;
    };
    auto exponent = [&] {
        ++FRunPtr; // E or e
        if (*FRunPtr == '+' || *FRunPtr == '-') ++FRunPtr;
        digits();
    };
    // E.g. "12" is tkInteger; "12.5e-3" is a single tkFloat: digits, point, digits, 'e', sign,
    // digits. A point may be followed by the exponent directly, as in "12.e5".
    FTokenKind = tkInteger;
    digits();
    if (*FRunPtr == '.') {
        FTokenKind = tkFloat;
        ++FRunPtr;
        if (!IsDigitByte(*FRunPtr) && *FRunPtr != 'E' && *FRunPtr != 'e') {
            --FRunPtr; // the point is not part of the number
            return;
        }
        digits();
        if (*FRunPtr == 'E' || *FRunPtr == 'e') exponent();
    } else if (*FRunPtr == 'E' || *FRunPtr == 'e') {
        FTokenKind = tkFloat;
        exponent();
    }
}

void TColourerParser::AnkProc() {
    FTokenKind = tkAnk;
    while (IsAnk(*FRunPtr)) ++FRunPtr;
}

void TColourerParser::DBSymbolProc() {
    FTokenKind = tkDBSymbol;
    Byte lead = static_cast<Byte>(FRunPtr[0]);
    if (IsRowEnd(FRunPtr[1])) { // a lead byte at the end of the row goes alone
        if (!IsRowEnd(*FRunPtr)) ++FRunPtr;
        return;
    }
    // From the byte table this method is reached only for leads that always take two bytes; for
    // 0x82 and 0x83 the trail must pass IsDBSymbolTrail.
    if (lead == 0x81 || InRange(lead, 0x84, 0x87) || IsDBSymbolTrail(lead, static_cast<Byte>(FRunPtr[1]))) FRunPtr += 2;
}

void TColourerParser::DBProc() {
    // A run takes its first character and then every following character of the same class or its
    // joiner: digits take the comma and full stop, kana take the prolong marks, letters take none.
    auto run = [this](int kind, bool (*same)(const char*), bool (*joiner)(const char*)) {
        FTokenKind = kind;
        FRunPtr += 2;
        while (same(FRunPtr) || joiner(FRunPtr)) FRunPtr += 2;
    };
    Byte lead = static_cast<Byte>(FRunPtr[0]);
    if (IsFullDigit(FRunPtr))
        run(tkDBDigit, IsFullDigit, IsDigitPunct);
    else if (IsFullLetter(FRunPtr))
        run(tkDBLetter, IsFullLetter, [](const char*) { return false; });
    else if (IsHiragana(FRunPtr))
        run(tkHiragana, IsHiragana, IsProlong);
    else if (IsKatakana(FRunPtr))
        run(tkKatakana, IsKatakana, IsProlong);
    else if ((lead == 0x82 || lead == 0x83) && IsDBSymbolTrail(lead, static_cast<Byte>(FRunPtr[1]))) {
        FTokenKind = tkDBSymbol;
        FRunPtr += 2;
    } else if (lead == 0x82 || lead == 0x83) {
        // A trail byte outside the recognised ranges: the lead byte alone, as a symbol.
        FTokenKind = tkSymbol;
        ++FRunPtr;
    } else {
        // A continuation that does not start with one of these characters: scan it afresh.
        CallMethodTable();
    }
}

void TColourerParser::KanjiProc() {
    FTokenKind = tkKanji;
    while (IsKanjiLead(static_cast<Byte>(*FRunPtr))) {
        ++FRunPtr;
        // A trail byte below 0x40 is not taken, and that byte starts the next token.
        if (static_cast<Byte>(*FRunPtr) >= 0x40) ++FRunPtr;
    }
}

// Each kana symbol is a token of its own, while KanaProc below joins a whole run of kana.
void TColourerParser::KanaSymbolProc() {
    FTokenKind = tkKanaSymbol;
    if (InRange(static_cast<Byte>(*FRunPtr), 0xA1, 0xA5)) ++FRunPtr;
}

void TColourerParser::KanaProc() {
    FTokenKind = tkKana;
    while (InRange(static_cast<Byte>(*FRunPtr), 0xA6, 0xDF)) ++FRunPtr;
}

void TColourerParser::SymbolProc() {
    FTokenKind = tkSymbol;
    if (!IsRowEnd(*FRunPtr)) ++FRunPtr;
}

void TColourerParser::ScanQuoted(char Quote) {
    // A doubled quote stands for one quote inside the text and does not end it, so 'it''s' is one
    // token. An unclosed quote runs to the row end.
    while (!IsRowEnd(*FRunPtr)) {
        if (*FRunPtr == Quote) {
            ++FRunPtr;
            if (*FRunPtr != Quote) return;
            // When the pair's second quote lies at FCut, FCutPair records that the cut fell inside
            // a doubled quote.
            if (FRunPtr == FCut) FCutPair = true;
            ++FRunPtr;
        } else {
            StepChar();
        }
    }
}

void TColourerParser::SingleQuotationProc() {
    FTokenKind = tkSingleQuoted;
    // On a continuation the opening quote was in the row before, so no byte is skipped here.
    if (!FContinued) ++FRunPtr;
    ScanQuoted('\'');
}

void TColourerParser::DoubleQuotationProc() {
    FTokenKind = tkDoubleQuoted;
    if (!FContinued) ++FRunPtr;
    ScanQuoted('"');
}

bool TColourerParser::IsReserveWord() {
    // Continuations, row ends, brackets and comments are never reserve words. The lookup uses
    // exactly the bytes from FTokenPtr to FNextPtr, so it is only meaningful after NextToken has
    // set both.
    if (FContinued || FTokenKind == tkEnd || FTokenKind == tkBracket || FTokenKind == tkComment) return false;
    const TStringList& words = FColourer->ReserveWordList();
    return words.Count() > 0 && words.IndexOf(std::string_view(FTokenPtr, FNextPtr - FTokenPtr)) >= 0;
}

void TColourerParser::CheckReserveWord(int& Kind) {
    if (IsReserveWord()) Kind = tkReserveWord;
}

TTokenKinds TColourerParser::GetQuotedTokenKinds() const {
    TTokenKinds kinds;
    // Comments count among the quoted kinds, beside both kinds of quoted text.
    kinds.set(tkComment).set(tkSingleQuoted).set(tkDoubleQuoted);
    return kinds;
}

TTokenKinds TColourerParser::GetLineEndTokenKinds() const { return TTokenKinds().set(tkComment); }

} // namespace quillon
