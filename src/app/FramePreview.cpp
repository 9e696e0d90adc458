/*
 * Drives the frame preview by parsing the caret row through the host, drawing it and turning drags
 * and typed corners into a rewritten line. A drag runs MouseDown, any number of MouseMove calls,
 * then MouseUp. The press records the caret row, so the release writes into that row even if the
 * caret has moved. Every write goes through WriteBox, which reparses the text it wrote, so
 * FMotionLine matches what the list now holds.
 */
#include "FramePreview.h"

#include "AsciiText.h"
#include "PictureSet.h"

#include <algorithm>

namespace quillon {

TFramePreview::TFramePreview(TFramePreviewHost& host) : FHost(host) {}

void TFramePreview::Show(const std::filesystem::path& listFileName) {
    FShown = true;
    Rebuild(listFileName);
}

void TFramePreview::Hide() {
    FShown = false;
    FMotionLine.Clear();
    FCharPicture.reset();
}

void TFramePreview::Rebuild(const std::filesystem::path& listFileName) {
    FMotionLine.Clear();
    FPicture.DrawBackground();
    FCharPicture = LoadPictureSet(listFileName);
    // The caret row is parsed with or without pictures: the boxes show either way.
    ParseCaretLine();
    RedrawFramePicture();
}

void TFramePreview::ParseCaretLine() {
    // When the host offers no preview, FMotionLine stays as Rebuild cleared it.
    if (FHost.OffersFramePreview()) ParseMotionLine(FHost.LineText(FHost.CaretRow()), FMotionLine);
}

bool TFramePreview::FollowCaret() {
    if (!Active()) return false;
    // Returns true only when a line had to be cleared, so repeated calls under the same selection
    // do not redraw.
    if (FHost.SelectionSpansRows()) {
        if (FMotionLine.IsEmpty()) return false;
        FMotionLine.Clear();
        RedrawFramePicture();
        return true;
    }
    TMotionLineObj line;
    ParseMotionLine(FHost.LineText(FHost.CaretRow()), line);
    // Parsing into a local first means a caret move onto an equal line costs no redraw.
    if (line.Equals(FMotionLine)) return false;
    FMotionLine.Assign(line);
    RedrawFramePicture();
    return true;
}

void TFramePreview::SetZoom(int zoom) {
    // While hidden, the zoom is only stored; the next Show draws with it.
    if (zoom == FPicture.Zoom()) return;
    FPicture.SetZoom(zoom);
    if (FShown) RedrawFramePicture();
}

void TFramePreview::SelectTab(int index) {
    // Any index is pulled into 0 to 2, e.g. 5 gives 2 and -1 gives 0.
    FTabIndex = std::clamp(index, 0, 2);
    RedrawFramePicture();
}

void TFramePreview::RedrawFramePicture() {
    FPicture.DrawBackground();
    if (FMotionLine.Valid && FCharPicture) FPicture.DrawPictureCells(FMotionLine, *FCharPicture);
    FPicture.DrawCenterLine();
    // The order is background, pictures, centre line, then boxes, so boxes sit on top.
    if (!FMotionLine.Valid) return;
    const TBoxColours colours = BoxColours(FMotionLine.CiValue);
    const std::uint32_t colour[] = {colours.Def1, colours.Def2, colours.Att1};
    for (int tab = btDef1; tab <= btAtt1; ++tab)
        if (!FDragging || tab != FTabIndex) FPicture.DrawRect(BoxOf(FMotionLine, tab), colour[tab]);
    // Drawing with XOR lets MouseMove erase this rectangle by inverting it again.
    if (FDragging) FPicture.XorRect(FDragRect);
}

TRectLabels TFramePreview::RectLabels() const {
    TRectLabels labels;
    if (!FMotionLine.Valid) return labels;
    for (int tab = btDef1; tab <= btAtt1; ++tab)
        labels.Values[tab] = BoxLabel(FDragging && tab == FTabIndex ? FDragRect : BoxOf(FMotionLine, tab));
    const TMotionBox& box = FDragging ? FDragRect : BoxOf(FMotionLine, FTabIndex);
    labels.Edits = {IntToStr(box.X1), IntToStr(box.Y1), IntToStr(box.X2), IntToStr(box.Y2)};
    labels.EditsEnabled = true;
    return labels;
}

std::optional<TMotionLineObj> TFramePreview::CaretMotionLine() const {
    if (FHost.SelectionSpansRows()) return std::nullopt;
    TMotionLineObj line;
    if (!ParseMotionLine(FHost.LineText(FHost.CaretRow()), line)) return std::nullopt;
    return line;
}

bool TFramePreview::MouseDown(TMouseButton button, bool ctrl, bool shift, int x, int y) {
    if (FDragging || !Active()) return false;
    std::optional<TMotionLineObj> line = CaretMotionLine();
    if (!line) return false;
    // FMotionLine is refreshed before the button is checked, so an Other press updates it without
    // starting a drag.
    FMotionLine.Assign(*line);
    if (button == TMouseButton::Other) return false;
    THitDragMode mode = button == TMouseButton::Right ? dmBottomRight : ctrl ? dmNewBox : dmTopLeft;
    TMotionBox rect = PressRect(mode, BoxOf(FMotionLine, FTabIndex), GameFromMouse(x, y, FPicture.Zoom()), Snap(shift));
    // Refusing an unwritable start keeps FDragRect always writable.
    if (!EncodeBox(rect)) return false;
    FDragging = true;
    FDragMode = mode;
    FDragRow = FHost.CaretRow();
    FDragAnchor = {rect.X1, rect.Y1};
    FDragRect = rect;
    RedrawFramePicture();
    return true;
}

TMotionBox TFramePreview::DragTo(bool shift, int x, int y) const {
    return quillon::DragRect(FDragMode, FDragRect, FDragAnchor, GameFromMouse(x, y, FPicture.Zoom()), Snap(shift));
}

bool TFramePreview::MouseMove(bool shift, int x, int y) {
    if (!FDragging) return false;
    TMotionBox rect = DragTo(shift, x, y);
    // A move to an unwritable rectangle leaves the previous one shown.
    if (EncodeBox(rect)) {
        FPicture.XorRect(FDragRect);
        FDragRect = rect;
        FPicture.XorRect(FDragRect);
    }
    return true;
}

bool TFramePreview::MouseUp(bool shift, int x, int y) {
    if (!FDragging) return false;
    // Cleared first so a redraw shows every box normally.
    FDragging = false;
    TMotionBox rect = DragTo(shift, x, y);
    std::optional<std::string> code = EncodeBox(rect);
    // A release on an unwritable rectangle only redraws, and the line stays as it was.
    if (!code) {
        RedrawFramePicture();
        return false;
    }
    BoxOf(FMotionLine, FTabIndex) = rect;
    WriteBox(FDragRow, FMotionLine, RewriteBoxField(FMotionLine.Items[BoxField(FTabIndex)], *code));
    return true;
}

TApplyResult TFramePreview::Apply(const std::array<std::string, 4>& edits) {
    // An empty result means neither applied nor a fault.
    if (FDragging || !Active()) return {};
    std::optional<TMotionLineObj> line = CaretMotionLine();
    if (!line) return {};
    TBoxInput input = ParseBoxInput(edits);
    if (!input.Box) return {false, input.Message, input.FocusEdit};
    WriteBox(FHost.CaretRow(), *line, TypedBoxField(line->Items[BoxField(FTabIndex)], input.Code));
    return {true, {}, -1};
}

void TFramePreview::WriteBox(int row, const TMotionLineObj& line, const std::string& fieldText) {
    std::string text = JoinWithField(line, BoxField(FTabIndex), fieldText);
    FHost.ReplaceLine(row, text);
    // Reparsing the written text keeps FMotionLine equal to the row's new content.
    ParseMotionLine(text, FMotionLine);
    RedrawFramePicture();
}

} // namespace quillon
