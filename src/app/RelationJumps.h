#pragma once
// Relation jumps: from a field that names a motion frame to the line of that frame.
//
// In a motion line the To field names the frame that follows (-1: the next number) and, for a frame
// that branches, the Hit field the frame it branches to; in a command line the AmnNum field names
// the frame that the command starts, in the motion list beside the command list. The window asks
// for the target here and moves its caret (or opens the other file) itself. The lines are read where
// they are held, one at a time.
//
// Frames are looked for from the fourth line on: the first three lines of a motion list are its
// header. A target that names no frame, or a frame or motion list that does not exist, is reported.
//
// A jump reads its fields by their TKindField, which the list kind's record gives for the token kinds
// of its own colourer (KindField), never by another colourer's numbers.
#include "ListKinds.h"
#include "ListLines.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// Whether the jump is offered: nothing selected and, as the kind's record's Relations say, the caret
// on a token of the To or Hit field for a jump within the list, or of the AmnNum field for a jump to
// a motion list.
bool CanGoRelation(int ListKind, int TokenKind, bool HasSelection);

// The frame that Field (To or Hit) of the motion line Line refers to, or nothing.
std::optional<int> MotionJumpTarget(std::string_view Line, TKindField Field);

// The first line from index 3 on whose motion line has the number Frame; -1 when there is none.
int FindFrameRow(const TLineSource& Lines, int Frame);
// As FindFrameRow; a frame that is not there is reported.
int GoToFrame(const TLineSource& Lines, int Frame);

// The jump within a motion list from Field of line CaretRow: true with the line that the caret goes
// to (keeping its column, with no hit).
bool GoRelationInMotion(const TLineSource& Lines, int CaretRow, TKindField Field, int& TargetRow);

// The motion list that a command list (Vantor: a Vantor command list) refers to: the first of its
// neighbours MOTION*, ZMOTION* that exists (names compared without case), or nothing.
std::optional<std::filesystem::path> RelationTargetFile(const std::filesystem::path& CommandFile, bool Vantor);

// Where a jump from a command list goes: the window shows File (activating the window that already
// shows it, else opening it), then goes to the line of Frame (GoToFrame) and centres it.
struct TRelationTarget {
    std::filesystem::path File;
    int Frame = 0;
};

// The jump from the AmnNum field of a command line Line of the list FileName. A list without a
// motion list beside it is reported.
bool GoRelationFromCommand(std::string_view Line, TKindField Field, const std::filesystem::path& FileName,
                           TRelationTarget& Target);
bool GoRelationFromZCommand(std::string_view Line, TKindField Field, const std::filesystem::path& FileName,
                            TRelationTarget& Target);

// The top row that puts CaretRow in the middle of VisibleRows rows, whether or not it is visible now,
// or TopRow when the list is shorter than the window or the new top would leave the list. Rows are
// display rows: with word wrap a list has more rows than lines, and RowCount counts the rows.
int CenterCaretRow(int CaretRow, int TopRow, int VisibleRows, int RowCount);

} // namespace quillon
