/*
 * Keeps one record per list kind: its file mask, first-line mark, colourer factory, new-list
 * builder, sample lines, colour items, hint keywords, offered commands, formatter and field
 * tokens. Kinds() builds the records on first call, and ListKindInfo and KindRecord index them by
 * kind number. MaskOrder puts the kinds into the order their masks are tried. DetectFileKind reads
 * the first line's three-character mark through KindOfFirstLine, and falls back to matching the
 * file name against the masks. The New* builders fill a fresh buffer with starting lines whose
 * first line carries the kind's mark, so a new list is detected as its own kind even before it has
 * a name.
 */
#include "ListKinds.h"

#include "AsciiText.h"
#include "BmpColourer.h"
#include "CommandColourer.h"
#include "Cp932.h"
#include "MotionColourer.h"
#include "MskMatch.h"
#include "QesEnemyColourer.h"
#include "StdEnemyColourer.h"
#include "VoiceColourer.h"
#include "ZCommandColourer.h"
#include "ZVoiceColourer.h"

#include <algorithm>
#include <array>

namespace quillon {
namespace {

// Makes the colourer named by the template argument, passing nullptr to its constructor, and hands
// it back through the TOrvColourer base so every record's CreateColourer has the same signature.
template <class TColourerClass> std::unique_ptr<TOrvColourer> Create() {
    return std::make_unique<TColourerClass>(nullptr);
}

// The two command lists share their fields up to AmnNum and the comment; Numbers are the fields
// after AmnNum.
std::vector<TColorItemLabel> CommandColorItems(std::initializer_list<TColorItemLabel> Numbers) {
    // These nine items come first for both command kinds, in field order up to AmnNum.
    std::vector<TColorItemLabel> items{{"CmdNum", "CmdNum"},
                                       {"コマンド", "CmdCommand"},
                                       {"コマンドシンボル", "CmdCommandSymbol"},
                                       {"Cancel", "CmdCancel"},
                                       {"Cancel(Sep)", "CmdCancelSep"},
                                       {"Cancel(On)", "CmdCancelFlagOn"},
                                       {"Cancel(Sep/On)", "CmdCancelFlagOnSep"},
                                       {"Std", "CmdStd"},
                                       {"AmnNum", "CmdAmnNum"}};
    // The kind's own number columns go straight after AmnNum, keeping the fields in the order they
    // stand on a line.
    items.insert(items.end(), Numbers);
    // Comment and Error always come last, whatever Numbers holds.
    items.insert(items.end(), {{"Comment", "Comment"}, {"エラー", "Error"}});
    return items;
}

std::vector<THintKeyword> CommandKeywords(std::initializer_list<THintKeyword> Numbers) {
    // Both ctCmdCommand and ctCmdCommandSymbol map to "COMMAND", so a command and its symbols show
    // the same hint.
    std::vector<THintKeyword> keywords{
        {ltComment, "COMMENT"},  {ctCmdNum, "CMDNUM"}, {ctCmdCommand, "COMMAND"}, {ctCmdCommandSymbol, "COMMAND"},
        {ctCmdCancel, "CANCEL"}, {ctCmdStd, "STD"},    {ctCmdAmnNum, "AMNNUM"}};
    // The kind's own number keywords are appended after the shared ones.
    keywords.insert(keywords.end(), Numbers);
    return keywords;
}

// The fields of both command lists that their traits read.
std::vector<TFieldToken> CommandFields() {
    // Returned by value, so the Command and ZCommand records each hold their own copy.
    return {{ctCmdCancel, TKindField::Cancel}, {ctCmdStd, TKindField::Std}, {ctCmdAmnNum, TKindField::AmnNum}};
}

// The condition codes of the enemy list and the Quessa source.
std::vector<TFieldToken> ConditionFields() { return {{etEnemy, TKindField::Enemy}, {etMySelf, TKindField::MySelf}}; }

// The enemy list and the Quessa source explain their fields alike.
std::vector<THintKeyword> EnemyKeywords() {
    // The condition tokens etEnemy and etMySelf share the "COMMAND" keyword with the command
    // tokens, so conditions show the command hint.
    return {{ltComment, "COMMENT"},       {etDistance, "DISTANCE"}, {etPercent, "100"},   {etCommand, "COMMAND"},
            {etCommandSymbol, "COMMAND"}, {etEnemy, "COMMAND"},     {etMySelf, "COMMAND"}};
}

// The records, made on first use (they hold vectors, so no other unit's start-up code may meet them
// unmade).
const std::array<TListKindInfo, kListKindCount>& Kinds() {
    // A function-local static, built once on the first call and thread-safe to initialise.
    // ListKindInfo indexes this array by kind number, so the entries must stand in the order of
    // the kind constants, with plain text first. Designated initializers must follow the member
    // order of TListKindInfo; members left out keep their defaults. That is why plain text has no
    // Mask or FirstLineMark, and Bitmap has no FirstLineMark.
    static const std::array<TListKindInfo, kListKindCount> kinds{{
        {.ValueName = "Common",
         .Title = "ﾃｷｽﾄ",
         .CreateColourer = nullptr,
         .NewList = nullptr,
         .SampleLines = {"0123 abcXYZ (a[b]{c}) http://www.example.com/ mail@example.com", "漢字 kanji", "全角文字"},
         .ColorItems = {{"半角英数ｶﾅ", "Ank"}, {"全角", "DBCS"}, {"半角記号", "Symbol"}},
         .NewActionName = "ActionNewText",
         .NewActionKey = 'T',
         .NewActionWhat = "テキスト"},
        {.Mask = "*MOTION*.LST",
         .FirstLineMark = "--R",
         .ValueName = "Motion",
         .ColourerClass = "TMotionColourer",
         .Title = "モーションリスト",
         .HintFile = "Cheat.dat",
         .CreateColourer = Create<TMotionColourer>,
         .NewList = NewMotionList,
         .SampleLines =
             {"   0   1  3  10  0  0 9   0 0   0 0 9 0 0   0   -  0 0 000000000000 000000000000 000000000000 ;立ち",
              "   1   0  3  12,1,A,128/13.5:2:3  C1 <2 9/1/+9 1.5 0 -2 0 90 0 A1 2.5 3 1 0100 -16030+15000 "
              "000000000000 000000000000 ジャンプ"},
         .ColorItems = {{"Num", "MotionNum"},
                        {"To", "ToNum"},
                        {"Sp", "Sp"},
                        {"Pic", "Pic"},
                        {"De", "De"},
                        {"Ci", "Ci"},
                        {"V", "V"},
                        {"V(9)", "VNone"},
                        {"Vx", "Vx"},
                        {"Rx", "Rx"},
                        {"Vy", "Vy"},
                        {"Ry", "Ry"},
                        {"C", "C"},
                        {"C(On)", "COn"},
                        {"CL", "CL"},
                        {"G", "G"},
                        {"Da", "Da"},
                        {"Hit", "Hit"},
                        {"H", "H"},
                        {"Flag", "Flag"},
                        {"Flag(On)", "FlagOn"},
                        {"Def1", "Def1"},
                        {"Def2", "Def2"},
                        {"Att1", "Att1"},
                        {"Comment", "Comment"},
                        {"エラー", "Error"}},
         .HintKeywords =
             {{mtComment, "COMMENT"}, {mtMotionNum, "NUM"}, {mtToNum, "TO"}, {mtSp, "SP"},     {mtPic, "PIC"},
              {mtDe, "DE"},           {mtCi, "CI"},         {mtV, "V"},      {mtVx, "VX"},     {mtRx, "RX"},
              {mtVy, "VY"},           {mtRy, "RY"},         {mtC, "C"},      {mtCL, "CL"},     {mtG, "G"},
              {mtDa, "DA"},           {mtHit, "HIT"},       {mtH, "H"},      {mtFlag, "FLAG"}, {mtDef1, "DEF1"},
              {mtDef2, "DEF2"},       {mtAtt1, "ATT1"}},
         .HintKindsWithoutKeyword = {mtVNone},
         .ItemSearchFields = {mtMotionNum, mtToNum, mtSp,   mtPic,  mtDe,   mtCi,     mtV,  mtVx,
                              mtRx,        mtVy,    mtRy,   mtC,    mtCL,   mtG,      mtDa, mtHit,
                              mtH,         mtFlag,  mtDef1, mtDef2, mtAtt1, mtComment},
         .NewActionName = "ActionNewMotion",
         .NewActionKey = 'M',
         .NewActionWhat = "モーションリスト",
         .FilterName = "ﾓｰｼｮﾝﾘｽﾄ",
         .FilterPattern = "*Motion*.lst",
         .Commands = kcFormat | kcRenumber | kcFramePreview | kcFieldTokens | kcItemSearch,
         .Formatter = TKindFormatter::Motion,
         .Descriptions = TKindDescriptions::MotionLine,
         .Relations = TKindRelations::SameList,
         .FieldTokens = {{mtToNum, TKindField::To},
                         {mtHit, TKindField::Hit},
                         {mtDe, TKindField::De},
                         {mtCi, TKindField::Ci},
                         {mtRx, TKindField::Rx},
                         {mtRy, TKindField::Ry},
                         {mtCL, TKindField::CL},
                         {mtG, TKindField::G},
                         {mtFlag, TKindField::Flag},
                         {mtDef1, TKindField::Def1},
                         {mtDef2, TKindField::Def2},
                         {mtAtt1, TKindField::Att1}}},
        {.Mask = "*COMMAND*.LST",
         .FirstLineMark = "Cmd",
         .ValueName = "Command",
         .ColourerClass = "TCommandColourer",
         .Title = "ｺﾏﾝﾄﾞﾘｽﾄ",
         .HintFile = "CCheat.dat",
         .CreateColourer = Create<TCommandColourer>,
         .NewList = NewCommandList,
         .SampleLines = {"0 236P 1000010000 0 20 3 波動拳", "1 2+6 00000000000000000000 -1 0 0",
                         "2 [D]_~ - 0 0 0 ; 投げ"},
         .ColorItems = CommandColorItems({{"Vx", "CmdVx"}}),
         .HintKeywords = CommandKeywords({{ctCmdVx, "VX"}}),
         .NewActionName = "ActionNewCommand",
         .NewActionKey = 'C',
         .NewActionWhat = "コマンドリスト",
         .FilterName = "ｺﾏﾝﾄﾞﾘｽﾄ",
         .FilterPattern = "*Command*.lst",
         .Commands = kcFormat | kcFieldTokens,
         .Formatter = TKindFormatter::Command,
         .Descriptions = TKindDescriptions::CommandLine,
         .Relations = TKindRelations::MotionList,
         .FieldTokens = CommandFields(),
         .EnvPage = 1},
        {.Mask = "*ZCOMMAND*.LST",
         .FirstLineMark = "Cmd",
         .ValueName = "ZCommand",
         .ColourerClass = "TZCommandColourer",
         .Title = "Zｺﾏﾝﾄﾞﾘｽﾄ",
         .HintFile = "ZCCheat.dat",
         .CreateColourer = Create<TZCommandColourer>,
         .NewList = NewZCommandList,
         .SampleLines = {"0 a+S 0100010000 0 1 2 3 4 コメント", "1 XYZxyz 0000000000 0 0 0 0 0"},
         .ColorItems = CommandColorItems({{"Sh", "CmdSh"}, {"Sp", "CmdSp"}, {"Dk", "CmdDk"}}),
         .HintKeywords = CommandKeywords({{ctCmdSh, "SH"}, {ctCmdSp, "SP"}, {ctCmdDk, "DK"}}),
         .NewActionName = "ActionNewZCommand",
         .NewActionKey = 'D',
         .NewActionWhat = "Zコマンドリスト",
         .Commands = kcFormat | kcFieldTokens,
         .Formatter = TKindFormatter::ZCommand,
         .Descriptions = TKindDescriptions::CommandLine,
         .Relations = TKindRelations::ZMotionList,
         .FieldTokens = CommandFields(),
         .EnvPage = 2},
        {.Mask = "*VOICE*.LST",
         .FirstLineMark = "Num",
         .ValueName = "Voice",
         .ColourerClass = "TVoiceColourer",
         .Title = "ﾎﾞｲｽﾘｽﾄ",
         .HintFile = "VCheat.dat",
         .CreateColourer = Create<TVoiceColourer>,
         .NewList = NewVoiceList,
         .SampleLines = {"0 voice\\a.wav 攻撃", "- b.wav"},
         .ColorItems = {{"Num", "VoiceNum"}, {"WAVE", "VoiceWave"}, {"Comment", "Comment"}, {"エラー", "Error"}},
         .HintKeywords = {{ltComment, "COMMENT"}, {vtVoiceNum, "NUM"}, {vtVoiceWave, "WAVE"}},
         .NewActionName = "ActionNewVoice",
         .NewActionKey = 'V',
         .NewActionWhat = "ボイスリスト",
         .FilterName = "ﾎﾞｲｽﾘｽﾄ",
         .FilterPattern = "*Voice*.lst"},
        {.Mask = "*ZVOICE*.LST",
         .FirstLineMark = "Num",
         .ValueName = "ZVoice",
         .ColourerClass = "TZVoiceColourer",
         .Title = "Zﾎﾞｲｽﾘｽﾄ",
         .HintFile = "ZVCheat.dat",
         .CreateColourer = Create<TZVoiceColourer>,
         .NewList = NewZVoiceList,
         .SampleLines = {"0 a.wav 3 声", "1 b.wav -2x"},
         .ColorItems = {{"Num", "VoiceNum"},
                        {"WAVE", "VoiceWave"},
                        {"Dp", "VoiceDp"},
                        {"Comment", "Comment"},
                        {"エラー", "Error"}},
         .HintKeywords = {{ltComment, "COMMENT"}, {vtVoiceNum, "NUM"}, {vtVoiceWave, "WAVE"}, {vtVoiceDp, "DP"}},
         .NewActionName = "ActionNewZVoice",
         .NewActionKey = 'W',
         .NewActionWhat = "Zボイスリスト"},
        {.Mask = "*ENEMY*.LST",
         .FirstLineMark = "Dis",
         .ValueName = "Enemy",
         .ColourerClass = "TStdEnemyColourer",
         .Title = "ｴﾈﾐｰﾘｽﾄ",
         .HintFile = "ECheat.dat",
         .CreateColourer = Create<TStdEnemyColourer>,
         .NewList = NewEnemyList,
         .SampleLines = {"120 50 E100#(236P) 近距離", "0 100 E100[C040]D"},
         .ColorItems = {{"距離", "StdEnemyDistance"},
                        {"確率", "StdEnemyPercent"},
                        {"コマンド", "StdEnemyCommand"},
                        {"コマンドシンボル", "StdEnemyCommandSymbol"},
                        {"敵条件", "StdEnemyEnemy"},
                        {"自分条件", "StdEnemyMySelf"},
                        {"Comment", "Comment"},
                        {"エラー", "Error"}},
         .HintKeywords = EnemyKeywords(),
         .NewActionName = "ActionNewEnemy",
         .NewActionKey = 'E',
         .NewActionWhat = "エネミーリスト",
         .FilterName = "ｴﾈﾐｰﾘｽﾄ",
         .FilterPattern = "*Enemy*.lst",
         .Commands = kcConditions,
         .Descriptions = TKindDescriptions::Conditions,
         .FieldTokens = ConditionFields()},
        {.Mask = "*.QES",
         .FirstLineMark = "QES",
         .ValueName = "QES",
         .ColourerClass = "TQesEnemyColourer",
         .Title = "Quessa1.3ｴﾈﾐｰｿｰｽ",
         .HintFile = "QCheat.dat",
         .CreateColourer = Create<TQesEnemyColourer>,
         .NewList = NewQesSource,
         .SampleLines = {"FORMAT=#E100[E040[E050[%0@]%3@]E050[%4@]%5@]", ":0 地上/非無敵/打撃判定あり",
                         "100 50 E100[C040%0@] 対空", "\\e"},
         .ColorItems = {{"距離", "QesDistance"},
                        {"確率", "QesPercent"},
                        {"コマンド", "QesCommand"},
                        {"コマンドシンボル", "QesCommandSymbol"},
                        {"敵条件", "QesEnemy"},
                        {"自分条件", "QesMySelf"},
                        {"Comment", "Comment"},
                        {"エラー", "Error"}},
         .HintKeywords = EnemyKeywords(),
         .NewActionName = "ActionNewQES",
         .NewActionKey = 'A',
         .NewActionWhat = "Quessa1.3エネミーソース",
         .FilterName = "Quessa1.3ｴﾈﾐｰｿｰｽ",
         .FilterPattern = "*.qes",
         .Commands = kcConditions | kcConvert,
         .Converter = TKindConverter::EnemyList,
         .Descriptions = TKindDescriptions::Conditions,
         .FieldTokens = ConditionFields(),
         .ConditionsWithSelection = true,
         .ConvertHint = "ﾌｧｲﾙ出力/ｺﾝﾊﾞｰﾄ|ENEMY.LSTへのコンバートを行います"},
        {.Mask = "*BMP*.LST",
         .ValueName = "Bmp",
         .ColourerClass = "TBmpColourer",
         .Title = "Bitmapﾘｽﾄ",
         .HintFile = "BCheat.dat",
         .CreateColourer = Create<TBmpColourer>,
         .NewList = NewBitmapList,
         .SampleLines = {"10 CHARA.BMP", "10:-8:16 a b.bmp", "12:1:2:3 x.bmp"},
         .ColorItems = {{"画像番号", "BmpNum"},
                        {"オフセットデリミタ", "BmpOffsetDelimtter"},
                        {"オフセット", "BmpOffset"},
                        {"画像ファイル名", "BmpFileName"},
                        {"エラー", "Error"}},
         .HintKeywords =
             {{btBmpNum, "NUM"}, {btBmpOffsetDelimtter, "OFFSET"}, {btBmpOffset, "OFFSET"}, {btBmpFileName, "BMP"}},
         .NewActionName = "ActionNewBitmap",
         .NewActionKey = 'B',
         .NewActionWhat = "Bitmapリスト",
         .FilterName = "Bitmapﾘｽﾄ",
         .FilterPattern = "*Bmp*.lst",
         .Commands = kcConvert,
         .Converter = TKindConverter::BitmapPattern,
         .EnvPage = 3,
         .ConvertHint = "ﾌｧｲﾙ出力/ｺﾝﾊﾞｰﾄ|CHARA.BMP/PATTERN.PATへのコンバートを行います"},
    }};
    return kinds;
}

// The kinds in the order their masks are tried: in number order, except that a mask goes before
// the wider masks that match all of its names (the Vantor "*ZCOMMAND*.LST" before the classic
// "*COMMAND*.LST"). Every kind but plain text is listed.
const std::vector<int>& MaskOrder() {
    // The lambda runs once, on the first call; later calls return the same vector.
    static const std::vector<int> order = [] {
        std::vector<int> kinds;
        // Plain text is skipped because its record has no Mask to try.
        for (int kind = lkText + 1; kind < kListKindCount; ++kind) {
            // The new kind's mask is read as a file name against each placed mask. A placed mask
            // that matches it is wider and must come later. For example, if Command is already
            // placed when ZCommand comes, "*ZCOMMAND*.LST" read as a name fits "*COMMAND*.LST", so
            // ZCommand goes in front of Command.
            const auto wider = std::ranges::find_if(
                kinds, [kind](int placed) { return MatchesMask(Kinds()[kind].Mask, Kinds()[placed].Mask); });
            // With no wider mask placed, find_if gives end() and the kind is appended, keeping
            // number order.
            kinds.insert(wider, kind);
        }
        return kinds;
    }();
    return order;
}

// The name part of a file name, in CP932 as the masks are.
std::string NamePart(std::string_view fileName) {
    // Both "/" and "\" count as separators, so Windows and POSIX paths both yield the bare name; a
    // name without either is used whole.
    size_t slash = fileName.find_last_of("/\\");
    return Utf8ToCp932(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

// The kind the first line's mark gives (0 without one); named is false for a list without a name.
// A mark that two kinds share (a classic kind and its Vantor form) gives the kind whose mask the
// name matches, in mask order, or the last of them when none does; a list without a name takes the
// first (the Vantor form).
int KindOfFirstLine(std::string_view line, bool named, const std::string& name) {
    // Leading blanks are trimmed first. A line shorter than three characters gives a shorter mark,
    // which the marks of this table, all three characters long, never equal.
    const std::string_view mark = Trim(line).substr(0, 3);
    int kind = lkText;
    // Walking in mask order means that, among kinds sharing a mark, the narrower mask (the Vantor
    // form) is met first.
    for (int k : MaskOrder()) {
        // Kinds without a mark, such as Bitmap and plain text, can never be chosen from the first
        // line.
        if (Kinds()[k].FirstLineMark.empty() || Kinds()[k].FirstLineMark != mark) continue;
        // An unnamed list returns the first kind with the mark. A named list returns only if its
        // name fits that kind's mask; otherwise the candidate is kept and the walk goes on.
        if (!named || MatchesMask(name, Kinds()[k].Mask)) return k;
        // Each later kind with the mark overwrites the candidate. So for "Cmd" and a name such as
        // "A.LST" that fits neither mask, the result is the one placed last, Command rather than
        // ZCommand.
        kind = k;
    }
    return kind;
}

// Ten section titles in UTF-8, converted to CP932 when written. NewQesSource numbers them 0 to 9,
// the same numbers the FORMAT line's %n@ marks carry.
const char* const kQesSections[10] = {
    "地上/非無敵/打撃判定あり", "地上/非無敵/立ち",       "地上/非無敵/しゃがみ",     "地上/非無敵/その他",
    "地上/無敵/打撃判定あり",   "地上/無敵/打撃判定なし", "空中/非無敵/打撃判定あり", "空中/非無敵/打撃判定なし",
    "空中/無敵/打撃判定あり",   "空中/無敵/打撃判定なし",
};

void Fill(std::vector<std::string>& lines, std::initializer_list<const char*> text) {
    // assign replaces whatever the buffer held, so each builder using Fill leaves exactly its own
    // lines.
    lines.assign(text.begin(), text.end());
}

} // namespace

// at() throws std::out_of_range for a kind outside the table, so callers must pass a valid kind.
const TListKindInfo& ListKindInfo(int kind) { return Kinds().at(static_cast<size_t>(kind)); }

const TListKindInfo& KindRecord(int Kind) {
    // A default-constructed record answers for kinds out of range, so callers get empty fields
    // rather than an exception.
    static const TListKindInfo none;
    return Kind >= 0 && Kind < kListKindCount ? ListKindInfo(Kind) : none;
}

// Commands is a bit set of kc* values. Bitmap, for instance, offers kcConvert alone, so
// KindOffers(Bitmap, kcFormat) is false.
bool KindOffers(int Kind, TKindCommand Command) { return (KindRecord(Kind).Commands & Command) != 0; }

// Maps a colourer token kind to the field it stands for, by a linear search of the kind's
// FieldTokens; the first entry with that token wins.
TKindField KindField(int Kind, int TokenKind) {
    for (const TFieldToken& field : KindRecord(Kind).FieldTokens)
        if (field.TokenKind == TokenKind) return field.Field;
    // Token kinds the record does not list, and every token of an out-of-range kind, give None.
    return TKindField::None;
}

int DetectFileKind(const std::vector<std::string>& Lines, std::string_view FileName) {
    // An empty FileName means an unnamed list; it then matches no mask and takes the first kind
    // for a shared mark.
    const bool named = !FileName.empty();
    const std::string name = named ? NamePart(FileName) : std::string();
    // An empty buffer has no first line to read and goes straight to the name test.
    int kind = Lines.empty() ? lkText : KindOfFirstLine(Lines[0], named, name);
    // A mark found on the first line wins over the name. Without a mark and without a name there
    // is nothing more to test.
    if (kind != lkText || !named) return kind;
    // The first mask in mask order that fits the name decides, so "ZCOMMAND.LST" gives ZCommand
    // even though it also fits "*COMMAND*.LST".
    for (int k : MaskOrder())
        if (MatchesMask(name, Kinds()[k].Mask)) return k;
    return lkText;
}

// A hint of -1 means none. The hint replaces only a plain-text result, never a kind that was
// detected.
int KindWithHint(int detected, int hint) { return detected == lkText && hint != -1 ? hint : detected; }

void NewMotionList(std::vector<std::string>& Lines) {
    // The first line starts with "--R", the Motion mark, and the third line is the title line the
    // motion formatter replaces when it aligns titles.
    Fill(
        Lines,
        {"--R---G---B---G", "  0   0 255  16",
         "-Num---To-Sp-Pic-De-Ci-V---VxRx--VyRy-C-CL-G-Da--Hit-H-Flag-Def1---------Def2---------Att1---------COMMENT"});
}
void NewCommandList(std::vector<std::string>& Lines) {
    // Starts with "Cmd", the mark shared by both command kinds. An unnamed new list is therefore
    // taken as ZCommand until a name decides otherwise.
    Fill(Lines, {"CmdNum--Command--Cancel--Std-AmnNum--Vx--Comment"});
}
void NewZCommandList(std::vector<std::string>& Lines) {
    // Has the same "Cmd" mark as the classic command list; only the columns after AmnNum differ.
    Fill(Lines, {"CmdNum--Command--Cancel--Std-AmnNum--Sh-Sp-Dk--Comment"});
}
// Starts with "Num", the mark Voice shares with ZVoice.
void NewVoiceList(std::vector<std::string>& Lines) { Fill(Lines, {"Num--WAVE--------COMMENT"}); }
void NewZVoiceList(std::vector<std::string>& Lines) { Fill(Lines, {"Num--WAVE--------Dp-COMMENT"}); }
// "Dis" is the Enemy mark.
void NewEnemyList(std::vector<std::string>& Lines) { Fill(Lines, {"Distance--100--Command--COMMENT"}); }
// Bitmap lists have no first-line mark, so a new one starts empty and is recognised by its file
// name alone.
void NewBitmapList(std::vector<std::string>& Lines) { Lines.clear(); }

// Unlike the other builders, this one appends with push_back and does not clear Lines first. The
// "QESVer1.1" line gives the "QES" mark.
void NewQesSource(std::vector<std::string>& Lines) {
    Lines.push_back("QESVer1.1");
    Lines.push_back(
        "FORMAT=#E100[E040[E050[%0@]E300[%1@]E400[%2@]%3@]E050[%4@]%5@]E200[E040[E050[%6@]%7@]E050[%8@]%9@]");
    // Each of the ten sections is written as its ":" heading, a title line in the Enemy form, and
    // a closing "\e".
    for (int i = 0; i < 10; ++i) {
        // The number and the UTF-8 title are joined first and then converted to CP932 in one step;
        // the other lines pushed here are ASCII and are stored as they are.
        Lines.push_back(Utf8ToCp932(":" + IntToStr(i) + " " + kQesSections[i]));
        Lines.push_back("Distance--100--Command--COMMENT");
        Lines.push_back("\\e");
    }
}

} // namespace quillon
