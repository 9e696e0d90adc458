#pragma once
// List kinds: what a list is, worked out from its first line or its file name, and the templates
// that fill a new list of each kind.
//
// Each kind is one record (TListKindInfo) in ListKinds.cpp: every per-kind table of the program
// (detection, colourers, settings values, templates, hint files and keywords, the settings window's
// samples and colour items, the new-list actions, the file dialog's filter) is read from it, and
// every loop over the kinds runs to kListKindCount.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

enum TListKind : int {
    lkText = 0,
    lkMotion = 1,
    lkCommand = 2,
    lkZCommand = 3,
    lkVoice = 4,
    lkZVoice = 5,
    lkEnemy = 6,
    lkQes = 7,
    lkBmp = 8
};
constexpr int kListKindCount = 9;

class TOrvColourer;

// What a list of a kind offers beyond colouring and hints (bits of TListKindInfo::Commands). The
// edit window enables and runs its commands by these bits and the record's trait fields alone.
enum TKindCommand : unsigned {
    kcFormat = 1,       // formatting into columns (the kind's formatter in FormatList)
    kcRenumber = 2,     // renumbering the selected motion lines
    kcFramePreview = 4, // the frame preview with its hit boxes
    kcConditions = 8,   // inserting and editing enemy condition codes
    kcConvert = 16,     // the convert command, which writes files beside the list (ConvertList)
    kcFieldTokens = 32, // token queries (double click, hints, jumps) read one token per field
    kcItemSearch = 64,  // the item search in the fields of TListKindInfo::ItemSearchFields
};

// The formatter that lays out a kind's lines in columns (kcFormat).
enum class TKindFormatter { None, Motion, Command, ZCommand };
// What the convert command makes of a kind's list (kcConvert).
enum class TKindConverter { None, BitmapPattern, EnemyList };
// What F4's quick description explains in a kind's lines.
enum class TKindDescriptions { None, MotionLine, CommandLine, Conditions };
// Where the relation jump leads from a kind's lines: to a frame of the same list, or to a frame of
// the motion list (Vantor's for ZMotionList) that a command line names.
enum class TKindRelations { None, SameList, MotionList, ZMotionList };

// A field that a trait reads (a relation jump, a quick description, the condition commands), known
// by what it holds rather than by a colourer's numbers: each kind's record says which of its own
// colourer's token kinds holds it (TListKindInfo::FieldTokens), so a kind numbers its token kinds
// as it likes and a trait still reads the right field.
enum class TKindField {
    None,
    To,     // the frame that follows (relation jump within the list)
    Hit,    // the frame a hit branches to (relation jump within the list)
    AmnNum, // the motion frame a command starts (relation jump to the motion list)
    Enemy,  // an enemy condition code (kcConditions; its description)
    MySelf, // an own-character condition code (kcConditions; its description)
    De,     // the motion line's fields that its quick descriptions explain
    Ci,
    Rx,
    Ry,
    CL,
    G,
    Flag,
    Def1,
    Def2,
    Att1,
    Cancel, // the command line's fields that its quick descriptions explain
    Std,
};

// The token kind of the kind's colourer that holds Field.
struct TFieldToken {
    int TokenKind;
    TKindField Field;
};

// The keyword under which the kind's hint file explains the field of a token kind.
struct THintKeyword {
    int TokenKind;
    std::string_view Keyword;
};

// One colour item of the settings window: its label (UTF-8) and the colour property it edits, a
// colour of the kind's colourer (for plain text one of the editor's own colours: Ank, DBCS, Symbol).
struct TColorItemLabel {
    const char* Label;
    const char* Prop;
};

struct TListKindInfo {
    std::string_view Mask{};          // file-name mask; empty for plain text
    std::string_view FirstLineMark{}; // the first three characters of a trimmed first line that mark
                                      // the kind; empty for a kind known by its name only
    std::string_view ValueName{};     // settings value of the kind's editor properties and colours
    std::string_view ColourerClass{}; // the class CreateColourer makes; empty for plain text
    std::string_view Title{};         // the kind as the user knows it (the new-list menu's words)
    std::string_view HintFile{};      // the kind's item hint file (looked up in the hint folders); empty for none
    // A new colourer of the kind with every colour at clNone. Every list kind has one (the callers
    // that walk the kinds take a colourer of each); null for plain text alone.
    std::unique_ptr<TOrvColourer> (*CreateColourer)() = nullptr;
    // Fills the lines of a new list of the kind (the caller hands an empty list); null for plain text.
    void (*NewList)(std::vector<std::string>& Lines) = nullptr;
    // Valid lines of the kind (UTF-8) that show every colour item of the kind in its own colour: the
    // settings window's samples.
    std::vector<const char*> SampleLines{};
    // The settings window's colour items of the kind, in the order it lists them.
    std::vector<TColorItemLabel> ColorItems{};
    // The hint file's keywords, by token kind; a token kind without one offers no hint.
    std::vector<THintKeyword> HintKeywords{};
    // Token kinds without a keyword for which the item hint command is offered all the same; it
    // then ends silently.
    std::vector<int> HintKindsWithoutKeyword{};
    // The fields the item search looks in, by token kind in the order of its dialog's choices (a
    // choice is stored by its index); a kind offers the item search (kcItemSearch) with them.
    std::vector<int> ItemSearchFields{};
    // The edit window's action that opens a new list of the kind: its object name, its menu key (the
    // caption is "Title(&Key)") and what its hint says it makes ("Title|新しい<What>を作成します").
    std::string_view NewActionName{};
    char NewActionKey{};
    std::string_view NewActionWhat{};
    // The kind's entry in the open and save dialogs' filter (UTF-8): its name and file pattern; both
    // empty for a kind whose files another kind's entry offers.
    std::string_view FilterName{};
    std::string_view FilterPattern{};
    // The list commands the kind offers (TKindCommand bits).
    unsigned Commands = 0;
    // How the kind's commands run: its formatter, its converter, its quick descriptions and its
    // relation jumps (each None for a kind without them).
    TKindFormatter Formatter = TKindFormatter::None;
    TKindConverter Converter = TKindConverter::None;
    TKindDescriptions Descriptions = TKindDescriptions::None;
    TKindRelations Relations = TKindRelations::None;
    // The fields its traits read, by the token kinds of the kind's own colourer (read in the parse
    // mode of its token queries: pmSimple with kcFieldTokens, else pmFull).
    std::vector<TFieldToken> FieldTokens{};
    // Whether the condition code under the caret can be edited while text is selected (kcConditions).
    bool ConditionsWithSelection = false;
    // The environment dialog's page that its command opens on for the kind.
    int EnvPage = 0;
    // The convert command's hint for the kind (UTF-8, "short|long"); empty without kcConvert.
    std::string_view ConvertHint{};
};
// The record of kind 0..kListKindCount-1.
const TListKindInfo& ListKindInfo(int kind);
// The record of Kind, any number: out of range, a record that offers nothing.
const TListKindInfo& KindRecord(int Kind);
// Whether a list of Kind (any number; out of range offers nothing) offers Command.
bool KindOffers(int Kind, TKindCommand Command);
// The field that token kind TokenKind of Kind's colourer holds for the kind's traits; None for a
// token no trait reads (and for any token of a number that names no kind).
TKindField KindField(int Kind, int TokenKind);

// The kind code (0..kListKindCount-1) of a list: Lines[0] decides first, then the name part of FileName (empty for
// a list never saved).
int DetectFileKind(const std::vector<std::string>& Lines, std::string_view FileName);

// The kind a new window takes: the detected kind, or the caller's hint when detection gave 0 and
// the hint is not -1.
int KindWithHint(int detected, int hint);

void NewMotionList(std::vector<std::string>& Lines);
void NewCommandList(std::vector<std::string>& Lines);
void NewZCommandList(std::vector<std::string>& Lines);
void NewVoiceList(std::vector<std::string>& Lines);
void NewZVoiceList(std::vector<std::string>& Lines);
void NewEnemyList(std::vector<std::string>& Lines);
void NewBitmapList(std::vector<std::string>& Lines);
// Appends (the caller hands an empty list).
void NewQesSource(std::vector<std::string>& Lines);

} // namespace quillon
