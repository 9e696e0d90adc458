/*
 * Finds the place a reference on a list line points to. In a motion list, the To or Hit field of
 * the caret's line names a frame, which is searched for below the header rows. In command and
 * ZCommand lists, the AmnNum field names a frame in a motion list file found in the same folder.
 * CanGoRelation decides from the kind's relation type and the token's field whether a jump is
 * offered. When a file or frame cannot be found, a message says so.
 */
#include "RelationJumps.h"

#include "AsciiText.h"
#include "MessageBox.h"
#include "Paths.h"
#include "motions.h"

#include <vector>

namespace quillon {

namespace {

// Rows above this index are never parsed as frames.
constexpr int kHeaderRows = 3;
constexpr const char* kTitle = "参照先にジャンプ";

void ReportMissing(const std::string& Text) { Messages().Show(Text, kTitle, TMsgIcon::Information, TMsgButtons::OK); }

std::string WithoutBlanks(std::string_view Text) {
    std::string out;
    for (char c : Text)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

// A frame that branches on hit or guard, shoots, or branches at random.
bool Branches(std::string_view Flag) {
    const std::string flag = WithoutBlanks(Flag);
    // After blanks are removed, any of the first three characters being other than '0' needs at
    // least four characters; otherwise the fifth must be other than '0'. "0000 1" becomes "00001",
    // which branches. "000" never does.
    if (flag.size() >= 4 && (flag[0] != '0' || flag[1] != '0' || flag[2] != '0')) return true;
    return flag.size() >= 5 && flag[4] != '0';
}

std::string UpperAscii(std::string Text) {
    for (char& c : Text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return Text;
}

// "1".."7" for Base + "1".."7" + ".LST", else "".
std::string ListSuffix(const std::string& UpperName, const std::string& Base) {
    // The match is exact on the uppercased name: "COMMAND3.LST" with base "COMMAND" gives "3", and
    // "COMMAND.LST" gives "".
    for (char n = '1'; n <= '7'; ++n)
        if (UpperName == Base + n + ".LST") return std::string(1, n);
    return {};
}

std::optional<int> AmnNumTarget(const std::string& AmnNum, TKindField Field) {
    if (Field != TKindField::AmnNum) return std::nullopt;
    // A field that is not a number falls back to -1 and gives no target, as does any negative
    // frame.
    const int frame = StrToIntDef(WithoutBlanks(AmnNum), -1);
    if (frame < 0) return std::nullopt;
    return frame;
}

// Target is set only when a frame is given and the motion file is found.
bool JumpToFile(std::optional<int> Frame, const std::filesystem::path& FileName, bool Vantor, TRelationTarget& Target) {
    if (!Frame) return false;
    const std::optional<std::filesystem::path> file = RelationTargetFile(FileName, Vantor);
    if (!file) {
        ReportMissing("参照先のモーションリストが見つかりません。");
        return false;
    }
    Target = {*file, *Frame};
    return true;
}

} // namespace

bool CanGoRelation(int ListKind, int TokenKind, bool HasSelection) {
    // No jump is offered while text is selected.
    if (HasSelection) return false;
    const TKindField field = KindField(ListKind, TokenKind);
    switch (KindRecord(ListKind).Relations) {
    case TKindRelations::SameList: return field == TKindField::To || field == TKindField::Hit;
    case TKindRelations::MotionList:
    case TKindRelations::ZMotionList: return field == TKindField::AmnNum;
    case TKindRelations::None: break;
    }
    return false;
}

std::optional<int> MotionJumpTarget(std::string_view Line, TKindField Field) {
    TMotionLineObj obj;
    if ((Field != TKindField::To && Field != TKindField::Hit) || !ParseMotionLine(Line, obj)) return std::nullopt;
    if (Field == TKindField::To) {
        // A ToNum of -1 means the next frame: Num 5 gives 6. A ToNum of 0 or another negative
        // value gives no target.
        if (obj.ToNum == -1 && obj.Num >= 0) return obj.Num + 1;
        if (obj.ToNum >= 1) return obj.ToNum;
        return std::nullopt;
    }
    // Hit counts only on a frame whose flag branches, and only when Hit is not negative.
    if (!Branches(obj.Items[mfFlag]) || obj.Hit < 0) return std::nullopt;
    return obj.Hit;
}

// Answers the first row from kHeaderRows on whose line parses with Num equal to Frame, or -1.
int FindFrameRow(const TLineSource& Lines, int Frame) {
    TMotionLineObj obj;
    std::string buffer;
    for (std::size_t row = kHeaderRows; row < Lines.Count(); ++row)
        if (ParseMotionLine(Lines.Line(row, buffer), obj) && obj.Num == Frame) return static_cast<int>(row);
    return -1;
}

int GoToFrame(const TLineSource& Lines, int Frame) {
    const int row = FindFrameRow(Lines, Frame);
    if (row < 0) ReportMissing("参照先のフレーム " + IntToStr(Frame) + " が見つかりません。");
    return row;
}

// A caret row out of range answers false, and TargetRow is written only on success.
bool GoRelationInMotion(const TLineSource& Lines, int CaretRow, TKindField Field, int& TargetRow) {
    if (CaretRow < 0 || CaretRow >= static_cast<int>(Lines.Count())) return false;
    std::string buffer;
    const std::optional<int> frame = MotionJumpTarget(Lines.Line(static_cast<std::size_t>(CaretRow), buffer), Field);
    if (!frame) return false;
    const int row = GoToFrame(Lines, *frame);
    if (row < 0) return false;
    TargetRow = row;
    return true;
}

// The suffix digit comes from the command file's own name. A plain command file skips the ZMOTION
// names when a ZCOMMAND list, numbered or plain, sits in the same folder. A Vantor file always
// tries ZMOTION first. Example: COMMAND2.LST with no ZCOMMAND beside it tries ZMOTION2, ZMOTION,
// MOTION2 and then MOTION.
std::optional<std::filesystem::path> RelationTargetFile(const std::filesystem::path& CommandFile, bool Vantor) {
    const std::filesystem::path dir = CommandFile.parent_path();
    const std::string name = UpperAscii(CommandFile.filename().string());
    const std::string suffix = ListSuffix(name, Vantor ? "ZCOMMAND" : "COMMAND");
    const bool vantorBeside =
        !Vantor && (FindFileNoCase(dir, "ZCOMMAND" + suffix + ".LST") || FindFileNoCase(dir, "ZCOMMAND.LST"));
    std::vector<std::string> candidates;
    if (!vantorBeside) candidates = {"ZMOTION" + suffix + ".LST", "ZMOTION.LST"};
    candidates.push_back("MOTION" + suffix + ".LST");
    candidates.push_back("MOTION.LST");
    for (const std::string& candidate : candidates)
        if (std::optional<std::filesystem::path> file = FindFileNoCase(dir, candidate)) return file;
    return std::nullopt;
}

bool GoRelationFromCommand(std::string_view Line, TKindField Field, const std::filesystem::path& FileName,
                           TRelationTarget& Target) {
    TCommandData rec;
    if (!ParseCommandLine(Line, rec)) return false;
    // A command list always searches as non-Vantor, and a ZCommand list as Vantor.
    return JumpToFile(AmnNumTarget(rec.Fields[cfAmnNum], Field), FileName, false, Target);
}

bool GoRelationFromZCommand(std::string_view Line, TKindField Field, const std::filesystem::path& FileName,
                            TRelationTarget& Target) {
    TZCommandData rec;
    if (!ParseZCommandLine(Line, rec)) return false;
    return JumpToFile(AmnNumTarget(rec.Fields[zcfAmnNum], Field), FileName, true, Target);
}

// Puts the caret mid-screen when the text has at least a screenful. Caret 50 with 20 visible rows
// gives 40 when 40 < RowCount. Caret 5 gives -5, which keeps TopRow.
int CenterCaretRow(int CaretRow, int TopRow, int VisibleRows, int RowCount) {
    const int top = CaretRow - VisibleRows / 2;
    return top >= 0 && top < RowCount && RowCount >= VisibleRows ? top : TopRow;
}

} // namespace quillon
