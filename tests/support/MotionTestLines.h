#pragma once
// Motion and command lines for tests, built from the fields a test cares about.
#include "motions.h"

#include <string>
#include <vector>

namespace quillon::testlines {

struct TMotionFields {
    std::string Num = "0", To = "0", Pic = "10", De = "0", Ci = "0", Rx = "0", Ry = "0", CL = "0", G = "U", Hit = "-",
                Flag = "000000000000", Def1 = "000000000000", Comment = "";
};

// A motion data line of 22 fields; the comment field is there even when empty (a blank).
inline std::string Motion(const TMotionFields& F) {
    std::string line = "   " + F.Num + " " + F.To + " 3 " + F.Pic + " " + F.De + " " + F.Ci + " 9 0 " + F.Rx + " 0 " +
                       F.Ry + " 9 " + F.CL + " " + F.G + " 0 " + F.Hit + " 0 " + F.Flag + " " + F.Def1 +
                       " 000000000000 000000000000";
    return line + " " + F.Comment;
}

// Stored lists hold V lists whose last "/" no value follows: the V field ends after that "/" and
// the next field starts right behind it, so "1//2" is V "1/" and Vx "/2", and "1/- 74" is V "1/",
// Vx "-" and Rx "74". Reading either list as one field would move every later field one on: the
// first line would lose its comment and stop being a data line, the second would read Hit 31 (the
// H column) instead of 90.
inline const std::string kEmptyVItemLine =
    "   2   -  4  -  E-1  >3 1//2 0 0 0 0 9 0 0 0 - 0 ABC0 000000000000 000000000000 000000000000";
inline const std::string kLoneSignVItemLine =
    "4880 3479 31 +146, 0 >-3 1/- 74 -90 0 0 9 0 0 90 31 -2 0 ABC0 000000000000 000000000000 000000000000";

// The lone-sign line with its V list written otherwise: V "1/" and Vx "+" ("1/+"), or V "1/2" and Vx
// "-" ("1/2 -"); every other field stays.
inline std::string LoneSignVItemLine(const std::string& VList) {
    std::string line = kLoneSignVItemLine;
    return line.replace(line.find("1/-"), 3, VList);
}

// A field as the reader (SplitMotionLine) cuts it: its text without the blanks around it, and where
// that text starts in the line.
struct TReaderField {
    std::size_t Start;
    std::string Text;
};

inline std::vector<TReaderField> ReaderFields(const std::string& Line) {
    std::vector<std::string> fields;
    SplitMotionLine(Line, fields);
    std::vector<TReaderField> cut;
    std::size_t at = 0;
    for (const std::string& field : fields) {
        const std::size_t first = field.find_first_not_of(' '), last = field.find_last_not_of(' ');
        if (first != std::string::npos) cut.push_back({at + first, field.substr(first, last + 1 - first)});
        at += field.size();
    }
    return cut;
}

} // namespace quillon::testlines
