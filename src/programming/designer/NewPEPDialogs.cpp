// The keyboard designer's dialogs: a key's properties, the used keys, the
// ranges, fills and selections of keys, and the page orientation.
#include "NewPEPFm.h"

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
#include <QSpinBox>
#include <QVBoxLayout>

// ---- the key property dialog ---------------------------------------------

TButtonType::TButtonType(QWidget* parent) : QDialog(parent)
{
    // Every control sits at a fixed pixel position inside a fixed 340 by 190 dialog, so changing
    // one geometry means checking its neighbours by hand.
    setWindowTitle(QStringLiteral("Button Type"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(340, 190);
    // The labels are owned by the dialog and no pointer to them is kept.
    auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->move(x, y);
    };
    label(QStringLiteral("Title"), 12, 10);
    edTitle = new QLineEdit(this);
    edTitle->setGeometry(12, 28, 220, 24);
    label(QStringLiteral("Btn Type"), 12, 58);
    cbType = new QComboBox(this);
    // An item's index is the record's BtnType, as SetValues sets it and Values reads it back.
    cbType->addItems(KeyTypeNames());
    cbType->setGeometry(12, 76, 220, 24);
    label(QStringLiteral("Functions"), 12, 106);
    cbFunctions = new QComboBox(this);
    cbFunctions->setGeometry(12, 124, 220, 24);
    // The preview cap shows the colour, font and picture being edited, always under the caption
    // "Test", not the typed title.
    Preview = new TPepBtn(this);
    Preview->setGeometry(251, 72, 30, 25);
    Preview->Props.Caption = QStringLiteral("Test");
    auto button = [this](const QString& text, int x, int y, int w) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(x, y, w, 26);
        return b;
    };
    btnColor = button(QStringLiteral("Color"), 245, 8, 84);
    btnFont = button(QStringLiteral("Font"), 245, 38, 84);
    btnIcon = button(QStringLiteral("Icon"), 245, 104, 84);
    btnClear = button(QStringLiteral("Clear"), 245, 134, 84);
    btnOK = button(QStringLiteral("OK"), 60, 156, 80);
    btnCancel = button(QStringLiteral("Cancel"), 150, 156, 80);
    btnOK->setDefault(true);

    connect(btnColor, &QPushButton::clicked, this, &TButtonType::ColorClick);
    connect(btnFont, &QPushButton::clicked, this, &TButtonType::FontClick);
    connect(btnIcon, &QPushButton::clicked, this, &TButtonType::IconClick);
    connect(btnClear, &QPushButton::clicked, this, &TButtonType::ClearClick);
    // OK goes through apply, which can refuse and keep the dialog open, rather than straight to
    // accept.
    connect(btnOK, &QPushButton::clicked, this, &TButtonType::apply);
    connect(btnCancel, &QPushButton::clicked, this, &TButtonType::reject);
}

void TButtonType::reject()
{
    // exec resets Cancelled to false, so after exec it tells whether this run ended through Cancel
    // or Escape.
    Cancelled = true;
    QDialog::reject();
}

void TButtonType::SetFunctions(const QStringList& titles)
{
    // Clearing first makes each call replace the list rather than add to it.
    cbFunctions->clear();
    cbFunctions->addItems(titles);
}

void TButtonType::SetValues(const TKeyRecord& values)
{
    // m_values keeps the colour, font and picture, which have no field of their own; Values starts
    // from it and overwrites only the three edited fields.
    m_values = values;
    edTitle->setText(values.Caption);
    // A type outside 0 to 4 shows its nearest end: BtnType 7 selects item 4, and -2 selects item
    // 0.
    cbType->setCurrentIndex(std::clamp(values.BtnType, 0, 4));
    // A function index past the list leaves nothing selected, for example index 5 with three
    // titles, and Values then returns -1 for it.
    cbFunctions->setCurrentIndex(values.FunctionIndex < cbFunctions->count() ? values.FunctionIndex : -1);
}

TKeyRecord TButtonType::Values() const
{
    TKeyRecord v = m_values;
    v.Caption = edTitle->text();
    v.BtnType = cbType->currentIndex();
    v.FunctionIndex = cbFunctions->currentIndex();
    return v;
}

void TButtonType::showPreview()
{
    // The caption is swapped on a copy, so m_values keeps its real caption.
    TKeyRecord look = m_values;
    look.Caption = QStringLiteral("Test");
    Preview->Show(look, 1);
    // The title edit shows its text in the chosen font's name and style, at 8 points in black.
    QFont font = m_values.Font;
    font.setPointSize(8);
    edTitle->setFont(font);
}

// SetValues has to come before exec: m_start is taken from the controls here, and both Changed and
// apply compare against it.
int TButtonType::exec()
{
    Cancelled = false;
    m_start = Values();
    showPreview();
    const int result = QDialog::exec();
    // Changed is worked out however the dialog ended, Cancel included, from whatever the controls
    // hold at that moment.
    Changed = KeyValuesChanged(m_start, Values());
    return result;
}

void TButtonType::closeEvent(QCloseEvent* event)
{
    // The close box applies the values, as OK does.
    event->ignore();
    apply();
}

void TButtonType::apply()
{
    // With no Apply set, OK accepts at once; otherwise Apply gets the values and whether they
    // differ from the start, and a false return keeps the dialog open with focus on the type box.
    if (Apply && !Apply(Values(), KeyValuesChanged(m_start, Values()))) {
        activateWindow();
        cbType->setFocus();
        return;
    }
    done(Accepted);
}

void TButtonType::ColorClick()
{
    const QColor c = QColorDialog::getColor(m_values.Color, this);
    // An invalid colour means the colour dialog was cancelled, so the key keeps its colour.
    if (!c.isValid())
        return;
    m_values.Color = c;
    showPreview();
}

void TButtonType::FontClick()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, m_values.Font, this);
    if (!ok)
        return;
    m_values.Font = f;
    showPreview();
}

void TButtonType::IconClick()
{
    // The filter only narrows what the file dialog lists; LoadPicture takes any file QImage can
    // read.
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(),
        QStringLiteral("All (*.bmp *.ico *.emf *.wmf);;Bitmaps (*.bmp);;Icons (*.ico);;"
                       "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)"));
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        LoadPicture(path);
}

bool TButtonType::LoadPicture(const QString& path)
{
    QImage image(path);
    // A null image covers a missing file, an unknown format and a damaged one alike; the picture
    // then stays as it was.
    if (image.isNull()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The picture %1 cannot be read.").arg(path));
        return false;
    }
    m_values.Picture = image;
    showPreview();
    return true;
}

void TButtonType::ClearClick()
{
    // A null image stands for no picture.
    m_values.Picture = QImage();
    showPreview();
}

// ---- the used keys ------------------------------------------------------

TClipboardfrm::TClipboardfrm(TKeyboardModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(QStringLiteral("Clipboard For Recently Used Keys"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The grid has the geometry of the model's used-key field, and the used keys' caps are placed
    // on it.
    Grid = new TKeyGridView(model.UsedField(), panel);
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(1, 1, 1, 1);
    pl->addWidget(Grid);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(btnClose, 0, Qt::AlignHCenter);
    // The window takes the size of the grid and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Close only hides the window, so it and its caps stay alive and the designer can show it
    // again.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);

    GridPopup = new QMenu(this);
    gpPaste = GridPopup->addAction(QStringLiteral("Paste"));
    // Any button's press records the cell, which the Paste action then uses as its target.
    Grid->OnCellPressed = [this](int col, int row, Qt::MouseButton) {
        m_cellCol = col;
        m_cellRow = row;
    };
    Grid->OnPopup = [this](QPoint global) {
        // Paste is offered only when the model has something to paste and a cell has been pressed.
        gpPaste->setEnabled(m_model.PasteEnabled() && m_cellCol >= 0);
        GridPopup->popup(global);
    };
    connect(gpPaste, &QAction::triggered, this, [this] {
        if (m_cellCol >= 0)
            m_model.PasteIntoUsed(m_cellCol, m_cellRow);
        // The caps are rebuilt after Paste is chosen, even when no cell was set.
        ShowUsedKeys();
    });
}

void TClipboardfrm::ShowUsedKeys()
{
    // deleteLater rather than delete, so a cap whose own event is still being handled is not freed
    // under it.
    for (TPepBtn* b : Keys)
        b->deleteLater();
    Keys.clear();
    const TKeyField field = m_model.UsedField();
    // Each shown place gives an index into UsedKeys and the column and row to draw that key at.
    for (const TKeyboardModel::TUsedPlace& place : m_model.UsedKeysShown()) {
        const TKeyRecord& rec = m_model.UsedKeys()[place.Index];
        auto* cap = new TPepBtn(Grid);
        cap->UsedIndex = place.Index;
        // The cap's size comes from the key's type as well as its cell.
        cap->setGeometry(field.KeyRect(rec.BtnType, place.Col, place.Row));
        cap->Show(rec, 1);
        // The menu is a local one run with exec; choosing Copy passes the cap's UsedIndex to the
        // model.
        cap->OnPopup = [this](TPepBtn* b, QPoint global) {
            QMenu menu;
            QAction* copy = menu.addAction(QStringLiteral("Copy"));
            if (menu.exec(global) == copy)
                m_model.CopyUsedKey(b->UsedIndex);
        };
        cap->show();
        Keys.push_back(cap);
    }
}

// ---- range and orientation dialogs --------------------------------------

TRangeDialog::TRangeDialog(const QString& caption, const QString& group, int cols, int rows, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    Group = new QGroupBox(group, this);
    auto* grid = new QGridLayout(Group);
    // The spin boxes count columns and rows from 1.
    auto spin = [this] {
        auto* s = new QSpinBox(this);
        s->setMinimum(1);
        return s;
    };
    seColFrom = spin();
    seColTo = spin();
    seRowFrom = spin();
    seRowTo = spin();
    grid->addWidget(new QLabel(QStringLiteral("Columns:")), 0, 0);
    grid->addWidget(seColFrom, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("-")), 0, 2);
    grid->addWidget(seColTo, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Rows:")), 1, 0);
    grid->addWidget(seRowFrom, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("-")), 1, 2);
    grid->addWidget(seRowTo, 1, 3);
    // Edits holds the four ends and their limits for a grid of cols by rows; refresh copies them
    // into the spin boxes.
    Edits.Show(cols, rows);
    refresh();
    // Each spin box feeds one TRangeEdits setter through a pointer to member; refresh then
    // rewrites all four boxes, so the limits shown follow what Edits now holds.
    auto hook = [this](QSpinBox* box, void (TRangeEdits::*set)(int)) {
        connect(box, &QSpinBox::valueChanged, this, [this, set](int v) {
            (Edits.*set)(v);
            refresh();
        });
    };
    hook(seColFrom, &TRangeEdits::SetColFrom);
    hook(seColTo, &TRangeEdits::SetColTo);
    hook(seRowFrom, &TRangeEdits::SetRowFrom);
    hook(seRowTo, &TRangeEdits::SetRowTo);
}

void TRangeDialog::refresh()
{
    auto show = [](QSpinBox* from, QSpinBox* to, const TRangeEdits::TPair& p) {
        // Without the blockers, setting the boxes here would fire valueChanged and run the setters
        // and refresh again from inside refresh.
        const QSignalBlocker b1(from), b2(to);
        // Limits go in before values, since QSpinBox clamps a value to the range it has: with
        // ToMin 3, a To of 2 would show as 3.
        from->setMaximum(p.FromMax);
        from->setValue(p.From);
        to->setRange(p.ToMin, p.ToMax);
        to->setValue(p.To);
    };
    show(seColFrom, seColTo, Edits.Cols());
    show(seRowFrom, seRowTo, Edits.Rows());
}

TKeyFillForm::TKeyFillForm(int cols, int rows, QWidget* parent)
    : TRangeDialog(QStringLiteral("Fill With Key"), QStringLiteral("Select Grid Cells To Fill With"), cols, rows,
                   parent)
{
    // The buttons have no parent until the layout puts them into the dialog.
    btnOK = new QPushButton(QStringLiteral("OK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"));
    btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The caller reads the range from Edits only when exec returns Accepted.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TMultiSel::TMultiSel(int cols, int rows, QWidget* parent)
    : TRangeDialog(QStringLiteral("Multi Selelect"), QStringLiteral("Select Keys"), cols, rows, parent)
{
    auto* actions = new QGroupBox(QStringLiteral("Select Action"));
    btnCut = new QPushButton(QStringLiteral("&Cut"));
    btnCopy = new QPushButton(QStringLiteral("C&opy"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"));
    btnClose = new QPushButton(QStringLiteral("C&lose"));
    auto* al = new QHBoxLayout(actions);
    al->addWidget(btnCut);
    al->addWidget(btnCopy);
    al->addWidget(btnDelete);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Group);
    layout->addWidget(actions);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Each action button sets its own flag through a pointer to member and then accepts; Close
    // rejects without setting any.
    auto flag = [this](QPushButton* b, bool TMultiSel::*f) {
        connect(b, &QPushButton::clicked, this, [this, f] {
            this->*f = true;
            accept();
        });
    };
    flag(btnCut, &TMultiSel::Cut);
    flag(btnCopy, &TMultiSel::Copy);
    flag(btnDelete, &TMultiSel::Delete);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TPageSetup::TPageSetup(bool landscape, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Page Orientation"));
    // The dialog stays above other windows while it is open.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    rbPortrait = new QRadioButton(QStringLiteral("Portrait"));
    rbLandscape = new QRadioButton(QStringLiteral("Landscape"));
    (landscape ? rbLandscape : rbPortrait)->setChecked(true);
    btnOK = new QPushButton(QStringLiteral("OK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"));
    btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rbPortrait);
    layout->addWidget(rbLandscape);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // OK is set only by the OK button; Cancel and the close box leave it at its starting value.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        OK = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
