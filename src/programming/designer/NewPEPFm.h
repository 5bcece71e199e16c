#pragma once
// The keyboard layout designer's windows, thin views over TKeyboardModel:
// the designer TKeyboard ("Keyboard"), the key cap TPepBtn, the key property
// dialog TButtonType ("Button Type"), the used-keys window TClipboardfrm
// ("Clipboard For Recently Used Keys"), the fill and range dialogs
// TKeyFillForm ("Fill With Key") and TMultiSel ("Multi Selelect"), and the
// page orientation dialog TPageSetup ("Page Orientation").

#include "NewPEP.h"

#include <QDialog>
#include <QFrame>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

// A key cap: its face colour, the picture stretched over it and the caption
// word-wrapped in the middle, in the key's font; a word wider than the cap
// is broken, and the font made smaller where the lines would be taller than
// the cap, so that the whole caption shows.
class TPepBtn : public QFrame {
public:
    explicit TPepBtn(QWidget* parent = nullptr);
    TKeyRecord Props;
    int BaseFontSize = 8;           // the font's size at zoom level 1
    TDesignerKey* Key = nullptr;    // the designer's key it shows, if any
    int UsedIndex = -1;             // the used key it shows, if any
    // Shows the record at the zoom factor (the font scaled with it).
    void Show(const TKeyRecord& props, int zoomFactor);

    std::function<void(TPepBtn*, QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;
    std::function<void(TPepBtn*)> OnDblClick;
    std::function<void(TPepBtn*, QPoint)> OnPopup;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_zoom = 1;
};

// A grid of key cells: white, with grid lines, at the zoom factor; the key
// caps are its children.
class TKeyGridView : public QWidget {
public:
    TKeyGridView(const TKeyField& field, QWidget* parent = nullptr);
    void SetZoom(int factor);
    int Zoom() const { return m_zoom; }
    const TKeyField& Field() const { return m_field; }
    // The cell under a point of the view; false outside the cells.
    bool CellAt(QPoint p, int& col, int& row) const { return m_field.CellAt(p / m_zoom, col, row); }

    std::function<void(int col, int row, Qt::MouseButton)> OnCellPressed;
    std::function<void(QPoint global)> OnPopup;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TKeyField m_field;
    int m_zoom = 1;
};

// The key property dialog "Button Type", made once by the designer and used
// for every key. Cancel sets Cancelled; OK and the close box apply: through
// Apply when it is set, and the dialog closes only when Apply takes the
// values (a key refused where it stands leaves the dialog open with what
// was typed).
class TButtonType : public QDialog {
    Q_OBJECT
public:
    explicit TButtonType(QWidget* parent = nullptr);
    // The function titles, then the values to show.
    void SetFunctions(const QStringList& titles);
    void SetValues(const TKeyRecord& values);
    TKeyRecord Values() const;
    bool Cancelled = false;
    bool Changed = false;
    std::function<bool(const TKeyRecord& values, bool changed)> Apply;
    int exec() override;
    // Escape, as Cancel.
    void reject() override;

    QLineEdit* edTitle;
    QComboBox *cbType, *cbFunctions;
    QPushButton *btnColor, *btnFont, *btnIcon, *btnClear, *btnOK, *btnCancel;
    TPepBtn* Preview;

    void ColorClick();
    void FontClick();
    void IconClick();
    // Loads the picture from a file; false (and a message) when it cannot be read.
    bool LoadPicture(const QString& path);
    void ClearClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showPreview();
    // OK and the close box: the values applied, or the dialog left open.
    void apply();
    TKeyRecord m_values, m_start;
};

// The used keys on a 13 x 7 grid; "Copy" on one of them makes it the
// designer's copied key, "Paste" on the grid pastes the copied keys at the
// cell last pressed. "&Close" and the close box only hide it.
class TClipboardfrm : public QDialog {
    Q_OBJECT
public:
    TClipboardfrm(TKeyboardModel& model, QWidget* parent = nullptr);
    // Draws the model's key caps of the window.
    void ShowUsedKeys();
    TKeyGridView* Grid;
    std::vector<TPepBtn*> Keys;
    QPushButton* btnClose;
    // The grid's pop-up and its one item.
    QMenu* GridPopup;
    QAction* gpPaste;

private:
    TKeyboardModel& m_model;
    int m_cellCol = -1, m_cellRow = -1; // the cell last pressed, -1 before any
};

// The two range dialogs: "Columns:" and "Rows:" from - to, with the range
// rules of TRangeEdits.
class TRangeDialog : public QDialog {
    Q_OBJECT
public:
    TRangeDialog(const QString& caption, const QString& group, int cols, int rows, QWidget* parent);
    TRangeEdits Edits;
    QGroupBox* Group;
    QSpinBox *seColFrom, *seColTo, *seRowFrom, *seRowTo;

private:
    void refresh();
};

class TKeyFillForm : public TRangeDialog {
    Q_OBJECT
public:
    TKeyFillForm(int cols, int rows, QWidget* parent = nullptr);
    QPushButton *btnOK, *btnCancel;
};

class TMultiSel : public TRangeDialog {
    Q_OBJECT
public:
    TMultiSel(int cols, int rows, QWidget* parent = nullptr);
    bool Cut = false, Copy = false, Delete = false;
    QPushButton *btnCut, *btnCopy, *btnDelete, *btnClose;
};

class TPageSetup : public QDialog {
    Q_OBJECT
public:
    explicit TPageSetup(bool landscape, QWidget* parent = nullptr);
    bool OK = false;
    QRadioButton *rbPortrait, *rbLandscape;
    QPushButton *btnOK, *btnCancel;
};

// The designer window. Closing it writes the layout back (there is no cancel).
class TKeyboard : public QDialog {
    Q_OBJECT
public:
    // `prompts` answers the refusals and the confirmation (nullptr: message boxes).
    TKeyboard(const TKeyboardShape& shape, const TFunctionKeyList& functionKeys, TLayoutList& layout,
              IKeyboardPrompts* prompts = nullptr, QWidget* parent = nullptr);
    ~TKeyboard() override;

    TKeyboardModel& Model() { return *m_model; }
    TKeyGridView* GridView(int grid) const { return m_grids[grid]; }
    // The key cap that shows a key.
    TPepBtn* KeyCap(const TDesignerKey* key) const;
    TButtonType* KeyDialog() const { return m_props; }
    TClipboardfrm* UsedKeysWindow() const { return m_usedWindow; }

    QAction *actMultiSelect, *actClearAll, *actViewUsedKeys, *actZoomIn, *actZoomOut, *actGrids, *actOrientation,
        *actPrint;
    QMenu *KeyPopup, *GridPopup;
    QAction *kpCopy, *kpPaste, *kpDelete, *kpModify, *kpFill, *kpSpecialFill, *kpSpecialPaste;
    QAction *gpPaste, *gpSpecialPaste;

    // What the mouse and menus do.
    void CellClicked(int grid, int col, int row);
    void ShowModify(TDesignerKey* key);
    void FillWithKey(TDesignerKey* key, bool special);
    void MultiSelect();
    void ClearAll();
    void PageOrientation();
    // "&Print": "You have no printers installed." without a printer, else
    // the print dialog.
    void Print();
    // Prints on a printer (or a PDF printer) without asking.
    void PrintOn(QPrinter& printer);

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void fitToKeyboard();
    void keyPressed(TPepBtn* cap, QMouseEvent* e);
    void keyMoved(TPepBtn* cap, QMouseEvent* e);
    void keyReleased(TPepBtn* cap, QMouseEvent* e);
    void keyPopup(TPepBtn* cap, QPoint global);
    // The key dialog shown, its values applied when OK or its close box is pressed.
    void editKey(std::function<bool(const TKeyRecord&, bool)> apply);

    std::unique_ptr<IKeyboardPrompts> m_ownPrompts;
    std::unique_ptr<TKeyboardModel> m_model;
    QStringList m_functions;
    TLayoutList& m_layout;
    std::vector<TKeyGridView*> m_grids;
    std::vector<TPepBtn*> m_caps;
    QScrollArea* m_scroll;
    QWidget* m_panels = nullptr;
    int m_shownZoom = 0;
    TButtonType* m_props;
    TClipboardfrm* m_usedWindow;
    TDesignerKey* m_pressed = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
    bool m_written = false;
};

// The designer behind TPEP::ShowKeyboard: installed by RegisterKeyboardDesigner.
class TKeyboardWindows : public IKeyboardDesigner {
public:
    void ShowKeyboard(const TKeyboardShape& shape, const TFunctionKeyList& functionKeys,
                      TLayoutList& layout) override;
};
// Installs the designer window as the keyboard designer; answers the one it replaced.
IKeyboardDesigner* RegisterKeyboardDesigner();
