// An editor's lines read where it holds them, and whether it holds any text, beside what its Lines
// give whole: texts with and without a final line break, empty lines, lines cut by the word wrap and
// lines whose rows still wait for the wrap's cut.
#include "EditorLines.h"

#include "EditorControl.h"
#include "EditorTestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillon {
namespace {

// Nothing, lone line breaks, lines with and without a final break, lines the wrap at 20 bytes cuts.
std::vector<std::string> Texts() {
    const std::string longLine = std::string(45, 'x') + " " + std::string(30, 'y');
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += std::string(static_cast<std::size_t>(i % 70), 'a') + " " + std::to_string(i) + "\r\n";
    return {"",      "\r\n",     "\r\n\r\n",  "a",      "a\r\n",
            "\r\nb", "ab\r\ncd", "a\r\n\r\n", longLine, longLine + "\r\n\r\n" + longLine,
            many};
}

std::unique_ptr<TEditor> EditorWith(TTestHost& Host, const std::string& Text, bool Wrap) {
    auto editor = std::make_unique<TEditor>();
    editor->SetHost(&Host);
    editor->WrapOption().SetWrapByte(20);
    editor->Lines().SetText(Text);
    // Switched on after the load, the wrap cuts the rows of the first screens and leaves the rest waiting.
    editor->SetWordWrap(Wrap);
    return editor;
}

// Every line as Lines().Get gives it, and without word wrap the row itself where the editor holds it.
void ExpectLinesAsTheEditorsLines(const TEditor& Editor) {
    const TEditorLines lines(Editor);
    ASSERT_EQ(lines.Count(), static_cast<std::size_t>(Editor.Lines().Count()));
    std::string buffer;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.Line(i, buffer);
        ASSERT_EQ(line, Editor.Lines().Get(static_cast<int>(i))) << "line " << i;
        if (!Editor.WordWrap()) {
            EXPECT_EQ(line.data(), Editor.RowView(static_cast<int>(i)).data()) << "line " << i << " was copied";
        }
    }
}

TEST(EditorLines, ReadEveryLineAsTheEditorsLinesGiveIt) {
    for (const bool wrap : {false, true}) {
        for (const std::string& text : Texts()) {
            SCOPED_TRACE((wrap ? "wrapped: " : "") + text.substr(0, 40));
            TTestHost host;
            const std::unique_ptr<TEditor> editor = EditorWith(host, text, wrap);
            ExpectLinesAsTheEditorsLines(*editor);
        }
    }
}

TEST(EditorLines, ReadTheLinesOfRowsThatWaitForTheCut) {
    TTestHost host;
    const std::unique_ptr<TEditor> editor = EditorWith(host, Texts().back(), true);
    ASSERT_TRUE(editor->ScreenStrings().RewrapPending());
    ExpectLinesAsTheEditorsLines(*editor);
}

// The test reads the first row only; the answer is the whole text's, after loading and after editing.
TEST(EditorLines, TheTextIsEmptyExactlyWhenItHoldsNoByte) {
    for (const bool wrap : {false, true}) {
        for (const std::string& text : Texts()) {
            SCOPED_TRACE((wrap ? "wrapped: " : "") + text.substr(0, 40));
            TTestHost host;
            const std::unique_ptr<TEditor> editor = EditorWith(host, text, wrap);
            EXPECT_EQ(EditorTextEmpty(*editor), editor->Lines().Text().empty());
            editor->SelectAll();
            editor->SetSelText("");
            EXPECT_TRUE(EditorTextEmpty(*editor)) << editor->Lines().Text();
            editor->SetSelText("\r\n");
            EXPECT_FALSE(EditorTextEmpty(*editor));
            editor->Perform(WM_KEYDOWN, VK_BACK);
            EXPECT_EQ(EditorTextEmpty(*editor), editor->Lines().Text().empty());
        }
    }
}

} // namespace
} // namespace quillon
