/*
 * A side pane that shows a frame picture in a scroll area, next to a settings panel with zoom,
 * three rectangle readouts, four corner edits and three tabs. The pane keeps no picture state of
 * its own: each user action is passed to FPreview, and then Repaint redraws the paint box and
 * UpdateRectLabels refills the labels and edits from FPreview.RectLabels(). Mouse events on the
 * paint box come in through eventFilter. A press that FPreview accepts starts a drag, which
 * disables the host's editor and the settings panel until EndDrag enables them again and gives the
 * focus back.
 */
#include "FramePicturePane.h"

#include "CellText.h"
#include "DIBPaintBox.h"
#include "MessageBox.h"
#include "QtText.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillon {

namespace {

// Creates a label owned by parent; with no font given, the label keeps the font it inherits.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, const QFont* font = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    if (font) label->setFont(*font);
    return label;
}

// A value label as wide as it gets: every coordinate at five places.
constexpr char kWidestRectLabel[] = "(-0000,-0000)-(-0000,-0000)";

// Any button other than left or right, such as the middle button, maps to TMouseButton::Other.
TMouseButton ButtonOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return TMouseButton::Left;
    if (button == Qt::RightButton) return TMouseButton::Right;
    return TMouseButton::Other;
}

} // namespace

// FPreview is built from the same host as the pane. BuildSettings has to run before the layout,
// because the layout adds pnlFrameSetting.
TFramePicturePane::TFramePicturePane(TFramePicturePaneHost& host, QWidget* parent)
    : QWidget(parent), FHost(host), FPreview(host) {
    setObjectName("pnlFramePic");
    ScrFramePic = new QScrollArea(this);
    ScrFramePic->setObjectName("ScrFramePic");
    // A click on the picture leaves the focus where it is (in the editor, as a rule).
    ScrFramePic->setFocusPolicy(Qt::NoFocus);
    dpbFramePic = new TDIBPaintBox;
    dpbFramePic->setObjectName("dpbFramePic");
    // Sends the paint box's mouse events to eventFilter below.
    dpbFramePic->installEventFilter(this);
    ScrFramePic->setWidget(dpbFramePic);
    BuildSettings();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrFramePic, 1);
    layout->addWidget(pnlFrameSetting);
    // Sizes the paint box to FPreview's bitmap at its current zoom.
    SetZoom();
    resize(width(), kFramePanelHeight);
    // Stays hidden until ShowFramePicture(true). That method compares against FPreview.Shown(),
    // not against this widget's visibility.
    setVisible(false);
}

void TFramePicturePane::BuildSettings() {
    pnlFrameSetting = new QWidget(this);
    pnlFrameSetting->setObjectName("pnlFrameSetting");
    // At least 292 pixels, and as wide as the labels need in the font in use.
    pnlFrameSetting->setMinimumWidth(kFrameSettingMinWidth);
    pnlFrameSetting->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    QFont fixed(QString::fromUtf8(DefaultMonospaceFamily)); // the editor's, with the Japanese glyphs
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(font().pointSizeF());

    cboZoom = new QComboBox(pnlFrameSetting);
    cboZoom->setObjectName("cboZoom");
    // Item index i stands for zoom i + 1; see cboZoomClick.
    cboZoom->addItems({"x1", "x2", "x3", "x4"});
    connect(cboZoom, &QComboBox::currentIndexChanged, this, &TFramePicturePane::cboZoomClick);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(NewLabel(pnlFrameSetting, "lblZoom", "Zoom:"));
    zoomRow->addWidget(cboZoom);
    zoomRow->addStretch();

    auto* boxes = new QGridLayout;
    const char* titleNames[] = {"lblDef1Title", "lblDef2Title", "lblAtt1Title"};
    const char* titleTexts[] = {"やられ判定１：", "やられ判定２：", "攻撃判定１："};
    const char* valueNames[] = {"lblDef1", "lblDef2", "lblAtt1"};
    QLabel* values[3];
    for (int i = 0; i < 3; ++i) {
        Titles[i] = NewLabel(pnlFrameSetting, titleNames[i], QStr(titleTexts[i]), &fixed);
        values[i] = NewLabel(pnlFrameSetting, valueNames[i], QString(), &fixed);
        // Room for the title in bold (the selected one) and for the widest value, so that the
        // panel keeps its width whatever is selected or shown.
        QFont bold = fixed;
        bold.setBold(true);
        Titles[i]->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(Titles[i]->text()) + 1);
        values[i]->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QStr(kWidestRectLabel)) + 1);
        boxes->addWidget(Titles[i], i, 0);
        boxes->addWidget(values[i], i, 1);
    }
    // The order here (Def1, Def2, Att1) must match the order of labels.Values in UpdateRectLabels.
    lblDef1 = values[0];
    lblDef2 = values[1];
    lblAtt1 = values[2];

    ActionInputApply = new QAction(QStr("適用"), this);
    ActionInputApply->setObjectName("ActionInputApply");
    // Stays disabled until the user has typed into the edits and all four hold text
    // (edtRectChange).
    ActionInputApply->setEnabled(false);
    connect(ActionInputApply, &QAction::triggered, this, &TFramePicturePane::ActionInputApplyExecute);
    btnInputApply = new QToolButton(pnlFrameSetting);
    btnInputApply->setObjectName("btnInputApply");
    btnInputApply->setDefaultAction(ActionInputApply);

    auto* corners = new QHBoxLayout;
    const char* editNames[] = {"edtLeft", "edtTop", "edtRight", "edtBottom"};
    QLineEdit* edits[4];
    for (int i = 0; i < 4; ++i) {
        edits[i] = new QLineEdit(pnlFrameSetting);
        edits[i]->setObjectName(editNames[i]);
        // UpdateRectLabels turns the edits on or off from labels.EditsEnabled.
        edits[i]->setEnabled(false);
        // Share the row's width: the labels above set the panel's, a coordinate needs five places.
        edits[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Width of "-0000" plus 8 pixels for the edit's frame and margins.
        edits[i]->setMinimumWidth(edits[i]->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 8);
        // textChanged also fires on setText, which is why edtRectChange checks FLabelsUpdating.
        connect(edits[i], &QLineEdit::textChanged, this, &TFramePicturePane::edtRectChange);
        connect(edits[i], &QLineEdit::returnPressed, this, &TFramePicturePane::edtRectKeyPress);
        corners->addWidget(edits[i]);
        // After the second edit (top), a "～" separates the (left, top) corner from the (right,
        // bottom) corner.
        if (i == 1) corners->addWidget(NewLabel(pnlFrameSetting, "lblRectTo", QStr("～")));
    }
    edtLeft = edits[0];
    edtTop = edits[1];
    edtRight = edits[2];
    edtBottom = edits[3];
    corners->addWidget(btnInputApply);

    TabSet = new QTabBar(pnlFrameSetting);
    TabSet->setObjectName("TabSet");
    TabSet->setShape(QTabBar::RoundedSouth);
    // Tab indexes 0 to 2 match Titles[0..2] and the keys F6 to F8 handled in FormKeyDown.
    for (const char* tab : {" Def1 [F6] ", " Def2 [F7] ", " Att1 [F8] "}) TabSet->addTab(tab);
    connect(TabSet, &QTabBar::currentChanged, this, &TFramePicturePane::TabSetClick);

    auto* column = new QVBoxLayout(pnlFrameSetting);
    column->addLayout(zoomRow);
    column->addLayout(boxes);
    column->addLayout(corners);
    column->addStretch();
    column->addWidget(TabSet);
    // The signal was connected after the tabs were added, so this call makes the first selection:
    // it bolds the first title and selects tab 0 in FPreview.
    TabSetClick(0);
}

void TFramePicturePane::ShowFramePicture(bool show, const std::filesystem::path& listFileName) {
    // Hiding is always allowed. Showing needs the host to offer a preview, and a request that
    // matches the current state does nothing.
    if (show == FPreview.Shown() || (show && !FHost.OffersFramePreview())) return;
    if (show)
        FPreview.Show(listFileName);
    else
        FPreview.Hide();
    setVisible(show);
    Repaint();
    UpdateRectLabels();
}

void TFramePicturePane::RebuildPreview(const std::filesystem::path& listFileName) {
    FPreview.Rebuild(listFileName);
    Repaint();
    UpdateRectLabels();
}

void TFramePicturePane::FollowCaret() {
    if (!FPreview.FollowCaret()) return;
    Repaint();
    UpdateRectLabels();
}

bool TFramePicturePane::FormKeyDown(int key) {
    // While a drag is running, every key is swallowed.
    if (FPreview.Dragging()) return true;
    if (!FPreview.Shown() || !FHost.OffersFramePreview()) return false;
    if (key < Qt::Key_F6 || key > Qt::Key_F8) return false;
    // F6, F7 and F8 map to tabs 0, 1 and 2. TabSetClick follows through currentChanged, but only
    // when the index actually changes.
    TabSet->setCurrentIndex(key - Qt::Key_F6);
    return true;
}

void TFramePicturePane::cboZoomClick(int index) {
    // Index 0 to 3 gives zoom 1 to 4. If that zoom is already set, nothing is rebuilt.
    if (index + 1 == FPreview.Picture().Zoom()) return;
    FPreview.SetZoom(index + 1);
    SetZoom();
}

void TFramePicturePane::SetZoom() {
    const TDIB& bitmap = FPreview.Picture().Bitmap();
    dpbFramePic->SetDIB(bitmap);
    // The paint box takes the bitmap's size, so the scroll area shows scroll bars once zoom makes
    // the picture larger than the pane.
    dpbFramePic->resize(bitmap.Width(), bitmap.Height());
}

void TFramePicturePane::TabSetClick(int index) {
    for (int i = 0; i < 3; ++i) {
        QFont font = Titles[i]->font();
        // Only the selected title is bold. The minimum widths were measured in bold, so the
        // panel's width does not change.
        font.setBold(i == index);
        Titles[i]->setFont(font);
    }
    FPreview.SelectTab(index);
    Repaint();
    UpdateRectLabels();
}

void TFramePicturePane::Repaint() { dpbFramePic->Changed(); }

void TFramePicturePane::UpdateRectLabels() {
    // Set for the whole refill, so that the textChanged signals from setText do not enable Apply.
    FLabelsUpdating = true;
    const TRectLabels labels = FPreview.RectLabels();
    QLabel* values[] = {lblDef1, lblDef2, lblAtt1};
    for (int i = 0; i < 3; ++i) values[i]->setText(QStr(labels.Values[i]));
    const auto edits = Edits();
    for (int i = 0; i < 4; ++i) {
        edits[i]->setText(QStr(labels.Edits[i]));
        edits[i]->setEnabled(labels.EditsEnabled);
    }
    // After the refill the edits match FPreview, so there is nothing to apply.
    ActionInputApply->setEnabled(false);
    FLabelsUpdating = false;
}

void TFramePicturePane::edtRectChange() {
    if (FLabelsUpdating) return;
    const auto edits = Edits();
    // Only checks that all four edits are non-empty; whether the text is a valid number is left to
    // FPreview.Apply.
    ActionInputApply->setEnabled(
        std::none_of(edits.begin(), edits.end(), [](const QLineEdit* e) { return e->text().isEmpty(); }));
}

// Enter in an edit box (the line edit swallows it) applies the corners.
void TFramePicturePane::edtRectKeyPress() {
    // While a drag is running, Enter does nothing.
    if (!FPreview.Dragging()) ActionInputApplyExecute();
}

void TFramePicturePane::ActionInputApplyExecute() {
    std::array<std::string, 4> texts;
    const auto edits = Edits();
    // Texts are gathered in the order left, top, right, bottom, matching Edits().
    for (int i = 0; i < 4; ++i) texts[i] = StdStr(edits[i]->text());
    TApplyResult result = FPreview.Apply(texts);
    if (!result.Message.empty()) {
        ShowError(result.Message);
        // FPreview gives the index of the edit at fault. Nothing is redrawn, so the user's text
        // stays as typed.
        edits[result.FocusEdit]->setFocus();
        return;
    }
    // A result that has no message and was not applied leaves the view as it is.
    if (!result.Applied) return;
    Repaint();
    UpdateRectLabels();
}

bool TFramePicturePane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dpbFramePic) {
        switch (event->type()) {
        // Presses are always consumed. Moves are consumed only during a drag, so other moves still
        // reach the paint box. Releases are always consumed.
        case QEvent::MouseButtonPress: dpbFramePicMouseDown(static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseMove:
            if (FMouseAttached) dpbFramePicMouseMove(static_cast<QMouseEvent*>(event));
            return FMouseAttached;
        case QEvent::MouseButtonRelease:
            if (FMouseAttached) dpbFramePicMouseUp(static_cast<QMouseEvent*>(event));
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The paint box keeps the mouse from the press to the release (Qt grabs it for every button), so
// a drag that leaves the box still reaches its moves and its release.
void TFramePicturePane::dpbFramePicMouseDown(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool ctrl = event->modifiers() & Qt::ControlModifier, shift = event->modifiers() & Qt::ShiftModifier;
    // If FPreview declines the press, no drag starts and nothing is redrawn.
    if (!FPreview.MouseDown(ButtonOf(event->button()), ctrl, shift, at.x(), at.y())) return;
    // Saved before the editor is disabled, which could move the focus, so that EndDrag can restore
    // it.
    FSavedControl = window()->focusWidget();
    FHost.SetEditorEnabled(false);
    pnlFrameSetting->setEnabled(false);
    FMouseAttached = true;
    Repaint();
    UpdateRectLabels();
}

void TFramePicturePane::dpbFramePicMouseMove(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // When FPreview refuses the move, the drag ends without a MouseUp call and without a redraw.
    if (!FPreview.MouseMove(event->modifiers() & Qt::ShiftModifier, at.x(), at.y())) {
        EndDrag();
        return;
    }
    Repaint();
    UpdateRectLabels();
}

void TFramePicturePane::dpbFramePicMouseUp(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    FPreview.MouseUp(event->modifiers() & Qt::ShiftModifier, at.x(), at.y());
    Repaint();
    UpdateRectLabels();
    // EndDrag comes after the redraw and enables the editor and panel again.
    EndDrag();
}

void TFramePicturePane::EndDrag() {
    FMouseAttached = false;
    pnlFrameSetting->setEnabled(true);
    FHost.SetEditorEnabled(true);
    // The focus goes back only if the saved widget exists and is still enabled. It is null when
    // nothing had the focus at the press.
    if (FSavedControl && FSavedControl->isEnabled()) FSavedControl->setFocus();
}

} // namespace quillon
