#pragma once
// The re-wrap of the row store (TEditorScreenStrings, EditorScreenStrings.h): the rows an edit cuts
// again, the cut of the whole text in idle steps and the rows that wait for it. The store's members
// that do it are implemented in EditorRewrap.cpp; the state they keep is TRewrapState, below.
//
// Word wrap in steps. Switching word wrap on, or changing the wrap options with it on, cuts at once
// only the rows that the editors show: from the top of the text through each editor's caret row and
// three screens below its top row (the screen and the two that colouring looks ahead). The rest of
// the text stays as it was and is cut in idle steps (RewrapStep, a few hundred kilobytes each), as
// the colouring states are computed after a load. The cut rows are a prefix:
//   rows 0 .. RewrapFrom - 1 are the rows that a cut of the whole text gives, and row RewrapFrom
//   starts where a row of that cut starts; the rows from RewrapFrom on hold the rest of the text,
//   the rest of RewrapFrom's logical line and then whole lines, not cut yet (old rows).
// The cut of a row depends only on the text from its start, so cutting the waiting rows from
// RewrapFrom on gives the rows of the whole cut, and rows keep their numbers while later rows are
// cut: the numbers that the editors hold (caret, top row, selection) stay right as long as they lie
// in the prefix. A step cuts whole lines, and a long line a run of its rows at a time: the run's
// rows as far as their cut can read, its uncut rest a row that waits (a step costs what it cuts).
// An edit in a long line need not wait for its whole rest either: UpdateRows re-wraps until the rows
// fall as before, and when they do not once the edit's text is cut and the rows its colouring walk
// and its editor's screens reach are (RowsCutByEdit), the rest of the line is left to wait from the
// next row start; the waiting rows below an edit keep waiting, moved with it. So a keystroke in a
// line of megabytes cuts a few screens of rows, not the rest of the line. The rule that keeps the
// partly cut store sound: nothing outside the store holds or derives the number of a waiting row,
// since the cut renumbers it. So
//   - every change of the rows that reaches a waiting row or the end of the text (an edit, or the
//     undo or redo of one, CutRowsReachedBy), ReplaceRows and DeleteRows, resetting the colouring
//     states of every row and computing them in idle time first cut the rest (FinishRewrap), and so
//     do the editor's readers of the row count and of a waiting row (TEditor::RowCount,
//     TEditor::HasRow), TEditorStrings' writes of a line that reaches a waiting row and its row of a
//     line (LineToRow): whatever a user or a program does beyond the cut rows sees the whole cut, as
//     without the steps;
//   - a paint first cuts the rows it shows (CutRowsShownBy), so the caret and the view stay in the
//     prefix, and no colouring state below the prefix is computed (a cut leaves every row from its
//     new rows on not computed, as the prefix rule of RowStates.h wants);
//   - switching word wrap off joins every logical line, cut or not.
// Only the painter, the scroll bars (which grow as the steps go), edits above the waiting rows and
// the idle work see the partly cut store. The marks of a line's old rows go to its new rows by
// position, as the cut of the whole text hands them on; colouring states are not carried, and
// switching word wrap on or changing its options clears every modified bit at once. An edit marks
// modified the rows from the one above its first row through the one that holds the end of its
// change (where the editor says it ends: the caret behind typed text, where bytes were taken out),
// and the rows after that one take the modified bits of the old rows after the replaced ones, in
// order (by position from the end when the rows fall back into place). A cut of waiting rows gives
// each new row the bit of the old row that holds the most of its bytes, so that the rows of a line
// whose rest an edit left waiting keep their bits as a cut of the whole line at the edit would. An edit's undo step
// holds the rows above the one left waiting, whose text goes on as the rest of the line; its undo and redo re-wrap as
// the edit did, so that undoing a keystroke near the start of a line of megabytes leaves the rest of the line waiting
// again and records only the rows it cut.
//
// An edit that leaves the rest of its line waiting leaves nothing else waiting when nothing waited:
// the lines below stay cut (CutTail rows at the end, which no cut touches) and keep their colouring
// states, held: held rows read as not computed to everyone (the prefix rule of RowStates.h stands),
// until the computed rows reach the first of them. When the state computed for it is the one it
// holds, every held row is right (a state follows from the state above and the text, and no held
// row's text changed) and they are computed at once; else they are marked not computed. So a
// keystroke in a long wrapped line costs the idle work its own line, not the text below it. A change
// of the rows moves the held rows with it, and takes their states from those it reaches (from the
// first row of its line on); a new text, a wrap or a colourer drops them.
#include <limits>

namespace quillon {

// Where the rows wait for their cut and which rows hold their colouring states. With rows Count:
//   rows 0..From - 1 are cut; rows From..Count - CutTail - 1 wait (none when From is kNone);
//   the CutTail rows at the end are cut, below waiting rows (0 when none waits);
//   no row from From on has a computed colouring state, save held rows;
//   the rows from HeldFrom on are held: they hold states computed one from another, then rows not
//   computed, and none of their texts changed since; HeldFrom starts a logical line or follows a
//   change's rows (kNone: no row is held).
struct TRewrapState {
    static constexpr int kNone = std::numeric_limits<int>::max();

    int From = kNone;     // the first row not cut yet (TEditorScreenStrings::RewrapFrom)
    int CutTail = 0;      // rows at the end that are cut though below waiting rows
    int HeldFrom = kNone; // the first held row
    bool Cutting = false; // waiting rows are being cut (set around the update bracket)
};

} // namespace quillon
