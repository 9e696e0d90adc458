/*
 * Exercises the frame picture pane through a small host window that hands it the caret row's text,
 * takes back the lines it rewrites and has its editor enabled or disabled. Each test shows the
 * pane for a motion list, then drives it by mouse on the paint box, by function keys or by typing
 * into the corner edit boxes. It then checks the labels, the edit boxes, the pixels drawn and the
 * line the host holds. The fixture turns game coordinates into paint-box pixels, and a scripted
 * message service records error messages so tests can check them.
 */
#include "FramePicturePane.h"
#include "CellText.h"
#include "DIBPaintBox.h"
#include "MessageBox.h"
#include "PreviewFixtures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

// Def1 (-18, 80)-(18, 0), Def2 (-10, 50)-(10, 20), Att1 (16, 60)-(48, 40).
const std::string kLine = MotionText("5", "0", "  112050012000", "   10A03200A014", "01003C030028");

// An edit window in miniature: an editor (a line edit standing for it) above the pane.
class TMiniWindow : public QWidget, public TFramePicturePaneHost {
public:
    TMiniWindow() {
        auto* layout = new QVBoxLayout(this);
        Editor = new QLineEdit(this);
        Pane = new TFramePicturePane(*this, this);
        layout->addWidget(Pane);
        layout->addWidget(Editor);
    }
    // The pane asks these before acting: Motion says whether the open list is a motion list, and
    // Caret picks the row whose text is read and rewritten.
    bool OffersFramePreview() const override { return Motion; }
    bool SelectionSpansRows() const override { return false; }
    int CaretRow() const override { return Caret; }
    // at() throws for a row outside Lines, so a test that moves Caret must keep it within the two
    // rows.
    std::string LineText(int row) const override { return Lines.at(row); }
    void ReplaceLine(int row, const std::string& text) override { Lines.at(row) = text; }
    void SetEditorEnabled(bool enabled) override { Editor->setEnabled(enabled); }

    QLineEdit* Editor;
    TFramePicturePane* Pane;
    // Row 0 holds no motion data, so moving the caret there empties the pane; row 1 holds kLine
    // and is the row the tests rewrite.
    std::vector<std::string> Lines{";title", kLine};
    int Caret = 1;
    bool Motion = true;
};

class FramePicturePaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Window.resize(900, 400);
        Window.show();
        Window.activateWindow();
        // Keyboard focus, and the focus checks after a drag or a failed Apply, need an active
        // window, so the test stops here if it never becomes one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        // Starting with focus on the editor lets the drag test check that focus returns there
        // afterwards.
        Window.Editor->setFocus();
    }
    // Shifts x so that 0 sits at column 160, the middle of the 320-pixel box at zoom 1, and flips
    // y so that 0 is the bottom row 239, then scales both by the zoom. For example, (-18, 80) at
    // zoom 3 is (426, 477).
    QPoint At(int gx, int gy) const {
        int z = Pane->Preview().Picture().Zoom();
        return {(gx + 160) * z, (239 - gy) * z};
    }
    // Reads what the widget actually shows rather than the bitmap, and masks off alpha so colours
    // compare as 0xRRGGBB.
    QRgb Shown(int gx, int gy) const { return Pane->dpbFramePic->grab().toImage().pixel(At(gx, gy)) & 0xFFFFFF; }
    void Show() { Pane->ShowFramePicture(true, Dir.Path / "ZMOTION.LST"); }

    TTempFolder Dir;
    TMiniWindow Window;
    // Initialised from Window, which is declared earlier and so is constructed first.
    TFramePicturePane* Pane = Window.Pane;
    TScriptedMessages Messages;
    // Built after Messages, which it refers to; messages the pane raises during a test are
    // recorded in Messages.Shown.
    TMessageServiceScope Scope{Messages};
};

} // namespace

TEST_F(FramePicturePaneTest, ComponentsAtStart) {
    EXPECT_EQ(Pane->objectName(), "pnlFramePic");
    EXPECT_FALSE(Pane->isVisible());
    EXPECT_EQ(Pane->height(), kFramePanelHeight);
    for (const char* name :
         {"ScrFramePic", "dpbFramePic", "pnlFrameSetting", "cboZoom", "lblDef1Title", "lblDef2Title", "lblAtt1Title",
          "lblDef1", "lblDef2", "lblAtt1", "edtLeft", "edtTop", "edtRight", "edtBottom", "btnInputApply", "TabSet"})
        EXPECT_TRUE(Pane->findChild<QObject*>(name)) << name;
    EXPECT_GE(Pane->pnlFrameSetting->width(), kFrameSettingMinWidth);
    EXPECT_EQ(Pane->cboZoom->count(), 4);
    EXPECT_EQ(Pane->cboZoom->currentText(), "x1");
    EXPECT_EQ(Pane->cboZoom->itemText(3), "x4");
    EXPECT_EQ(Pane->Titles[0]->text(), "やられ判定１：");
    EXPECT_EQ(Pane->Titles[1]->text(), "やられ判定２：");
    EXPECT_EQ(Pane->Titles[2]->text(), "攻撃判定１：");
    EXPECT_TRUE(Pane->Titles[0]->font().bold());
    EXPECT_FALSE(Pane->Titles[1]->font().bold());
    EXPECT_EQ(Pane->TabSet->count(), 3);
    EXPECT_EQ(Pane->TabSet->tabText(0), " Def1 [F6] ");
    EXPECT_EQ(Pane->TabSet->tabText(2), " Att1 [F8] ");
    EXPECT_EQ(Pane->TabSet->currentIndex(), 0);
    EXPECT_EQ(Pane->ActionInputApply->text(), "適用");
    EXPECT_FALSE(Pane->ActionInputApply->isEnabled());
    EXPECT_EQ(Pane->btnInputApply->defaultAction(), Pane->ActionInputApply);
    // At zoom 1 the paint box is 320 by 240, the size that At's offsets assume.
    EXPECT_EQ(Pane->dpbFramePic->size(), QSize(320, 240));
}

// The settings panel is as wide as its labels need in the Japanese monospace font: at zoom 1 no title
// or value is cut off, whichever title is bold, also in a font larger than the default.
TEST_F(FramePicturePaneTest, LabelsAreWholeAtZoomOneInTheJapaneseMonospaceFont) {
    const QFont standard = QApplication::font();
    QFont large = standard;
    large.setPointSize(12);
    // The font is changed before the window is built so its labels start in the larger size, then
    // restored so later widgets keep the default.
    QApplication::setFont(large);
    TMiniWindow window;
    QApplication::setFont(standard);
    window.resize(900, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TFramePicturePane* pane = window.Pane;
    pane->ShowFramePicture(true, Dir.Path / "ZMOTION.LST");
    ASSERT_EQ(pane->cboZoom->currentIndex(), 0);
    EXPECT_GE(pane->pnlFrameSetting->width(), kFrameSettingMinWidth);
    // QFontInfo reports the family actually matched, not the one requested.
    if (QFontInfo(pane->lblDef1->font()).family() != DefaultMonospaceFamily)
        ADD_FAILURE() << "the labels are not in " << DefaultMonospaceFamily;
    for (int tab = 0; tab < 3; ++tab) {
        pane->TabSet->setCurrentIndex(tab);
        QApplication::processEvents(); // the layout follows the bold title
        for (const QLabel* label :
             {pane->Titles[0], pane->Titles[1], pane->Titles[2], pane->lblDef1, pane->lblDef2, pane->lblAtt1}) {
            ASSERT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
            // The label's contents must be at least as wide as its whole text in its own font, or
            // the text is clipped.
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->objectName().toStdString() << " on tab " << tab;
            EXPECT_TRUE(pane->pnlFrameSetting->rect().contains(label->geometry())) << label->objectName().toStdString();
        }
    }
}

TEST_F(FramePicturePaneTest, ShowsTheCaretRow) {
    Show();
    EXPECT_TRUE(Pane->isVisible());
    EXPECT_EQ(Pane->lblDef1->text(), "(  -18,   80)-(   18,    0)");
    EXPECT_EQ(Pane->lblAtt1->text(), "(   16,   60)-(   48,   40)");
    EXPECT_EQ(Pane->edtLeft->text(), "-18");
    EXPECT_EQ(Pane->edtBottom->text(), "0");
    EXPECT_TRUE(Pane->edtTop->isEnabled());
    EXPECT_FALSE(Pane->ActionInputApply->isEnabled());
    // (-18, 80) is Def1's top-left corner, drawn in blue; (48, 50) lies on Att1's right edge
    // between its y values of 60 and 40, drawn in red.
    EXPECT_EQ(Shown(-18, 80), 0x0000FFu) << "the paint box shows the drawing";
    EXPECT_EQ(Shown(48, 50), 0xFF0000u);

    // Row 0 is not a motion line, so the labels and edit boxes clear and the edits are disabled.
    Window.Caret = 0;
    Pane->FollowCaret();
    EXPECT_EQ(Pane->lblDef1->text(), "");
    EXPECT_EQ(Pane->edtLeft->text(), "");
    EXPECT_FALSE(Pane->edtLeft->isEnabled());
    EXPECT_NE(Shown(-18, 80), 0x0000FFu) << "the boxes are gone";

    // Index 2 is x3: the box and the bitmap grow to 960 by 720, and At scales by the new zoom.
    Pane->cboZoom->setCurrentIndex(2);
    EXPECT_EQ(Pane->dpbFramePic->size(), QSize(960, 720));
    EXPECT_EQ(Pane->Preview().Picture().Bitmap().Width(), 960);
    Window.Caret = 1;
    Pane->FollowCaret();
    EXPECT_EQ(Shown(-18, 80), 0x0000FFu) << "drawn at zoom 3";

    // Hiding also drops the held motion line.
    Pane->ShowFramePicture(false, {});
    EXPECT_FALSE(Pane->isVisible());
    EXPECT_TRUE(Pane->Preview().MotionLine().IsEmpty());
    // With the host no longer offering a motion list, asking to show the pane leaves it hidden.
    Window.Motion = false;
    Pane->ShowFramePicture(true, Dir.Path / "ZMOTION.LST");
    EXPECT_FALSE(Pane->isVisible()) << "only a motion list shows the pane";
}

TEST_F(FramePicturePaneTest, DraggingWithTheMouse) {
    Show();
    QWidget* box = Pane->dpbFramePic;
    // With the Def1 tab current, a left press sets Def1's top to the press point's y at once and
    // disables the editor and settings until release.
    QTest::mousePress(box, Qt::LeftButton, {}, At(100, 90));
    ASSERT_TRUE(Pane->Dragging());
    EXPECT_FALSE(Window.Editor->isEnabled());
    EXPECT_FALSE(Pane->pnlFrameSetting->isEnabled());
    EXPECT_EQ(Pane->lblDef1->text(), "(  -18,   90)-(   18,    0)") << "Def1 snaps x1";
    EXPECT_TRUE(Pane->FormKeyDown(Qt::Key_A)) << "keys are swallowed during a drag";
    QTest::mouseMove(box, At(10, 120));
    EXPECT_EQ(Pane->edtTop->text(), "120");
    // The release point, not the last move, gives the stored top of 110.
    QTest::mouseRelease(box, Qt::LeftButton, {}, At(10, 110));
    EXPECT_FALSE(Pane->Dragging());
    EXPECT_TRUE(Window.Editor->isEnabled());
    EXPECT_TRUE(Pane->pnlFrameSetting->isEnabled());
    EXPECT_EQ(Window.focusWidget(), Window.Editor) << "the focus goes back";
    std::string::size_type at = kLine.find("  112050012000");
    // Only the 14-character Def1 item changes; the text before and after it in the line is kept as
    // it was.
    EXPECT_EQ(Window.Lines[1], kLine.substr(0, at) + "  11206E012000" + kLine.substr(at + 14));
    EXPECT_EQ(Pane->lblDef1->text(), "(  -18,  110)-(   18,    0)");
    EXPECT_EQ(Shown(-18, 110), 0x0000FFu);

    Pane->TabSet->setCurrentIndex(btAtt1);
    // A right click moves the current box's bottom-right corner to the click point and keeps its
    // top-left.
    QTest::mousePress(box, Qt::RightButton, {}, At(70, 10));
    QTest::mouseRelease(box, Qt::RightButton, {}, At(70, 10));
    TMotionLineObj line;
    ASSERT_TRUE(ParseMotionLine(Window.Lines[1], line));
    EXPECT_EQ(line.Att1, (TMotionBox{16, 60, 70, 10}));

    // Ctrl with a left drag draws a new box between press and release. The corners are ordered, so
    // dragging right to left still gives left -50 and right -40, and the move to (-60, 30) does
    // not count.
    QTest::mousePress(box, Qt::LeftButton, Qt::ControlModifier, At(-40, 100));
    QTest::mouseMove(box, At(-60, 30));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::ControlModifier, At(-50, 20));
    ASSERT_TRUE(ParseMotionLine(Window.Lines[1], line));
    EXPECT_EQ(line.Att1, (TMotionBox{-50, 100, -40, 20})) << "a new box";
}

TEST_F(FramePicturePaneTest, TabsByKey) {
    Show();
    // F6 to F8 select the Def1, Def2 and Att1 tabs, and the return value says whether the key was
    // used.
    EXPECT_TRUE(Pane->FormKeyDown(Qt::Key_F7));
    EXPECT_EQ(Pane->TabSet->currentIndex(), 1);
    EXPECT_TRUE(Pane->Titles[1]->font().bold());
    EXPECT_FALSE(Pane->Titles[0]->font().bold());
    // Switching tab loads that box into the edit boxes, so the left edit now holds Def2's left of
    // -10.
    EXPECT_EQ(Pane->edtLeft->text(), "-10");
    EXPECT_TRUE(Pane->FormKeyDown(Qt::Key_F8));
    EXPECT_EQ(Pane->edtRight->text(), "48");
    EXPECT_FALSE(Pane->FormKeyDown(Qt::Key_F9));
    // Once the host no longer offers a motion list, the key is refused and the tab stays on Att1.
    Window.Motion = false;
    EXPECT_FALSE(Pane->FormKeyDown(Qt::Key_F6)) << "not for other lists";
    EXPECT_EQ(Pane->TabSet->currentIndex(), 2);
}

TEST_F(FramePicturePaneTest, TypingTheCorners) {
    Show();
    Pane->FormKeyDown(Qt::Key_F7);
    Pane->edtLeft->selectAll();
    // Any edit box that differs from the line's value enables Apply.
    QTest::keyClicks(Pane->edtLeft, "30");
    EXPECT_TRUE(Pane->ActionInputApply->isEnabled());
    Pane->edtRight->clear();
    EXPECT_FALSE(Pane->ActionInputApply->isEnabled()) << "an empty edit box disables Apply";
    QTest::keyClicks(Pane->edtRight, "10");
    EXPECT_TRUE(Pane->ActionInputApply->isEnabled());
    // Return in any corner box runs Apply, as Enter in edtLeft does further down.
    QTest::keyClick(Pane->edtBottom, Qt::Key_Return);
    TMotionLineObj line;
    ASSERT_TRUE(ParseMotionLine(Window.Lines[1], line));
    EXPECT_EQ(line.Def2, (TMotionBox{30, 50, 30, 20})) << "x2 takes x1";
    EXPECT_EQ(line.Items[mfDef2], "    01E03201E014");
    EXPECT_FALSE(Pane->ActionInputApply->isEnabled()) << "in step with the line again";
    EXPECT_EQ(Pane->lblDef2->text(), "(   30,   50)-(   30,   20)");
    // A valid Apply shows no message.
    EXPECT_TRUE(Messages.Shown.empty());

    const std::string before = Window.Lines[1];
    Pane->edtTop->setText("9x");
    // A value that is not a number stops Apply with an error naming the field and puts focus back
    // on that field.
    Pane->btnInputApply->click();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "左上Ｙの値を数値に変換出ません");
    EXPECT_EQ(Messages.Shown[0].Title, "エラー");
    EXPECT_EQ(Messages.Shown[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(Window.focusWidget(), Pane->edtTop);
    Pane->edtTop->setText("50");
    // 9000 is a number but cannot be written into the line's coordinate characters, so Apply stops
    // with a second, different error and focus goes to edtRight.
    Pane->edtRight->setText("9000");
    QTest::keyClick(Pane->edtLeft, Qt::Key_Enter);
    ASSERT_EQ(Messages.Shown.size(), 2u);
    EXPECT_EQ(Messages.Shown[1].Text, "右下Ｘで指定された値は座標の文字に変換出ません");
    EXPECT_EQ(Window.focusWidget(), Pane->edtRight);
    // Neither failed Apply writes anything, so the line still matches its text from before the
    // first failure.
    EXPECT_EQ(Window.Lines[1], before) << "nothing changes";
}
