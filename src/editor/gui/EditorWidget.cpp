/*
 * Builds the widget around its editor and carries out the editor's host requests on the Qt
 * viewport. The constructor wires the scroll bars and three timers (caret blink, repeated drag
 * reports, idle work). It then registers the widget as the editor's host and, for a drag-and-drop
 * editor, as its drag-drop host; the destructor unregisters both. Font and colour setters store
 * their value, then FontChanged refreshes the editor, rebuilds the ruler pictures and repaints.
 * Scroll bars are updated with their signals blocked, so only the user's actions reach
 * ScrollAction.
 */
#include "EditorWidget.h"

#include "EditorClipboard.h"
#include "QtEditorUtils.h"
#include "QtOleDnd.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quillon {

namespace {

constexpr int BlinkInterval = 530; // ms per phase of the caret
constexpr int DragRepeatInterval = 100;

// TRect's edges become QRect's origin plus width and height.
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

} // namespace

// The default editor has drag and drop, so FDndEditor is set.
TEditorWidget::TEditorWidget(QWidget* Parent) : TEditorWidget(std::make_unique<TOleDndEditor>(), Parent) {}

// FDndEditor is the dynamic_cast of the owned editor: null for an editor without drag and drop.
TEditorWidget::TEditorWidget(std::unique_ptr<TEditor> Editor, QWidget* Parent)
    : QAbstractScrollArea(Parent), FEditor(std::move(Editor)), FDndEditor(dynamic_cast<TOleDndEditor*>(FEditor.get())),
      FFont(std::make_unique<TCellFont>(EditorFont("FixedSys", 16))) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Painting covers every viewport pixel, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true); // the cursor follows the region under the mouse
    viewport()->setCursor(EditorCursor(crIBeam));
    // Both bars start hidden; ShowScrollBar switches them when the editor asks.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only user actions arrive here, because SetScrollInfo and SetScrollPos block the bars'
    // signals.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { ScrollAction(sbVertical, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { ScrollAction(sbHorizontal, action); });
    FBlink.setInterval(BlinkInterval);
    // Each tick flips the caret's phase and repaints just the caret's rectangle.
    connect(&FBlink, &QTimer::timeout, this, [this] {
        FBlinkOn = !FBlinkOn;
        InvalidateCaret();
    });
    FDragRepeat.setInterval(DragRepeatInterval);
    connect(&FDragRepeat, &QTimer::timeout, this, [this] { RepeatDragOver(); });
    // A zero-interval timer fires whenever the event loop has nothing else to do: input always
    // comes first, and each step lasts a couple of milliseconds at most.
    FIdle.setInterval(0);
    connect(&FIdle, &QTimer::timeout, this, [this] {
        // The timer stops itself once IdleStep reports no work left; StartIdleWork starts it
        // again.
        if (!FEditor->IdleStep()) FIdle.stop();
    });
    // Ruler pictures are built from the default colours before the editor is hosted.
    UpdatePictures();
    FEditor->SetHost(this);
    if (FDndEditor) FDndEditor->SetDragDropHost(this);
}

// Unregistered first, so the editor makes no host calls into a widget being destroyed.
TEditorWidget::~TEditorWidget() {
    if (FDndEditor) FDndEditor->SetDragDropHost(nullptr);
    FEditor->SetHost(nullptr);
}

// ---- Font and colours

void TEditorWidget::SetEditorFont(const std::string& Name, int PixelSize) {
    // Kept as asked for; the cell font may resolve it to another family.
    FFontName = Name;
    FFont = std::make_unique<TCellFont>(EditorFont(Name, PixelSize));
    FontChanged();
}

void TEditorWidget::AssignProp(const TEditorProp& Set) {
    FEditor->Assign(Set);
    FColor = Set.Color();
    FFontColor = Set.Font().Color();
    FFontStyle = Set.Font().Style();
    // A negative height is the characters' own, a positive one the cells'; both are taken as the
    // font's pixel size.
    SetEditorFont(Set.Font().Name(), std::max(1, std::abs(Set.Font().Height())));
    // The editor recomputes its metrics after the widget has swapped its own font.
    FEditor->FontChanged();
}

void TEditorWidget::AssignToProp(TEditorProp& Set) const {
    Set.Assign(*FEditor);
    Set.SetColor(FColor);
    TFont& font = Set.Font();
    font.BeginUpdate();
    font.SetName(FFontName);
    // Written negative. AssignProp takes the absolute value, so 16 pixels goes out as -16 and
    // comes back as 16.
    font.SetHeight(-FFont->Font().pixelSize());
    font.SetColor(FFontColor);
    font.SetStyle(FFontStyle);
    font.EndUpdate();
}

void TEditorWidget::SetFontColor(TColor Value) {
    FFontColor = Value;
    FontChanged();
}

void TEditorWidget::SetFontStyle(TFontStyles Value) {
    FFontStyle = Value; // the cell renderer draws the styles; the font stays plain
    FontChanged();
}

void TEditorWidget::SetColor(TColor Value) {
    FColor = Value;
    FontChanged();
}

void TEditorWidget::FontChanged() {
    // The editor refreshes first, then the ruler is rebuilt for its character width, then the
    // whole viewport repaints.
    FEditor->Refresh();
    UpdatePictures();
    viewport()->update();
}

void TEditorWidget::UpdatePictures() {
    const TEditorRuler& ruler = FEditor->Ruler();
    TRulerLook look;
    look.Color = FColor;
    look.FontColor = FFontColor;
    look.BkColor = ruler.BkColor();
    look.InkColor = ruler.Color();
    look.MarkColor = ruler.MarkColor();
    look.Edge = ruler.Edge();
    look.GaugeRange = ruler.GaugeRange();
    look.Height = RulerHeight(true, ruler.Edge());
    // The pictures are made at least 1920 pixels wide, or as wide as the widget if that is more.
    FRuler.Update(look, FEditor->CharWidth(), std::max(1920, width()));
}

// ---- TEditorHost

bool TEditorWidget::Focused() const { return hasFocus(); }
int TEditorWidget::ClientWidth() const { return viewport()->width(); }
int TEditorWidget::ClientHeight() const { return viewport()->height(); }

void TEditorWidget::FontMetrics(int& Height, int& AveCharWidth) const {
    Height = FFont->Height();
    AveCharWidth = FFont->AveCharWidth();
}

int TEditorWidget::ScrollBarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

void TEditorWidget::Invalidate(const TRect& Rect) {
    // Empty rectangles produce no update request.
    if (Rect.IsEmpty()) return;
    viewport()->update(ToQRect(Rect));
}

void TEditorWidget::StartIdleWork() {
    // Starting an active timer again would restart it, so the check leaves it running.
    if (!FIdle.isActive()) FIdle.start();
}

// Qt paints what was invalidated once per frame; nothing the editor does needs the pixels sooner
// (grabbing the widget paints it anyway).
void TEditorWidget::UpdateWindow() {}

void TEditorWidget::ScrollWindow(int DX, int DY, const TRect& Rect) { viewport()->scroll(DX, DY, ToQRect(Rect)); }

void TEditorWidget::SetScrollInfo(TScrollBarKind Bar, int Min, int Max, int Page, int Pos) {
    QScrollBar* bar = Bar == sbVertical ? verticalScrollBar() : horizontalScrollBar();
    // Blocked so the editor's own updates do not return as scroll actions.
    const QSignalBlocker block(bar);
    // A bar's largest position is Max - Page + 1.
    bar->setRange(Min, std::max(Min, Max - Page + 1));
    // Example: Min 0, Max 99, Page 20 give range 0 to 80 and page step 20; a Page of 0 still gets
    // step 1.
    bar->setPageStep(std::max(1, Page));
    bar->setSingleStep(1);
    bar->setValue(Pos);
}

void TEditorWidget::SetScrollPos(TScrollBarKind Bar, int Pos) {
    QScrollBar* bar = Bar == sbVertical ? verticalScrollBar() : horizontalScrollBar();
    const QSignalBlocker block(bar);
    bar->setValue(Pos);
    // The slider is set as well so TrackPos, which reads the slider, agrees.
    bar->setSliderPosition(Pos);
}

void TEditorWidget::ShowScrollBar(TScrollBarKind Bar, bool Show) {
    const Qt::ScrollBarPolicy policy = Show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (Bar == sbVertical)
        setVerticalScrollBarPolicy(policy);
    else
        setHorizontalScrollBarPolicy(policy);
}

int TEditorWidget::TrackPos(TScrollBarKind Bar) const {
    return (Bar == sbVertical ? verticalScrollBar() : horizontalScrollBar())->sliderPosition();
}

void TEditorWidget::SetCursor(TCursor Cursor) { viewport()->setCursor(EditorCursor(Cursor)); }

void TEditorWidget::ShowCursorNow(TCursor Cursor) { viewport()->setCursor(EditorCursor(Cursor)); }

bool TEditorWidget::ClipboardHasText() const { return quillon::ClipboardHasText(*QApplication::clipboard()); }

bool TEditorWidget::ClipboardHasBox() const { return quillon::ClipboardHasBox(*QApplication::clipboard()); }

std::string TEditorWidget::ClipboardText() const {
    // ClipboardText counts replaced characters into FPastedReplaced, which is mutable for this
    // const call, and ClipboardTextPasted reports them.
    return quillon::ClipboardText(*QApplication::clipboard(), FPastedReplaced);
}

void TEditorWidget::ClipboardTextPasted() {
    // Taken and zeroed together, so each paste reports its count once.
    const int replaced = std::exchange(FPastedReplaced, 0);
    ReportReplaced(replaced, tsPasted);
}

void TEditorWidget::SetClipboardText(const std::string& Text, bool Box) {
    quillon::SetClipboardText(*QApplication::clipboard(), Text, Box);
}

void TEditorWidget::ReportReplaced(int Count, TTextSource Source) const {
    if (Count > 0 && OnCharactersReplaced) OnCharactersReplaced(Count, Source);
}

} // namespace quillon
