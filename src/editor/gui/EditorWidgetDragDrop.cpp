/*
 * Connects the widget to Qt drag and drop on behalf of a TDropTarget. Qt's enter, move, leave and
 * drop events become key flags, a point and a data object for the target, and the effect the
 * target chooses is sent back to Qt. While the widget's own DoDragDrop runs, a drop on this widget
 * gets the original TDataObject; any other drop gets one reused TMimeDataObject wrapper. A repeat
 * timer resends the last keys and point to the target between Qt's move events.
 */
#include "EditorWidget.h"

#include "EditorClipboard.h"
#include "QtOleDnd.h"

#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace quillon {

// Both the widget and its viewport are switched on, because the viewport is the child that
// receives the drag events.
void TEditorWidget::RegisterDragDrop(TDropTarget& Target) {
    FDropTarget = &Target;
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

// Stops the repeat and drops the wrapper first, so no timer tick or later event reaches a target
// that has gone.
void TEditorWidget::RevokeDragDrop() {
    FDragRepeat.stop();
    FDropTarget = nullptr;
    FDropData.reset();
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
}

void TEditorWidget::SetFocus() { setFocus(Qt::OtherFocusReason); }

// Only the CF_TEXT form is offered to other applications. The two pointers stored here let
// DragData hand back Data itself when the drag lands on this widget. QDrag owns the mime data once
// setMimeData has run, so FDragMime is only compared and is cleared when exec returns.
int TEditorWidget::DoDragDrop(TDataObject& Data, int OkEffects) {
    TStgMedium text;
    Data.GetData(CF_TEXT, text);
    auto mime = std::make_unique<QMimeData>();
    SetMimeText(*mime, text.Text);
    FDragData = &Data;
    FDragMime = mime.get();
    auto drag = std::make_unique<QDrag>(this);
    drag->setMimeData(mime.release());
    const Qt::DropAction action = ExecDrag(*drag, DropEffectsToActions(OkEffects));
    FDragData = nullptr;
    FDragMime = nullptr;
    // The drag loop took the button's release: the button state is the system's again.
    FButtons = QGuiApplication::mouseButtons();
    return DropActionToEffect(action);
}

Qt::DropAction TEditorWidget::ExecDrag(QDrag& Drag, Qt::DropActions Actions) {
    return Drag.exec(Actions, Qt::CopyAction);
}

// Pointer identity decides the case: the mime object this widget made for its own drag means an
// internal drop. For anything else, one wrapper is kept across enter, move and drop and is pointed
// at each event's mime data.
TDataObject& TEditorWidget::DragData(const QDropEvent& Event) {
    if (FDragMime && Event.mimeData() == FDragMime) return *FDragData;
    if (!FDropData) FDropData = std::make_unique<TMimeDataObject>(Event.mimeData());
    FDropData->SetMimeData(Event.mimeData());
    return *FDropData;
}

// Where the effect is none, no drop is offered.
void TEditorWidget::AnswerDrag(QDropEvent& Event, int Effect) {
    if (Effect == DROPEFFECT_NONE) {
        Event.ignore();
        return;
    }
    Event.setDropAction(DropEffectToAction(Effect));
    Event.accept();
}

// Remembers them for RepeatDragOver too.
void TEditorWidget::DragArgs(const QDropEvent& Event, int& Keys, TPoint& Point) {
    Keys = static_cast<int>(MouseKeys(Event.buttons(), Event.modifiers()));
    const QPoint p = Event.position().toPoint();
    Point = {p.x(), p.y()};
    FDragKeys = Keys;
    FDragPoint = Point;
}

// Runs from FDragRepeat. It stops itself once the target is gone or holds no data object. The
// effect the target answers is discarded, because there is no event to answer.
void TEditorWidget::RepeatDragOver() {
    if (!FDropTarget || !FDropTarget->DataObject()) {
        FDragRepeat.stop();
        return;
    }
    int effect = DROPEFFECT_NONE;
    FDropTarget->DragOver(FDragKeys, FDragPoint, effect);
}

void TEditorWidget::dragEnterEvent(QDragEnterEvent* Event) {
    if (!FDropTarget) return Event->ignore();
    int keys = 0, effect = DROPEFFECT_NONE;
    TPoint point;
    DragArgs(*Event, keys, point);
    FDropTarget->DragEnter(DragData(*Event), keys, point, effect);
    // The target refuses a drag by holding no data object, not through the effect it returns.
    if (!FDropTarget->DataObject()) {
        FDropData.reset();
        return Event->ignore();
    }
    // A drag that the target took is accepted whatever its effect, so that its moves and its leave
    // arrive.
    if (effect != DROPEFFECT_NONE) Event->setDropAction(DropEffectToAction(effect));
    Event->accept();
    FDragRepeat.start();
}

void TEditorWidget::dragMoveEvent(QDragMoveEvent* Event) {
    if (!FDropTarget) return Event->ignore();
    int keys = 0, effect = DROPEFFECT_NONE;
    TPoint point;
    DragArgs(*Event, keys, point);
    DragData(*Event);
    FDropTarget->DragOver(keys, point, effect);
    AnswerDrag(*Event, effect);
}

void TEditorWidget::dragLeaveEvent(QDragLeaveEvent*) {
    FDragRepeat.stop();
    if (FDropTarget) FDropTarget->DragLeave();
    FDropData.reset();
}

void TEditorWidget::dropEvent(QDropEvent* Event) {
    if (!FDropTarget) return Event->ignore();
    int keys = 0, effect = DROPEFFECT_NONE;
    TPoint point;
    DragArgs(*Event, keys, point);
    DragData(*Event);
    FDragRepeat.stop();
    FDropTarget->Drop(keys, point, effect);
    // The replacement count the wrapper kept is reported as tsDropped before the wrapper is freed.
    if (FDropData) ReportReplaced(FDropData->Replaced(), tsDropped);
    FDropData.reset();
    AnswerDrag(*Event, effect);
}

} // namespace quillon
