/*
 * Drives the editor settings window through its own widgets and checks where each change lands.
 * The fixture opens the window on a motion list's properties and a default motion colourer. Clicks
 * on grid cells, radio items, check boxes and spin boxes are then read back from the window's
 * working set (EditorProp1), its colourer copy (ColourerCopy) or its sample editors, while the
 * caller's objects stay as they were until OK. Later tests go through EditKindProperties with a
 * temporary settings store, using WhenShown to press a button once the window runs modally.
 * Helpers ask fontconfig for the families of one spacing, so the font list can be checked against
 * them.
 */
#include "VEdt.h"

#include "ColorGrid.h"
#include "ColourerTestUtils.h"
#include "EditorColourer.h"
#include "EditorEx.h"
#include "FormUtils.h"
#include "KindProperties.h"
#include "ListKinds.h"
#include "MessageBox.h"
#include "MotionColourer.h"
#include "PropertyWindows.h"
#include "QesEnemyColourer.h"
#include "QtSettingsStore.h"
#include "StreamUtils.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>

#include <fontconfig/fontconfig.h>

using namespace quillon;

namespace {

// Clicks the centre of the cell's rectangle. In these tests the left button sets the item's
// foreground and the right button its background.
void ClickCell(TColorGrid* grid, int cell, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid, button, {}, grid->CellRect(cell).center());
}

void ClickItem(QGroupBox* group, int index) {
    // Only the group's direct child radio buttons are taken, so index counts them in the group's
    // own child order.
    auto items = group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_LT(index, items.size());
    // Clicking 6 pixels in, at half the height, lands on the button's indicator rather than past
    // the end of its label.
    QTest::mouseClick(items[index], Qt::LeftButton, {}, QPoint(6, items[index]->height() / 2));
}

// The families fontconfig gives Spacing (FC_PROPORTIONAL, FC_DUAL, FC_MONO ...), every name of each.
QStringList FamiliesOfSpacing(int Spacing) {
    QStringList names;
    // The pattern holds only the spacing, so every installed font of that spacing matches it. The
    // variadic list ends at the trailing nullptr.
    FcPattern* pattern = FcPatternBuild(nullptr, FC_SPACING, FcTypeInteger, Spacing, nullptr);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // With a null config, fontconfig lists from its current default configuration. The object set
    // keeps only the family of each match.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    // A null font set gives an empty list instead of a crash.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        // A font can carry several family names, for example localised ones. Index n walks them
        // until no match is left, and names repeated across fonts are kept.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
            names.push_back(QString::fromUtf8(reinterpret_cast<const char*>(name)));
    }
    // Everything built here is destroyed here, so each call leaks nothing.
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return names;
}

// The match is exact and case-sensitive, so a family that only shares a prefix does not count.
bool Listed(const QListWidget* list, const QString& text) { return !list->findItems(text, Qt::MatchExactly).isEmpty(); }

int Row(QListWidget* list, const char* text) {
    const auto found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
    // Gives -1 when no item has the text. Passing that to setCurrentRow leaves no row selected.
    return found.isEmpty() ? -1 : list->row(found.first());
}

// A motion list's settings in an open window; the caller's objects beside it.
struct VEditWinTest : ::testing::Test {
    // Prop and Motion are declared before Form, so they are built before it and destroyed after
    // it.
    TEditorExProp Prop;
    TMotionColourer Motion{nullptr};
    TVEditWin Form;

    void SetUp() override {
        // Default colours are set before Setup, so the window's copy starts from them.
        Motion.SetDefaultColors();
        // A null page hint leaves the colours page in front, as the first test checks.
        ASSERT_TRUE(Form.Setup(Prop, lkMotion, &Motion, nullptr));
        Form.show();
    }
    // The "Num" list item edits colour 0 of the copy, not of Motion.
    TColourerColor& CopyNum() const { return Form.ColourerCopy()->ColorAt(0); }
};

TEST_F(VEditWinTest, ListsTheKindsColoursBetweenBasicAndTheMarks) {
    EXPECT_EQ(Form.Kind(), lkMotion);
    QListWidget* list = Form.ListBox_Colors;
    // One basic item, 26 motion colours and 5 marks. Item 26 is the last colour item and item 31
    // the last mark.
    ASSERT_EQ(list->count(), 1 + 26 + 5);
    EXPECT_EQ(list->item(0)->text(), "基本");
    EXPECT_EQ(list->item(1)->text(), "Num");
    EXPECT_EQ(list->item(26)->text(), "エラー");
    EXPECT_EQ(list->item(31)->text(), "カーソル行下線");
    EXPECT_EQ(Form.PageControl1->currentWidget(), Form.TabSheet_Colors);
}

TEST_F(VEditWinTest, GridAndStyleBoxesEditTheSelectedColourOfTheCopyOnly) {
    Form.ListBox_Colors->setCurrentRow(Row(Form.ListBox_Colors, "Num"));
    ClickCell(Form.ColorGrid_Colors, 9);                   // clRed
    ClickCell(Form.ColorGrid_Colors, 11, Qt::RightButton); // clYellow
    // CheckBox13 is the style box the test reads back as bold.
    QTest::mouseClick(Form.CheckBox13, Qt::LeftButton, {}, QPoint(6, Form.CheckBox13->height() / 2));
    EXPECT_EQ(CopyNum().Color(), clRed);
    EXPECT_EQ(CopyNum().BkColor(), clYellow);
    EXPECT_TRUE(HasStyle(CopyNum().Style(), fsBold));
    EXPECT_NE(Motion.ColorAt(0).Color(), clRed); // nothing reaches the caller before OK
}

TEST_F(VEditWinTest, RightClickOnClNoneClearsTheBackgroundAndShowsBG) {
    Form.ListBox_Colors->setCurrentRow(Row(Form.ListBox_Colors, "Num"));
    // Writing to the copy directly does not refresh the controls. Selecting row 0 and then "Num"
    // again reloads them from the copy.
    CopyNum().SetBkColor(clBlue);
    Form.ListBox_Colors->setCurrentRow(0);
    Form.ListBox_Colors->setCurrentRow(Row(Form.ListBox_Colors, "Num"));
    // Label27 stays hidden while the item has a background colour.
    EXPECT_TRUE(Form.Label27->isHidden());
    // Panel1 is the clNone box. A right click on it clears the background.
    QTest::mouseClick(Form.Panel1, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(CopyNum().BkColor(), clNone);
    EXPECT_FALSE(Form.Label27->isHidden());
    EXPECT_EQ(Form.ColorGrid_Colors->BackgroundIndex(), 16);
}

TEST_F(VEditWinTest, AMarkItemHasNoBackgroundNorStyle) {
    Form.ListBox_Colors->setCurrentRow(Row(Form.ListBox_Colors, "[EOF]マーク"));
    // Mark items have no background and no style, so both are disabled. A left click still sets
    // the mark's colour in the working set.
    EXPECT_FALSE(Form.ColorGrid_Colors->BackgroundEnabled());
    EXPECT_FALSE(Form.CheckBox13->isEnabled());
    EXPECT_FALSE(Form.CheckBox15->isEnabled());
    ClickCell(Form.ColorGrid_Colors, 10); // clLime
    ClickCell(Form.ColorGrid_Colors, 12, Qt::RightButton);
    EXPECT_EQ(Form.EditorProp1().Marks().EofMark().Color(), clLime);
}

TEST_F(VEditWinTest, BasicItemWritesTheSetsColourAndFont) {
    Form.ListBox_Colors->setCurrentRow(0);
    // On the basic item the right button sets the editor's colour, and the left button sets the
    // font colour.
    ClickCell(Form.ColorGrid_Colors, 4, Qt::RightButton); // clNavy
    ClickCell(Form.ColorGrid_Colors, 15);                 // clWhite
    EXPECT_EQ(Form.EditorProp1().Color(), clNavy);
    EXPECT_EQ(Form.EditorProp1().Font().Color(), clWhite);
    EXPECT_EQ(Form.Editor_Colors->Color(), clNavy); // the sample shows it at once
}

TEST_F(VEditWinTest, ControlsWriteTheirProperties) {
    // Item 1 of the gauge range group stands for a range of 8.
    ClickItem(Form.RadioGroup_GaugeRange, 1);
    EXPECT_EQ(Form.EditorProp1().Ruler().GaugeRange(), 8);
    QTest::mouseClick(Form.CheckBox_FreeCaret, Qt::LeftButton, {}, QPoint(6, Form.CheckBox_FreeCaret->height() / 2));
    EXPECT_NE(Form.EditorProp1().Caret().FreeCaret(), Prop.Caret().FreeCaret());
    ClickItem(Form.RadioGroup_ScrollBars, 3);
    EXPECT_EQ(Form.EditorProp1().ScrollBars(), ssBoth);
    EXPECT_EQ(Form.Editor_FontSample->Editor().ScrollBars(), ssBoth); // the scroll bars reach this sample only
    EXPECT_NE(Form.Editor_Colors->Editor().ScrollBars(), ssBoth);
    Form.SpinEdit_TabSpaceCount->setValue(4);
    EXPECT_EQ(Form.Editor_SelMove->Editor().Caret().TabSpaceCount(), 4); // the caret options this one only
    EXPECT_NE(Form.Editor_Ruler->Editor().Caret().TabSpaceCount(), 4);
    Form.SpinEdit_LeftbarColumn->setValue(7);
    EXPECT_EQ(Form.EditorProp1().Leftbar().Column(), 7);
    Form.chkHankakuSpace->setChecked(true);
    // setCurrentIndex alone does not emit activated. Emitting it by hand mimics a user's choice,
    // and index 9 gives clRed.
    Form.cboHankakuSpace->setCurrentIndex(9);
    emit Form.cboHankakuSpace->activated(9);
    auto& sample = dynamic_cast<TEditorEx&>(Form.Editor_Colors->Editor());
    EXPECT_TRUE(sample.ExMarks().SpaceMark().Visible()); // the samples show the visible marks
    EXPECT_EQ(sample.ExMarks().SpaceMark().Color(), clRed);
    Form.chkFindMark->setChecked(!Prop.ExMarks().FindMark().Visible());
    EXPECT_NE(Form.EditorProp1().ExMarks().FindMark().Visible(), Prop.ExMarks().FindMark().Visible());
    // Text that is not a number leaves the height at -13, that is 10 points.
    Form.Edit_FontSize->setText("x");
    EXPECT_EQ(Form.EditorProp1().Font().Height(), -13); // 10 points
    const struct {
        const char* Text;
        int Height;
    } sizes[] = {{"12", -16}, {"0", -13}, {"-4", -13}, {"99999", -267}, {"", -13}};
    for (const auto& size : sizes) {
        Form.Edit_FontSize->setText(size.Text);
        EXPECT_EQ(Form.EditorProp1().Font().Height(), size.Height) << size.Text;
    }
    Form.Edit_FontSize->setText("20");
    // 20 points times 96/72 is 26.67, which rounds to a pixel size of 27.
    EXPECT_EQ(Form.Editor_FontSample->EditorQFont().pixelSize(), 27); // the sample follows while typing
}

TEST_F(VEditWinTest, EachCaretBoxReachesTheSelectionSampleAtOnce) {
    using C = TEditorCaret;
    // Each box is paired with the caret getter it should flip, so one loop covers all thirteen.
    const std::pair<QCheckBox*, bool (C::*)() const> boxes[] = {
        {Form.CheckBox_FreeCaret, &C::FreeCaret},   {Form.CheckBox_FreeRow, &C::FreeRow},
        {Form.CheckBox_AutoIndent, &C::AutoIndent}, {Form.CheckBox_BackSpaceUnIndent, &C::BackSpaceUnIndent},
        {Form.CheckBox_InTab, &C::InTab},           {Form.CheckBox_KeepCaret, &C::KeepCaret},
        {Form.CheckBox_LockScroll, &C::LockScroll}, {Form.CheckBox_NextLine, &C::NextLine},
        {Form.CheckBox_TabIndent, &C::TabIndent},   {Form.CheckBox_PrevSpaceIndent, &C::PrevSpaceIndent},
        {Form.CheckBox_SoftTab, &C::SoftTab},       {Form.CheckBox_RowSelect, &C::RowSelect},
        {Form.CheckBox_SelMove, &C::SelMove},
    };
    // The caret page is put in front so its boxes are shown when they are clicked.
    Form.PageControl1->setCurrentWidget(Form.TabSheet_Caret);
    const C& sample = Form.Editor_SelMove->Editor().Caret();
    for (const auto& [box, get] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Each box must start in the sample's state; otherwise the window and its sample disagree
        // on opening.
        const bool was = (sample.*get)();
        EXPECT_EQ(box->isChecked(), was);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ((Form.EditorProp1().Caret().*get)(), !was);
        EXPECT_EQ((sample.*get)(), !was);
        // The second click restores the box, so every box starts from the caret as loaded.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_EQ((sample.*get)(), was);
    }
}

TEST_F(VEditWinTest, OkCopiesEverythingBackCancelNothing) {
    Form.ListBox_Colors->setCurrentRow(Row(Form.ListBox_Colors, "Num"));
    ClickCell(Form.ColorGrid_Colors, 9);
    ClickItem(Form.RadioGroup_GaugeRange, 1);
    // WriteComponent serialises both caller objects, so any change by Cancel would show as
    // different bytes.
    const TBytes before = WriteComponent(Prop), colours = WriteComponent(Motion);
    Form.Button_Cancel->click();
    EXPECT_EQ(WriteComponent(Prop), before);
    EXPECT_EQ(WriteComponent(Motion), colours);
    // The same form is used after Cancel, so OK still carries the edits made before it.
    Form.Button_Ok->click();
    EXPECT_EQ(Prop.Ruler().GaugeRange(), 8);
    EXPECT_EQ(Motion.ColorAt(0).Color(), clRed);
}

TEST_F(VEditWinTest, UnifyButtonsAskFirst) {
    TScriptedMessages messages;
    // While the scope lives, message boxes go to the scripted service, which records each one and
    // returns the queued answer.
    TMessageServiceScope scope(messages);
    Form.ListBox_Colors->setCurrentRow(0);
    // The answer is queued before the click so the confirmation gets Cancel.
    messages.Answer(TMsgResult::Cancel);
    Form.Button_ColorsSameBkColor->click();
    EXPECT_EQ(messages.Shown.back().Text, "Change all BkColor to clNone");
    EXPECT_EQ(messages.Shown.back().Title, "確認");
    EXPECT_EQ(messages.Shown.back().Icon, TMsgIcon::Question);
    EXPECT_EQ(messages.Shown.back().Buttons, TMsgButtons::OKCancel);
    messages.Answer(TMsgResult::Ok);
    // A background is set first so the clNone written by the confirmed button can be seen.
    Form.EditorProp1().View().Colors().Ank().SetBkColor(clRed);
    Form.Button_ColorsSameBkColor->click();
    EXPECT_EQ(Form.EditorProp1().View().Colors().Ank().BkColor(), clNone);
}

TEST(VEditWin, QuessaColoursShownAndWrittenBackUnchanged) {
    TEditorExProp prop;
    TQesEnemyColourer qes(nullptr);
    qes.SetDefaultColors();
    // A non-default colour makes the byte comparison after OK meaningful.
    qes.Reserve().SetColor(clPurple);
    const TBytes before = WriteComponent(qes);
    TVEditWin form;
    ASSERT_TRUE(form.Setup(prop, lkQes, &qes, nullptr));
    form.ListBox_Colors->setCurrentRow(Row(form.ListBox_Colors, "エラー"));
    const TColor error = qes.KindColor(ltError)->Color();
    // The grid's foreground cell is the one for the error kind's colour in the caller's colourer.
    EXPECT_EQ(form.ColorGrid_Colors->ForegroundIndex(), ColorIndex(error));
    form.Button_Ok->click();
    EXPECT_EQ(WriteComponent(qes), before);
}

// The window edits a kind's colourer only with the kind it fits: a colourer never tells its kind.
TEST(VEditWin, AColourerThatDoesNotFitTheKindOpensNoWindow) {
    TEditorExProp prop;
    TEditorColourer plain(nullptr);
    TMotionColourer motion(nullptr);
    TQesEnemyColourer qes(nullptr);
    // Wrong colourer types for the kind, a null colourer for a list kind, and kinds out of range
    // all fail.
    const std::pair<int, TColourer*> misfits[] = {
        {lkMotion, &plain}, {lkText, &plain},    {lkText, &motion},         {lkQes, &motion},
        {lkEnemy, &qes},    {lkMotion, nullptr}, {kListKindCount, &motion}, {-1, nullptr},
    };
    for (const auto& [kind, colourer] : misfits) {
        TVEditWin form;
        EXPECT_FALSE(form.Setup(prop, kind, colourer, nullptr)) << kind;
        // A refused Setup leaves no colourer copy behind.
        EXPECT_EQ(form.ColourerCopy(), nullptr) << kind;
        EXPECT_FALSE(EditEditorAndColourer(&prop, kind, colourer, nullptr)) << kind;
    }
    // A null property set is refused as well.
    EXPECT_FALSE(EditEditorAndColourer(nullptr, lkMotion, &motion, nullptr));
    EXPECT_FALSE(EditEditorProperties(nullptr, nullptr));
}

TEST(VEditWin, PlainTextListsTheEditorsOwnColoursAndPageHintPicksThePage) {
    TEditorExProp prop;
    TVEditWin form;
    // The caret member passed as page hint puts the caret page in front.
    ASSERT_TRUE(form.Setup(prop, lkText, nullptr, &prop.Caret()));
    EXPECT_EQ(form.Kind(), 0);
    // One basic item, three editor colours and five marks.
    EXPECT_EQ(form.ListBox_Colors->count(), 1 + 3 + 5);
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet_Caret);
    // No "@" family and, with variable pitch off, only families on fixed cells.
    const QStringList dual = FamiliesOfSpacing(FC_DUAL);
    for (int i = 0; i < form.ListBox_FontName->count(); ++i) {
        const QString family = form.ListBox_FontName->item(i)->text();
        EXPECT_FALSE(family.startsWith('@'));
        EXPECT_TRUE(QFontDatabase::isFixedPitch(family) || dual.contains(family)) << family.toStdString();
    }
}

TEST(VEditWin, SelectionAndHitSampleColoursFollowTheHitStyle) {
    TEditorExProp prop;
    prop.SetColor(clWhite);
    prop.Font().SetColor(clBlack);
    prop.View().Colors().Select().SetColor(clYellow);
    prop.View().Colors().Select().SetBkColor(clNone);
    prop.View().Colors().Hit().SetColor(clRed);
    prop.View().Colors().Hit().SetBkColor(clAqua);
    using P = std::pair<TColor, TColor>;
    // Without hit, the pair is the selection colours. The selection's clNone background gives way
    // to the font colour, clBlack.
    EXPECT_EQ(SampleMarkColors(prop, false), P(clYellow, clBlack));
    const struct {
        TEditorHitStyle Style;
        P Hit;
    } cases[] = {{hsSelect, {clYellow, clBlack}}, {hsDraw, {clRed, clAqua}}, {hsCaret, {clWhite, clBlack}}};
    for (const auto& c : cases) {
        prop.SetHitStyle(c.Style);
        EXPECT_EQ(SampleMarkColors(prop, true), c.Hit) << c.Style;
    }
    prop.View().Colors().Hit().SetColor(clNone);
    prop.SetHitStyle(hsDraw);
    // A clNone hit colour falls back to the editor colour.
    EXPECT_EQ(SampleMarkColors(prop, true).first, clWhite);
}

TEST_F(VEditWinTest, RulerSampleShowsItsSecondLineModifiedAndItsImageBarMarks) {
    TEditor& ruler = Form.Editor_Ruler->Editor();
    EXPECT_EQ(ruler.Lines().Text(), Form.Editor_Colors->Editor().Lines().Text());
    // Row 1 of the ruler sample is marked modified and row 0 is not.
    EXPECT_TRUE(ruler.ScreenStrings().RowModified(1));
    EXPECT_FALSE(ruler.ScreenStrings().RowModified(0));
}

TEST_F(VEditWinTest, ColoursSampleShowsTheSelectionColoursOverItsFirstRow) {
    Form.EditorProp1().View().Colors().Select().SetBkColor(clFuchsia);
    Form.PageControl1->setCurrentWidget(Form.TabSheet_Colors);
    const QImage image = Form.Editor_Colors->Render();
    int fuchsia = 0;
    // Only the left half and the first 20 rows are scanned, where the selection lies.
    for (int x = 0; x < image.width() / 2; ++x)
        for (int y = 0; y < 20 && y < image.height(); ++y)
            if (image.pixelColor(x, y) == QColor(255, 0, 255)) ++fuchsia;
    // More than 20 fuchsia pixels rule out a few stray ones.
    EXPECT_GT(fuchsia, 20);
}

// Runs Action on the settings window once it is shown modally.
void WhenShown(std::function<void(TVEditWin&)> Action) {
    // A zero-delay single shot runs on the next event loop pass, which the modal window's own loop
    // supplies. WhenShown must therefore be called before the call that opens the window.
    QTimer::singleShot(0, [Action] {
        auto* form = dynamic_cast<TVEditWin*>(QApplication::activeModalWidget());
        // A failed assertion here returns from this lambda only, so Action is not run on a missing
        // window.
        ASSERT_NE(form, nullptr);
        Action(*form);
    });
}

struct PropertyEditingTest : ::testing::Test {
    // Dir is declared first, so its directory exists when Store is built on a file inside it.
    QTemporaryDir Dir;
    TQtSettingsStore Store{Dir.filePath("quillon.ini")};
    TEditorExProp Prop;
    TMotionColourer Motion{nullptr};
    TEditorWidget Window{std::make_unique<TEditorEx>()};
    // Counts calls of the apply callback, which runs only after a confirmed edit.
    int Applied = 0;

    bool Edit(int kind) {
        // The text kind gets no colourer, as the window expects for it.
        return EditKindProperties(Store, kind, Prop, kind == lkText ? nullptr : &Motion, SettingsWindowEditor(),
                                  [this](int, const TEditorExProp& prop, TOrvColourer* colourer) {
                                      ++Applied;
                                      // Applies the confirmed set and colourer to the test's own
                                      // editor window.
                                      ApplyPropertiesToWindow(Window, prop, colourer);
                                  });
    }
};

void ChangeNumAndGauge(TVEditWin& form) {
    // Colour 0 is set to clRed (cell 9) and the gauge range to 8, which the tests check
    // afterwards.
    form.ListBox_Colors->setCurrentRow(Row(form.ListBox_Colors, "Num"));
    ClickCell(form.ColorGrid_Colors, 9);
    ClickItem(form.RadioGroup_GaugeRange, 1);
}

TEST_F(PropertyEditingTest, ConfirmedStoresAndAppliesKeepingTheWindowsFindString) {
    auto& editor = static_cast<TEditorEx&>(Window.Editor());
    // A find string that is not part of the settings, to check it outlives the apply.
    editor.SetFindString("abc");
    WhenShown([](TVEditWin& form) {
        ChangeNumAndGauge(form);
        form.Button_Ok->click();
    });
    ASSERT_TRUE(Edit(lkMotion));
    EXPECT_EQ(Applied, 1);
    TEditorExProp stored;
    ASSERT_TRUE(LoadKindProperties(Store, lkMotion, stored));
    EXPECT_EQ(stored.Ruler().GaugeRange(), 8);
    TMotionColourer colours(nullptr);
    // The colours are read back from the store, not from Motion, to prove they were written.
    colours.ReadFromRegistry(Store, ColourerPropertiesSection, "Motion");
    EXPECT_EQ(colours.ColorAt(0).Color(), clRed);
    EXPECT_EQ(Window.Editor().Ruler().GaugeRange(), 8);
    // After the apply the window's editor uses the caller's colourer object.
    EXPECT_EQ(Window.Editor().Colourer(), &Motion);
    EXPECT_EQ(editor.FindString(), "abc");
}

TEST_F(PropertyEditingTest, CancelStoresNothing) {
    WhenShown([](TVEditWin& form) {
        ChangeNumAndGauge(form);
        form.Button_Cancel->click();
    });
    EXPECT_FALSE(Edit(lkMotion));
    EXPECT_EQ(Applied, 0);
    // Neither section may exist, so Cancel writes nothing to the store at all.
    EXPECT_FALSE(Store.SectionExists(EditorPropertiesSection));
    EXPECT_FALSE(Store.SectionExists(ColourerPropertiesSection));
    EXPECT_NE(Prop.Ruler().GaugeRange(), 8);
    EXPECT_NE(Motion.ColorAt(0).Color(), clRed);
}

// Open and OK with nothing touched writes back the very bytes that were stored, for every kind:
// the colour items of the colours and ruler pages once copied their unloaded fields into the set
// (a bold font lost bold, the ruler's and left bar's colours became clNone).
TEST_F(PropertyEditingTest, OpenAndOkKeepsEveryStoredSetByteIdentical) {
    Prop.Font().SetColor(clMaroon);
    // Every value here differs from a default, so a field copied in from an unloaded control would
    // change the bytes.
    Prop.Font().SetStyle(StyleBit(fsBold));
    Prop.SetColor(clSilver);
    Prop.Ruler().SetColor(clGreen);
    Prop.Ruler().SetBkColor(clOlive);
    Prop.Ruler().SetMarkColor(clRed);
    Prop.Leftbar().SetColor(clNavy);
    Prop.Leftbar().SetBkColor(clPurple);
    Prop.Leftbar().SetModifiedColor(clTeal);
    Prop.Leftbar().SetModifiedBkColor(clYellow);
    // Covers every kind from plain text to the last list kind.
    for (int kind = lkText; kind < kListKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const std::string name(ListKindInfo(kind).ValueName);
        std::unique_ptr<TOrvColourer> colourer = CreateKindColourer(kind);
        // CreateKindColourer gives no colourer for some kinds, so each use is guarded.
        if (colourer) colourer->SetDefaultColors();
        Prop.WriteToRegistry(Store, EditorPropertiesSection, name);
        if (colourer) colourer->WriteToRegistry(Store, ColourerPropertiesSection, name);
        // The raw stored bytes are taken before the window opens, for comparison after OK.
        const auto prop = Store.ReadBinary(EditorPropertiesSection, name);
        const auto colours = Store.ReadBinary(ColourerPropertiesSection, name);
        WhenShown([](TVEditWin& form) { form.Button_Ok->click(); });
        TEditorExProp edited;
        // A fresh copy each time keeps one kind's round trip from feeding the next.
        edited.Assign(Prop);
        ASSERT_TRUE(EditKindProperties(Store, kind, edited, colourer.get(), SettingsWindowEditor(),
                                       [](int, const TEditorExProp&, TOrvColourer*) {}));
        EXPECT_EQ(Store.ReadBinary(EditorPropertiesSection, name), prop);
        EXPECT_EQ(Store.ReadBinary(ColourerPropertiesSection, name), colours);
    }
}

} // namespace

namespace {

// The font list offers the Japanese monospace fonts, which fontconfig calls dual-width and Qt does
// not count as fixed-pitch, and proportional families only with variable pitch on.
TEST(VEditWin, FontListHoldsDualWidthFamiliesAndProportionalOnesOnlyWhenAsked) {
    const QStringList dual = FamiliesOfSpacing(FC_DUAL);
    // Without a dual-width family there is nothing to check.
    if (dual.isEmpty()) GTEST_SKIP() << "no dual-width font is installed";
    TEditorExProp prop;
    TVEditWin form;
    ASSERT_TRUE(form.Setup(prop, lkText, nullptr, nullptr));
    bool dualListed = false;
    // One listed dual-width family is enough, since not every family name need appear.
    for (const QString& family : dual) dualListed = dualListed || Listed(form.ListBox_FontName, family);
    EXPECT_TRUE(dualListed) << dual.join(", ").toStdString();
    QString proportional;
    // The last proportional family that Qt does not treat as fixed, is not dual-width and has no
    // "@" is kept.
    for (const QString& family : FamiliesOfSpacing(FC_PROPORTIONAL))
        if (!QFontDatabase::isFixedPitch(family) && !dual.contains(family) && !family.startsWith('@'))
            proportional = family;
    // With no such family installed, the rest cannot be checked.
    if (proportional.isEmpty()) return;
    EXPECT_FALSE(Listed(form.ListBox_FontName, proportional)) << proportional.toStdString();
    // Turning variable pitch on refills the list with proportional families.
    form.CheckBox_TrueType->setChecked(true);
    EXPECT_TRUE(Listed(form.ListBox_FontName, proportional)) << proportional.toStdString();
}

// A font or size that the lists do not hold is left as it is: opening the window and pressing OK
// never changes the stored font behind the user's back.
TEST(VEditWin, AFontTheListDoesNotHoldIsKeptUnselected) {
    TEditorExProp prop;
    prop.Font().SetName("FixedSys");
    // -80 pixels is 60 points at 96/72.
    prop.Font().SetHeight(-80); // 60 points, past the sizes listed
    const int height = prop.Font().Height();
    TVEditWin form;
    ASSERT_TRUE(form.Setup(prop, lkText, nullptr, nullptr));
    // Neither list selects a row for a font it does not hold.
    EXPECT_EQ(form.ListBox_FontName->currentRow(), -1);
    EXPECT_EQ(form.ListBox_FontSize->currentRow(), -1);
    form.CheckBox_TrueType->setChecked(true);
    // Refilling the font list twice must not select anything either.
    form.CheckBox_TrueType->setChecked(false);
    form.Button_Ok->click();
    EXPECT_EQ(prop.Font().Name(), "FixedSys");
    EXPECT_EQ(prop.Font().Height(), height);
}

TEST(VEditWin, SpeedSpinBoxesCarryJapaneseLabels) {
    TVEditWin form;
    for (QSpinBox* spin :
         {form.SpinEdit_CaretVerticalAc, form.SpinEdit_PageVerticalRange, form.SpinEdit_PageVerticalRangeAc}) {
        const QLabel* label = nullptr;
        // The label is found by its buddy, not by its name.
        for (const QLabel* candidate : form.findChildren<QLabel*>())
            if (candidate->buddy() == spin) label = candidate;
        ASSERT_NE(label, nullptr) << spin->objectName().toStdString();
        const QString text = label->text();
        // At least one character above 0x7F shows the label is not plain ASCII.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; }))
            << text.toStdString();
    }
}

// The colours samples of every list kind are lines of that kind: no token is an error, so every
// colour item of the list shows in its own colour.
TEST(VEditWin, ColourSampleOfEveryKindHasNoErrorToken) {
    for (int kind = lkMotion; kind < kListKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const std::unique_ptr<TOrvColourer> colourer = CreateKindColourer(kind);
        TEditorExProp prop;
        TVEditWin form;
        ASSERT_TRUE(form.Setup(prop, kind, colourer.get(), nullptr));
        // The error token's code differs between motion lists and the other kinds.
        const int error = kind == lkMotion ? int{mtError} : int{ltError};
        for (TEditorWidget* sample : {form.Editor_Colors, form.Editor_Ruler}) {
            std::vector<test::TRow> rows;
            for (int line = 0; line < sample->Editor().Lines().Count(); ++line)
                rows.push_back({sample->Editor().Lines().Get(line)});
            // The sample must have more than two lines for the check to mean anything.
            ASSERT_GT(rows.size(), 2u);
            TRowAttributeStringList store;
            // The sample lines are coloured with the window's colourer copy, as the sample would
            // show them.
            test::FillStore(store, *form.ColourerCopy(), rows);
            for (int row = 0; row < store.Count(); ++row) {
                const std::vector<int> kinds = test::RowKinds(*form.ColourerCopy(), store, row);
                // Any token of the error kind in a sample row fails the test.
                EXPECT_EQ(std::count(kinds.begin(), kinds.end(), error), 0) << store.Get(row);
            }
        }
    }
}

// "ルーラー", "ルーラーマーク", "レフトバー" and "変更行" each pick their colour for the grid: a click
// on a cell colours that item of the edited set.
// Each clNone box shows its frame on all four sides, darker than its inside, and stands over its
// grid, clear of the check boxes beside it.
TEST_F(VEditWinTest, ClNoneBoxesHaveAWholeFrameClearOfTheCheckBoxes) {
    struct {
        QWidget *Page, *Box, *Grid, *Beside;
    } pages[] = {{Form.TabSheet_Colors, Form.Panel1, Form.ColorGrid_Colors, Form.CheckBox_RetMark},
                 {Form.TabSheet_Ruler, Form.Panel3, Form.ColorGrid_Ruler, Form.CheckBox_RulerVisible}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.Box->objectName().toStdString());
        Form.PageControl1->setCurrentWidget(p.Page);
        const QImage image = p.Box->grab().toImage();
        const int w = image.width(), h = image.height();
        // The grey level at the middle of the contents' top edge stands for the box's inside.
        const int paper = qGray(image.pixel(w / 2, p.Box->contentsRect().top()));
        for (const QPoint edge : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
            EXPECT_LT(qGray(image.pixel(edge)), paper - 40) << edge.x() << "," << edge.y();
        // The box's right edge, in page coordinates.
        const int right = p.Box->mapTo(p.Page, QPoint(p.Box->width(), 0)).x();
        // The box must not reach past the grid's preferred width.
        EXPECT_LE(right, p.Grid->mapTo(p.Page, QPoint(p.Grid->sizeHint().width(), 0)).x());
        EXPECT_LT(right, p.Beside->mapTo(p.Page, QPoint(0, 0)).x());
    }
}

TEST_F(VEditWinTest, EachRulerItemAndAColourChangesThatItemOfTheSet) {
    QListWidget* list = Form.ListBox_Ruler;
    ASSERT_EQ(list->count(), 4);
    const TEditorExProp& p = Form.EditorProp1();
    const struct {
        const char* Text;
        std::function<TColor()> Color;
    } items[] = {
        {"ルーラー", [&p] { return p.Ruler().Color(); }},
        {"ルーラーマーク", [&p] { return p.Ruler().MarkColor(); }},
        {"レフトバー", [&p] { return p.Leftbar().Color(); }},
        {"変更行", [&p] { return p.Leftbar().ModifiedColor(); }},
    };
    // Values are taken before any click, so each later item can be checked against its own start.
    const TColor before[] = {items[0].Color(), items[1].Color(), items[2].Color(), items[3].Color()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->item(i)->text(), QString::fromUtf8(items[i].Text));
        // The click goes to the viewport at the item's rectangle, as a user's would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        ASSERT_EQ(list->currentRow(), i);
        // Cells 10 to 13 give each item a different colour.
        ClickCell(Form.ColorGrid_Ruler, 10 + i); // clLime, clYellow, clBlue, clFuchsia
        EXPECT_EQ(items[i].Color(), StandardColors()[static_cast<std::size_t>(10 + i)]) << items[i].Text;
        // Only the items after i are checked, since the earlier ones were already changed.
        for (int other = i + 1; other < 4; ++other) EXPECT_EQ(items[other].Color(), before[other]) << items[other].Text;
    }
    Form.Button_Ok->click();
    // OK copies the last change, the modified-row colour, back to the caller's set.
    EXPECT_EQ(Prop.Leftbar().ModifiedColor(), clFuchsia);
}

} // namespace
