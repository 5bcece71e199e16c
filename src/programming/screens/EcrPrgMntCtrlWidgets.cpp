// The control screen TFrmEcrPrgMntCtrl and the one-row screen
// TFrmEcrPrgMntCtrlDtl (EcrPrgMntWidgets.h).

#include "EcrPrgMntWidgets.h"

#include "HelpWindow.h"
#include "LeaveCheck.h"
#include "ScreenFit.h"
#include "UiServices.h"
#include "WindowTeardown.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

// ---- TFrmEcrPrgMntCtrl ----

TFrmEcrPrgMntCtrl::TFrmEcrPrgMntCtrl(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::make_unique<PrgCtrlScreen>(table, prg), parent)
{
}

TFrmEcrPrgMntCtrl::TFrmEcrPrgMntCtrl(std::unique_ptr<PrgCtrlScreen> screen, QWidget* parent)
    : QDialog(parent), m_screen(std::move(screen))
{
    build();
}

TFrmEcrPrgMntCtrl::~TFrmEcrPrgMntCtrl()
{
    // The screen's behaviour goes before its controls, and a control that
    // loses the focus as the window hides or goes would still reach it.
    EndWindowHandlers(*this);
}

void TFrmEcrPrgMntCtrl::build()
{
    using EcrPrgMntWidgets::button;
    using EcrPrgMntWidgets::shortcut;
    setObjectName(QStringLiteral("FrmEcrPrgMntCtrl"));
    setWindowTitle(m_screen->Caption());
    auto* v = new QVBoxLayout(this);
    m_body = new QWidget(this);
    v->addWidget(m_body, 1);
    PnlCtrl = new QWidget(this);
    auto* bar = new QHBoxLayout(PnlCtrl);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    btnOK = button(PnlCtrl, bar, QStringLiteral("&OK"), "btnOK");
    btnCancel = button(PnlCtrl, bar, QStringLiteral("C&ancel"), "btnCancel");
    btnExport = button(PnlCtrl, bar, QStringLiteral("&Export"), "btnExport");
    btnImport = button(PnlCtrl, bar, QStringLiteral("&Import"), "btnImport");
    btnPrint = button(PnlCtrl, bar, QStringLiteral("P&rint"), "btnPrint");
    btnHelp = button(PnlCtrl, bar, QStringLiteral("&Help"), "btnHelp");
    v->addWidget(PnlCtrl);
    // A click on OK or Cancel leaves the focus in the control being typed in:
    // OK runs the control's check of leaving itself (leftFocused), once, and
    // Cancel drops what was typed, refused or not.
    btnOK->setFocusPolicy(Qt::TabFocus);
    btnCancel->setFocusPolicy(Qt::TabFocus);

    PrgCtrlScreen* s = m_screen.get();
    auto ok = [this, s] {
        if (!leftFocused())
            return;
        act([this, s] {
            saveControls();
            s->OkClick(0);
        });
    };
    auto exportFn = [this, s] {
        if (leftFocused())
            act([s] { s->ExportShortcut(); });
    };
    auto importFn = [this, s] {
        if (!leftFocused())
            return;
        act([s] { s->ImportShortcut(); });
        activate();
    };
    connect(btnOK, &QPushButton::clicked, this, ok);
    connect(btnCancel, &QPushButton::clicked, this, [this, s] { act([s] { s->CancelClick(); }); });
    connect(btnExport, &QPushButton::clicked, this, exportFn);
    connect(btnImport, &QPushButton::clicked, this, importFn);
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintFormImage(this); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpWindow(PrgScreenHelpTopic(*this)); });
    s->OnClose = [this] { close(); };

    // The invisible menu: Ctrl on the control screen (the detail screen
    // moves these to Alt, see TFrmEcrPrgMntCtrlDtl).
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_O), ok);
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_A), [this, s] { act([s] { s->CancelClick(); }); });
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_R), [this] { PrintFormImage(this); });
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_H), [this] { ShowHelpWindow(PrgScreenHelpTopic(*this)); });
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_E), exportFn);
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_I), importFn);
    bindHelpKey();
}

void TFrmEcrPrgMntCtrl::bindHelpKey()
{
    // F1 does what the Help button does.
    EcrPrgMntWidgets::shortcut(this, QKeySequence(Qt::Key_F1), [this] { btnHelp->click(); });
}

void TFrmEcrPrgMntCtrl::act(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        Ui().ShowMessage(ExceptionMessage(e));
    }
}

bool TFrmEcrPrgMntCtrl::leftFocused()
{
    // The check runs as when the user leaves the control; it tells its own
    // refusal and puts the focus back, and nothing is saved.
    return LeaveFocusedControl(*this);
}

void TFrmEcrPrgMntCtrl::saveControls()
{
    // A cell still being edited (OK pressed with Ctrl+O, say) gives its text
    // to the grid first, as leaving the cell would.
    for (QAbstractItemView* view : m_body->findChildren<QAbstractItemView*>())
        CommitCellEditor(*view);
    if (SaveControls)
        SaveControls();
}

void TFrmEcrPrgMntCtrl::activate()
{
    act([this] { m_screen->Activate(); });
    if (LoadControls)
        LoadControls();
}

void TFrmEcrPrgMntCtrl::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        m_screen->Reopened();
    activate();
    // Too large for the screen: the body scrolls, the button bar stays in view.
    if (!e->spontaneous())
        FitOnScreen(*this, *m_body);
    if (!m_tabsOrdered) {
        m_tabsOrdered = true;
        orderTabs();
    }
}

void TFrmEcrPrgMntCtrl::orderTabs()
{
    // A derived screen makes its controls after the button bar, so the chain
    // of creation would begin with OK.
    auto tabStop = [](QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; };
    QWidget* lastOfBody = nullptr;
    QWidget* firstOfBody = nullptr;
    QList<QWidget*> bar;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (!tabStop(w))
            continue;
        if (PnlCtrl->isAncestorOf(w)) { // a screen may have moved the bar into its body
            bar << w;
        } else if (m_body->isAncestorOf(w)) {
            lastOfBody = w;
            if (!firstOfBody && w->isEnabled() && w->isVisibleTo(this))
                firstOfBody = w;
        }
    }
    if (!lastOfBody)
        return;
    for (QWidget* b : bar) {
        QWidget::setTabOrder(lastOfBody, b);
        lastOfBody = b;
    }
    if (firstOfBody)
        firstOfBody->setFocus(Qt::TabFocusReason);
}

void TFrmEcrPrgMntCtrl::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Cancel)) {
        // Not QDialog's reject, which hides the window with the row still in edit.
        btnCancel->click();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Enter presses the focused button; in a control it is OK, unless
        // the control runs an Enter of its own (a search box).
        QWidget* focused = focusWidget();
        if (qobject_cast<QPushButton*>(focused) || qobject_cast<QToolButton*>(focused))
            static_cast<QAbstractButton*>(focused)->click();
        else if (!focused || !focused->property(kOwnsEnter).toBool())
            btnOK->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmEcrPrgMntCtrl::closeEvent(QCloseEvent* e)
{
    // The close box does what OK does; a check that refuses keeps the window
    // open, also one that refuses by raising (a text that is no number).
    if (!m_screen->CloseRequested() && isVisible() && !leftFocused()) {
        e->ignore();
        return;
    }
    bool canClose = false;
    act([this, &canClose] {
        if (!m_screen->CloseRequested())
            saveControls();
        canClose = m_screen->CanClose();
    });
    if (!canClose) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// ---- TFrmEcrPrgMntCtrlDtl ----

TFrmEcrPrgMntCtrlDtl::TFrmEcrPrgMntCtrlDtl(TableCursor& table, tEcrPrg* prg, QWidget* parent)
    : TFrmEcrPrgMntCtrlDtl(std::make_unique<PrgDetailScreen>(table, prg), parent)
{
}

TFrmEcrPrgMntCtrlDtl::TFrmEcrPrgMntCtrlDtl(std::unique_ptr<PrgDetailScreen> screen, QWidget* parent)
    : TFrmEcrPrgMntCtrl(std::move(screen), parent)
{
    m_detail = static_cast<PrgDetailScreen*>(&Screen());
    build();
}

void TFrmEcrPrgMntCtrlDtl::build()
{
    using EcrPrgMntWidgets::shortcut;
    setObjectName(QStringLiteral("FrmEcrPrgMntCtrlDtl"));
    btnExport->setVisible(false);
    btnImport->setVisible(false);
    // The caption-bar arrows: tool buttons at the right of the button bar.
    auto* bar = static_cast<QHBoxLayout*>(PnlCtrl->layout());
    btnPrev = new QToolButton(PnlCtrl);
    btnPrev->setArrowType(Qt::LeftArrow);
    btnPrev->setToolTip(QStringLiteral("Previous record  Ctrl P"));
    btnNext = new QToolButton(PnlCtrl);
    btnNext->setArrowType(Qt::RightArrow);
    btnNext->setToolTip(QStringLiteral("Next record  Ctrl N"));
    bar->addWidget(btnPrev);
    bar->addWidget(btnNext);
    PrgDetailScreen* d = m_detail;
    // The keys that store the row (the arrows, Next, Prev, First, Last,
    // Save) leave the control as leaving it would, give the controls to the
    // row, and run OK's checks before they store or move (`fn`, true when it
    // moved: the controls show the row then). A refusal leaves the controls
    // as they are, the refused text in its control with the focus.
    auto store = [this](const std::function<bool()>& fn) {
        if (!leftFocused())
            return;
        bool moved = false;
        act([this, &fn, &moved] {
            saveControls();
            moved = fn();
        });
        if (moved && LoadControls)
            LoadControls();
    };
    auto step = [store, d](bool next) {
        store([d, next] { return next ? d->NextButtonClick() : d->PrevButtonClick(); });
    };
    // A click runs only when released on the button (QToolButton's rule).
    connect(btnNext, &QToolButton::clicked, this, [step] { step(true); });
    connect(btnPrev, &QToolButton::clicked, this, [step] { step(false); });

    // The detail screen's shortcuts replace the control screen's Ctrl keys.
    for (QShortcut* s : findChildren<QShortcut*>())
        delete s;
    auto reload = [this](const std::function<void()>& fn) {
        act(fn);
        if (LoadControls)
            LoadControls();
    };
    // Alt+O, Alt+A, Alt+R and Alt+H are the buttons' own mnemonics ("&OK",
    // "C&ancel", "P&rint", "&Help"): a second shortcut on the same keys
    // would make both ambiguous, and neither would run.
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_N), [step] { step(true); });
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_P), [step] { step(false); });
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_C), [reload, d] { reload([d] { d->CancelRowClick(); }); });
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_D), [reload, d] { reload([d] { d->DeleteClick(); }); });
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_F), [store, d] { store([d] { return d->FirstClick(); }); });
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_L), [store, d] { store([d] { return d->LastClick(); }); });
    // Save moves nowhere: the controls keep what they show.
    shortcut(this, QKeySequence(Qt::CTRL | Qt::Key_S), [store, d] {
        store([d] {
            d->SaveClick();
            return false;
        });
    });
    bindHelpKey();
}

void TFrmEcrPrgMntCtrlDtl::closeEvent(QCloseEvent* e)
{
    TFrmEcrPrgMntCtrl::closeEvent(e);
    // Hidden, not freed: the owning grid frees it.
}
