/*
 * Works out which list commands are enabled and carries them out on an editor: renumbering,
 * formatting, environment settings, conversion into output files, and case or width conversion of
 * a selection. Renumbering and formatting both go through ReplaceWholeText, which gathers the new
 * lines from a writer callback and swaps in the whole text with one selection replace, only when
 * something changed. Each command that edits the text refuses a read-only editor and answers
 * whether it changed anything. ListCommandState gathers the editor facts that ListCommandEnabling
 * turns into enabled flags.
 */
#include "ListCommands.h"

#include "AnsiCase.h"
#include "EditorControl.h"
#include "EditorLines.h"
#include "ListKinds.h"
#include "MakePattern.h"
#include "MessageBox.h"
#include "QesConverter.h"
#include "Strutil.h"

#include <algorithm>

namespace quillon {
namespace {

// Copies every logical line, not screen row, of the editor into a vector for the converters.
std::vector<std::string> EditorLines(const TEditor& Editor) {
    std::vector<std::string> lines;
    const int n = Editor.Lines().Count();
    lines.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) lines.push_back(Editor.Lines().Get(i));
    return lines;
}

// Whether the text ends with a line break: the end of the last rows.
bool EndsWithLineBreak(TEditor& Editor) {
    // Only the last two screen rows are read, so a long text is never copied whole. With a single
    // row, the start is max(-1,0)=0 and the count is min(1,2)=1.
    const TEditorScreenStrings& rows = Editor.ScreenStrings();
    const int n = rows.Count();
    const std::string tail = rows.GetRowsText(std::max(n - 2, 0), std::min(n, 2));
    return tail.size() >= 2 && tail.compare(tail.size() - 2, 2, "\r\n") == 0;
}

// Keeps the editor's Lines in update mode for the life of a scope.
class TLinesUpdate {
public:
    // Begins update mode on construction and ends it on destruction, so an exception between the
    // two still ends update mode.
    explicit TLinesUpdate(TEditorStrings& Lines) : FLines(Lines) { FLines.BeginUpdate(); }
    ~TLinesUpdate() { FLines.EndUpdate(); }
    TLinesUpdate(const TLinesUpdate&) = delete;
    TLinesUpdate& operator=(const TLinesUpdate&) = delete;

private:
    TEditorStrings& FLines;
};

// Whether the selection holds a byte, without measuring a long one: a row between its ends holds a
// character or is followed by a line break, so only a selection over one or two rows can hold none.
bool SelectsAByte(const TEditor& Editor) {
    if (!Editor.IsSelected()) return false;
    const TSelection& s = Editor.SelStr();
    return s.EndRow - s.StartRow >= 2 || Editor.SelLength() > 0;
}

} // namespace

TListCommandState ListCommandState(const TEditor& Editor, int Kind, bool Named) {
    TListCommandState state;
    state.Kind = Kind;
    state.Named = Named;
    state.Selected = SelectsAByte(Editor);
    state.ReadOnly = Editor.ReadOnly();
    state.Empty = EditorTextEmpty(Editor);
    return state;
}

// Format needs a kind that offers formatting, a non-empty text and an editable editor. SetEnv is
// always enabled. Go ignores read-only because ConvertList only reads the editor's lines.
TListCommandEnabling ListCommandEnabling(const TListCommandState& State) {
    TListCommandEnabling e;
    const bool editable = !State.ReadOnly;
    e.ReNum = KindOffers(State.Kind, kcRenumber) && State.Selected && editable;
    e.Format = KindOffers(State.Kind, kcFormat) && !State.Empty && editable;
    e.SetEnv = true;
    e.Go = State.Named && KindOffers(State.Kind, kcConvert);
    e.StrConvert = State.Selected && editable;
    return e;
}

// The writer sends each new line to the sink. Lines are joined with CRLF, and changed turns true
// when a line differs from the old line at its index or runs past the old count. Example: with 3
// old lines, a writer that sends the same 3 leaves the text alone and answers false. One that
// sends 2 replaces it, because index 2 differs from count 3. A writer answering false also leaves
// the text alone.
bool ReplaceWholeText(TEditor& Editor, const TWriteLines& Write) {
    if (Editor.ReadOnly()) return false;
    const TEditorStrings& lines = Editor.Lines();
    const std::size_t count = static_cast<std::size_t>(lines.Count());
    std::string text;
    // Room for the old text and some more, so that the text seldom grows by doubling.
    const std::size_t length = static_cast<std::size_t>(Editor.GetTextLength());
    text.reserve(length + length / 8);
    std::size_t index = 0;
    bool changed = false;
    const bool written = Write([&](std::string_view line) {
        if (index > 0) text += "\r\n";
        text += line;
        changed = changed || index >= count || line != lines.Get(static_cast<int>(index));
        ++index;
    });
    if (!written || !(changed || index != count)) return false;
    // Lines carry no trailing break, so the old final CRLF is added back. A writer that sent no
    // lines leaves the text empty.
    if (index > 0 && EndsWithLineBreak(Editor)) text += "\r\n";

    // The caret and selection are saved as offsets and set again after the replace. They are not
    // shifted for text that moved.
    const int start = Editor.SelStart(), selLength = Editor.SelLength();
    // Update mode covers the select-all, the replace and the reselection, and ends when the
    // function returns.
    TLinesUpdate update(Editor.Lines());
    Editor.SelectAll();
    Editor.SetSelText(text);
    Editor.SetSelStart(start);
    Editor.SetSelLength(selLength);
    return true;
}

// Maps the selection's screen rows to logical line indices. Last is clamped to Count()-1, so it
// never names a line past the end.
bool SelectedLines(const TEditor& Editor, int& First, int& Last) {
    if (!Editor.IsSelected()) return false;
    const TSelection& s = Editor.SelStr();
    First = Editor.RowToLine(s.StartRow);
    Last = Editor.RowToLine(s.EndRow);
    // Ending before the first character of a line's first row selects nothing of that line; a
    // wrapped line's later row still holds selected characters of the line before it.
    if (s.End < 0 && Editor.Lines().LineToRow(Last) == s.EndRow) --Last;
    Last = std::min(Last, Editor.Lines().Count() - 1);
    return true;
}

// Runs only when a motion line lies within first..last; otherwise a warning is shown and nothing
// changes. The ask lambda passes RenumberMotionLines' question about the first number on to
// Dialogs. If RenumberMotionLines answers false, ReplaceWholeText leaves the text untouched.
bool ReNumSelection(TEditor& Editor, TListCommandDialogs& Dialogs) {
    int first = 0, last = 0;
    if (Editor.ReadOnly() || !SelectedLines(Editor, first, last)) return false;
    const TEditorLines lines(Editor);
    if (FindNextMotionLine(lines, first, last) < 0) {
        Messages().Show("リナンバできる行が選択されていません", "エラー", TMsgIcon::Warning, TMsgButtons::OK);
        return false;
    }
    const TRenumberAsk ask = [&Dialogs](std::int32_t FirstNum, TRenumberRequest& Request) {
        return Dialogs.AskRenumber(FirstNum, Request);
    };
    return ReplaceWholeText(Editor,
                            [&](const TLineSink& Sink) { return RenumberMotionLines(lines, first, last, ask, Sink); });
}

// All three formatters live in this frame, and formatter points at the one the kind's record
// picks. The pointer stays valid while ReplaceWholeText runs the lambda. A kind with no formatter
// answers false with the text untouched. The writer always answers true, so only change detection
// decides whether the text is replaced.
bool FormatList(TEditor& Editor, int Kind, const TListOptions& Options) {
    if (Editor.ReadOnly()) return false;
    TMotionFormatter motion;
    TCommandFormatter command;
    TZCommandFormatter zcommand;
    TListFormatter* formatter = nullptr;
    switch (KindRecord(Kind).Formatter) {
    case TKindFormatter::Motion:
        motion.SetOptions(Options.MotionOptions);
        formatter = &motion;
        break;
    case TKindFormatter::Command:
        command.SetOptions(Options.CommandOptions);
        formatter = &command;
        break;
    case TKindFormatter::ZCommand:
        zcommand.SetOptions(Options.ZCommandOptions);
        formatter = &zcommand;
        break;
    case TKindFormatter::None: return false;
    }
    return ReplaceWholeText(Editor, [&](const TLineSink& Sink) {
        formatter->Format(TEditorLines(Editor), Sink);
        return true;
    });
}

int EnvironmentPage(int Kind) { return KindRecord(Kind).EnvPage; }

// The environment dialog opens at the page recorded for the kind.
bool SetEnvironment(int Kind, const TListOptions& Options, TListCommandDialogs& Dialogs) {
    return Dialogs.EditEnvironment(Options, EnvironmentPage(Kind));
}

bool ConvertList(TEditor& Editor, int Kind, const std::filesystem::path& FileName, const TListOptions& Options,
                 TListCommandDialogs& Dialogs) {
    // A kind that does not offer kcConvert gets no converter, whatever its record holds.
    const TKindConverter converter = KindOffers(Kind, kcConvert) ? KindRecord(Kind).Converter : TKindConverter::None;
    if (converter == TKindConverter::None) return false;
    // Both outputs go beside the list: an unnamed list has no folder to write them into.
    if (FileName.empty()) {
        Messages().Show("ファイルを保存してから実行してください", "エラー", TMsgIcon::Warning, TMsgButtons::OK);
        return false;
    }
    // The editor's lines are copied, and the editor itself is never modified. A bitmap-pattern
    // kind goes to the pattern maker with its options and dialogs; any other converter produces
    // the enemy list.
    const std::vector<std::string> lines = EditorLines(Editor);
    if (converter == TKindConverter::BitmapPattern)
        return MakePatternFromBitmapList(lines, FileName, Options.MakerOptions, Dialogs);
    return ConvertQesToEnemyList(lines, FileName);
}

// A value outside the listed conversions returns S unchanged.
std::string ConvertString(TStrConvert Conversion, std::string_view S) {
    switch (Conversion) {
    case scToUpper: return AnsiUpperCase(S);
    case scToUpperFile: return UpperCaseFileName(S);
    case scToLower: return AnsiLowerCase(S);
    case scToLowerFile: return LowerCaseFileName(S);
    case scToHankaku: return ToHankaku(S);
    case scToZenkaku: return ToZenkaku(S);
    }
    return std::string(S);
}

bool ConvertSelection(TEditor& Editor, TStrConvert Conversion) {
    if (Editor.ReadOnly() || !Editor.IsSelected()) return false;
    const std::string text = Editor.SelText();
    const std::string converted = ConvertString(Conversion, text);
    // An empty selection, or a conversion that gives back the same text, makes no edit and answers
    // false.
    if (text.empty() || converted == text) return false;
    if (Editor.SelectionMode() == 1)
        Editor.SetSelTextBox(converted);
    else
        Editor.SetSelTextBuf(converted);
    return true;
}

} // namespace quillon
