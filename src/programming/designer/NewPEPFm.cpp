/*
 * Draws key caps and the ruled grids they sit on, and runs the keyboard designer window built from
 * them. TKeyboard makes one TKeyGridView per model grid; rebuild throws away every TPepBtn cap and
 * makes new ones from the model's keys at the current zoom, and the model's OnChanged calls it.
 * Mouse and menu events on caps and cells go through callbacks into TKeyboardModel to create,
 * modify, drop, copy, paste, fill and select keys. One shared TButtonType dialog edits keys, with
 * an Apply callback that can refuse the values, and closing the designer writes the model back
 * into the caller's layout list once.
 */
#include "NewPEPFm.h"

#include "ScreenFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>

// ---- key caps and grids -------------------------------------------------

namespace NewPEPFm {

// A key cap's caption: centred, broken between words, and inside a word
// that is wider than the cap.
QTextOption captionOption()
{
    // WrapAtWordBoundaryOrAnywhere breaks at spaces first and inside a word only when the word
    // alone is wider than the line.
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The caption is laid out in lines of the given width and the line heights are added up; the
// height allowed is not used here.
qreal captionHeight(const QFont& font, const QString& caption, qreal width)
{
    QTextLayout layout(caption, font);
    layout.setTextOption(captionOption());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line gets the full width, with the same option as drawText, so the measured
        // wrapping matches the drawn wrapping.
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// The key's font, smaller while its caption would be taller than the cap
// (down to 4 points), so that the whole caption shows.
QFont captionFont(QFont font, const QString& caption, const QRectF& box)
{
    // Point sizes shrink by 0.5 down to 4: 9 points tries 8.5, 8, and so on, and stops at 4 even
    // if the caption is still too tall. A pixel-sized font, whose point size reads as -1, shrinks
    // by 1 pixel down to 5.
    while (captionHeight(font, caption, box.width()) > box.height()) {
        if (font.pointSizeF() > 4)
            font.setPointSizeF(std::max(4.0, font.pointSizeF() - 0.5));
        else if (font.pointSizeF() <= 0 && font.pixelSize() > 5)
            font.setPixelSize(font.pixelSize() - 1);
        else
            break;
    }
    return font;
}

} // namespace NewPEPFm

TPepBtn::TPepBtn(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(false);
}

void TPepBtn::Show(const TKeyRecord& props, int zoomFactor)
{
    Props = props;
    m_zoom = zoomFactor;
    // A font without a point size, such as a pixel-sized one, counts as 8 points.
    BaseFontSize = props.Font.pointSize() > 0 ? props.Font.pointSize() : 8;
    setToolTip(props.Caption);
    update();
}

void TPepBtn::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        // The face is drawn in layers: colour, then the picture stretched over the whole cap, then
        // the caption.
        p.fillRect(rect(), Props.Color);
        if (Props.HasPicture())
            p.drawImage(rect(), Props.Picture);
        QFont font = Props.Font;
        // Only point-sized fonts grow with the zoom; a pixel-sized font keeps its size and is only
        // ever shrunk to fit.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * m_zoom);
        // The caption keeps clear of the frame: 2 pixels at the sides, 1 at the top and bottom.
        const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -1);
        p.setFont(NewPEPFm::captionFont(font, Props.Caption, box));
        p.setPen(Props.FontColor);
        p.drawText(box, Props.Caption, NewPEPFm::captionOption());
    }
    QFrame::paintEvent(event);
}

void TPepBtn::mousePressEvent(QMouseEvent* event)
{
    // The mouse handlers do nothing but call their callbacks; an unset callback ignores that
    // input.
    if (OnMouseDown)
        OnMouseDown(this, event);
}

void TPepBtn::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(this, event);
}

void TPepBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(this, event);
}

void TPepBtn::mouseDoubleClickEvent(QMouseEvent*)
{
    if (OnDblClick)
        OnDblClick(this);
}

void TPepBtn::contextMenuEvent(QContextMenuEvent* event)
{
    if (OnPopup)
        OnPopup(this, event->globalPos());
}

TKeyGridView::TKeyGridView(const TKeyField& field, QWidget* parent) : QWidget(parent), m_field(field)
{
    SetZoom(1);
}

void TKeyGridView::SetZoom(int factor)
{
    m_zoom = factor;
    // The view is the field's size scaled by the zoom, fixed so that the scroll area shows all of
    // it.
    setFixedSize(m_field.Width() * factor, m_field.Height() * factor);
    update();
}

void TKeyGridView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, m_zoom));
    // The pitch is one cell plus one line, scaled; each line, m_zoom wide, covers the last m_zoom
    // pixels of its pitch. CellW 30 at zoom 2 gives a pitch of 62 and the first line centred at x
    // 61, covering pixels 60 and 61.
    const int cw = (m_field.CellW() + 1) * m_zoom, ch = (m_field.CellH() + 1) * m_zoom;
    const int half = m_zoom / 2;
    // One line follows each column and each row; none is drawn on the left or top edge.
    for (int c = 1; c <= m_field.Cols(); ++c)
        p.drawLine(c * cw - m_zoom + half, 0, c * cw - m_zoom + half, height());
    for (int r = 1; r <= m_field.Rows(); ++r)
        p.drawLine(0, r * ch - m_zoom + half, width(), r * ch - m_zoom + half);
}

void TKeyGridView::mousePressEvent(QMouseEvent* event)
{
    int col = 0, row = 0;
    // A press that CellAt places in no cell is not reported.
    if (OnCellPressed && CellAt(event->position().toPoint(), col, row))
        OnCellPressed(col, row, event->button());
}

void TKeyGridView::contextMenuEvent(QContextMenuEvent* event)
{
    if (OnPopup)
        OnPopup(event->globalPos());
}

// ---- the designer -------------------------------------------------------

namespace {

// Message-box prompts, used when the designer is given no prompts of its own.
class BoxPrompts : public IKeyboardPrompts {
public:
    explicit BoxPrompts(QWidget* parent) : m_parent(parent) {}
    void Refuse(const QString& text, const QString& caption) override
    {
        // Over the key's dialog when the refusal comes from it.
        QWidget* modal = QApplication::activeModalWidget();
        QMessageBox::warning(modal ? modal : m_parent, caption, text);
    }
    bool Confirm(const QString& text) override
    {
        // No is the default, so Enter declines.
        return QMessageBox::question(m_parent, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }

private:
    QWidget* m_parent;
};

} // namespace

TKeyboard::TKeyboard(const TKeyboardShape& shape, const TFunctionKeyList& functionKeys, TLayoutList& layout,
                     IKeyboardPrompts* prompts, QWidget* parent)
    : QDialog(parent), m_layout(layout)
{
    setWindowTitle(QStringLiteral("Keyboard"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // m_ownPrompts keeps the default prompts alive as long as the window.
    if (!prompts) {
        m_ownPrompts = std::make_unique<BoxPrompts>(this);
        prompts = m_ownPrompts.get();
    }
    m_model = std::make_unique<TKeyboardModel>(shape, *prompts);
    // Only the titles are kept; a key's FunctionIndex is a position in this list.
    for (const auto& f : functionKeys)
        m_functions << f.first;

    auto* bar = new QMenuBar(this);
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    actMultiSelect = edit->addAction(QStringLiteral("&Multi Select"), QKeySequence(Qt::CTRL | Qt::Key_M), this,
                                     &TKeyboard::MultiSelect);
    actClearAll = edit->addAction(QStringLiteral("&Clear All"), QKeySequence(Qt::CTRL | Qt::Key_Delete), this,
                                  &TKeyboard::ClearAll);
    // The used keys are redrawn before showing, since rebuild redraws them only while their window
    // is visible.
    actViewUsedKeys = edit->addAction(QStringLiteral("&View Used Keys"), QKeySequence(Qt::CTRL | Qt::Key_V), this,
                                      [this] {
                                          m_usedWindow->ShowUsedKeys();
                                          m_usedWindow->show();
                                          m_usedWindow->raise();
                                      });
    QMenu* zoom = bar->addMenu(QStringLiteral("&Zoom"));
    // The new factor takes effect in rebuild, which reads ZoomFactor, resizes the grids and refits
    // the window.
    actZoomIn = zoom->addAction(QStringLiteral("Zoom &In"), QKeySequence(Qt::CTRL | Qt::Key_I), this,
                                [this] { m_model->ZoomIn(); });
    actZoomOut = zoom->addAction(QStringLiteral("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                                 [this] { m_model->ZoomOut(); });
    QMenu* print = bar->addMenu(QStringLiteral("&Print"));
    actGrids = print->addAction(QStringLiteral("&Grids"));
    actGrids->setCheckable(true);
    actGrids->setChecked(true);
    connect(actGrids, &QAction::toggled, this, [this](bool on) { m_model->PrintGrids = on; });
    actOrientation = print->addAction(QStringLiteral("Page &Orientation..."), this, &TKeyboard::PageOrientation);
    actPrint = print->addAction(QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P), this, &TKeyboard::Print);

    KeyPopup = new QMenu(this);
    kpCopy = KeyPopup->addAction(QStringLiteral("&Copy"));
    kpPaste = KeyPopup->addAction(QStringLiteral("&Paste"));
    kpDelete = KeyPopup->addAction(QStringLiteral("&Delete"));
    kpModify = KeyPopup->addAction(QStringLiteral("Show/&Modify"));
    kpFill = KeyPopup->addAction(QStringLiteral("&Fill with this Key"));
    KeyPopup->addSeparator();
    kpSpecialFill = KeyPopup->addAction(QStringLiteral("&Special Fill"));
    kpSpecialPaste = KeyPopup->addAction(QStringLiteral("Sp&ecial Paste"));
    GridPopup = new QMenu(this);
    gpPaste = GridPopup->addAction(QStringLiteral("&Paste"));
    gpSpecialPaste = GridPopup->addAction(QStringLiteral("&Special Paste"));

    auto* panels = new QWidget;
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // g is captured by value, so each grid's callbacks act on their own grid.
    for (int g = 0; g < m_model->GridCount(); ++g) {
        auto* panel = new QFrame;
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        auto* view = new TKeyGridView(m_model->Field(g), panel);
        auto* pl = new QVBoxLayout(panel);
        pl->setContentsMargins(1, 1, 1, 1);
        pl->addWidget(view);
        row->addWidget(panel, 0, Qt::AlignTop);
        // A left click on a cell opens the key dialog to create a key there.
        view->OnCellPressed = [this, g](int col, int r, Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                CellClicked(g, col, r);
        };
        view->OnPopup = [this, g, view](QPoint global) {
            int col = 0, r = 0;
            // A point outside every cell opens no menu.
            if (!view->CellAt(view->mapFromGlobal(global), col, r))
                return;
            gpPaste->setEnabled(m_model->PasteEnabled());
            gpSpecialPaste->setEnabled(m_model->PasteEnabled());
            QAction* chosen = GridPopup->exec(global);
            // Both paste items lead to one PasteAt call and differ only in its last flag.
            if (chosen == gpPaste || chosen == gpSpecialPaste)
                m_model->PasteAt(g, col, r, chosen == gpSpecialPaste);
        };
        m_grids.push_back(view);
    }
    // The stretch keeps the grids packed at the left when the window is wider.
    row->addStretch();
    m_scroll = new QScrollArea;
    m_scroll->setWidget(panels);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(4, 4, 4, 4);
    layoutBox->setMenuBar(bar);
    layoutBox->addWidget(m_scroll);

    // One property dialog serves every key; the function titles are set into it once here.
    m_props = new TButtonType(this);
    m_props->SetFunctions(m_functions);
    m_usedWindow = new TClipboardfrm(*m_model, this);

    m_panels = panels;
    // rebuild is also called directly after Load, so the caps exist whether or not Load raises a
    // change.
    m_model->OnChanged = [this] { rebuild(); };
    m_model->Load(layout);
    rebuild();
}

void TKeyboard::fitToKeyboard()
{
    // The window grows with the zoom as far as the screen allows, its frame
    // counted; beyond that it scrolls.
    m_panels->adjustSize();
    // The wanted size is the grids' size plus the layout margins, the menu bar's height and 4
    // pixels.
    const QMargins m = layout()->contentsMargins();
    resize(m_panels->sizeHint() +
           QSize(m.left() + m.right() + 4, layout()->menuBar()->sizeHint().height() + m.top() + m.bottom() + 4));
    // A shown window is fitted by FitOnScreen; a hidden one has its size clipped to the available
    // screen, allowing kTypicalFrame for the frame.
    if (isVisible())
        FitOnScreen(*this);
    else if (screen())
        resize(FittedGeometry(rect(), kTypicalFrame, screen()->availableGeometry()).size());
}

void TKeyboard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The menu bar has its height once it is shown with its font: the whole
    // keyboard in view at zoom level 1, without a scroll bar.
    if (!event->spontaneous())
        fitToKeyboard();
}

TKeyboard::~TKeyboard()
{
    // Clearing the callback means the model cannot call rebuild once this window is being
    // destroyed.
    m_model->OnChanged = nullptr;
}

// A linear search; nullptr when no cap shows that key.
TPepBtn* TKeyboard::KeyCap(const TDesignerKey* key) const
{
    for (TPepBtn* cap : m_caps)
        if (cap->Key == key)
            return cap;
    return nullptr;
}

void TKeyboard::rebuild()
{
    // Old caps are hidden and unlinked at once but freed later, because rebuild can run inside a
    // cap's own handler, such as a drop on release; the handlers that act on a key check for a
    // null Key.
    for (TPepBtn* cap : m_caps) {
        cap->hide();
        cap->Key = nullptr;
        cap->deleteLater();
    }
    m_caps.clear();
    const int zoom = m_model->ZoomFactor();
    for (int g = 0; g < m_model->GridCount(); ++g) {
        m_grids[g]->SetZoom(zoom);
        for (TDesignerKey* key : m_model->Keys(g)) {
            auto* cap = new TPepBtn(m_grids[g]);
            cap->Key = key;
            const QRect r = m_model->Bounds(*key);
            // The model's bounds are unzoomed; position and size are both multiplied by the zoom.
            cap->setGeometry(QRect(r.topLeft() * zoom, r.size() * zoom));
            cap->Show(key->Props, zoom);
            cap->OnMouseDown = [this](TPepBtn* b, QMouseEvent* e) { keyPressed(b, e); };
            cap->OnMouseMove = [this](TPepBtn* b, QMouseEvent* e) { keyMoved(b, e); };
            cap->OnMouseUp = [this](TPepBtn* b, QMouseEvent* e) { keyReleased(b, e); };
            cap->OnDblClick = [this](TPepBtn* b) {
                m_pressed = nullptr;
                if (b->Key)
                    ShowModify(b->Key);
            };
            cap->OnPopup = [this](TPepBtn* b, QPoint global) { keyPopup(b, global); };
            cap->show();
            cap->raise();
            m_caps.push_back(cap);
        }
    }
    // The window is refitted only when the zoom changes, so ordinary edits keep the size the user
    // set.
    if (zoom != m_shownZoom) {
        m_shownZoom = zoom;
        fitToKeyboard();
    }
    actZoomIn->setEnabled(m_model->ZoomInEnabled());
    actZoomOut->setEnabled(m_model->ZoomOutEnabled());
    kpPaste->setEnabled(m_model->PasteEnabled());
    kpSpecialPaste->setEnabled(m_model->PasteEnabled());
    if (m_usedWindow && m_usedWindow->isVisible())
        m_usedWindow->ShowUsedKeys();
}

void TKeyboard::keyPressed(TPepBtn* cap, QMouseEvent* e)
{
    cap->setFocus();
    m_dragging = false;
    // Only the left button arms a drag; other buttons clear it.
    m_pressed = e->button() == Qt::LeftButton ? cap->Key : nullptr;
    m_pressPos = e->globalPosition().toPoint();
}

void TKeyboard::keyMoved(TPepBtn* cap, QMouseEvent* e)
{
    if (!m_pressed || m_pressed != cap->Key)
        return;
    // The drag starts once the mouse has moved startDragDistance from the press, measured as a
    // Manhattan length; the cap itself stays put, and only the cursor shows the drag.
    if (!m_dragging &&
        (e->globalPosition().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        cap->raise();
    }
    if (m_dragging)
        cap->setCursor(Qt::DragMoveCursor);
}

void TKeyboard::keyReleased(TPepBtn* cap, QMouseEvent* e)
{
    // The drag state is cleared first, so every return below leaves nothing armed.
    TDesignerKey* key = m_pressed;
    const bool dragging = m_dragging;
    m_pressed = nullptr;
    m_dragging = false;
    cap->unsetCursor();
    // A release without a drag, a plain click, does nothing here.
    if (!key || !dragging)
        return;
    const QPoint global = e->globalPosition().toPoint();
    // The first grid with a cell under the release point takes the drop; a release outside every
    // grid drops nothing.
    for (int g = 0; g < m_model->GridCount(); ++g) {
        TKeyGridView* view = m_grids[g];
        const QPoint local = view->mapFromGlobal(global);
        int col = 0, row = 0;
        if (view->rect().contains(local) && view->CellAt(local, col, row)) {
            m_model->Drop(key, g, col, row);
            return;
        }
    }
}

void TKeyboard::keyPopup(TPepBtn* cap, QPoint global)
{
    TDesignerKey* key = cap->Key;
    if (!key)
        return;
    // exec blocks until the menu closes and returns nullptr when nothing is chosen, which matches
    // no branch.
    QAction* chosen = KeyPopup->exec(global);
    if (chosen == kpCopy)
        m_model->Copy(*key);
    else if (chosen == kpPaste || chosen == kpSpecialPaste)
        m_model->PasteOnKey(key, chosen == kpSpecialPaste);
    else if (chosen == kpDelete)
        m_model->Delete(key);
    else if (chosen == kpModify)
        ShowModify(key);
    else if (chosen == kpFill || chosen == kpSpecialFill)
        FillWithKey(key, chosen == kpSpecialFill);
}

void TKeyboard::CellClicked(int grid, int col, int row)
{
    // A new key starts from a default record in the designer's own font.
    TKeyRecord fresh;
    fresh.Font = font();
    m_props->SetValues(fresh);
    // A null result from CreateKey is a refusal and keeps the dialog open; the changed flag is not
    // used for a new key.
    editKey([this, grid, col, row](const TKeyRecord& values, bool) {
        return m_model->CreateKey(grid, col, row, values) != nullptr;
    });
}

void TKeyboard::ShowModify(TDesignerKey* key)
{
    m_props->SetValues(key->Props);
    editKey([this, key](const TKeyRecord& values, bool changed) { return m_model->ModifyKey(key, values, changed); });
}

void TKeyboard::editKey(std::function<bool(const TKeyRecord&, bool)> apply)
{
    // The dialog stays open on a refusal: what the user typed is not lost.
    m_props->Apply = std::move(apply);
    m_props->exec();
    m_props->Apply = nullptr;
}

void TKeyboard::FillWithKey(TDesignerKey* key, bool special)
{
    // The fill range is limited to the size of the key's own grid.
    TKeyFillForm dialog(m_model->Shape().Cols(key->Grid), m_model->Shape().Rows(key->Grid), this);
    if (dialog.exec() == QDialog::Accepted)
        m_model->Fill(key, dialog.Edits.Range(), special);
}

void TKeyboard::MultiSelect()
{
    TMultiSel dialog(m_model->Shape().Cols1, m_model->Shape().Rows1, this);
    dialog.exec();
    // Each action button sets its flag and closes the dialog at once, and the flags are checked in
    // the order Cut, Copy, Delete.
    if (dialog.Cut)
        m_model->MultiSelect(dialog.Edits.Range(), TKeyboardModel::TRangeAction::Cut);
    else if (dialog.Copy)
        m_model->MultiSelect(dialog.Edits.Range(), TKeyboardModel::TRangeAction::Copy);
    else if (dialog.Delete)
        m_model->MultiSelect(dialog.Edits.Range(), TKeyboardModel::TRangeAction::Delete);
}

void TKeyboard::ClearAll()
{
    m_model->ClearAll();
}

void TKeyboard::PageOrientation()
{
    TPageSetup dialog(m_model->Landscape, this);
    dialog.exec();
    // Anything but portrait counts as landscape.
    if (dialog.OK)
        m_model->Landscape = !dialog.rbPortrait->isChecked();
}

void TKeyboard::Print()
{
    // With no printer installed the print dialog is not shown.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        m_model->Prompts().Refuse(QStringLiteral("You have no printers installed."), windowTitle());
        return;
    }
    // The default printer is used, or the first installed one when there is no default.
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                             : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A std::exception thrown while painting is shown through the prompts instead of leaving
    // Print.
    try {
        PrintOn(printer);
    } catch (const std::exception& error) {
        m_model->Prompts().Refuse(ExceptionMessage(error), windowTitle());
    }
}

void TKeyboard::PrintOn(QPrinter& printer)
{
    printer.setPageOrientation(m_model->Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    KeyboardPrint::PaintKeyboard(*m_model, printer);
}

void TKeyboard::done(int result)
{
    // Closing always writes the layout back, at the true sizes.
    if (!m_written) {
        m_written = true;
        m_usedWindow->hide();
        m_model->WriteBack(m_layout);
    }
    QDialog::done(result);
}

void TKeyboardWindows::ShowKeyboard(const TKeyboardShape& shape, const TFunctionKeyList& functionKeys,
                                    TLayoutList& layout)
{
    // The window lives on the stack: exec blocks until it closes, and it is destroyed on return.
    TKeyboard window(shape, functionKeys, layout, nullptr, QApplication::activeWindow());
    window.exec();
}

IKeyboardDesigner* RegisterKeyboardDesigner()
{
    // The static instance lasts for the rest of the program; the result of SetKeyboardDesigner is
    // passed back unchanged.
    static TKeyboardWindows windows;
    return SetKeyboardDesigner(&windows);
}
