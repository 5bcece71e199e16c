#pragma once
// What the machine, script and schedule lists share. IIdList is the
// behaviour: the ids shown, the selected row, and the operations every list
// offers (add, edit, duplicate, delete, choose, the listing). TIdListDialog
// is the window over one: the ids on the left, a column of buttons on the
// right, room below for more controls. Each button's work runs guarded (a
// failure is shown by the global error handler) and the list is shown again
// afterwards.

#include "ReportEngine.h"
#include "SysUtils.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QGridLayout;
class QListWidget;
class QPushButton;
class QVBoxLayout;

class IIdList {
public:
    virtual ~IIdList() = default;

    const QStringList& Ids() const { return m_ids; }
    // The selected row (0-based), -1 for none.
    int Selected() const { return m_selected; }
    void SetSelected(int row) { m_selected = row >= 0 && row < m_ids.size() ? row : -1; }
    QString SelectedId() const { return m_selected >= 0 ? m_ids[m_selected] : QString(); }

    virtual void Add() = 0;
    virtual void Edit() = 0;
    virtual void Duplicate() = 0;
    virtual void Delete() = 0;
    // "&Select": True when the window is to close with OK.
    virtual bool Choose() = 0;
    // A double click; by default as "&Select".
    virtual bool DoubleClick() { return Choose(); }
    // "&Cancel": nothing chosen.
    virtual void Cancel() = 0;
    // The printed listing of the list as it stands.
    virtual std::unique_ptr<Report> Listing() const = 0;

protected:
    // Sorted ids, the first selected when there is any.
    void SetIds(const QStringList& ids);
    // A new id goes into its sorted place and is selected.
    void ListNew(const QString& id);
    // The selected entry shows `id`; with `resort` the list is sorted again
    // and nothing stays selected.
    void ReplaceSelected(const QString& id, bool resort);
    // The selected entry goes; nothing stays selected.
    void RemoveSelected();

private:
    QStringList m_ids;
    int m_selected = -1;
};

// The list with the object it answers.
template <class T> class TIdListOf : public IIdList {
public:
    void Cancel() override { m_chosen.reset(); }
    const T* Chosen() const { return m_chosen.get(); }
    std::unique_ptr<T> TakeChosen() { return std::move(m_chosen); }

protected:
    std::unique_ptr<T> m_chosen;
};

// The id check of the script and schedule editors ("Script" or "Schedule"):
// an id with characters that cannot be stored is refused with the message
// of StorableText ("<Kind> ID cannot hold ..."), an empty id with "<Kind> ID required" (a warning), an id that
// differs from the current one (letter case counting) and is in use
// (letter case ignored) with "This <Kind> Id is already in use.".
bool IdAccepted(const QString& kind, const QString& id, const QString& current, const QStringList& idsInUse);

// The editor until what it edits is stored. `edit` answers false when the
// user leaves the editor (EUserAbort counts as leaving too); a store that
// fails with a taken key (EOdbKeyViolation) or a database error is shown by
// `failed` and the editor runs again with the values it saved. Other errors
// are passed on. True: stored.
bool EditUntilStored(const std::function<bool()>& edit, const std::function<void()>& store,
                     const std::function<void(const Exception& error)>& failed);

// Fills the list with the lines, that row selected (-1: none), without
// reporting the changes as the user's.
void FillListWidget(QListWidget& list, const QStringList& lines, int selected);

// A push button that Enter does not press.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});

class TIdListDialog : public QDialog {
    Q_OBJECT
public:
    TIdListDialog(IIdList& list, const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QListWidget* IdList() const { return m_listWidget; }
    // Controls added here go below the list and the buttons.
    QVBoxLayout* Below() const { return m_below; }

    // Buttons at the foot of the column: one of the list's operations; the
    // choice ("&Select", closing with OK when it chose); the listing's
    // preview; a help topic; "&Cancel".
    QPushButton* AddOperation(const char* name, const QString& caption, const QString& hint, void (IIdList::*op)());
    QPushButton* AddSelect(const QString& hint = {});
    QPushButton* AddListing(const char* name, const QString& caption, const QString& hint = {});
    QPushButton* AddHelp(const QString& topic);
    QPushButton* AddCancel();

    // Shows the list's ids and selection again.
    void Refresh();
    void reject() override;

private:
    void act(const std::function<void()>& work);
    void closeWhen(const std::function<bool()>& choose);
    QPushButton* add(QPushButton* button);
    IIdList& m_list;
    QListWidget* m_listWidget;
    QVBoxLayout* m_buttons;
    QVBoxLayout* m_below;
};
