/*
 * Tests the item hints of the list editor against fixed cases and against the modules they must
 * agree with. ItemDescription turns a field token into a one-line or multi-line text, and
 * FieldTokenAt picks the token under a column using the colourer's parse. HasItemHint and
 * ItemHintKeyword decide for which token kinds the hint command is offered. ItemHintLookup reads
 * the keyword's entry from the kind's hint file, searching a list of folders in order and
 * reporting problems through the message service. The golden samples and the shipped hint folder
 * tie these tables to the colourers and to the files, checked in both directions.
 */
#include "ItemHints.h"
#include "BmpColourer.h"
#include "CommandColourer.h"
#include "Cp932.h"
#include "GoldenSamples.h"
#include "KindProperties.h"
#include "ListKinds.h"
#include "ListTokens.h"
#include "MessageBox.h"
#include "MotionColourer.h"
#include "MotionTestLines.h"
#include "QesEnemyColourer.h"
#include "StdEnemyColourer.h"
#include "VoiceColourer.h"
#include "ZCommandColourer.h"
#include "ZVoiceColourer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace quillon;
using quillon::testlines::Motion;
namespace fs = std::filesystem;

namespace {

// One expectation: the token kind and CP932 text given to ItemDescription, and the text it must
// produce, or nullptr where it must return false.
struct Case {
    int Kind;
    std::string Token; // CP932
    const char* Text;  // nullptr: no description
};

void ExpectDescriptions(int ListKind, const std::vector<Case>& Cases) {
    for (const Case& c : Cases) {
        // Preset so the test can check that a false return leaves the output untouched, not only
        // that it returns false.
        std::string text = "unchanged";
        const bool has = ItemDescription(ListKind, c.Kind, c.Token, text);
        EXPECT_EQ(has, c.Text != nullptr) << c.Kind << " " << c.Token;
        if (c.Text)
            EXPECT_EQ(text, c.Text) << c.Kind << " " << c.Token;
        else
            EXPECT_EQ(text, "unchanged");
    }
}

// Each field is tried with known values and with values or text it cannot decode; the latter fall
// back to echoing the token after the field's name, so "47" gives "Ci: 47" and "a" gives "Rx: a".
TEST(MotionLineHint, DecodesEveryDescribedField) {
    // A Flag token is read character by character. All zeros or an empty token give the single
    // line "Flag: なし". Listed characters give a "Flag 設定値" header followed by one CRLF-separated
    // line per set position. Characters the tables don't list add nothing, so "0900090009/0" still
    // reads as none.
    ExpectDescriptions(
        lkMotion,
        {
            {mtDe, "12", "De: 12"},
            {mtDe, "E-12", "De: -12 (敵ｷｬﾗ相対)"},
            {mtDe, "C3", "De: 3 (自ｷｬﾗ相対)"},
            {mtDe, "T0", "De: 0 (ﾀｰｹﾞｯﾄ相対)"},
            {mtDe, "Ex", "De: Ex"},
            {mtDe, "-", "De: -"},
            {mtCi, "44", "Ci: 必殺技／無敵"},
            {mtCi, "-1", "Ci: 復帰待ち"},
            {mtCi, "53", "Ci: 起き上がり中等の無敵時間（攻撃判定なし）"},
            {mtCi, "<44", "Ci: <44"},
            {mtCi, "47", "Ci: 47"},
            {mtRx, "8", "Rx: 画面基準移動"},
            {mtRx, "0", "Rx: 移動量保存、自分基準移動"},
            {mtRy, "9", "Ry: ステージ基準移動"},
            {mtRy, "10", "Ry: 10"},
            {mtRy, "-1", "Ry: -1"},
            {mtRx, "a", "Rx: a"},
            {mtCL, "1", "CL: 大食らい、"},
            {mtCL, "6", "CL: ふらふら"},
            {mtCL, "7", "CL: 7"},
            {mtG, "U", "G: 上段"},
            {mtG, "TG", "G: 地上投げ"},
            {mtG, "T", "G: 地上投げ"},
            {mtG, "N2", "G: 演出用(ﾋｯﾄｽﾄｯﾌﾟで止まる)"},
            {mtG, "u", "G: u"},
            {mtFlag, "000000000000", "Flag: なし"},
            {mtFlag, "", "Flag: なし"},
            {mtFlag, "300000000000", "Flag 設定値\r\n飛び道具 3 発射"},
            {mtFlag, "0123", "Flag 設定値\r\nﾋｯﾄ or ｶﾞｰﾄﾞで分岐\r\nﾋｯﾄで対象物食らい分岐\r\n現在と逆方向向き"},
            {mtFlag, "0004", "Flag 設定値\r\n敵キャラ向きと同向き"},
            {mtFlag, "00095", "Flag 設定値\r\nﾗﾝﾀﾞﾑ分岐 50%"},
            {mtFlag, "000004x", "Flag 設定値\r\n毒\r\n暗転時動作可"},
            {mtFlag, "0000000/3", "Flag 設定値\r\nｶﾞｰﾄﾞｹﾞｰｼ 1 Dot減少\r\n超技ｹﾞｰｼ 3 Dot増加"},
            {mtFlag, "0000000008-A",
             "Flag 設定値\r\n敵ｷｬﾗにも自ｷｬﾗにも当たる(飛び道具)\r\nﾋｯﾄｽﾄｯﾌﾟ 0 ﾌﾚｰﾑ\r\nｶﾞｰﾄﾞｽﾄｯﾌﾟ 17 ﾌﾚｰﾑ"},
            {mtFlag, "0900090009/0", "Flag: なし"}, // unlisted characters add nothing
            {mtDef1, "1FF0EF00A010", "Def1: (-255, 239)-(10, 16)"},
            {mtDef2, "000000000000", "Def2: (0, 0)-(0, 0)"},
            {mtAtt1, "0A", "Att1: (160, 0)-(0, 0)"},
            {mtMotionNum, "12", nullptr},
            {mtComment, "x", nullptr},
        });
}

// Multibyte CP932 characters that match no code are echoed whole after the field name.
TEST(MotionLineHint, QuotesATokenAsText) {
    ExpectDescriptions(lkMotion, {{mtG, Utf8ToCp932("上"), "G: 上"}, {mtCi, Utf8ToCp932("<４"), "Ci: <４"}});
}

// Both command lists decode the same way. In Cancel, each '1' adds the value of its position in
// order: "10100" sets positions 0 and 2 and reads "4, 2", "0000011" reads "-1, -2", and all zeros
// read "なし". In Std a non-zero character such as 'x' counts as set, and a token shorter than the
// field describes only the positions it has.
TEST(CommandLineHint, DecodesCancelAndStdOfBothCommandLists) {
    for (int kind : {lkCommand, lkZCommand}) {
        ExpectDescriptions(kind, {
                                     {ctCmdCancel, "10100", "Cancel: 4, 2"},
                                     {ctCmdCancel, "00000", "Cancel: なし"},
                                     {ctCmdCancel, "1", "Cancel: 4"},
                                     {ctCmdCancel, "0000011", "Cancel: -1, -2"},
                                     {ctCmdStd, "000", "Std: なし"},
                                     {ctCmdStd, "101", "Std: 空中/立ち"},
                                     {ctCmdStd, "x1", "Std: 空中/しゃがみ"},
                                     {ctCmdStd, "1", "Std: 空中"},
                                     {ctCmdNum, "1", nullptr},
                                 });
    }
}

// A code is a letter, three digits and an optional "#", which adds the waiting line. "E500", the
// short "E12", the unknown letter of "X120" and a code under the etCommand kind all give no
// description.
TEST(EnemyConditionHint, DecodesConditionCodesOfBothEnemyLists) {
    for (int kind : {lkEnemy, lkQes}) {
        ExpectDescriptions(
            kind,
            {
                {etEnemy, "E120#",
                 "＜敵条件＞\r\n 位置 ：地上にいる\r\n 状態 ：防御状態\r\nゲージ：条件なし\r\n以上の条件を満たすまで待機"},
                {etMySelf, "c489",
                 "＜自キャラ条件＞\r\n 位置 ：しゃがんでいる\r\n 状態 ：ｷｬﾝｾﾙ(2～4)or通常技が出せる\r\nゲージ：９ゲージ以上"},
                {etEnemy, "e000", "＜敵条件＞\r\n 位置 ：条件なし\r\n 状態 ：条件なし\r\nゲージ：条件なし"},
                {etEnemy, "E500", nullptr},
                {etEnemy, "E12", nullptr},
                {etEnemy, "X120", nullptr},
                {etCommand, "E120", nullptr},
            });
    }
    // The same text in a voice list, under that list's own token kind, describes nothing.
    ExpectDescriptions(lkVoice, {{vtVoiceWave, "E120", nullptr}});
    ExpectDescriptions(lkText, {{etEnemy, "E120", nullptr}}); // no record, no field
}

// The field under a column is found by the list colourer's one-token-per-field parse.
TEST(ItemHints, TheFieldUnderAColumnIsDescribed) {
    // Each line carries its own colourer because FieldTokenAt parses with the colourer of that
    // line's list kind.
    struct Line {
        int ListKind;
        std::unique_ptr<TOrvColourer> Colourer;
        std::string Text;
        std::string Field; // the field whose first byte is pointed at
        int Kind;
        const char* Description;
    };
    // One motion line serves the four motion cases, each pointing at a different field of it.
    const std::string motion = Motion({.Num = "5", .De = "E-12", .Ci = "44", .G = "M", .Flag = "300000000000"});
    Line lines[] = {
        {lkMotion, std::make_unique<TMotionColourer>(nullptr), motion, "E-12", mtDe, "De: -12 (敵ｷｬﾗ相対)"},
        {lkMotion, std::make_unique<TMotionColourer>(nullptr), motion, " 44", mtCi, "Ci: 必殺技／無敵"},
        {lkMotion, std::make_unique<TMotionColourer>(nullptr), motion, " M ", mtG, "G: 中段"},
        {lkMotion, std::make_unique<TMotionColourer>(nullptr), motion, "3000", mtFlag,
         "Flag 設定値\r\n飛び道具 3 発射"},
        {lkCommand, std::make_unique<TCommandColourer>(nullptr), "0 236P 10100 101 20 3 x", "10100", ctCmdCancel,
         "Cancel: 4, 2"},
        {lkZCommand, std::make_unique<TZCommandColourer>(nullptr), "0 a+S 0100 011 1 2 3 4 x", "011", ctCmdStd,
         "Std: しゃがみ/立ち"},
        {lkEnemy, std::make_unique<TStdEnemyColourer>(nullptr), "100 50 E120#236P ; x", "E120#", etEnemy,
         "＜敵条件＞\r\n 位置 ：地上にいる\r\n 状態 ：防御状態\r\nゲージ：条件なし\r\n以上の条件を満たすまで待機"},
    };
    for (Line& l : lines) {
        const std::size_t at = l.Text.find(l.Field);
        ASSERT_NE(at, std::string::npos) << l.Field;
        // Field may carry spaces so that find() lands on the intended occurrence rather than the
        // same bytes elsewhere in the line; the column then skips those spaces, so " M " points at
        // the "M".
        const int col = static_cast<int>(at + l.Field.find_first_not_of(' '));
        const TListToken token = FieldTokenAt(*l.Colourer, l.Text, col);
        EXPECT_EQ(token.Kind, l.Kind) << l.Text << " at " << col;
        std::string text;
        // The description is asked for with the kind FieldTokenAt found, so a wrong token kind
        // also fails here, not only at the check above.
        EXPECT_TRUE(ItemDescription(l.ListKind, token.Kind, token.Text, text)) << l.Field;
        EXPECT_EQ(text, l.Description);
    }
    TMotionColourer colourer(nullptr);
    // A column three bytes past the end of the line lies in no field, and the token found there
    // has kind 0.
    EXPECT_EQ(FieldTokenAt(colourer, motion, static_cast<int>(motion.size()) + 3).Kind, 0);
}

// The token kinds for which each list kind offers the item hint command: every kind with a keyword,
// and for motion lists also the V separator and the value 9 (VNone), which the command then passes
// over silently as it has no keyword.
TEST(ItemHints, TheCommandIsOfferedForTheTokenKindsOfEachListKind) {
    // Each set is exact: every kind from 0 to 255 that is not in a list's set must refuse the
    // hint, and lkText offers none.
    const std::vector<std::pair<int, std::set<int>>> offered = {
        {lkMotion, {7, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 64, 65, 66, 67, 68, 69, 71, 72, 73}},
        {lkCommand, {7, 50, 51, 52, 53, 57, 58, 59}},
        {lkZCommand, {7, 50, 51, 52, 53, 57, 58, 59, 60, 61}},
        {lkVoice, {7, 50, 51}},
        {lkZVoice, {7, 50, 51, 52}},
        {lkEnemy, {7, 50, 51, 52, 53, 54, 55}},
        {lkQes, {7, 50, 51, 52, 53, 54, 55}},
        {lkBmp, {50, 51, 52, 53}},
        {lkText, {}},
    };
    for (const auto& [listKind, kinds] : offered)
        for (int kind = 0; kind < 256; ++kind)
            EXPECT_EQ(HasItemHint(listKind, kind), kinds.count(kind) == 1) << listKind << " " << kind;
    EXPECT_EQ(ItemHintKeyword(lkMotion, mtVNone), "");
}

// The name of the colour that paints Kind in Colourer, empty for a kind it has no colour for.
std::string ColourName(const TOrvColourer& Colourer, int Kind) {
    // The first colour whose Kind matches wins. Unlike KindName in the golden test, this returns
    // empty rather than the number, so the caller can tell when a kind has no colour.
    for (int i = 0; i < Colourer.ColorCount(); ++i)
        if (Colourer.ColorInfoAt(i).Kind == Kind) return Colourer.ColorInfoAt(i).Name;
    return {};
}

// The hint tables agree with the colourers: every field that a kind's colourer cuts from the golden
// sample of the kind has a keyword (its item and error lines and tabs have none), the command is
// offered exactly where there is one, and every keyword names a field the colourer paints.
TEST(ItemHints, EveryFieldTheColourerCutsHasAKeywordAndNoOther) {
    for (const test::TSample& sample : test::GoldenSamples()) {
        SCOPED_TRACE(sample.Path.filename().string());
        std::unique_ptr<TOrvColourer> colourer = CreateKindColourer(sample.Kind);
        ASSERT_TRUE(colourer);
        for (const std::string& line : sample.Lines)
            for (const TListToken& token : FieldTokens(*colourer, line)) {
                const std::string colour = ColourName(*colourer, token.Kind);
                if (colour.empty() || colour == "AnyItem" || colour == "Error") continue;
                EXPECT_FALSE(ItemHintKeyword(sample.Kind, token.Kind).empty()) << colour;
            }
        // This pass runs over all 256 kind values, not only those the sample shows. Any keyword
        // must be offered and painted with a named colour other than AnyItem and Error.
        for (int kind = 0; kind < 256; ++kind) {
            const bool keyword = !ItemHintKeyword(sample.Kind, kind).empty();
            if (keyword) {
                EXPECT_TRUE(HasItemHint(sample.Kind, kind)) << kind;
            }
            const std::string colour = ColourName(*colourer, kind);
            if (keyword) {
                EXPECT_TRUE(!colour.empty() && colour != "AnyItem" && colour != "Error") << kind;
            }
        }
    }
    for (int kind = 0; kind < 256; ++kind) EXPECT_FALSE(HasItemHint(lkText, kind));
    // These are the file names as the program asks for them; the lookup tests below show that
    // names on disk may differ from them in case.
    EXPECT_EQ(ItemHintFile(lkMotion), "Cheat.dat");
    EXPECT_EQ(ItemHintFile(lkQes), "QCheat.dat");
    EXPECT_EQ(ItemHintFile(lkText), "");
}

// Gives each test an empty temporary folder for hint files and captures message boxes in Boxes
// instead of showing them.
class HintFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "quillon-hints-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so it is handed the string's own buffer.
        // A null return fails the test before Dir is set.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        Dir = tmpl;
    }
    // remove_all deletes the folder together with every file the test wrote.
    void TearDown() override { fs::remove_all(Dir); }
    void Write(const std::string& Name, const std::string& Text) {
        std::ofstream(Dir / Name, std::ios::binary) << Text;
    }

    fs::path Dir;
    TScriptedMessages Boxes;
    // Scope is built from Boxes, so Boxes is declared first. Members are constructed in
    // declaration order and destroyed in reverse, which keeps Boxes alive for as long as Scope is
    // in force.
    TMessageServiceScope Scope{Boxes};
};

TEST_F(HintFiles, EveryKeywordOfEveryListKindIsLookedUpInItsFile) {
    // For each list kind from 1 on, writes a file in which every entry repeats its keyword as its
    // title and has the body "about it". The "\e" line ends an entry and is not part of its body.
    for (int listKind = 1; listKind < kListKindCount; ++listKind) {
        std::string text;
        for (int kind = 0; kind < 256; ++kind) {
            const std::string_view keyword = ItemHintKeyword(listKind, kind);
            if (!keyword.empty())
                text += ":" + std::string(keyword) + "=" + std::string(keyword) + "\r\nabout it\r\n\\e\r\n";
        }
        Write(std::string(ItemHintFile(listKind)), text);
    }
    // The lookup loop starts at 0 while the writing loop starts at 1, so list kind 0 is also
    // looked up. A lookup must succeed exactly where there is a keyword and show no message.
    for (int listKind = 0; listKind < kListKindCount; ++listKind) {
        int found = 0;
        for (int kind = 0; kind < 256; ++kind) {
            std::string title, body;
            const bool shown = ItemHintLookup({Dir}, listKind, kind, title, body);
            EXPECT_EQ(shown, !ItemHintKeyword(listKind, kind).empty()) << listKind << " " << kind;
            if (shown) {
                EXPECT_EQ(title, ItemHintKeyword(listKind, kind));
                // The body keeps its final CRLF; only the "\e" line is dropped.
                EXPECT_EQ(body, "about it\r\n");
                ++found;
            }
        }
        // Every kind with a hint file offers a hint somewhere.
        EXPECT_EQ(found > 0, !ItemHintFile(listKind).empty()) << listKind;
    }
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(HintFiles, EmptyEntriesSayThereIsNoHintAndMissingOnesSayNothing) {
    // The name differs in case from "Cheat.dat" and is still found. The file holds three entries:
    // one with a title and a body, one with an empty title, and one with a title but no body.
    Write("cheat.DAT", Utf8ToCp932(":PIC=絵の番号\r\n絵の番号です\r\n\\e\r\n:DE=\r\nbody\r\n\\e\r\n:CI=Ci\r\n\\e\r\n"));
    std::string title, body;
    // The lookup for kind 53 returns the PIC entry; title and body come back as CP932 and are
    // converted here only for comparison.
    EXPECT_TRUE(ItemHintLookup({Dir}, lkMotion, 53, title, body));
    EXPECT_EQ(Cp932ToUtf8(title), "絵の番号");
    EXPECT_EQ(Cp932ToUtf8(body), "絵の番号です\r\n");
    EXPECT_TRUE(Boxes.Shown.empty());
    // Kinds 54 and 55 reach the two empty entries. Each lookup fails and shows exactly one
    // information box saying there is no hint; the box is cleared before the next kind.
    for (int kind : {54, 55}) {
        EXPECT_FALSE(ItemHintLookup({Dir}, lkMotion, kind, title, body));
        ASSERT_EQ(Boxes.Shown.size(), 1u);
        EXPECT_EQ(Boxes.Shown[0].Text, "この項目に関してのヒントはありません");
        EXPECT_EQ(Boxes.Shown[0].Title, "項目ヒント");
        EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Information);
        Boxes.Shown.clear();
    }
    // Unlike an empty entry, a keyword absent from the file, or a kind with no keyword, fails
    // without any message.
    EXPECT_FALSE(ItemHintLookup({Dir}, lkMotion, 50, title, body)); // NUM is not in the file
    EXPECT_FALSE(ItemHintLookup({Dir}, lkMotion, 57, title, body)); // no keyword at all
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(HintFiles, AMissingFileIsReportedByTheLookUp) {
    std::string title, body;
    // A missing file for a kind that has one fails with one box naming the expected file. lkText
    // has no hint file, so its lookup fails silently.
    EXPECT_FALSE(ItemHintLookup({Dir}, lkCommand, 53, title, body));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_NE(Boxes.Shown[0].Text.find("CCheat.dat"), std::string::npos);
    Boxes.Shown.clear();
    EXPECT_FALSE(ItemHintLookup({Dir}, lkText, 7, title, body));
    EXPECT_TRUE(Boxes.Shown.empty());
}

// The kind's file comes from the first folder that holds one; a folder without it is passed over,
// and a file no folder holds is reported as missing from the first.
TEST_F(HintFiles, TheFirstFolderHoldingTheFileWins) {
    // The three folders are searched in this order; the first exists but holds no file and is
    // passed over.
    const fs::path empty = Dir / "beside the program", user = Dir / "user", shipped = Dir / "shipped";
    for (const fs::path& folder : {empty, user, shipped}) fs::create_directory(folder);
    // VCHEAT.DAT in the user folder is the one lkVoice takes, ahead of VCheat.dat in the shipped
    // folder; lkZVoice's file exists only in the shipped folder.
    std::ofstream(user / "VCHEAT.DAT", std::ios::binary) << ":NUM=user\r\nu\r\n\\e\r\n";
    std::ofstream(shipped / "VCheat.dat", std::ios::binary) << ":NUM=shipped\r\ns\r\n\\e\r\n";
    std::ofstream(shipped / "ZVCheat.dat", std::ios::binary) << ":NUM=shipped\r\ns\r\n\\e\r\n";
    std::string title, body;
    EXPECT_TRUE(ItemHintLookup({empty, user, shipped}, lkVoice, 50, title, body));
    EXPECT_EQ(title, "user");
    EXPECT_TRUE(ItemHintLookup({empty, user, shipped}, lkZVoice, 50, title, body));
    EXPECT_EQ(title, "shipped");
    EXPECT_TRUE(Boxes.Shown.empty());
    // No folder holds the file for lkBmp, so the lookup fails with a single box naming that file.
    EXPECT_FALSE(ItemHintLookup({empty, user, shipped}, lkBmp, 50, title, body));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "BCheat.datが見つかりません");
}

// The keywords of the entries of a hint file (":KEYWORD=title" lines), in upper case.
std::set<std::string> EntryKeywords(const fs::path& File) {
    // getline splits on "\n", so each line keeps its trailing "\r". Only the part before "=" is
    // used, and the "\r" does not touch it.
    std::set<std::string> keywords;
    std::ifstream in(File, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(':') && line.find('=') != std::string::npos) {
            // The keyword runs from after the ':' up to the first '=', so ":pic=x" gives "pic" and
            // then "PIC".
            std::string keyword = line.substr(1, line.find('=') - 1);
            // The cast to unsigned char keeps toupper defined for CP932 bytes above 0x7F.
            std::ranges::transform(keyword, keyword.begin(), [](unsigned char c) { return std::toupper(c); });
            keywords.insert(keyword);
        }
    return keywords;
}

// The hint files the program ships explain every field that offers a hint, in every list kind,
// and every entry they hold is offered by some field: a keyword lost from the tables leaves its
// entry unreachable.
TEST_F(HintFiles, TheShippedFilesAndTheKeywordsMatch) {
    // For every list kind from 1 on, each table keyword must be found in the shipped folder. The
    // file's entries must also match the keywords exactly, so an extra entry fails as well as a
    // missing one.
    for (int listKind = 1; listKind < kListKindCount; ++listKind) {
        SCOPED_TRACE(std::string(ItemHintFile(listKind)));
        std::set<std::string> keywords;
        for (int kind = 0; kind < 256; ++kind) {
            if (ItemHintKeyword(listKind, kind).empty()) continue;
            keywords.insert(std::string(ItemHintKeyword(listKind, kind)));
            std::string title, body;
            EXPECT_TRUE(ItemHintLookup({QUILLON_HINT_DIR}, listKind, kind, title, body))
                << ItemHintKeyword(listKind, kind);
        }
        // EntryKeywords folds to upper case while the table keywords are taken as they are, so
        // equality also requires the table keywords to be upper case.
        EXPECT_EQ(EntryKeywords(fs::path(QUILLON_HINT_DIR) / ItemHintFile(listKind)), keywords);
    }
    EXPECT_TRUE(Boxes.Shown.empty());
}

} // namespace
