/*
 * Turns one field token of a list line into help text, in two ways. ItemHintLookup finds the list
 * kind's hint file in the first folder that holds it and looks up the keyword that the kind's
 * record gives the token kind. ItemDescription picks a decoder by the record's Descriptions and a
 * field by KindField. Each decoder starts with the field's label and falls back to the token
 * itself, converted from CP932, when a value is not listed. Descriptions of several lines join
 * them with CR LF.
 */
#include "ItemHints.h"

#include "AsciiText.h"
#include "Cp932.h"
#include "MessageBox.h"
#include "Paths.h"
#include "canpe.h"
#include "motions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace quillon {

namespace {

// Every fallback goes through here, so a raw token from the CP932 source ends up as UTF-8 like the
// fixed texts around it.
std::string Quoted(std::string_view Token) { return Cp932ToUtf8(Token); }

// The byte at 1-based position Pos of Token, or nothing when Token is shorter.
std::optional<char> CharAt(std::string_view Token, std::size_t Pos) {
    // Pos is 1-based, so 0 is rejected. For Token "12", Pos 3 gives nothing, and callers treat
    // that as an unset position.
    if (Pos < 1 || Pos > Token.size()) return std::nullopt;
    return Token[Pos - 1];
}

// Going through unsigned char keeps bytes 0x80 and above positive, so differences from '0' are not
// thrown off by sign extension.
int Code(char C) { return static_cast<unsigned char>(C); }

// Text when Value is listed in Texts (index = value), else Label followed by the token.
template <std::size_t N>
std::string NumberedText(std::string_view Label, std::string_view Token, const std::array<const char*, N>& Texts) {
    // A token StrToInt does not read, a negative value, or one at or past N falls back to the
    // label plus the token. With kMoveTexts (N = 10), "3" gives the fourth text and "12" gives
    // "Rx: 12".
    const std::optional<std::int32_t> n = StrToInt(Token);
    if (n && *n >= 0 && static_cast<std::size_t>(*n) < N)
        return std::string(Label) + Texts[static_cast<std::size_t>(*n)];
    return std::string(Label) + Quoted(Token);
}

// A leading C, E or T picks a suffix and is removed before the number is read, so "E-5" gives "De:
// -5" plus the E suffix. If the rest is not a number, the whole token, letter included, is quoted.
std::string DeHint(std::string_view Token) {
    std::string_view rest = Token;
    std::string suffix;
    if (!rest.empty()) {
        switch (rest.front()) {
        case 'C': suffix = " (自ｷｬﾗ相対)"; break;
        case 'E': suffix = " (敵ｷｬﾗ相対)"; break;
        case 'T': suffix = " (ﾀｰｹﾞｯﾄ相対)"; break;
        }
        // The first character is removed only when one of the three letters matched, so a plain
        // "12" keeps its first digit.
        if (!suffix.empty()) rest.remove_prefix(1);
    }
    const std::optional<std::int32_t> n = StrToInt(rest);
    return n ? "De: " + IntToStr(*n) + suffix : "De: " + Quoted(Token);
}

std::string CiHint(std::string_view Token) {
    // The codes are sparse and include -1, so a list of pairs searched in order is used rather
    // than an index table.
    static constexpr std::pair<int, const char*> texts[] = {
        {-1, "復帰待ち"},
        {0, "立ち"},
        {1, "後退"},
        {2, "前進"},
        {10, "しゃがみ"},
        {20, "垂直ジャンプ"},
        {21, "後方ジャンプ"},
        {22, "前方ジャンプ"},
        {23, "ジャンプ（攻撃できない）"},
        {30, "上段ガード"},
        {31, "下段ガード"},
        {40, "通常技／立ち"},
        {41, "通常技／しゃがみ"},
        {42, "通常技／ジャンプ"},
        {43, "必殺技"},
        {44, "必殺技／無敵"},
        {45, "超必殺技"},
        {46, "超必殺技／無敵"},
        {50, "立ち食らい"},
        {51, "しゃがみ食らい"},
        {52, "空中食らい"},
        {53, "起き上がり中等の無敵時間（攻撃判定なし）"},
    };
    // A number that is not listed and a token that is not a number both reach the fallback below.
    if (const std::optional<std::int32_t> n = StrToInt(Token))
        for (auto [value, text] : texts)
            if (value == *n) return std::string("Ci: ") + text;
    return "Ci: " + Quoted(Token);
}

// Indexed by value 0 to 9 and shared by the Rx and Ry fields.
constexpr std::array<const char*, 10> kMoveTexts = {"移動量保存、自分基準移動",
                                                    "移動後移動量０リセット、自分基準移動",
                                                    "移動量保存、速度加算移動",
                                                    "移動量不変、オフセット移動",
                                                    "移動量保存、速度自キャラ基準移動",
                                                    "移動量保存、速度敵キャラ基準移動",
                                                    "移動後移動量０リセット、自キャラ基準移動",
                                                    "移動後移動量０リセット、敵キャラ基準移動",
                                                    "画面基準移動",
                                                    "ステージ基準移動"};

// Indexed by CL value 0 to 6 through NumberedText.
constexpr std::array<const char*, 7> kClTexts = {"小食らい",
                                                 "大食らい、",
                                                 "ダウン",
                                                 "大きくダウン",
                                                 "浮かせ（追い打ち２ＨＩＴ）",
                                                 "浮かせ（追い打ち１ＨＩＴのみ）、",
                                                 "ふらふら"};

std::string GHint(std::string_view Token) {
    // Codes are compared as whole strings, case-sensitively. "T" and "TG" are separate entries
    // with the same text, and "TGX" or "u" falls back to the raw token.
    static constexpr std::pair<std::string_view, const char*> texts[] = {
        {"U", "上段"},
        {"M", "中段"},
        {"D", "下段"},
        {"X", "投げ(ｶﾞｰﾄﾞ不能技)"},
        {"T", "地上投げ"},
        {"TG", "地上投げ"},
        {"TA", "空中投げ"},
        {"TX", "特殊投げ"},
        {"H", "強制ﾋｯﾄ"},
        {"N", "演出用"},
        {"N2", "演出用(ﾋｯﾄｽﾄｯﾌﾟで止まる)"},
    };
    for (auto [code, text] : texts)
        if (code == Token) return std::string("G: ") + text;
    return "G: " + Quoted(Token);
}

// The text that a digit "1".."N" at a Flag position gives, or nothing.
template <std::size_t N> const char* DigitText(char C, const std::array<const char*, N>& Texts) {
    // C >= '1' is tested first, so the subtraction never goes negative. '1' maps to index 0. A
    // character past the table, such as '4' for a three-entry table, gives nullptr and so no line.
    return C >= '1' && static_cast<std::size_t>(C - '1') < N ? Texts[static_cast<std::size_t>(C - '1')] : nullptr;
}

// Position 8 and 9: the gauge changes by the character's distance from "0".
std::string GaugeLine(const char* Gauge, char C) {
    // The difference may be of any sign. '3' gives an increase of 3 dots, '/' (one below '0') a
    // decrease of 1, and 'A' an increase of 17. '0' never gets here because FlagHint skips it.
    const int n = Code(C) - Code('0');
    return n >= 0 ? Gauge + IntToStr(n) + " Dot増加" : Gauge + IntToStr(-n) + " Dot減少";
}

// Position 11 and 12: "-" is no stop; a character above "0" stops for its distance from "0".
std::string StopLine(const char* Stop, char C) {
    // '-' states zero frames outright. '5' gives 5 frames. Any other character at or below '0'
    // gives an empty string, so the position adds no line.
    if (C == '-') return std::string(Stop) + "0 ﾌﾚｰﾑ";
    if (Code(C) > Code('0')) return Stop + IntToStr(Code(C) - Code('0')) + " ﾌﾚｰﾑ";
    return {};
}

// The line that the character C at 1-based Flag position Pos adds ("" for none).
std::string FlagLine(std::size_t Pos, char C) {
    // Each of these tables is indexed from the digit '1' through DigitText.
    static constexpr std::array<const char*, 3> branch = {"ﾋｯﾄ or ｶﾞｰﾄﾞで分岐", "ﾋｯﾄで分岐", "ｶﾞｰﾄﾞで分岐"};
    static constexpr std::array<const char*, 3> targetBranch = {"ﾋｯﾄ or ｶﾞｰﾄﾞで対象物食らい分岐",
                                                                "ﾋｯﾄで対象物食らい分岐", "ｶﾞｰﾄﾞで対象物食らい分岐"};
    static constexpr std::array<const char*, 7> turn = {
        "通常振り向き", "背中見せ", "現在と逆方向向き", "敵キャラ向きと同向き", "敵キャラ向きと逆向き",
        "右向き",       "左向き"};
    static constexpr std::array<const char*, 4> element = {"炎", "青い炎", "雷", "毒"};
    static constexpr std::array<const char*, 8> target = {
        "自ｷｬﾗのみに当たる",         "敵ｷｬﾗにも自ｷｬﾗにも当たる",          "敵ｷｬﾗ本体のみに当たる",
        "自ｷｬﾗ本体のみに当たる",     "敵ｷｬﾗにも自ｷｬﾗにも当たる(本体)",    "敵ｷｬﾗ飛び道具のみに当たる",
        "自ｷｬﾗ飛び道具のみに当たる", "敵ｷｬﾗにも自ｷｬﾗにも当たる(飛び道具)"};
    const char* text = nullptr;
    switch (Pos) {
    // Position 1 repeats the character itself inside the line, and position 7 adds its fixed line
    // for any character other than '0'.
    case 1: return "飛び道具 " + Quoted(std::string_view(&C, 1)) + " 発射";
    case 2: text = DigitText(C, branch); break;
    case 3: text = DigitText(C, targetBranch); break;
    case 4: text = DigitText(C, turn); break;
    // Only '1' to '9' count here, read as tens of percent, so '3' gives 30%.
    case 5: return C >= '1' && C <= '9' ? std::string("ﾗﾝﾀﾞﾑ分岐 ") + C + "0%" : std::string();
    case 6: text = DigitText(C, element); break;
    case 7: return "暗転時動作可";
    case 8: return GaugeLine("ｶﾞｰﾄﾞｹﾞｰｼ ", C);
    case 9: return GaugeLine("超技ｹﾞｰｼ ", C);
    case 10: text = DigitText(C, target); break;
    case 11: return StopLine("ﾋｯﾄｽﾄｯﾌﾟ ", C);
    case 12: return StopLine("ｶﾞｰﾄﾞｽﾄｯﾌﾟ ", C);
    }
    // text is still nullptr for an unlisted digit or for a position past 12; returning "" makes
    // FlagHint skip it.
    return text ? text : "";
}

// Reads positions 1 to 12 only; characters past the twelfth are ignored. A position the token is
// too short to reach, and a '0', both mean the flag is unset.
std::string FlagHint(std::string_view Token) {
    std::string lines;
    for (std::size_t pos = 1; pos <= 12; ++pos) {
        const std::optional<char> c = CharAt(Token, pos);
        if (!c || *c == '0') continue;
        const std::string line = FlagLine(pos, *c);
        if (!line.empty()) lines += line + "\r\n";
    }
    if (lines.empty()) return "Flag: なし";
    // lines is not empty here, so it ends in at least one CR LF; dropping those two bytes keeps
    // the text from ending in an empty line.
    lines.resize(lines.size() - 2);
    return "Flag 設定値\r\n" + lines;
}

std::string BoxHint(std::string_view Label, std::string_view Token) {
    // The four coordinates printed are whatever DecodeBox leaves in box for this token.
    TMotionBox box;
    DecodeBox(Token, box);
    return std::string(Label) + "(" + IntToStr(box.X1) + ", " + IntToStr(box.Y1) + ")-(" + IntToStr(box.X2) + ", " +
           IntToStr(box.Y2) + ")";
}

// Each listed character at positions 2..4 of an enemy condition, by position.
const char* ConditionLine(std::size_t Pos, char C) {
    // place and state texts carry their own CR LF, while gauge, always the last line, has none.
    // place has five entries, so digits 5 to 9 at position 2 are rejected; state and gauge cover
    // all ten digits.
    static constexpr std::array<const char*, 5> place = {" 位置 ：条件なし\r\n", " 位置 ：地上にいる\r\n",
                                                         " 位置 ：空中にいる\r\n", " 位置 ：立っている\r\n",
                                                         " 位置 ：しゃがんでいる\r\n"};
    static constexpr std::array<const char*, 10> state = {" 状態 ：条件なし\r\n",
                                                          " 状態 ：攻撃状態\r\n",
                                                          " 状態 ：防御状態\r\n",
                                                          " 状態 ：食らい状態\r\n",
                                                          " 状態 ：非無敵状態\r\n",
                                                          " 状態 ：打撃攻撃判定有り\r\n",
                                                          " 状態 ：上中段打撃攻撃判定有り\r\n",
                                                          " 状態 ：下段打撃攻撃判定有り\r\n",
                                                          " 状態 ：ｷｬﾝｾﾙ(2～4)or通常技が出せる\r\n",
                                                          " 状態 ：ｷｬﾝｾﾙ(1以下)or通常技が出せる\r\n"};
    static constexpr std::array<const char*, 10> gauge = {
        "ゲージ：条件なし",     "ゲージ：１ゲージ以上", "ゲージ：２ゲージ以上", "ゲージ：３ゲージ以上",
        "ゲージ：４ゲージ以上", "ゲージ：５ゲージ以上", "ゲージ：６ゲージ以上", "ゲージ：７ゲージ以上",
        "ゲージ：８ゲージ以上", "ゲージ：９ゲージ以上"};
    // A non-digit makes EnemyConditionHint drop the whole description.
    if (C < '0' || C > '9') return nullptr;
    const auto digit = static_cast<std::size_t>(C - '0');
    switch (Pos) {
    case 2: return digit < place.size() ? place[digit] : nullptr;
    case 3: return state[digit];
    case 4: return gauge[digit];
    }
    return nullptr;
}

} // namespace

std::string_view ItemHintFile(int ListKind) { return KindRecord(ListKind).HintFile; }

std::string_view ItemHintKeyword(int ListKind, int TokenKind) {
    // Searches the record's pairs in order, so if a token kind were listed twice its first keyword
    // would win.
    for (auto [kind, keyword] : KindRecord(ListKind).HintKeywords)
        if (kind == TokenKind) return keyword;
    return {};
}

bool HasItemHint(int ListKind, int TokenKind) {
    if (!ItemHintKeyword(ListKind, TokenKind).empty()) return true;
    // Token kinds in this list offer the command although they have no keyword; ItemHintLookup
    // then ends silently for them.
    const std::vector<int>& silent = KindRecord(ListKind).HintKindsWithoutKeyword;
    return std::find(silent.begin(), silent.end(), TokenKind) != silent.end();
}

bool ItemHintLookup(const std::vector<std::filesystem::path>& Folders, int ListKind, int TokenKind, std::string& Title,
                    std::string& Body) {
    const std::string_view keyword = ItemHintKeyword(ListKind, TokenKind);
    // Without a keyword or any folder there is nothing to look in, so it returns false with no
    // message.
    if (keyword.empty() || Folders.empty()) return false;
    const std::string name(ItemHintFile(ListKind));
    // The first folder is the default even if it lacks the file, so a file no folder holds is
    // looked for there. Folders are tried in order, and the first name match in any letter case
    // wins.
    std::filesystem::path file = Folders.front() / name;
    for (const std::filesystem::path& folder : Folders)
        if (std::optional<std::filesystem::path> found = FindFileNoCase(folder, name)) {
            file = *found;
            break;
        }
    // A false result from LookupItemHint ends here with no message of this function's own.
    if (!LookupItemHint(file, keyword, Title, Body)) return false;
    // The entry exists, but an empty title or body is reported as having no hint and returns
    // false.
    if (!Title.empty() && !Body.empty()) return true;
    Messages().Show("この項目に関してのヒントはありません", "項目ヒント", TMsgIcon::Information, TMsgButtons::OK);
    return false;
}

// Rx and Ry share kMoveTexts, and the three boxes share BoxHint with their own labels. Any other
// field returns false and leaves Text as it was.
bool MotionLineHint(TKindField Field, std::string_view Token, std::string& Text) {
    switch (Field) {
    case TKindField::De: Text = DeHint(Token); return true;
    case TKindField::Ci: Text = CiHint(Token); return true;
    case TKindField::Rx: Text = NumberedText("Rx: ", Token, kMoveTexts); return true;
    case TKindField::Ry: Text = NumberedText("Ry: ", Token, kMoveTexts); return true;
    case TKindField::CL: Text = NumberedText("CL: ", Token, kClTexts); return true;
    case TKindField::G: Text = GHint(Token); return true;
    case TKindField::Flag: Text = FlagHint(Token); return true;
    case TKindField::Def1: Text = BoxHint("Def1: ", Token); return true;
    case TKindField::Def2: Text = BoxHint("Def2: ", Token); return true;
    case TKindField::Att1: Text = BoxHint("Att1: ", Token); return true;
    default: return false;
    }
}

bool CommandLineHint(TKindField Field, std::string_view Token, std::string& Text) {
    std::string list;
    // Each '1' at 1-based position i lists the number 5 - i. For "0110", positions 2 and 3 give
    // "Cancel: 3, 2". A '1' at position 5 or later lists 0 or a negative number. The final ", " is
    // cut off.
    if (Field == TKindField::Cancel) {
        for (std::size_t i = 1; i <= Token.size(); ++i)
            if (Token[i - 1] == '1') list += IntToStr(5 - static_cast<std::int64_t>(i)) + ", ";
        Text = list.empty() ? "Cancel: なし" : "Cancel: " + list.substr(0, list.size() - 2);
        return true;
    }
    if (Field == TKindField::Std) {
        // Only the first three characters are read, in the order shown. For "101" the result is
        // the first and third stances, and the final slash is cut off. A missing character counts
        // as unset.
        static constexpr std::array<const char*, 3> stances = {"空中/", "しゃがみ/", "立ち/"};
        for (std::size_t i = 1; i <= stances.size(); ++i)
            if (const std::optional<char> c = CharAt(Token, i); c && *c != '0') list += stances[i - 1];
        Text = list.empty() ? "Std: なし" : "Std: " + list.substr(0, list.size() - 1);
        return true;
    }
    return false;
}

bool EnemyConditionHint(TKindField Field, std::string_view Token, std::string& Text) {
    // A condition needs a letter and three digits; a fifth character is optional.
    if ((Field != TKindField::Enemy && Field != TKindField::MySelf) || Token.size() < 4) return false;
    std::string text;
    // The leading letter is read in either case; any other first character means the token is not
    // a condition.
    switch (Token[0]) {
    case 'E':
    case 'e': text = "＜敵条件＞\r\n"; break;
    case 'C':
    case 'c': text = "＜自キャラ条件＞\r\n"; break;
    default: return false;
    }
    // One position that gives nullptr drops the whole description, so a partly valid code shows
    // nothing.
    for (std::size_t pos = 2; pos <= 4; ++pos) {
        const char* line = ConditionLine(pos, Token[pos - 1]);
        if (!line) return false;
        text += line;
    }
    // A four-character token gives an empty optional, which never equals '#'. The gauge line has
    // no CR LF, so this text starts on its own line.
    if (CharAt(Token, 5) == '#') text += "\r\n以上の条件を満たすまで待機";
    // Text is assigned only on success, so every false return leaves the caller's Text unchanged.
    Text = text;
    return true;
}

bool ItemDescription(int ListKind, int Kind, std::string_view Token, std::string& Text) {
    // KindField gives the field a token kind holds in this list kind. The record's Descriptions
    // pick the decoder, and None always yields false.
    const TKindField field = KindField(ListKind, Kind);
    switch (KindRecord(ListKind).Descriptions) {
    case TKindDescriptions::MotionLine: return MotionLineHint(field, Token, Text);
    case TKindDescriptions::CommandLine: return CommandLineHint(field, Token, Text);
    case TKindDescriptions::Conditions: return EnemyConditionHint(field, Token, Text);
    case TKindDescriptions::None: break;
    }
    return false;
}

} // namespace quillon
