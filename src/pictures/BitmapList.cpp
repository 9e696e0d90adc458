/*
 * Reads a bitmap list in which each non-blank line is a head of number, Y, X and Y axis separated
 * by ":", then a blank and a file name. ParseBitmapList checks the lines in order through
 * ParseLine and stops at the first failing one with its message. Numbers already taken are kept in
 * a set shared across lines, so duplicates are refused. Names are resolved against the list's own
 * folder in any case. The entries come back sorted by number.
 */
#include "BitmapList.h"

#include "AsciiText.h"
#include "Cp932.h"
#include "Paths.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace quillon {
namespace {

namespace fs = std::filesystem;

// An empty field is fine and gives nothing; text that is no number fails.
bool ConvertField(std::string_view field, std::optional<std::int32_t>& value) {
    // Reset first, so an empty field leaves the entry with no value.
    value.reset();
    if (field.empty()) return true;
    value = StrToIntOrHex(field);
    return value.has_value();
}

// An absent value passes; a given one must fit in a signed 16-bit range.
bool InOffsetRange(const std::optional<std::int32_t>& v) { return !v || (*v >= -32768 && *v <= 32767); }

std::string LineMessage(int line, const char* text) { return IntToStr(line) + text; }

std::string PictureMessage(int line, std::int32_t number, const char* text) {
    return IntToStr(line) + "行目,画像番号" + IntToStr(number) + text;
}

bool HasBmpExtension(std::string_view name) {
    // The last of ".", "\" or ":" decides: in "a.b\c" it is the "\", so the last part has no
    // extension and the name is refused.
    size_t dot = name.find_last_of(".\\:");
    if (dot == std::string_view::npos || name[dot] != '.') return false;
    std::string_view ext = name.substr(dot);
    static constexpr std::string_view Bmp = ".bmp";
    // Only ASCII A–Z is lowered, so ".BMP" and ".Bmp" both match ".bmp".
    return ext.size() == Bmp.size() && std::equal(ext.begin(), ext.end(), Bmp.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

bool HasDrive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// name is UTF-8 with "\" separators; a name without a drive lies in folder. The lists come from a
// file system that ignores case, so each part is found in any case (FindPathNoCase).
fs::path PicturePath(const fs::path& folder, std::string_view name) {
    // A name with a drive gets an empty base, so its own drive and path stand alone.
    const fs::path base = HasDrive(name) ? fs::path() : folder;
    fs::path relative;
    size_t start = 0;
    // "<=" lets the part after the last "\" through; empty parts from doubled or trailing
    // separators are skipped, so "a\\b\" gives a/b.
    while (start <= name.size()) {
        size_t end = std::min(name.find('\\', start), name.size());
        std::string_view part = name.substr(start, end - start);
        if (!part.empty()) relative /= fs::path(std::u8string(part.begin(), part.end()));
        start = end + 1;
    }
    // When no match in any case is found, the path is built as given.
    return FindPathNoCase(base, relative).value_or(base / relative);
}

// The pieces of a head: the number text and up to three fields; whatever follows a third ":"
// stays in the third field.
struct THead {
    std::string_view Number, F1, F2, F3;
};

THead SplitHead(std::string_view head) {
    THead h;
    // Only three cuts are made, so "12:3:4:5:6" gives Number 12, F1 3, F2 4 and F3 "5:6".
    std::string_view* pieces[] = {&h.Number, &h.F1, &h.F2};
    for (std::string_view* piece : pieces) {
        size_t colon = head.find(':');
        *piece = Trim(head.substr(0, colon));
        // Fields after the last colon stay empty, which ConvertField accepts as no value.
        if (colon == std::string_view::npos) return h;
        head.remove_prefix(colon + 1);
    }
    h.F3 = Trim(head);
    return h;
}

// Checks one non-empty trimmed line; an empty result is success and fills entry.
std::string ParseLine(std::string_view line, int lineNo, const fs::path& folder, int createMode,
                      const std::set<std::int32_t>& numbers, TBitmapListEntry& entry) {
    // The head ends at the first blank; everything after it, trimmed, is the name and may itself
    // hold blanks.
    size_t space = line.find(' ');
    if (space == std::string_view::npos) return LineMessage(lineNo, " 行目に誤りがあります");
    THead head = SplitHead(line.substr(0, space));
    std::string_view rawName = Trim(line.substr(space + 1));

    // The first field after the number is Y and the second X.
    if (!ConvertField(head.F2, entry.X)) return LineMessage(lineNo, " 行目のＸオフセットを数値に変換できません");
    if (!ConvertField(head.F1, entry.Y)) return LineMessage(lineNo, " 行目のＹオフセットを数値に変換できません");
    if (!InOffsetRange(entry.X)) return LineMessage(lineNo, " 行目のＸオフセットは範囲外です");
    if (!InOffsetRange(entry.Y)) return LineMessage(lineNo, " 行目のＹオフセットは範囲外です");
    if (!ConvertField(head.F3, entry.YAxis)) return LineMessage(lineNo, " 行目のＹ軸を数値に変換できません");

    // Text that is no number becomes -1 and so fails the same range check.
    std::int32_t number = StrToIntOrHex(head.Number).value_or(-1);
    if (number < 0 || number > HighestPictureNumber(createMode))
        return LineMessage(lineNo, " 行目のナンバーは範囲外か数値ではありません");
    entry.Number = number;

    if (rawName.empty()) return PictureMessage(lineNo, number, "にファイル名が指定されていません");
    // Only after conversion is "\" a separator: byte 0x5C is also a trail byte of CP932.
    std::string name = Cp932ToUtf8(rawName);
    std::replace(name.begin(), name.end(), '/', '\\');
    // Only one leading "\" is dropped; a name of just "\" or "/" becomes empty and is refused.
    if (name.front() == '\\') name.erase(0, 1);
    if (name.empty()) return PictureMessage(lineNo, number, "のファイル名の指定は無効です");
    if (!HasBmpExtension(name)) return PictureMessage(lineNo, number, "にBitmapファイルが指定されていません");

    // Duplicates are checked last, so a repeated number with a bad name reports the name.
    if (numbers.count(number))
        return IntToStr(lineNo) + " 行目に指定されているナンバー " + IntToStr(number) + " はすでに存在します";
    entry.Path = PicturePath(folder, name);
    return {};
}

} // namespace

// Mode 0 allows 0..255, mode 1 0..65534, and any other mode the whole non-negative 32-bit range.
std::int32_t HighestPictureNumber(int createMode) {
    switch (createMode) {
    case 0: return 255;
    case 1: return 65534;
    default: return 2147483647;
    }
}

void ParseBitmapList(const fs::path& listFile, const std::vector<std::string>& lines, TBitmapListEntries& result,
                     std::string& error, int createMode) {
    error.clear();
    result.clear();
    const fs::path folder = listFile.parent_path();
    std::set<std::int32_t> numbers;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = Trim(lines[i]);
        if (line.empty()) continue;
        TBitmapListEntry entry;
        // Line numbers count blank lines too and start at 1.
        error = ParseLine(line, static_cast<int>(i) + 1, folder, createMode, numbers, entry);
        // The entries of earlier lines stay in result, unsorted.
        if (!error.empty()) return;
        numbers.insert(entry.Number);
        result.push_back(std::move(entry));
    }
    // Reached when every line is blank.
    if (result.empty()) {
        error = std::string("\"") + listFile.string() + "\"\r\nに有効なデータがありません";
        return;
    }
    // The numbers are unique, so the sorted order is fully determined.
    std::sort(result.begin(), result.end(),
              [](const TBitmapListEntry& a, const TBitmapListEntry& b) { return a.Number < b.Number; });
}

} // namespace quillon
