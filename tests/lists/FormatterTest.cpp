/*
 * Checks the list formatters: TMotionFormatter rebuilds motion data lines in right-aligned columns
 * under the first title line, and TCommandFormatter and TZCommandFormatter do the same for command
 * lists. Each run sets the lines, then the options, which the formatter copies, and calls Format
 * into a fresh vector. Fixed cases pin column widths, sign docking, flag rewriting, comment
 * semicolons and lines passed through unchanged. Seeded random corpora check that every field
 * survives and that formatting the output again changes nothing. A golden test writes fixed-seed
 * output under all option combinations and compares it with files, or rewrites them when
 * QUILLON_REGENERATE_GOLDEN is set.
 */
#include "Formatter.h"

#include "Cp932.h"
#include "FileLines.h"
#include "MotionTestLines.h"
#include "Strutil.h"
#include "motions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

using namespace quillon;

namespace {

// Each column name ends where its column ends, so a field is right-aligned to the last letter of
// its name; the dashes fill the rest of each column.
const std::string kMotionTitle =
    "-Num---To-Sp-Pic-De-Ci-V---VxRx--VyRy-C-CL-G-Da--Hit-H-Flag-Def1---------Def2---------Att1---------COMMENT";
// Two lines ahead of the title, which therefore sits at index 2; the formatter leaves the whole
// template as it is.
const std::vector<std::string> kMotionTemplate = {"--R---G---B---G", "  0   0 255  16", kMotionTitle};

// Twelve zeros, the plain Def1, Def2 and Att1; FlagAlignment finds the first of them to see where
// the flag column ends.
const char* const kBox = "000000000000";

// A motion data line of the given fields (Num to Att1) after one blank each, then " " + comment.
std::string MotionLine(std::vector<std::string> fields, const std::string& comment = "") {
    // Every field gets one leading blank and a blank always precedes the comment, so even an empty
    // comment leaves a trailing blank and the line splits with the comment as its last field;
    // popping that blank leaves only the 21 fields.
    std::string line;
    for (const std::string& f : fields) (line += ' ') += f;
    return line + " " + comment;
}

// The 21 fields of a plain frame, to be changed field by field.
std::vector<std::string> Frame(const std::string& num = "1") {
    // In title order: Num, To "-", Sp 0, Pic 5, De 0, Ci 0, V 9, zeros in Vx to Ry, C 9, zeros in
    // CL to Da, Hit "-", H 0, Flag 0 and three kBox.
    return {num, "-", "0", "5", "0", "0", "9", "0", "0", "0", "0", "9", "0", "0", "0", "-", "0", "0", kBox, kBox, kBox};
}

std::vector<std::string> FormatMotion(const std::vector<std::string>& lines,
                                      const TMotionFormatterOptions& options = {}) {
    // The lines go in before the options; Format fills out, which starts empty.
    TMotionFormatter formatter;
    formatter.SetLines(lines);
    formatter.SetOptions(options);
    std::vector<std::string> out;
    formatter.Format(out);
    return out;
}

std::vector<std::string> TrimmedMotionFields(const std::string& line) {
    std::vector<std::string> fields;
    // SplitMotionLine keeps each field's blanks, as the column sums below rely on, so trimming
    // lets fields be compared whatever their padding.
    SplitMotionLine(line, fields);
    for (std::string& f : fields) f = TrimZenkaku(f);
    return fields;
}

TMotionFormatterOptions Docking() {
    TMotionFormatterOptions options;
    options.SetCanDockMinus(true);
    return options;
}

} // namespace

TEST(FormatterOptions, DefaultsClampsAndAssign) {
    // The defaults, then the clamp of the flag method to 0..2: 3 becomes 2 and -1 becomes 0.
    TMotionFormatterOptions motion;
    EXPECT_TRUE(motion.HeaderAlign());
    EXPECT_FALSE(motion.CanDockMinus());
    EXPECT_EQ(motion.FlagMethod(), fmKeep);
    EXPECT_TRUE(motion.FlagAlign());
    EXPECT_TRUE(motion.AddSemiColon());
    motion.SetFlagMethod(3);
    EXPECT_EQ(motion.FlagMethod(), 2);
    motion.SetFlagMethod(-1);
    EXPECT_EQ(motion.FlagMethod(), 0);

    TMotionFormatterOptions other;
    other.SetHeaderAlign(false);
    other.SetCanDockMinus(true);
    other.SetFlagMethod(1);
    other.SetFlagAlign(false);
    other.SetAddSemiColon(false);
    // Assign takes every one of the five settings from other.
    motion.Assign(other);
    EXPECT_FALSE(motion.HeaderAlign());
    EXPECT_TRUE(motion.CanDockMinus());
    EXPECT_EQ(motion.FlagMethod(), 1);
    EXPECT_FALSE(motion.FlagAlign());
    EXPECT_FALSE(motion.AddSemiColon());

    TMotionFormatter formatter;
    formatter.SetOptions(other);
    other.SetFlagMethod(2);
    EXPECT_EQ(formatter.Options().FlagMethod(), 1) << "the formatter keeps its own copy";
}

TEST(MotionFormatter, TheTemplateComesOutUnchanged) {
    EXPECT_EQ(FormatMotion(kMotionTemplate), kMotionTemplate);
    // An empty list gives an empty list, not a title.
    EXPECT_EQ(FormatMotion({}), std::vector<std::string>{});
}

TEST(MotionFormatter, ADataLineIsRebuiltInTheTemplateColumns) {
    std::vector<std::string> out = FormatMotion(
        {kMotionTitle,
         "   0   1  3  10  0  0 9   0 0   0 0 9 0 0   0   -  0 0 000000000000 000000000000 000000000000 "});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], kMotionTitle);
    EXPECT_EQ(out[1],
              "   0    1  3  10  0  0 9    0 0   0 0 9  0 0  0    - 0 0    000000000000 000000000000 000000000000 ;");
    // Every title ends where its column ends.
    for (std::string_view name : {"Num", "To", "Sp", "Pic", "De", "Ci", "Vx", "Da", "Hit"}) {
        // One past the name's last letter: the field's last character stands under that letter and
        // a blank follows it.
        size_t end = kMotionTitle.find(name) + name.size();
        EXPECT_NE(out[1][end - 1], ' ') << name;
        EXPECT_EQ(out[1][end], ' ') << name;
    }
}

// A V list that ends in a "/" before an empty item or a lone sign: the formatter writes the fields
// the reader cuts, Vx and Hit each ending under its title, and the line reads back the same.
TEST(MotionFormatter, AVListEndingInASlashKeepsItsFieldsInTheirColumns) {
    const std::vector<std::string> lines = {kMotionTitle, testlines::kEmptyVItemLine, testlines::kLoneSignVItemLine};
    for (const TMotionFormatterOptions& options : {TMotionFormatterOptions(), Docking()}) {
        const std::vector<std::string> out = FormatMotion(lines, options);
        ASSERT_EQ(out.size(), lines.size());
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::vector<std::string> before = TrimmedMotionFields(lines[i]);
            // The default options and Docking both add a ";" before the comment.
            before[mfComment] = ";" + before[mfComment];
            EXPECT_EQ(TrimmedMotionFields(out[i]), before) << out[i];
            std::vector<std::string> fields;
            SplitMotionLine(out[i], fields);
            // The fields of a split line laid end to end give the line back, so the sum of their
            // sizes is the column where field k ends.
            std::size_t end = 0;
            for (int k = 0; k <= mfHit; ++k) {
                end += fields[k].size();
                if (k == mfVx) {
                    EXPECT_EQ(end, out[0].find("Vx") + 2) << out[i];
                }
            }
            EXPECT_EQ(end, out[0].find("Hit") + 3) << out[i];
        }
    }
}

TEST(MotionFormatter, ColumnsWidenToTheLongestFieldAndTheTitleFollows) {
    // Num 12345 widens its column from 4 to 5, so the title gains a dash before "Num"; the wider
    // Vy and Def1 likewise lengthen the dashes before their names.
    std::vector<std::string> wide = Frame("12345");
    wide[mfVy] = "123456";
    wide[mfDef1] = "0000000000001";
    std::vector<std::string> out = FormatMotion({kMotionTitle, MotionLine(Frame("1"), "a"), MotionLine(wide, "b")});
    EXPECT_EQ(out[0].substr(0, 6), "--Num-");
    EXPECT_NE(out[0].find("Rx-----Vy"), std::string::npos);
    EXPECT_NE(out[0].find("-Def1----------Def2"), std::string::npos);
    EXPECT_EQ(out[1].size(), out[2].size());
    EXPECT_EQ(out[1].substr(0, 5), "    1");
    EXPECT_EQ(out[2].substr(0, 5), "12345");
    // The title's "-COMMENT" starts one column before the ";" of each comment, and both comments
    // start in the same column.
    EXPECT_EQ(out[0].find("-COMMENT"), out[1].find(";a") - 1);
    EXPECT_EQ(out[1].find(";a"), out[2].find(";b"));
}

TEST(MotionFormatter, SignsDockOnlyWhenAllowedAndAfterADigit) {
    // Ci 5 then V -3: without docking a blank parts them, with docking the sign touches the digit.
    std::vector<std::string> v = Frame();
    v[mfCi] = "5";
    v[mfV] = "-3";
    EXPECT_NE(FormatMotion({MotionLine(v)})[0].find("  5 -3"), std::string::npos);
    EXPECT_NE(FormatMotion({MotionLine(v)}, Docking())[0].find("  5-3"), std::string::npos);

    // Beyond the minimum width a widest signed field touches the digit before it.
    std::vector<std::string> vy = Frame();
    vy[mfVy] = "-1234";
    EXPECT_NE(FormatMotion({MotionLine(vy)})[0].find(" 0 -1234"), std::string::npos);
    EXPECT_NE(FormatMotion({MotionLine(vy)}, Docking())[0].find(" 0-1234"), std::string::npos);

    // A To of "-1" stays at the minimum width 5 either way.
    std::vector<std::string> to = Frame("0");
    to[mfTo] = "-1";
    EXPECT_EQ(FormatMotion({MotionLine(to)})[0].substr(0, 9), "   0   -1");
    EXPECT_EQ(FormatMotion({MotionLine(to)}, Docking())[0].substr(0, 9), "   0   -1");

    // De never docks: "5" followed by "-123" in De keeps a blank even when docking is on.
    std::vector<std::string> de = Frame();
    de[mfDe] = "-123";
    EXPECT_NE(FormatMotion({MotionLine(de)}, Docking())[0].find("5 -123"), std::string::npos);
}

TEST(MotionFormatter, ALineWhoseFieldBeforeASignEndsInALetterNeverDocks) {
    // The first widest Ci follows a digit and may dock; the second follows "E": docking it would
    // make "E+12" one De field and the frame would no longer split into its fields.
    std::vector<std::string> a = Frame(), b = Frame("2");
    a[mfCi] = "+12";
    b[mfDe] = "E";
    b[mfCi] = "+12";
    std::vector<std::string> out = FormatMotion({MotionLine(a), MotionLine(b)}, Docking());
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(TrimmedMotionFields(out[i]).size(), 22u) << out[i];
        EXPECT_EQ(TrimmedMotionFields(out[i])[mfDe], i == 0 ? "0" : "E");
        EXPECT_EQ(TrimmedMotionFields(out[i])[mfCi], "+12");
    }
    EXPECT_NE(out[1].find("E +12"), std::string::npos) << out[1];
    // "<" and ">" dock only as the first widest field.
    std::vector<std::string> c = Frame("3");
    c[mfCi] = "<12";
    // With a before it, c's Ci is not the first widest field and keeps its blank after the De 0;
    // alone it docks.
    EXPECT_NE(FormatMotion({MotionLine(a), MotionLine(c)}, Docking())[1].find("0 <12"), std::string::npos);
    EXPECT_NE(FormatMotion({MotionLine(c)}, Docking())[0].find(" 0<12"), std::string::npos);
}

TEST(MotionFormatter, FlagMethods) {
    // fmCutZeros cuts trailing zeros but not below 4 characters: 00010000 gives 0001, 000000100
    // gives 0000001, while 0000 and the shorter 01 stay. fmPadZeros pads with zeros to the longest
    // flag, at least 4: 01 beside 000001 becomes 010000, and 1 beside 01 becomes 1000. fmKeep
    // changes nothing.
    struct Case {
        int method;
        std::vector<std::string> in, out;
    } cases[] = {
        {fmCutZeros, {"00010000", "0000", "01", "000000100"}, {"0001", "0000", "01", "0000001"}},
        {fmPadZeros, {"01", "000001"}, {"010000", "000001"}},
        {fmPadZeros, {"1", "01"}, {"1000", "0100"}},
        {fmKeep, {"00010000", "01"}, {"00010000", "01"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (const std::string& flag : c.in) {
            std::vector<std::string> f = Frame();
            f[mfFlag] = flag;
            lines.push_back(MotionLine(f));
        }
        TMotionFormatterOptions options;
        options.SetFlagMethod(c.method);
        std::vector<std::string> out = FormatMotion(lines, options);
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(TrimmedMotionFields(out[i])[mfFlag], c.out[i]) << c.in[i];
    }
}

TEST(MotionFormatter, FlagAlignment) {
    // b's 7-character flag sets the width of the aligned flag column, so both kBox fields start
    // together and the title gets three more dashes before Def1.
    std::vector<std::string> a = Frame(), b = Frame();
    b[mfFlag] = "0000001";
    std::vector<std::string> aligned = FormatMotion({kMotionTitle, MotionLine(a), MotionLine(b)});
    EXPECT_EQ(aligned[1].find(kBox), aligned[2].find(kBox));
    EXPECT_NE(aligned[0].find("-Flag----Def1"), std::string::npos);
    TMotionFormatterOptions loose;
    loose.SetFlagAlign(false);
    std::vector<std::string> out = FormatMotion({kMotionTitle, MotionLine(a), MotionLine(b)}, loose);
    EXPECT_EQ(out[1].find(kBox) + 3, out[2].find(kBox)) << "each flag keeps its own width, at least 4";
    EXPECT_NE(out[0].find("-Flag-Def1"), std::string::npos);
}

TEST(MotionFormatter, CommentsGetTheirSemicolon) {
    // The ";" is added once, never doubled, and the full-width spaces around the comment are
    // trimmed; without the option an empty comment leaves only the blank. Each line still splits
    // into 22 fields.
    struct Case {
        bool add;
        std::string comment, end;
    } cases[] = {
        {true, "", " ;"},       {true, ";abc", " ;abc"},
        {true, "abc", " ;abc"}, {true, Utf8ToCp932("　全角　"), " ;" + Utf8ToCp932("全角")},
        {false, "", " "},       {false, "abc", " abc"},
    };
    for (const Case& c : cases) {
        TMotionFormatterOptions options;
        options.SetAddSemiColon(c.add);
        std::string out = FormatMotion({MotionLine(Frame(), c.comment)}, options)[0];
        ASSERT_GE(out.size(), c.end.size());
        EXPECT_EQ(out.substr(out.size() - c.end.size()), c.end) << c.comment;
        EXPECT_EQ(TrimmedMotionFields(out).size(), 22u);
    }
}

TEST(MotionFormatter, OnlyTheFirstTitleLineIsReplaced) {
    // Num 12345 widens the first "-Num" line into the new title; the later one is not treated as a
    // title. With HeaderAlign off the old title stays word for word.
    std::vector<std::string> f = Frame("12345");
    std::vector<std::string> out = FormatMotion({"-Num old", MotionLine(f), "-Num second"});
    EXPECT_EQ(out[0].substr(0, 10), "--Num---To");
    EXPECT_EQ(out[2], "-Num second");
    TMotionFormatterOptions keep;
    keep.SetHeaderAlign(false);
    EXPECT_EQ(FormatMotion({"-Num old", MotionLine(f)}, keep)[0], "-Num old");
    // The widened title is still the title: shrinking the frame numbers again brings "-Num" back,
    // and a second title line further down is never touched.
    std::vector<std::string> again = FormatMotion({out[0], MotionLine(Frame("1")), "-Num second"});
    EXPECT_EQ(again[0], kMotionTitle);
    EXPECT_EQ(again[2], "-Num second");
}

TEST(MotionFormatter, LinesThatAreNotDataLinesPassByteForByte) {
    std::vector<std::string> frame21 = Frame();
    std::string noComment = MotionLine(frame21);
    noComment.pop_back(); // ends right after Att1: 21 fields
    std::vector<std::string> blankSp = Frame();
    blankSp[mfSp] = Utf8ToCp932("　"); // a field of nothing but a full-width space
    std::vector<std::string> doubleByteV = Frame();
    doubleByteV[mfV] = "\x83\x5C"; // a V of one double-byte character: no data line, never cut in two
    // Empty, blank and note lines, a frame without its comment field, a short line led by a
    // letter, a frame with a blank Sp, a line of text alone and a frame with a double-byte V: none
    // is rebuilt, so the list comes back as it was.
    std::vector<std::string> lines = {"",
                                      "   ",
                                      "  note\t ",
                                      noComment,
                                      "x 1 2 3",
                                      MotionLine(blankSp, "c"),
                                      "\x83\x5C\x95\x5C ",
                                      MotionLine(doubleByteV, "c")};
    EXPECT_EQ(FormatMotion(lines), lines);
}

namespace {

// Random field texts that a motion line can hold, some with blanks or marks around them.
class TMotionCorpus {
public:
    // Seeded, so a given seed always yields the same lines.
    explicit TMotionCorpus(unsigned seed) : FRng(seed) {}

    std::string Line() {
        // One line in ten is a title or a note; the rest are data lines of one field short of
        // kMotionFieldCount, each field after 1 to 3 blanks, then 1 or 2 blanks and a comment from
        // a fixed set.
        if (Pick(10) == 0) return Pick(2) ? kMotionTitle : "note " + Num();
        std::string line;
        for (int k = 0; k < kMotionFieldCount - 1; ++k) {
            line.append(1 + Pick(3), ' ');
            line += Field(k);
        }
        return line + std::string(1 + Pick(2), ' ') + Of({"", "abc", ";x y", "\x81\x40\x8A\xBF", "\x83\x5C"});
    }

private:
    // A uniform value from 0 to n - 1; n must not be 0.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(FRng); }
    std::string Of(std::initializer_list<const char*> choices) { return *(choices.begin() + Pick(choices.size())); }
    // Three draws in four stay below 1000, the rest reach six digits and widen their columns.
    std::string Num() { return std::to_string(std::uniform_int_distribution<int>(0, Pick(4) ? 999 : 999999)(FRng)); }
    std::string Signed() { return Of({"", "", "-", "+"}) + Num(); }

    // Each named field draws from texts it may hold, signs, slashes and letters included; the
    // other fields take numbers, some signed or with a tab or full-width space to trim.
    std::string Field(int k) {
        switch (k) {
        case mfNum: return Num();
        case mfTo: return Pick(3) ? Num() : Of({"-", "-1", "+4"});
        case mfPic: return Of({"5", "-", "12,1", "3/4:2", "-7", "12.5", "1/2/3/4/5/6"});
        case mfDe: return Of({"0", "E", "E+5", "C-3", "T10", "-5", "+", "12", "-123"});
        case mfCi: return Of({"0", "<12", ">-3", "-7", "+12", "5", "<+1", "-1234"});
        case mfV: return Of({"9", "9/-3/4", "-3", "1/", "+2", "-", "12/34"});
        case mfHit: return Pick(2) ? Num() : Of({"-", "+5"});
        case mfFlag: return Of({"0", "00010000", "01", "-", "1111111", "000000000"});
        case mfDef1:
        case mfDef2:
        case mfAtt1: return Of({kBox, "1FF0EF00A010", "0000000000001", "0"});
        default:
            switch (Pick(8)) {
            case 0: return "\t" + Num();          // a control character trims away
            case 1: return Signed() + "\x81\x40"; // so does a trailing full-width space
            case 2: return Of({"x", "\x83\x5C"}); // letters and double-byte text are kept
            default: return Signed();
            }
        }
    }

    std::mt19937 FRng;
};

} // namespace

TEST(MotionFormatter, FormattedLinesKeepTheirFieldsAndFormattingAgainChangesNothing) {
    TMotionCorpus corpus(11);
    size_t dataLines = 0, total = 0;
    // The round's bits cycle docking, the three flag methods, flag alignment and the semicolon, so
    // 64 rounds cover each of the 24 combinations at least twice.
    for (int round = 0; round < 64; ++round) {
        std::vector<std::string> lines(kMotionTemplate);
        for (int i = 0; i < 40; ++i) lines.push_back(corpus.Line());
        TMotionFormatterOptions options;
        options.SetCanDockMinus(round % 2);
        options.SetFlagMethod(round / 2 % 3);
        options.SetFlagAlign(round / 6 % 2);
        options.SetAddSemiColon(round / 12 % 2);
        std::vector<std::string> once = FormatMotion(lines, options);
        ASSERT_EQ(once.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            std::vector<std::string> before = TrimmedMotionFields(lines[i]), after = TrimmedMotionFields(once[i]);
            ++total;
            // A line that does not split into kMotionFieldCount fields must come out unchanged,
            // except the template's title at index 2, which may be realigned.
            if (before.size() != kMotionFieldCount) {
                if (i != 2) { // the title line
                    EXPECT_EQ(once[i], lines[i]);
                }
                continue;
            }
            ++dataLines;
            ASSERT_EQ(after.size(), before.size()) << lines[i] << "\n" << once[i];
            // The flag is left out, since its method may add or cut zeros; every other field keeps
            // its trimmed text.
            for (int k = 0; k < mfFlag; ++k) EXPECT_EQ(after[k], before[k]) << k << ": " << once[i];
            for (int k = mfDef1; k < mfComment; ++k) EXPECT_EQ(after[k], before[k]) << k << ": " << once[i];
            std::string comment = options.AddSemiColon() && (before[mfComment].empty() || before[mfComment][0] != ';')
                                      ? ";" + before[mfComment]
                                      : before[mfComment];
            EXPECT_EQ(after[mfComment], comment);
        }
        EXPECT_EQ(FormatMotion(once, options), once) << "round " << round;
    }
    // More than half of the lines must be data lines, so the field checks above cover formatting
    // and not only pass-through.
    EXPECT_GT(dataLines, total / 2);
}

namespace {

// Options from a round number: every combination the motion formatter offers in 48 rounds.
TMotionFormatterOptions EveryMotionOption(int round) {
    // 2 × 2 × 3 × 2 × 2 = 48 combinations, one per round.
    TMotionFormatterOptions options;
    options.SetHeaderAlign(round % 2);
    options.SetCanDockMinus(round / 2 % 2);
    options.SetFlagMethod(round / 4 % 3);
    options.SetFlagAlign(round / 12 % 2);
    options.SetAddSemiColon(round / 24 % 2);
    return options;
}

// Line with Insert put into the text of field Field at every place: before it, after its first
// character, in its middle and after it.
std::vector<std::string> WithInserted(const std::string& line, int field, const std::string& insert) {
    std::vector<std::string> fields;
    SplitMotionLine(line, fields);
    const std::string text = fields[field];
    // from is the first non-blank byte, or the text's size when the field is all blanks, so the
    // places are counted within the text after its padding.
    const std::size_t from = std::min(text.find_first_not_of(' '), text.size()), size = text.size() - from;
    std::vector<std::string> lines;
    for (std::size_t at : {std::size_t{0}, std::min<std::size_t>(1, size), size / 2, size}) {
        fields[field] = text.substr(0, from + at) + insert + text.substr(from + at);
        std::string mutated;
        for (const std::string& f : fields) mutated += f;
        // A place that gives the same line as the one just made is skipped: an empty text yields
        // one line, since all four places fall at 0.
        if (lines.empty() || lines.back() != mutated) lines.push_back(mutated);
    }
    return lines;
}

} // namespace

// Formatting a formatted list changes nothing, whatever blanks, tabs and full-width spaces stand at
// either end of a field or inside it (a flag ends at a blank only: "019<TAB>0" with its zero cut must
// not end in the tab), under every combination of options: the golden list as it is, and each of its
// data lines with such bytes put into each field in turn.
TEST(MotionFormatter, FormattingTwiceChangesNothingWithTabsAndBlanksInAnyField) {
    const std::vector<std::string> golden = test::FileLines(std::filesystem::path(QUILLON_GOLDEN_DIR) / "MOTION.LST");
    // Each list is formatted on its own: the golden list as it is, then one list per data line and
    // field, holding that line's mutations after the template.
    std::vector<std::vector<std::string>> lists = {golden};
    std::vector<std::string> bases = golden;
    // The extra lines add the slash-ending V items, a default frame and one with Ci -12 and flag
    // 019000000000, the flag of the tab case above.
    bases.insert(bases.end(), {testlines::kEmptyVItemLine, testlines::kLoneSignVItemLine, testlines::Motion({}),
                               testlines::Motion({.Ci = "-12", .Flag = "019000000000", .Comment = ";x"})});
    for (const std::string& line : bases) {
        if (TrimmedMotionFields(line).size() != kMotionFieldCount) continue;
        for (int field = 0; field < kMotionFieldCount; ++field) {
            std::vector<std::string> list(kMotionTemplate);
            for (const char* insert : {"\t", " ", "\t ", " \t", "\t0", "\x81\x40", "0\t"})
                for (std::string& mutated : WithInserted(line, field, insert)) list.push_back(std::move(mutated));
            lists.push_back(std::move(list));
        }
    }
    ASSERT_GT(lists.size(), 3 * std::size_t{kMotionFieldCount}) << "the golden list has data lines";
    for (int round = 0; round < 48; ++round) {
        const TMotionFormatterOptions options = EveryMotionOption(round);
        for (const std::vector<std::string>& lines : lists) {
            const std::vector<std::string> once = FormatMotion(lines, options);
            // The first pass may change a list; only the second must leave it as it is.
            const std::vector<std::string> twice = FormatMotion(once, options);
            ASSERT_EQ(twice.size(), once.size());
            for (std::size_t i = 0; i < once.size(); ++i)
                ASSERT_EQ(twice[i], once[i]) << "round " << round << ", from: " << lines[i];
        }
    }
}

namespace {

// The two command titles; the second has Sh, Sp and Dk where the first has Vx.
const std::string kCommandTitle = "CmdNum--Command--Cancel--Std-AmnNum--Vx--Comment";
const std::string kZCommandTitle = "CmdNum--Command--Cancel--Std-AmnNum--Sh-Sp-Dk--Comment";

// Options defaults to the decayed type that the formatter's Options() returns, so one helper
// serves every formatter and a default argument gives default settings.
template <class Formatter, class Options = std::decay_t<decltype(std::declval<Formatter>().Options())>>
std::vector<std::string> FormatWith(const std::vector<std::string>& lines, const Options& options = {}) {
    Formatter formatter;
    formatter.SetLines(lines);
    formatter.SetOptions(options);
    std::vector<std::string> out;
    formatter.Format(out);
    return out;
}

std::vector<std::string> FormatCommands(const std::vector<std::string>& lines,
                                        const TCommandFormatterOptions& options = {}) {
    return FormatWith<TCommandFormatter>(lines, options);
}

std::vector<std::string> CommandFields(const std::string& line) {
    std::vector<std::string> fields;
    SplitCommandLine(line, fields);
    for (std::string& f : fields) f = TrimZenkaku(f);
    return fields;
}

} // namespace

TEST(CommandFormatter, TheTemplatesComeOutUnchanged) {
    EXPECT_EQ(FormatCommands({kCommandTitle}), std::vector<std::string>{kCommandTitle});
    EXPECT_EQ(FormatWith<TZCommandFormatter>({kZCommandTitle}), std::vector<std::string>{kZCommandTitle});
}

TEST(CommandFormatter, ADataLineIsRebuiltUnderTheTemplateTitle) {
    std::vector<std::string> out = FormatCommands({"CmdNum old", "1 236P 0 0 1 0 Fireball"});
    EXPECT_EQ(out[0], kCommandTitle);
    // Each field is right-aligned under its title's end, and the comment moves under Comment with
    // a ";" added.
    EXPECT_EQ(out[1], "     1     236P   0      0        1   0  ;Fireball");
    std::vector<std::string> z = FormatWith<TZCommandFormatter>({"CmdNum old", "1 236P 0 0 1 0 5 2 Fireball"});
    EXPECT_EQ(z[0], kZCommandTitle);
    EXPECT_EQ(z[1], "     1     236P   0      0        1   0  5  2  ;Fireball");
}

TEST(CommandFormatter, WideFieldsWidenTheirColumnsAndTheTitle) {
    std::vector<std::string> out =
        FormatCommands({kCommandTitle, "1234567 23632147PK 0000001 123 45 -6789 ;x", "1 2U 0 0 1 3 "});
    EXPECT_EQ(out[0].find("-CmdNum----Command--Cancel---Std"), 0u) << out[0];
    // Both lines have the same columns; only the x of the first comment makes it longer. Each ";"
    // stands under the C of Comment, and the widest Vx, -6789, ends under "Vx".
    EXPECT_EQ(out[1].size(), out[2].size() + 1);
    EXPECT_EQ(out[1].find(";x"), out[0].find("Comment"));
    EXPECT_EQ(out[2].find(';'), out[0].find("Comment"));
    EXPECT_EQ(out[1].find("-6789") + 5, out[0].find("Vx") + 2);
    // Formatting again finds the widened title and keeps it.
    EXPECT_EQ(FormatCommands(out), out);
}

// Cancel flags keep at least 5 characters: fmCutZeros turns 000100 into 00010 and 0000000 into
// 00000, and fmPadZeros pads to the longest flag when aligned and to 5 when not, so 1 alone
// becomes 10000. A "-" is never changed. In the tab case the tabs count toward the 5: 01, two tabs
// and a 0.
TEST(CommandFormatter, CancelFlags) {
    struct Case {
        int method;
        bool align;
        std::vector<std::string> in, out;
    } cases[] = {
        {fmCutZeros, true, {"000100", "01", "-", "0000000"}, {"00010", "01", "-", "00000"}},
        {fmPadZeros, true, {"01", "000001", "-"}, {"010000", "000001", "-"}},
        {fmPadZeros, false, {"1", "-"}, {"10000", "-"}},
        {fmKeep, false, {"000100", "-"}, {"000100", "-"}},
        // A tab inside the field: the zeros cut, the tab they bare goes too, or it would end the field.
        {fmCutZeros, false, {"0100\t000", "01\t\t00000"}, {"0100", "01\t\t0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        // Only the cancel flag differs; Num 1, command 2U and the numbers after it are fixed, and
        // the trailing blank gives an empty comment.
        for (const std::string& cancel : c.in) lines.push_back("1 2U " + cancel + " 0 1 3 ");
        TCommandFormatterOptions options;
        options.SetFlagMethod(c.method);
        options.SetFlagAlign(c.align);
        std::vector<std::string> out = FormatCommands(lines, options);
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(CommandFields(out[i])[cfCancel], c.out[i]) << c.in[i];
            if (c.in[i] == "-") {
                EXPECT_NE(out[i].find("       -"), std::string::npos) << "a lone - is written \"    -\"";
            }
        }
        EXPECT_EQ(FormatCommands(out, options), out) << "formatting again changes nothing";
    }
}

TEST(CommandFormatter, TitleAndLinesThatAreNoCommandLines) {
    TCommandFormatterOptions keep;
    keep.SetHeaderAlign(false);
    EXPECT_EQ(FormatCommands({"CmdNum old", "1 2U 0 0 1 3 "}, keep)[0], "CmdNum old");
    // None of these is rebuilt: the first ends without the blank that opens its comment, the next
    // two are empty or a note, and the last has a first field that is no number.
    std::vector<std::string> lines = {"1 2U 0 0 1 3", "", "  text  ", "1 \x81\x40 0 0 1 3 x", "x 1 2 3 4 5 6"};
    EXPECT_EQ(FormatCommands(lines), lines);
    TCommandFormatterOptions bare;
    bare.SetAddSemiColon(false);
    std::string out = FormatCommands({"1 2U 0 0 1 3 "}, bare)[0];
    EXPECT_EQ(out.back(), ' ') << "without \";\" an empty comment leaves the blanks";
    EXPECT_EQ(CommandFields(out).size(), 7u);
}

namespace {

// The title and Count random lines of a command list (Vantor when vantor is set), most of them
// command lines.
std::vector<std::string> CommandCorpus(std::mt19937& rng, bool vantor, int count) {
    auto pick = [&](std::initializer_list<const char*> choices) {
        // Draws one of the choices with equal odds from the shared engine, so the corpus depends
        // on rng's state.
        return std::string(*(choices.begin() + std::uniform_int_distribution<size_t>(0, choices.size() - 1)(rng)));
    };
    std::vector<std::string> lines = {vantor ? kZCommandTitle : kCommandTitle};
    for (int i = 0; i < count; ++i) {
        std::string line = pick({"1", "12", "1234567", "0"});
        line += " " + pick({"236P", "2U", "2363214PPK", "\x83\x5C"});
        line += " " + pick({"0", "-", "000100", "0000000000", "1"});
        line += "  " + pick({"0", "-", "123", "1\x81\x40"});
        // The plain title has AmnNum and Vx after Std, the Z title four columns: AmnNum, Sh, Sp
        // and Dk.
        for (int k = 0; k < (vantor ? 4 : 2); ++k) line += " " + pick({"0", "-12", "12345", "1\t"});
        line += pick({" ", "  ;c", " note text ", " \x81\x40x"});
        // One line in six gets "note" glued to its number, so its first field is no number and the
        // line must pass unchanged.
        lines.push_back(pick({"", "", "", "", "", "note"}) + line);
    }
    return lines;
}

} // namespace

TEST(CommandFormatter, FormattedLinesKeepTheirFieldsAndFormattingAgainChangesNothing) {
    std::mt19937 rng(3);
    for (int round = 0; round < 48; ++round) {
        bool vantor = round % 2;
        std::vector<std::string> lines = CommandCorpus(rng, vantor, 30);
        TCommandFormatterOptions options;
        options.SetFlagMethod(round / 2 % 3);
        options.SetFlagAlign(round / 6 % 2);
        options.SetAddSemiColon(round / 12 % 2);
        TZCommandFormatterOptions zoptions;
        zoptions.SetFlagMethod(options.FlagMethod());
        zoptions.SetFlagAlign(options.FlagAlign());
        zoptions.SetAddSemiColon(options.AddSemiColon());
        auto format = [&](const std::vector<std::string>& in) {
            return vantor ? FormatWith<TZCommandFormatter>(in, zoptions) : FormatCommands(in, options);
        };
        auto fieldsOf = [&](const std::string& line) {
            std::vector<std::string> fields;
            (vantor ? SplitZCommandLine : SplitCommandLine)(line, fields);
            for (std::string& f : fields) f = TrimZenkaku(f);
            return fields;
        };
        size_t count = vantor ? kZCommandFieldCount : kCommandFieldCount;
        std::vector<std::string> once = format(lines);
        for (size_t i = 1; i < lines.size(); ++i) {
            std::vector<std::string> before = fieldsOf(lines[i]), after = fieldsOf(once[i]);
            if (before.size() != count) {
                EXPECT_EQ(once[i], lines[i]);
                continue;
            }
            ASSERT_EQ(after.size(), count) << lines[i] << "\n" << once[i];
            // Cancel is skipped since its flag method may rewrite it, and the comment, the last
            // field, since a ";" may be added.
            for (size_t k = 0; k + 1 < count; ++k) {
                if (k != cfCancel) {
                    EXPECT_EQ(after[k], before[k]) << k << ": " << once[i];
                }
            }
        }
        EXPECT_EQ(format(once), once) << "round " << round;
    }
}

// ---- Golden output

namespace {

// The options of a golden round: every combination, each bit of the round number a choice.
template <class Options> Options RoundOptions(int round) {
    // The bits of the round give the flag method, flag alignment and semicolon as in the other
    // tests, and HeaderAlign on for rounds 0 to 23 only.
    Options options;
    options.SetFlagMethod(round / 2 % 3);
    options.SetFlagAlign(round / 6 % 2);
    options.SetAddSemiColon(round / 12 % 2);
    options.SetHeaderAlign(round / 24 % 2 == 0);
    return options;
}

// The golden file of that name in tests/lists/formatted.
std::filesystem::path FormattedFile(const std::string& name) {
    return std::filesystem::path(QUILLON_FORMATTED_DIR) / name;
}

// Compares the lines with the golden file, or writes them to it when QUILLON_REGENERATE_GOLDEN is set.
void ExpectGolden(const std::string& name, const std::vector<std::string>& lines) {
    // Written in binary with "\n" after each line, as the comparison below reads them; nothing is
    // compared while regenerating.
    if (std::getenv("QUILLON_REGENERATE_GOLDEN")) {
        std::ofstream out(FormattedFile(name), std::ios::binary);
        for (const std::string& line : lines) out << line << '\n';
        return;
    }
    std::ifstream in(FormattedFile(name), std::ios::binary);
    std::vector<std::string> expected;
    // A missing file reads as no lines, so the size check fails.
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    ASSERT_EQ(lines.size(), expected.size()) << name;
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << name << " line " << i + 1;
}

} // namespace

// What the formatters write for fixed lists under every combination of options, byte for byte as
// the golden files in tests/lists/formatted hold it. After an intended change of the output,
// scripts/regenerate-golden writes them again (this test with QUILLON_REGENERATE_GOLDEN set); review
// the difference of the files.
TEST(Formatters, WriteWhatTheGoldenFilesHold) {
    std::vector<std::string> motion;
    TMotionCorpus corpus(5);
    // Fixed seeds, 5 here and 7 below, make both corpora the same on every run; the motion rounds
    // also dock signs on odd rounds.
    for (int round = 0; round < 48; ++round) {
        std::vector<std::string> lines(kMotionTemplate);
        for (int i = 0; i < 10; ++i) lines.push_back(corpus.Line());
        TMotionFormatterOptions options = RoundOptions<TMotionFormatterOptions>(round);
        options.SetCanDockMinus(round % 2);
        // A marker line per round ties a difference in the file to its round.
        motion.push_back("== round " + std::to_string(round));
        for (std::string& line : FormatMotion(lines, options)) motion.push_back(std::move(line));
    }
    ExpectGolden("motion.txt", motion);

    std::vector<std::string> command;
    std::mt19937 rng(7);
    for (int round = 0; round < 48; ++round) {
        // Command rounds alternate between the two list forms and draw their options from the same
        // round bits.
        const bool vantor = round % 2;
        const std::vector<std::string> lines = CommandCorpus(rng, vantor, 10);
        command.push_back("== round " + std::to_string(round));
        std::vector<std::string> out =
            vantor ? FormatWith<TZCommandFormatter>(lines, RoundOptions<TZCommandFormatterOptions>(round))
                   : FormatCommands(lines, RoundOptions<TCommandFormatterOptions>(round));
        for (std::string& line : out) command.push_back(std::move(line));
    }
    ExpectGolden("command.txt", command);
}
