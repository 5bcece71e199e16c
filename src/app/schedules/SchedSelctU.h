#pragma once
// The schedule list TfmSchedSelct ("Schedule List"): every usable schedule,
// sorted by id, and the buttons that add, edit, duplicate and delete them
// and print the listing. In choose mode it is where the user picks a
// schedule to run and how ("Run Schedule As"); in maintain mode "&Select",
// the run choice and the time boxes are gone and a double click edits.
// SelectSchedule opens it.

#include "IdListDialog.h"
#include "ScheduleUnit.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;


// What the list does, without the window.
class ScheduleList : public TIdListOf<tSchedule> {
public:
    // mode 0 chooses a schedule to run, 1 maintains. The ids come from
    // LoadScheduleList (which cleans the table on the way); the first is selected.
    explicit ScheduleList(int mode);

    static QString Caption() { return QStringLiteral("Schedule List"); }
    static QStringList RunItems();
    // Every blank typed in a time box becomes "0".
    static QString FixTimeText(const QString& text);
    // "hh:mm" (the first digit may be left out) as a time of day;
    // EConvertError for text that is not a valid time of day.
    static TDateTime TimeOfBox(const QString& text);

    bool ChooseMode() const { return m_mode == 0; }

    // "Run Schedule As": the item (0 to 3) and the two time boxes ("hh:mm").
    int RunItem = 0;
    QString ListTime = QStringLiteral("00:00");  // item 2
    QString SchedTime = QStringLiteral("00:00"); // item 3

    // "&Add": a new schedule in Schedule Maintenance; accepted, it is
    // inserted, listed in sorted place and selected. A taken id shows "This
    // Schedule Id is already in use." and the editor opens again.
    void Add() override;
    // "&Edit": the selected schedule in Schedule Maintenance; accepted, the
    // record of the id it had is rewritten (an edit may rename it), the
    // entry shows its id, the list is sorted again and nothing is selected.
    void Edit() override;
    // "D&uplicate": a copy with an empty id, added as a new schedule.
    void Duplicate() override;
    // "&Delete": the selected schedule goes at once, without a question.
    void Delete() override;
    // "&Select" (choose mode): the chosen schedule is loaded, with its run
    // mode and, for items 2 and 3, its run offset from the matching box.
    // True: the window closes with OK.
    bool Choose() override;
    // A double click: Choose in choose mode, else Edit.
    bool DoubleClick() override;
    // "&View/Print List".
    std::unique_ptr<Report> Listing() const override;

    // A store that fails keeps the editor's values: the message, then the
    // editor again, until the schedule is stored or the editor is left.
    static QString StoreFailedText(const QString& id, const QString& reason)
    {
        return QStringLiteral("Schedule %1 could not be stored: %2").arg(id, reason);
    }

private:
    void addEdited(tSchedule& schedule);
    bool editAndStore(tSchedule& schedule, const std::function<void()>& store);
    int m_mode;
};

class TfmSchedSelct : public TIdListDialog {
    Q_OBJECT
public:
    explicit TfmSchedSelct(int mode, QWidget* parent = nullptr);

    ScheduleList& List() { return m_list; }

    QPushButton *btnSelect, *btnAdd, *btnEdit, *btnDuplicate, *btnDelete, *btnPrint, *btnHelp, *btnCancel;
    QGroupBox* rgRunAs = nullptr; // "Run Schedule As"
    QButtonGroup* runItems = nullptr;
    QLineEdit* edtListTime = nullptr;
    QLineEdit* edtSchedTime = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseItem(int item);
    ScheduleList m_list;
};
