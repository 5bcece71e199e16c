/*
 * Builds the inventory interface's Qt windows as thin views over their behaviour classes.
 * TfrmInvtUpdt wraps an InvtUpdtForm, TfrmChangeFile a ChangeFileForm, and TfrmSelectPoll a
 * TdmInvtUpdate, whose tblUpdatable cursor feeds the grid through a TableModel. Each button
 * handler calls the behaviour's method, then copies the result back into the widgets (showFile,
 * showCurrent, or the line edit's text). InvtUpdtWindows implements the dialogs interface by
 * running these dialogs modally over its parent, with the same file-name setting. The main window
 * is kept single through a guarded pointer, and RegisterInventoryScreens attaches Execute to the
 * exports command.
 */
#include "InvtUpdtFm.h"

#include "Effector.h"
#include "TableModel.h"
#include "WindowPlacement.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace invt_updt_fm {

// A function-local static, so it is made on first use. QPointer turns back to null when the window
// is destroyed (it is deleted on close), which lets Execute build a fresh window next time.
QPointer<TfrmInvtUpdt>& current()
{
    static QPointer<TfrmInvtUpdt> window;
    return window;
}

// Auto-default is off so that, inside a dialog, focusing a button does not make it the Enter
// button. Enter stays on the one button each window marks with setDefault.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace invt_updt_fm

// ---- the dialogs ----------------------------------------------------------------

bool InvtUpdtWindows::BrowseFile(QString& fileName)
{
    // Parented to the caller's window, so the save dialog is modal over it.
    QFileDialog dlg(m_parent);
    dlg.setObjectName(QStringLiteral("dlgSave"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The file is added to, never replaced: no question about an existing one.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setDefaultSuffix(QStringLiteral("DTA"));
    dlg.setNameFilters({QStringLiteral("Pellham Inventory Files (*.DTA)"), QStringLiteral("All Files (*.*)")});
    // Opens the dialog on the name already given; with an empty name it opens wherever the dialog
    // defaults to.
    if (!fileName.isEmpty())
        dlg.selectFile(fileName);
    // On cancel, or when no file was picked, fileName is left unchanged.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    fileName = dlg.selectedFiles().first();
    return true;
}

void InvtUpdtWindows::ChangeFile()
{
    // exec's result is not needed. On OK the dialog itself stores the name in the setting, and
    // callers read the setting again afterwards.
    TfrmChangeFile fm(m_setting, *this, m_parent);
    fm.exec();
}

void InvtUpdtWindows::SelectPoll(const QString& fileName)
{
    // The dialog opens its tables in its constructor and closes them in its destructor, so they
    // are open only while exec runs.
    TfrmSelectPoll fm(fileName, m_setting, *this, m_parent);
    fm.exec();
}

// ---- TfrmInvtUpdt -----------------------------------------------------------------

TfrmInvtUpdt::TfrmInvtUpdt(QWidget* parent, IInvtFileName* setting, IInvtUpdtDialogs* dialogs)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmInvtUpdt"));
    setWindowTitle(QStringLiteral("Corvane Interface To Pellham Inventory"));
    setAttribute(Qt::WA_DeleteOnClose);
    // When no setting is passed in, the window owns one. m_ownSetting and m_windows are declared
    // before m_form, so they are destroyed after the form that holds references to them.
    if (!setting) {
        m_ownSetting = std::make_unique<SettingsInvtFileName>();
        setting = m_ownSetting.get();
    }
    if (!dialogs) {
        // The real dialogs take the same setting, so Change File Name writes where the form reads.
        m_windows = std::make_unique<InvtUpdtWindows>(this, *setting);
        dialogs = m_windows.get();
    }
    m_form = std::make_unique<InvtUpdtForm>(*setting, *dialogs);

    auto* label = new QLabel(QStringLiteral("Output File"), this);
    edtOutFile = new QLineEdit(this);
    edtOutFile->setObjectName(QStringLiteral("edtOutFile"));
    // Read-only: the name changes only through Change File.
    edtOutFile->setReadOnly(true);
    label->setBuddy(edtOutFile);
    btnOutput = invt_updt_fm::button(this, "btnOutput", QStringLiteral("&Select Poll"));
    Button1 = invt_updt_fm::button(this, "Button1", QStringLiteral("&Change File"));
    // Enter in the window runs Select Poll.
    btnOutput->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOutput);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edtOutFile);
    layout->addLayout(buttons);
    layout->addStretch(1);
    resize(460, 120);

    connect(btnOutput, &QPushButton::clicked, this, [this] { m_form->btnOutputClick(); });
    // Change File may have stored a new name, so the box is refilled from the form.
    connect(Button1, &QPushButton::clicked, this, [this] {
        m_form->Button1Click();
        showFile();
    });
    // Runs after the widgets exist so showFile can fill the box. When no file is kept, FormCreate
    // may itself show Change File Name; false leaves Created() false.
    m_created = m_form->FormCreate();
    showFile();
}

TfrmInvtUpdt::~TfrmInvtUpdt() = default;

void TfrmInvtUpdt::showFile()
{
    edtOutFile->setText(m_form->OutFile());
    edtOutFile->setCursorPosition(0);
}

void TfrmInvtUpdt::Execute(QWidget* parent)
{
    // An existing window is only brought forward; otherwise a new top-level window is made with no
    // parent, so it does not close with the caller.
    QPointer<TfrmInvtUpdt>& window = invt_updt_fm::current();
    if (!window) {
        auto* fm = new TfrmInvtUpdt(nullptr);
        // Never shown, so it is deleted directly; WA_DeleteOnClose only acts on a close.
        if (!fm->Created()) {
            delete fm;
            return;
        }
        window = fm;
        if (parent)
            fm->move(parent->geometry().center() - fm->rect().center());
        else
            CentreOnScreen(*fm);
    }
    // Raise and activate as well, so an existing window hidden behind others comes to the front.
    window->show();
    window->raise();
    window->activateWindow();
}

TfrmInvtUpdt* TfrmInvtUpdt::Current()
{
    // Null after the window has been closed and deleted.
    return invt_updt_fm::current().data();
}

// ---- TfrmChangeFile -----------------------------------------------------------------

TfrmChangeFile::TfrmChangeFile(IInvtFileName& setting, IInvtUpdtDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_form(setting, dialogs)
{
    setObjectName(QStringLiteral("frmChangeFile"));
    setWindowTitle(QStringLiteral("Change File Name"));
    auto* label = new QLabel(QStringLiteral("&Output File"), this);
    edtOutFile = new QLineEdit(this);
    edtOutFile->setObjectName(QStringLiteral("edtOutFile"));
    edtOutFile->setMinimumWidth(320);
    label->setBuddy(edtOutFile);
    btnBrowse = invt_updt_fm::button(this, "btnBrowse", QStringLiteral("&Browse"));
    btnOK = invt_updt_fm::button(this, "btnOK", QStringLiteral("OK"));
    btnCancel = invt_updt_fm::button(this, "btnCancel", QStringLiteral("Cancel"));
    btnOK->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(edtOutFile, 1);
    row->addWidget(btnBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addLayout(buttons);

    // Keeps the form's OutFile equal to the box at every keystroke.
    connect(edtOutFile, &QLineEdit::textChanged, this, [this](const QString& text) { m_form.OutFile = text; });
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        m_form.btnBrowseClick();
        // The browsed name goes back into the box; setText fires textChanged, which stores the
        // same value in the form again.
        edtOutFile->setText(m_form.OutFile);
    });
    connect(btnOK, &QPushButton::clicked, this, &TfrmChangeFile::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmChangeFile::btnOKClick()
{
    // Takes the box's text once more before the check, so the form decides on exactly what is
    // shown.
    m_form.OutFile = edtOutFile->text();
    // True means the name is stored and the dialog closes with OK. On false the form has already
    // shown its warning, so the dialog stays open with the focus back in the box.
    if (m_form.btnOKClick()) {
        accept();
        return;
    }
    edtOutFile->setFocus();
}

// ---- TfrmSelectPoll -------------------------------------------------------------------

TfrmSelectPoll::TfrmSelectPoll(const QString& fileName, IInvtFileName& setting, IInvtUpdtDialogs& dialogs,
                               QWidget* parent)
    : QDialog(parent), m_dm(std::make_unique<TdmInvtUpdate>(setting, dialogs))
{
    setObjectName(QStringLiteral("frmSelectPoll"));
    setWindowTitle(QStringLiteral("Select Poll"));
    // The tables must be open before the model is built, since the grid's visible columns come
    // from tblUpdatable's field names.
    m_dm->OpenTables();

    auto* toFile = new QLabel(QStringLiteral("To File:"), this);
    lblFile = new QLabel(fileName, this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model reads the cursor directly; it must not outlive the tables (see the destructor).
    m_model = new TableModel(&m_dm->tblUpdatable, this);
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->setFixedWidth(14);
    QHeaderView* header = DBGrid1->horizontalHeader();
    // Only the GridColumns fields are shown, in that order; all other fields are hidden.
    ShowFieldColumns(*DBGrid1, m_dm->tblUpdatable.FieldNames(), TdmInvtUpdate::GridColumns());
    DBGrid1->resizeColumnsToContents();
    header->setStretchLastSection(true);

    btnOk = invt_updt_fm::button(this, "btnOk", QStringLiteral("OK"));
    Button1 = invt_updt_fm::button(this, "Button1", QStringLiteral("&Update All"));
    btnCancel = invt_updt_fm::button(this, "btnCancel", QStringLiteral("Cancel"));
    btnOk->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(toFile);
    top->addWidget(lblFile, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(Button1);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(520, 340);

    // Handing a poll over takes it out of Updatable, so the grid is moved back onto the cursor's
    // current row.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        m_dm->btnOkClick();
        showCurrent();
    });
    // A double click does the same as OK.
    connect(DBGrid1, &QTableView::doubleClicked, btnOk, &QPushButton::click);
    connect(Button1, &QPushButton::clicked, this, [this] {
        m_dm->Button1Click();
        showCurrent();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // When the user moves the grid's row, the cursor follows. The equality check skips the move
    // when the change came from showCurrent itself.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (now.isValid() && now.row() != m_model->CurrentRow())
            m_model->SetCurrentRow(now.row());
    });
    showCurrent();
}

TfrmSelectPoll::~TfrmSelectPoll()
{
    // The grid lets go of the cursor before the tables close.
    DBGrid1->setModel(nullptr);
    // Deleted here, not left to Qt's parent ownership: children are deleted only in the QObject
    // destructor, which runs after m_dm's tables are gone.
    delete m_model;
    m_model = nullptr;
    m_dm.reset();
}

void TfrmSelectPoll::showCurrent()
{
    // CurrentRow is negative when nothing is listed; the grid is then left as it is.
    const int row = m_model->CurrentRow();
    if (row >= 0)
        DBGrid1->setCurrentIndex(m_model->index(row, DBGrid1->horizontalHeader()->logicalIndex(0)));
}

// ---- the command ------------------------------------------------------------------------

void RegisterInventoryScreens()
{
    // Execute does not block; the command returns while the window stays open.
    RegisterEffectorScreen(TEffectorCommand::DoExports, [](QWidget* parent) { TfrmInvtUpdt::Execute(parent); });
}
