/*
 * Implements the shared id list and its dialog. IIdList keeps a sorted id list and a selection
 * index that subclass operations update through the protected helpers. TIdListDialog turns each
 * button or double click into one of those operations, runs it through ScreenAction or
 * ScreenCheck, then Refresh copies the ids and selection back into the widget. IdAccepted and
 * EditUntilStored are the id check and store-retry loop the editors share.
 */
#include "IdListDialog.h"

#include "Database.h"
#include "EcrPickers.h"
#include "GlobalValues.h"
#include "InputGuards.h"
#include "OdbMisc.h"
#include "ReportPreview.h"
#include "RuvelloApplication.h"
#include "ScreenAction.h"
#include "UiServices.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// ---- IIdList --------------------------------------------------------------

void IIdList::SetIds(const QStringList& ids)
{
    // Any previous selection is lost; a non-empty list starts on row 0.
    m_ids = ListBoxSorted(ids);
    m_selected = m_ids.isEmpty() ? -1 : 0;
}

void IIdList::ListNew(const QString& id)
{
    m_ids << id;
    m_ids = ListBoxSorted(m_ids);
    // The list is resorted after appending, so the index is looked up again; indexOf takes the
    // first exact match.
    m_selected = int(m_ids.indexOf(id));
}

void IIdList::ReplaceSelected(const QString& id, bool resort)
{
    if (m_selected < 0)
        return;
    m_ids[m_selected] = id;
    if (resort) {
        m_ids = ListBoxSorted(m_ids);
        // After resorting, the old index may name a different id, so the selection is cleared
        // instead.
        m_selected = -1;
    }
}

void IIdList::RemoveSelected()
{
    if (m_selected < 0)
        return;
    m_ids.removeAt(m_selected);
    m_selected = -1;
}

bool IdAccepted(const QString& kind, const QString& id, const QString& current, const QStringList& idsInUse)
{
    // StorableText reports its own refusal; only a storable id goes on to the empty and in-use
    // checks.
    if (!StorableText(kind + QStringLiteral(" ID"), id))
        return false;
    if (id.isEmpty()) {
        Ui().MessageDlg(kind + QStringLiteral(" ID required"), TMsgDlgType::mtWarning, mbOK, mrOk);
        return false;
    }
    // Compared as stored.
    if (StoredForm(id) != current && idsInUse.contains(StoredForm(id), Qt::CaseInsensitive)) {
        // Reached only when the stored form differs from `current`, so an unchanged id never
        // collides with its own entry in idsInUse.
        Ui().ShowMessage(QStringLiteral("This %1 Id is already in use.").arg(kind));
        return false;
    }
    return true;
}

bool EditUntilStored(const std::function<bool()>& edit, const std::function<void()>& store,
                     const std::function<void(const Exception& error)>& failed)
{
    // Each failed store leads to another call of `edit`; the loop ends only when `edit` answers
    // false, throws EUserAbort, or `store` succeeds.
    for (;;) {
        try {
            if (!edit())
                return false;
        } catch (const EUserAbort&) {
            return false;
        }
        try {
            store();
            return true;
        } catch (const Exception& e) {
            // dynamic_cast tests the thrown object's real type: only key violations and database
            // errors are retried, and any other Exception leaves the loop rethrown.
            if (!dynamic_cast<const EOdbKeyViolation*>(&e) && !dynamic_cast<const EDatabaseError*>(&e))
                throw;
            failed(e);
        }
    }
}

// ---- widgets --------------------------------------------------------------

void FillListWidget(QListWidget& list, const QStringList& lines, int selected)
{
    // The blocker suppresses currentRowChanged while clear, addItems and setCurrentRow run, so
    // their intermediate rows never reach IIdList::SetSelected.
    const QSignalBlocker quiet(list);
    list.clear();
    list.addItems(lines);
    list.setCurrentRow(selected);
    // With -1 no row is current; clearSelection also removes any highlighted item.
    if (selected < 0)
        list.clearSelection();
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, Enter in the dialog does not press this button.
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

TIdListDialog::TIdListDialog(IIdList& list, const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent), m_list(list), m_listWidget(new QListWidget(this)), m_buttons(new QVBoxLayout),
      m_below(new QVBoxLayout)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    m_listWidget->setObjectName(QStringLiteral("lbIds"));
    m_listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listWidget->setMinimumSize(230, 240);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_listWidget, 0, 0);
    grid->addLayout(m_buttons, 0, 1);
    grid->addLayout(m_below, 1, 0, 1, 2);
    m_buttons->addStretch();
    // Every user row change goes to SetSelected, which turns an out-of-range row into -1.
    connect(m_listWidget, &QListWidget::currentRowChanged, this, [this](int row) { m_list.SetSelected(row); });
    ClickGuard::Install(*m_listWidget);
    connect(m_listWidget, &QListWidget::itemDoubleClicked, this, [this] {
        // When the double click does not close the window, Refresh shows any change that Choose or
        // DoubleClick made.
        closeWhen([this] { return m_list.DoubleClick(); });
        Refresh();
    });
}

QPushButton* TIdListDialog::add(QPushButton* button)
{
    // Inserting at count() - 1 puts each button before the trailing stretch, so buttons stack at
    // the top in the order they are added.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

QPushButton* TIdListDialog::AddOperation(const char* name, const QString& caption, const QString& hint,
                                         void (IIdList::*op)())
{
    QPushButton* b = add(NewButton(this, name, caption, hint));
    // The member pointer is called on m_list, so virtual dispatch runs the subclass's Add, Edit,
    // Duplicate or Delete.
    connect(b, &QPushButton::clicked, this, [this, op] { act([this, op] { (m_list.*op)(); }); });
    return b;
}

QPushButton* TIdListDialog::AddSelect(const QString& hint)
{
    QPushButton* b = add(NewButton(this, "btnSelect", QStringLiteral("&Select"), hint));
    connect(b, &QPushButton::clicked, this, [this] { closeWhen([this] { return m_list.Choose(); }); });
    return b;
}

QPushButton* TIdListDialog::AddListing(const char* name, const QString& caption, const QString& hint)
{
    QPushButton* b = add(NewButton(this, name, caption, hint));
    connect(b, &QPushButton::clicked, this, [this] {
        act([this] {
            // The report is owned here and lives until the preview returns.
            std::unique_ptr<Report> listing = m_list.Listing();
            PreviewReport(*listing, this);
        });
    });
    return b;
}

QPushButton* TIdListDialog::AddHelp(const QString& topic)
{
    QPushButton* b = add(NewButton(this, "btnHelp", QStringLiteral("&Help")));
    connect(b, &QPushButton::clicked, this, [topic] { ShowHelpTopic(topic); });
    return b;
}

QPushButton* TIdListDialog::AddCancel()
{
    QPushButton* b = add(NewButton(this, "btnCancel", QStringLiteral("&Cancel")));
    connect(b, &QPushButton::clicked, this, &TIdListDialog::reject);
    return b;
}

void TIdListDialog::Refresh()
{
    FillListWidget(*m_listWidget, m_list.Ids(), m_list.Selected());
}

void TIdListDialog::reject()
{
    // Cancel clears the chosen object before the window closes, for the Cancel button and for any
    // other path that rejects the dialog.
    m_list.Cancel();
    done(mrCancel);
}

void TIdListDialog::act(const std::function<void()>& work)
{
    ScreenAction(work);
    // Refresh always follows the work, so the widget matches the list even after a failed
    // operation.
    Refresh();
}

void TIdListDialog::closeWhen(const std::function<bool()>& choose)
{
    // Only a true answer closes with OK; otherwise the window stays open on the list.
    if (ScreenCheck(choose))
        done(mrOk);
}
