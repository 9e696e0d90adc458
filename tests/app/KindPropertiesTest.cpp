/*
 * Drives EditKindProperties and LoadKindProperties against an in-memory settings store, with the
 * settings window and the apply step replaced by lambdas from the fixture. Window() builds an
 * editor whose two callbacks make fixed changes (aqua colour, tab count 6, red reserve, yellow
 * background at entry 0) and return Confirm, so each test can tell whether those changes reached
 * Prop, Motion and the store. Apply() records each kind it receives and checks that it gets the
 * fixture's own Prop and, for list kinds, Motion. Further tests cover refused colourers, recovery
 * from a damaged stored set and the colourer factory.
 */
#include "KindProperties.h"
#include "MessageBox.h"

#include "ListKinds.h"
#include "MemorySettingsStore.h"
#include "MotionColourer.h"
#include "StreamUtils.h"
#include "VoiceColourer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quillon;

namespace {

// A store in memory, a kind's property set and colourer, and a settings window that makes a
// recognisable change to whatever it is given and answers as told.
struct KindPropertiesTest : ::testing::Test {
    // Shared by every Edit and load in a test, so values written by one call are seen by
    // LoadKindProperties and ReadFromRegistry afterwards.
    TMemorySettingsStore Store;
    TEditorExProp Prop;
    // Built with a null argument like storedColours; its untouched reserve and entry 0 colours
    // compare equal to clNone, which the plain text and cancel tests rely on.
    TMotionColourer Motion{nullptr};
    // Returned by both window callbacks; false stands for Cancel.
    bool Confirm = true;
    // Counts openings of either callback, so a call refused before the window can be told from one
    // cancelled in it.
    int Shown = 0;
    // Kinds passed to the apply step, in call order.
    std::vector<int> Applied;

    TPropertyEditor Window() {
        TPropertyEditor editor;
        // The plain text test sees this callback's tab count of 6, so it serves kinds whose
        // colourer is not edited.
        editor.EditEditorProperties = [this](TEditorExProp& prop) {
            ++Shown;
            prop.SetColor(clAqua);
            prop.Caret().SetTabSpaceCount(6);
            return Confirm;
        };
        editor.EditEditorAndColourer = [this](TEditorExProp& prop, int kind, TOrvColourer& colourer) {
            ++Shown;
            // A colourer that does not fit the kind fails here too, on top of the refusal checked
            // in ColourerOfAnotherKindOrNoneShowsNoWindow.
            EXPECT_TRUE(ColourerFitsKind(kind, colourer)) << kind;
            prop.SetColor(clAqua);
            // Reserve and entry 0 get distinct values, so both can be found later in Motion and in
            // the stored colours.
            colourer.Reserve().SetColor(clRed);
            colourer.ColorAt(0).SetBkColor(clYellow);
            return Confirm;
        };
        return editor;
    }
    TApplyKindProperties Apply() {
        // Plain text must be applied with no colourer even when Edit was given one, and any list
        // kind with the fixture's Motion.
        return [this](int kind, const TEditorExProp& prop, TOrvColourer* colourer) {
            Applied.push_back(kind);
            // Comparing addresses shows the caller's own Prop is applied, not the copy the window
            // edited.
            EXPECT_EQ(&prop, &Prop);
            EXPECT_EQ(colourer, kind == lkText ? nullptr : &Motion);
        };
    }
    bool Edit(int kind, TOrvColourer* colourer) {
        // Every call writes to the same Store and Prop, so the effects of earlier calls in one
        // test carry over to later ones.
        return EditKindProperties(Store, kind, Prop, colourer, Window(), Apply());
    }
};

TEST_F(KindPropertiesTest, ConfirmedListKindStoresSetAndColoursAndAppliesOnce) {
    ASSERT_TRUE(Edit(lkMotion, &Motion));
    EXPECT_EQ(Prop.Color(), clAqua);
    EXPECT_EQ(Motion.Reserve().Color(), clRed);
    EXPECT_EQ(Motion.ColorAt(0).BkColor(), clYellow);
    EXPECT_EQ(Applied, std::vector<int>{lkMotion});

    TEditorExProp stored;
    // Reading into a fresh set proves the aqua colour was saved to the store, not merely left in
    // Prop.
    ASSERT_TRUE(LoadKindProperties(Store, lkMotion, stored));
    EXPECT_EQ(stored.Color(), clAqua);
    TMotionColourer storedColours(nullptr);
    // The colours live under ColourerPropertiesSection with key "Motion"; a new colourer read from
    // there must show both changes.
    storedColours.ReadFromRegistry(Store, ColourerPropertiesSection, "Motion");
    EXPECT_EQ(storedColours.Reserve().Color(), clRed);
    EXPECT_EQ(storedColours.ColorAt(0).BkColor(), clYellow);
    // Other kinds are not touched.
    EXPECT_FALSE(LoadKindProperties(Store, lkVoice, stored));
    EXPECT_FALSE(Store.ValueExists(ColourerPropertiesSection, "Voice"));
}

TEST_F(KindPropertiesTest, ConfirmedPlainTextStoresOnlyCommon) {
    ASSERT_TRUE(Edit(lkText, &Motion)); // a colourer given with plain text is not edited
    EXPECT_EQ(Prop.Caret().TabSpaceCount(), 6);
    EXPECT_TRUE(Store.ValueExists(EditorPropertiesSection, "Common"));
    // Only the common editor set is written: the colourer section stays absent and Motion keeps
    // clNone.
    EXPECT_FALSE(Store.SectionExists(ColourerPropertiesSection));
    EXPECT_EQ(Motion.Reserve().Color(), clNone);
    EXPECT_EQ(Applied, std::vector<int>{lkText});
}

// The window edits copies: what it changed before Cancel reaches no object, no value, no window.
TEST_F(KindPropertiesTest, CancelChangesNothing) {
    Confirm = false;
    for (int kind : {lkText, lkMotion}) {
        EXPECT_FALSE(Edit(kind, &Motion));
        // Prop is compared with a default-built set, so neither the colour nor the tab count from
        // the window survived.
        EXPECT_EQ(Prop.Color(), TEditorExProp().Color());
        EXPECT_EQ(Prop.Caret().TabSpaceCount(), TEditorExProp().Caret().TabSpaceCount());
        EXPECT_EQ(Motion.Reserve().Color(), clNone);
        EXPECT_EQ(Motion.ColorAt(0).BkColor(), clNone);
    }
    // One opening per loop pass: the window was shown both times, and Cancel alone kept the store
    // empty and Apply uncalled.
    EXPECT_EQ(Shown, 2);
    EXPECT_FALSE(Store.SectionExists(EditorPropertiesSection));
    EXPECT_FALSE(Store.SectionExists(ColourerPropertiesSection));
    EXPECT_TRUE(Applied.empty());
}

TEST_F(KindPropertiesTest, ColourerOfAnotherKindOrNoneShowsNoWindow) {
    TVoiceColourer voice(nullptr);
    // Each of these is refused before any window opens: a voice colourer with the motion kind, no
    // colourer for a list kind, and kinds 9 and -1.
    EXPECT_FALSE(Edit(lkMotion, &voice));
    EXPECT_FALSE(Edit(lkMotion, nullptr));
    EXPECT_FALSE(Edit(9, &Motion));
    EXPECT_FALSE(Edit(-1, nullptr));
    EXPECT_EQ(Shown, 0);
    EXPECT_FALSE(Store.SectionExists(EditorPropertiesSection));
}

TEST_F(KindPropertiesTest, DamagedOrMissingSetKeepsTheDefaults) {
    TScriptedMessages messages;
    TMessageServiceScope scope(messages);
    Prop.SetColor(clGreen);
    // Nothing stored yet: the load fails without a message and Prop keeps its green.
    EXPECT_FALSE(LoadKindProperties(Store, lkMotion, Prop));
    EXPECT_TRUE(messages.Shown.empty()) << "a missing set is no damage";
    // Writes bytes under the motion key that the loader cannot accept.
    WriteRegStream(Store, EditorPropertiesSection, "Motion", TBytes{'Q', 'C', 'M', 'P', 1, 200, 3});
    EXPECT_FALSE(LoadKindProperties(Store, lkMotion, Prop));
    EXPECT_EQ(Prop.Color(), clGreen);
    // Reported once, naming the kind; the damaged value is gone for the caller to store its set.
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(
        messages.Shown[0].Text,
        "保存されていたエディタの設定 (モーションリスト) が壊れていたため読み込めませんでした。\n既定の設定に置き換えます。");
    // The damaged value is removed, so the next load finds nothing and shows no second message.
    EXPECT_FALSE(Store.ValueExists(EditorPropertiesSection, "Motion"));
    EXPECT_FALSE(LoadKindProperties(Store, lkMotion, Prop));
    EXPECT_EQ(messages.Shown.size(), 1u);
}

TEST(KindColourers, EachListKindMakesAColourerThatFitsItAndColoursCopyWhole) {
    // Plain text gets no colourer; each kind from lkMotion up to kListKindCount gets one whose
    // class name matches ListKindInfo.
    EXPECT_EQ(CreateKindColourer(lkText), nullptr);
    for (int kind = lkMotion; kind < kListKindCount; ++kind) {
        std::unique_ptr<TOrvColourer> source = CreateKindColourer(kind);
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(ColourerFitsKind(kind, *source));
        EXPECT_FALSE(ColourerFitsKind(lkText, *source));
        EXPECT_EQ(source->ClassInfo().ClassName, ListKindInfo(kind).ColourerClass);
        source->SetDefaultColors();
        source->Reserve().SetStyle(StyleBit(fsItalic));
        std::unique_ptr<TOrvColourer> copy = CreateKindColourer(kind);
        // Two colourers of the kind are compared by their written form, so every colour and style
        // set on the source, the italic reserve included, must be copied.
        CopyColourerColors(*copy, *source);
        EXPECT_EQ(WriteComponent(*copy), WriteComponent(*source)) << kind;
    }
}

} // namespace
