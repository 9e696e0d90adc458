/*
 * Turns Qt keyboard, mouse, wheel, focus, menu and scroll-bar events into window-message calls on
 * FEditor->Perform. The last modifiers and buttons seen are kept for KeyDown. Keys with a virtual
 * key go as WM_KEYDOWN, followed by any control character they type. Printable text becomes Cp932
 * bytes, queued in FChars and sent one WM_CHAR per byte; while a byte is being handled,
 * TakeTrailByte can pull the next one. Scroll-bar actions go as scroll messages, and the bar then
 * moves to the row or column the editor settled on.
 */
#include "EditorWidget.h"

#include "EditorClipboard.h"
#include "EditorPopupMenu.h"
#include "QtText.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace quillon {

namespace {

// Each whole wheel notch scrolls this many single-line steps.
constexpr int WheelRows = 3; // rows per wheel notch

// Our virtual key for a Qt key, or 0.
int VirtualKey(int Key) {
    // An unlisted key gives 0, which sends keyPressEvent on to the character paths, and makes
    // keyReleaseEvent send WM_KEYUP with 0.
    switch (Key) {
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    default: return 0;
    }
}

// The character code a control key types, or -1. With Alt held a key is a system key and types
// nothing; with Ctrl held Enter types a line feed, Back Space a delete and Tab nothing.
int ControlChar(int Key, Qt::KeyboardModifiers Modifiers) {
    // For example, Enter gives 13, Ctrl+Enter gives 10, and Alt+Enter gives -1.
    if (Modifiers & Qt::AltModifier) return -1;
    const bool ctrl = Modifiers & Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Backspace: return ctrl ? 0x7F : 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return ctrl ? -1 : 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ctrl ? 10 : 13;
    case Qt::Key_Escape: return 27;
    default: return -1;
    }
}

// The control character Ctrl with a letter types (1 to 26, Shift or not), or -1.
int CtrlLetterChar(int Key, Qt::KeyboardModifiers Modifiers) {
    // Only Ctrl without Alt counts. Ctrl+C gives Key_C - Key_A + 1 = 3.
    if ((Modifiers & (Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier) return -1;
    return Key >= Qt::Key_A && Key <= Qt::Key_Z ? Key - Qt::Key_A + 1 : -1;
}

TWParam ScrollParam(int Code, int Pos) {
    // The cast through std::uint32_t keeps only the low 32 bits and widens them without sign
    // extension.
    return static_cast<TWParam>(static_cast<std::uint32_t>(MakeLParam(Code, Pos)));
}

} // namespace

void TEditorWidget::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    // The ruler picture is rebuilt only when the widget has grown wider than it, before the editor
    // hears of the new size.
    if (FRuler.Ruler().width() < width()) UpdatePictures();
    FEditor->Perform(WM_SIZE);
}

void TEditorWidget::TypeBytes(const std::string& Bytes) {
    // The loop tests the queue each time instead of walking Bytes, so a byte that TakeTrailByte
    // takes during Perform is not sent again.
    FChars.insert(FChars.end(), Bytes.begin(), Bytes.end());
    while (!FChars.empty()) {
        const unsigned char byte = FChars.front();
        FChars.pop_front();
        FEditor->Perform(WM_CHAR, byte);
    }
}

void TEditorWidget::keyPressEvent(QKeyEvent* Event) {
    // Any key press closes the window in which inputMethodEvent drops a repeated commit.
    FLateCommit.clear();
    FModifiers = Event->modifiers();
    FKeyRepeat = Event->isAutoRepeat();
    const int key = Event->key();
    if (const int vk = VirtualKey(key)) {
        // An auto-repeated press sets KF_REPEAT_BIT in the message's second argument.
        FEditor->Perform(WM_KEYDOWN, static_cast<TWParam>(vk), FKeyRepeat ? KF_REPEAT_BIT : 0);
        if (const int ch = ControlChar(key, FModifiers); ch >= 0) TypeBytes(std::string(1, static_cast<char>(ch)));
        Event->accept();
        return;
    }
    if (const int ch = CtrlLetterChar(key, FModifiers); ch >= 0) {
        TypeBytes(std::string(1, static_cast<char>(ch)));
        Event->accept();
        return;
    }
    const QString text = Event->text();
    // Text typed with Ctrl or Alt, or starting with a non-printable character, goes to the base
    // class unhandled.
    if (text.isEmpty() || (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || !text.at(0).isPrint()) {
        QAbstractScrollArea::keyPressEvent(Event);
        return;
    }
    int replaced = 0;
    TypeBytes(OutsideTextToCp932(text, replaced));
    ReportReplaced(replaced, tsTyped);
    Event->accept();
}

void TEditorWidget::keyReleaseEvent(QKeyEvent* Event) {
    FModifiers = Event->modifiers();
    // Auto-repeat releases are skipped, so only the real release clears FKeyRepeat and sends
    // WM_KEYUP.
    if (Event->isAutoRepeat()) return;
    FKeyRepeat = false;
    FEditor->Perform(WM_KEYUP, static_cast<TWParam>(VirtualKey(Event->key())), 0);
}

// Answers from the state of the last event that was seen, not from the live keyboard. Keys not
// listed here always read as up.
bool TEditorWidget::KeyDown(int VirtualKey) const {
    switch (VirtualKey) {
    case VK_SHIFT: return FModifiers & Qt::ShiftModifier;
    case VK_CONTROL: return FModifiers & Qt::ControlModifier;
    case VK_MENU: return FModifiers & Qt::AltModifier;
    case VK_LBUTTON: return FButtons & Qt::LeftButton;
    default: return false;
    }
}

// Only bit 0x80 of State counts. Other keys give NoModifier, whose flag is zero, so FModifiers
// stays as it is.
void TEditorWidget::SetKeyState(int VirtualKey, int State) {
    const Qt::KeyboardModifier modifier = VirtualKey == VK_SHIFT     ? Qt::ShiftModifier
                                          : VirtualKey == VK_CONTROL ? Qt::ControlModifier
                                          : VirtualKey == VK_MENU    ? Qt::AltModifier
                                                                     : Qt::NoModifier;
    FModifiers.setFlag(modifier, (State & 0x80) != 0);
}

int TEditorWidget::TakeTrailByte() {
    // A queue that is empty, or whose front byte is below 0x40, gives -1 and keeps the byte for
    // the typing loop.
    if (FChars.empty() || FChars.front() < 0x40) return -1;
    const int byte = FChars.front();
    FChars.pop_front();
    return byte;
}

// Only the left button, Shift and Ctrl are reported; Alt and the other buttons are left out.
TWParam TEditorWidget::MouseKeys(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) const {
    TWParam keys = 0;
    if (Buttons & Qt::LeftButton) keys |= MK_LBUTTON;
    if (Modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (Modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

void TEditorWidget::Mouse(TMessage Msg, QMouseEvent* Event) {
    FModifiers = Event->modifiers();
    // Storing the buttons here is what KeyDown(VK_LBUTTON) reads. On a release, Qt's buttons() no
    // longer include the released button.
    FButtons = Event->buttons();
    const QPoint p = Event->position().toPoint();
    FEditor->Perform(Msg, MouseKeys(FButtons, FModifiers), MakeLParam(p.x(), p.y()));
}

void TEditorWidget::mousePressEvent(QMouseEvent* Event) {
    setFocus(Qt::MouseFocusReason);
    if (Event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(Event);
    // A pending composition is committed before the click can move the caret.
    EndComposition();
    Mouse(WM_LBUTTONDOWN, Event);
}

void TEditorWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
    // Qt follows the second press of a double click with this event. The editor drops mouse messages
    // that arrive while the button counts as held, so for the double click the button counts as up,
    // as between the two clicks.
    if (Event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(Event);
    FModifiers = Event->modifiers();
    FButtons = Event->buttons() & ~Qt::MouseButtons(Qt::LeftButton);
    const QPoint p = Event->position().toPoint();
    FEditor->Perform(WM_LBUTTONDBLCLK, MouseKeys(Event->buttons(), FModifiers), MakeLParam(p.x(), p.y()));
    // The keys sent above still carry MK_LBUTTON because they come from Event->buttons(). Here the
    // real buttons are restored.
    FButtons = Event->buttons();
}

void TEditorWidget::mouseMoveEvent(QMouseEvent* Event) { Mouse(WM_MOUSEMOVE, Event); }

void TEditorWidget::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        Mouse(WM_LBUTTONUP, Event);
    else
        QAbstractScrollArea::mouseReleaseEvent(Event);
}

void TEditorWidget::wheelEvent(QWheelEvent* Event) {
    // The wheel is ignored while the editor is in a mouse operation or the left button is held.
    if (FEditor->MouseState() != msIdle || (FButtons & Qt::LeftButton)) return;
    // An angleDelta of 240 gives 2 notches and 6 SB_LINEUP messages. A delta below 120, as from a
    // fine-grained wheel, gives 0 notches and scrolls nothing.
    const int notches = Event->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(notches) * WheelRows; ++i)
        FEditor->Perform(WM_VSCROLL, ScrollParam(notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0));
    Event->accept();
}

namespace {

void AddMenuItems(QMenu& Menu, std::vector<TEditorMenuItem>& Items) {
    for (TEditorMenuItem& item : Items) {
        // A caption of "-" is a separator. An item with children becomes a submenu, built
        // recursively, and only its Caption is used.
        if (item.Caption == "-") {
            Menu.addSeparator();
            continue;
        }
        if (!item.Items.empty()) {
            QMenu* sub = Menu.addMenu(QStr(item.Caption));
            AddMenuItems(*sub, item.Items);
            continue;
        }
        QAction* action = Menu.addAction(QStr(item.Caption));
        action->setShortcut(QKeySequence(QStr(item.ShortCut)));
        action->setEnabled(item.Enabled);
        // Checked sets both flags, so an item that is unchecked is also not checkable.
        action->setCheckable(item.Checked);
        action->setChecked(item.Checked);
        // Disabled items get no handler. The init-capture copies OnClick into the lambda.
        if (item.OnClick && item.Enabled)
            QObject::connect(action, &QAction::triggered, [click = item.OnClick] { click(); });
    }
}

} // namespace

void FillPopupMenu(QMenu& Menu, TEditorPopupMenu& Model) {
    // Popup runs before Items is read, so the menu shows the items as Popup leaves them.
    Model.Popup();
    AddMenuItems(Menu, Model.Items());
}

void TEditorWidget::contextMenuEvent(QContextMenuEvent* Event) {
    QMenu menu(this);
    FillPopupMenu(menu, FEditor->PopupMenu());
    menu.exec(Event->globalPos());
}

void TEditorWidget::focusInEvent(QFocusEvent* Event) {
    QAbstractScrollArea::focusInEvent(Event);
    FEditor->Perform(WM_SETFOCUS);
}

void TEditorWidget::focusOutEvent(QFocusEvent* Event) {
    QAbstractScrollArea::focusOutEvent(Event);
    FEditor->Perform(WM_KILLFOCUS);
}

bool TEditorWidget::focusNextPrevChild(bool Next) {
    // While the editor wants tabs, returning false keeps Tab from moving focus, so it reaches
    // keyPressEvent.
    return FEditor->WantTabs() ? false : QAbstractScrollArea::focusNextPrevChild(Next);
}

void TEditorWidget::scrollContentsBy(int, int) {
    // The editor scrolls the window itself (ScrollWindow).
}

void TEditorWidget::ScrollAction(TScrollBarKind Bar, int Action) {
    QScrollBar* bar = Bar == sbVertical ? verticalScrollBar() : horizontalScrollBar();
    int code = -1;
    // Slider actions not listed here, such as SliderNoAction, send nothing.
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    FEditor->Perform(Bar == sbVertical ? WM_VSCROLL : WM_HSCROLL, ScrollParam(code, bar->sliderPosition()));
    // The editor decided the position; the bar follows it.
    bar->setSliderPosition(Bar == sbVertical ? FEditor->TopRow() : FEditor->TopCol());
}

} // namespace quillon
