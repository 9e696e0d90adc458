/*
 * Answers the editor's questions about its window with fixed numbers and drops every drawing,
 * caret, scroll bar, cursor, clipboard and input-method request. A benchmark therefore times only
 * the editor's own work, with no window system behind it.
 */
#pragma once
// An editor host for benchmarks: a window of 100 x 50 cells that only answers the editor's questions.
#include "EditorHost.h"

#include <string>

namespace quillon {

class TNullHost : public TEditorHost {
public:
    // The editor always sees itself without focus.
    bool Focused() const override { return false; }
    int ClientWidth() const override { return 1000; }
    int ClientHeight() const override { return 840; }
    // The comma operator sets both out-parameters on each call: rows of 16 pixels and an average
    // character of 8.
    void FontMetrics(int& Height, int& AveCharWidth) const override { Height = 16, AveCharWidth = 8; }
    int ScrollBarExtent() const override { return 16; }
    void Invalidate(const TRect&) override {}
    void UpdateWindow() override {}
    void ScrollWindow(int, int, const TRect&) override {}
    void CreateCaret(int, int) override {}
    void DestroyCaret() override {}
    void SetCaretPos(int, int) override {}
    void ShowCaret() override {}
    void HideCaret() override {}
    void SetScrollInfo(TScrollBarKind, int, int, int, int) override {}
    void SetScrollPos(TScrollBarKind, int) override {}
    void ShowScrollBar(TScrollBarKind, bool) override {}
    // The scroll thumb always reads 0.
    int TrackPos(TScrollBarKind) const override { return 0; }
    void SetCursor(TCursor) override {}
    void ShowCursorNow(TCursor) override {}
    bool ClipboardHasText() const override { return false; }
    bool ClipboardHasBox() const override { return false; }
    std::string ClipboardText() const override { return {}; }
    void SetClipboardText(const std::string&, bool) override {}
    bool KeyDown(int) const override { return false; }
    // Always -1: this host never hands over a trail byte.
    int TakeTrailByte() override { return -1; }
    std::string CompositionResult() override { return {}; }
    void SetImePosition(int, int) override {}
};

} // namespace quillon
