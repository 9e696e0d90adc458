#pragma once
// The column layout of a row as the editor sees it.
//
// Class string: one character per display column, built from the row's bytes from the left, each
// a column class (below). The classes are digits so that a class string reads as text in a test.
// A tab at column w fills up to the next multiple of TabSpaceCount; with word wrap the fill also
// stops at the next multiple of WrapByte. Building stops once the string has reached kColumnLimit
// columns (WrapByte + 3 with word wrap), so its cost is bounded whatever the row's length.
//
// This unit is the one home of the column rules: the caret's column limit, the column behind a
// double-byte character at the limit, the tab stop and the width of a double-byte character.
// Painting, caret movement, word movement and search all measure through it, each in one pass over
// the bytes they measure.
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The caret's column limit: the caret stands at columns 0 to kColumnLimit, and one column further
// only behind a double-byte character that starts at column kColumnLimit - 1 (LastCaretColumn).
// Without word wrap nothing past the caret's last column is painted, marked or offered by a search.
constexpr int kColumnLimit = 1000;

// The caret's last column in a row: kColumnLimit + 1 when a double-byte character starts at column
// kColumnLimit - 1, which DoubleByteStartsAt(Col) answers for the row; else kColumnLimit.
template <class TDoubleByteStartsAt> int LastCaretColumn(const TDoubleByteStartsAt& DoubleByteStartsAt) {
    return DoubleByteStartsAt(kColumnLimit - 1) ? kColumnLimit + 1 : kColumnLimit;
}

// One column past the caret's last: a caret key tells no two columns of a row apart from here on.
constexpr int kCaretReach = kColumnLimit + 2;

// The column classes of a class string.
constexpr char ccNone = '0';         // no column: past the end of the string
constexpr char ccSingle = '1';       // a single-byte character that is not a delimiter
constexpr char ccDelimiter = '2';    // a single-byte delimiter (a tab's own column, with the default delimiters)
constexpr char ccTabFill = '3';      // a column filled by a tab after its own column
constexpr char ccDoubleFirst = '4';  // the first column of a double-byte character
constexpr char ccDoubleSecond = '5'; // its second column

// Word delimiters: the bytes that get class ccDelimiter.
using TDelimiters = std::bitset<256>;

// The default delimiters: 0x00-0x2F, 0x3A-0x40, 0x5B-0x5E, 0x60, 0x7B-0x80, 0xA0-0xA5, 0xFD-0xFF
// (digits, letters, the underscore, lead bytes and half-width katakana are not delimiters).
TDelimiters GetDelimiters();

struct TColumnLayout {
    TDelimiters Delimiters = GetDelimiters();
    int TabSpaceCount = 8;
    bool WordWrap = false;
    int WrapByte = 80; // the wrap margin in columns; used only with WordWrap
};

// The columns that the character starting with byte First takes at column Col: a double-byte
// character (a lead byte whose trail byte follows: TrailFollows) 2, a tab up to its next stop (with
// word wrap no further than the next multiple of WrapByte), any other byte 1.
int CharColumns(char First, bool TrailFollows, int Col, const TColumnLayout& Layout);

// The class string of S under Layout.
std::string ClassString(std::string_view S, const TColumnLayout& Layout);
// The same into Out, whose memory is reused.
void ClassString(std::string_view S, const TColumnLayout& Layout, std::string& Out);

// The columns that S occupies: a double-byte character 2, a tab up to its next stop (capped at the
// wrap margin with word wrap), any other byte 1. Not limited to kColumnLimit columns.
int DisplayWidth(std::string_view S, const TColumnLayout& Layout);

// The bytes of S's characters that start before column Columns: the shortest head of S that ends
// between two characters and takes Columns columns or more, or all of S when it takes fewer. Width
// := the head's columns. Reads only the head.
std::size_t HeadBytes(std::string_view S, int Columns, const TColumnLayout& Layout, int& Width);

// The columns of S as far as the caret tells them apart: DisplayWidth(S) while that is below
// kCaretReach, else the columns of the head of S that reaches kCaretReach (HeadBytes). That is never
// less than the class string's length, so a caret column, a column of the class string and a move
// to the row's end come out as with the whole width; only the head is read, not a row of megabytes.
int ReachWidth(std::string_view S, const TColumnLayout& Layout);

// S with every tab replaced by the blanks of its columns, so that bytes equal columns; S itself when
// it has no tab.
std::string ExpandTabs(std::string_view S, const TColumnLayout& Layout);

// The display column before each byte of S and after its last (S.size() + 1 entries); the two bytes
// of a double-byte character take one column each.
std::vector<int> ByteColumns(std::string_view S, const TColumnLayout& Layout);

} // namespace quillon
