// Searches run from their dialogs on a desk with a window manager. There the focus goes back to the
// edit window only after the dialog has closed and the search has run, so these tests see what the
// offscreen window tests cannot: whether the view follows a caret that moved without the focus.
#include "EditorExVantor.h"
#include "EditorWidget.h"
#include "EditorWin.h"
#include "ListKinds.h"
#include "MessageBox.h"
#include "MotionTestLines.h"
#include "RootWin.h"
#include "RootWindowTest.h"
#include "Srch.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

using namespace quillon;
using testlines::Motion;

namespace {

constexpr int kLines = 4000; // motion frames 0..3999 below the template's header rows
constexpr int kFarFrame = 3500;

bool RowVisible(const TEditor& Editor, int Row) {
    return Editor.TopRow() <= Row && Row < Editor.TopRow() + Editor.RowsPerPage();
}

// Yes to every question, noting whether the caret's row was in view when it was asked.
struct TWatchedQuestions : TScriptedMessages {
    const TEditor* Editor = nullptr;
    std::vector<bool> CaretRowShown;
    TMsgResult Show(const std::string& text, const std::string& title, TMsgIcon icon, TMsgButtons buttons) override {
        if (buttons == TMsgButtons::YesNoCancelAll) {
            CaretRowShown.push_back(RowVisible(*Editor, Editor->Row()));
            Answer(TMsgResult::Yes);
        }
        return TScriptedMessages::Show(text, title, icon, buttons);
    }
};

class DeskSearchTest : public test::TRootWindowTest<TWatchedQuestions> {
protected:
    TfrmEditWindow* window = nullptr;

    // A motion list of kLines frames whose frame kFarFrame alone carries the comment "far-below",
    // in an active window with the caret at the top.
    void SetUp() override {
        std::vector<std::string> lines;
        NewMotionList(lines);
        for (int i = 0; i < kLines; ++i)
            lines.push_back(Motion({.Num = std::to_string(i), .Comment = i == kFarFrame ? "far-below" : "near"}));
        root->OpenNewWindow("", &lines, lkMotion);
        window = root->WindowAt(root->WindowCount() - 1);
        window->resize(640, 400);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTRY_VERIFY(Editor().RowsPerPage() > 0);
        messages.Editor = &Editor();
    }
    TEditorExVantor& Editor() const { return window->Editor(); }
    int FarRow() const {
        return Editor().Lines().LineToRow(static_cast<int>(Editor().Lines().Count()) - kLines + kFarFrame);
    }

    // Presses Key in the editor; the dialog it opens gets Texts in its text boxes, in order, and
    // Enter once it is the active window, as a user types them. A dialog that never becomes active
    // is cancelled, and the test fails rather than waits for ever.
    void RunDialog(Qt::Key Key, Qt::KeyboardModifiers Mods, const std::vector<QString>& Texts) {
        bool answered = false;
        QTimer watch;
        watch.setInterval(1);
        const QDeadlineTimer deadline(30000);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<TSearchDialog*>(QApplication::activeModalWidget());
            if (dialog && !dialog->isActiveWindow() && deadline.hasExpired()) {
                watch.stop();
                dialog->reject();
            }
            if (!dialog || !dialog->isActiveWindow()) return;
            watch.stop();
            const char* boxes[] = {"ComboBox1", "ComboBox2"};
            for (std::size_t i = 0; i < Texts.size(); ++i) {
                QComboBox* box = dialog->findChild<QComboBox*>(boxes[i]);
                box->setFocus();
                box->lineEdit()->clear();
                QTest::keyClicks(box->lineEdit(), Texts[i]);
            }
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            answered = true;
        });
        watch.start();
        QTest::keyClick(&window->EditorWidget(), Key, Mods);
        EXPECT_TRUE(answered);
    }
    // The caret block is drawn on the caret's row once the focus is back.
    void ExpectCaretDrawnOnItsRow() {
        QTRY_VERIFY(window->EditorWidget().hasFocus());
        int x = 0, y = 0;
        Editor().GetCaretPoint(x, y);
        EXPECT_EQ(window->EditorWidget().CaretRect().topLeft(), QPoint(x, y));
        EXPECT_TRUE(RowVisible(Editor(), Editor().Row()));
    }
};

TEST_F(DeskSearchTest, FindFromItsDialogShowsTheMatch) {
    RunDialog(Qt::Key_F, Qt::ControlModifier, {"far-below"});
    EXPECT_EQ(Editor().Row(), FarRow());
    EXPECT_TRUE(RowVisible(Editor(), FarRow())) << "top row " << Editor().TopRow();
    ExpectCaretDrawnOnItsRow();
}

// Find next has no dialog: the editor keeps the focus throughout.
TEST_F(DeskSearchTest, FindNextShowsTheMatch) {
    RunDialog(Qt::Key_F, Qt::ControlModifier, {"far-below"});
    QTRY_VERIFY(window->EditorWidget().hasFocus());
    QTest::keyClick(&window->EditorWidget(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(Editor().TopRow(), 0);
    QTest::keyClick(&window->EditorWidget(), Qt::Key_F3);
    EXPECT_EQ(Editor().Row(), FarRow());
    EXPECT_TRUE(RowVisible(Editor(), FarRow()));
    ExpectCaretDrawnOnItsRow();
}

TEST_F(DeskSearchTest, ReplaceAsksWithTheMatchInView) {
    RunDialog(Qt::Key_R, Qt::ControlModifier, {"far-below", "QQ"});
    ASSERT_EQ(messages.CaretRowShown.size(), 1u);
    EXPECT_TRUE(messages.CaretRowShown[0]);
    EXPECT_NE(Editor().Lines().Get(FarRow()).find("QQ"), std::string::npos);
    EXPECT_TRUE(RowVisible(Editor(), FarRow()));
}

// Item search centres the found frame, from its dialog and again from Ctrl+F3 with the focus; the
// caret is drawn on that frame, not where the scroll before the centring left it.
TEST_F(DeskSearchTest, ItemSearchCentresTheMatch) {
    RunDialog(Qt::Key_J, Qt::ControlModifier, {QString::number(kFarFrame)});
    EXPECT_EQ(Editor().Row(), FarRow());
    EXPECT_EQ(Editor().TopRow(), FarRow() - Editor().RowsPerPage() / 2);
    ExpectCaretDrawnOnItsRow();
    QTest::keyClick(&window->EditorWidget(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(Editor().TopRow(), 0);
    QTest::keyClick(&window->EditorWidget(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Editor().Row(), FarRow());
    EXPECT_EQ(Editor().TopRow(), FarRow() - Editor().RowsPerPage() / 2);
    ExpectCaretDrawnOnItsRow();
}

} // namespace
