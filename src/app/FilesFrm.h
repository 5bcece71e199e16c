#pragma once
// Preferences TfrmFiles ("Preferences", the dispatcher's DoFileNames) and
// Communications Setup TfmCommSetup ("Communications Setup", the
// dispatcher's SetupCommPort), with the modem list TfmModemSetup ("Modem
// Setup") that the "&Properties" of both open.
//
// Preferences edits the settings file: the export naming, the calendar,
// the poll queue's retry rules, the communication log, the TEC listing
// export, the COM-to-device map of the direct ports and (through
// "&Properties") the modems; "&OK" writes every key of every tab, whichever
// tab is showing. It also empties the History and Pending tables.
// Communications Setup edits only the three retry values. Both keep the
// retry values where every part of the program finds them: in the running
// poll queue, in section "History" of the settings file (so they hold after
// a restart) and in "History.txt" of the data folder (six lines, each ended
// by CR LF: the three values, "100", "0", "2"), which the installer's
// settings migration reads.

#include "CommPorts.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TVantrelEdit;

// The three retry values of the poll queue.
struct TRetryValues {
    int InitRetry = 1; // immediate retries per pass, 0 to 99
    int DefRetry = 1;  // deferred passes, 0 to 99
    int WaitTime = 30; // seconds between attempts, 0 to 999

    // The running queue's values (the queue is created when missing).
    static TRetryValues FromQueue();
    // EConvertError naming the value that is out of its range.
    void Check() const;
    // Into the running queue, section "History" of the settings file and "History.txt".
    void Store() const;
};

// "History.txt" in the folder of the data alias.
QString HistoryTextPath();

// What Preferences does, without the window.
class Preferences {
public:
    static QString Caption() { return QStringLiteral("Preferences"); }
    // "Report File Export Type", in order (the value stored is the index).
    static QStringList ExportTypes();
    // "Listing Options".
    static QStringList ListingOptions();
    static QString ClearQuestion1() { return QStringLiteral("This will clear your History and Pending files. Are you sure you want to do this?"); }
    static QString ClearQuestion2() { return QStringLiteral("This process is IRREVERSIBLE. Are you sure you want to do delete these files?"); }
    static QString ClearedMessage() { return QStringLiteral("Your History && Pending files have been cleared"); }
    static QString ActiveMessage() { return QStringLiteral("The History and Pending files can not be cleared while events are active."); }

    // The values as the settings file and the running queue hold them.
    Preferences();

    int ExportFormat = 0;
    bool CalendarActive = false;
    TRetryValues Retry;
    bool AppendCommErr = false;
    bool Headers = true; // the PLU listing export writes its header line unless told not to
    int ListingIndex = 0;
    bool UseRegisterDefault = true;
    bool PluExport1595 = false;
    // The direct ports (KnownComPorts) and the device each is set to ("" for the default).
    std::vector<std::pair<int, QString>> Ports;

    // "&OK": every value checked, then every key written (the retry values
    // also into the queue and "History.txt").
    void Save() const;
    // "Clear &History && Pending": refused while events are active; else two
    // questions, and after two Yes both tables emptied. True when cleared.
    static bool ClearHistoryAndPending();
};

class TfrmFiles : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFiles(QWidget* parent = nullptr);

    Preferences& Values() { return m_values; }

    QTabWidget* nbPreferences;
    QRadioButton* rbExportType[6];
    QCheckBox* cbCalendarActive;
    TVantrelEdit *edInitRetry, *edDefRetry, *edWaitTime;
    QPushButton* btnModemProperties;
    QCheckBox* cbAppendCommErr;
    QCheckBox* cbHeaders;
    QRadioButton* rbListing[3];
    QCheckBox* cbUseDefault;
    QCheckBox* cbPluExport;
    QPushButton* btnClearHistory;
    QTableWidget* grdPorts;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();

private:
    void read();
    Preferences m_values;
};

class TfmCommSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfmCommSetup(QWidget* parent = nullptr);

    TVantrelEdit *edInitRetry, *edDefRetry, *edWaitTime;
    QPushButton *btnProperties, *btnOK, *btnCancel;

    void btnOKClick();
};

// The modem list: one row per modem (name, device, init command).
class TfmModemSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfmModemSetup(QWidget* parent = nullptr);

    QTableWidget* grdModems;
    QPushButton *btnAdd, *btnRemove, *btnOK, *btnCancel;

    // The rows as entries.
    std::vector<TModemEntry> Entries() const;
    // OK: the entries are stored (SaveModems); a reason they cannot be is shown and the window stays.
    void btnOKClick();
};

// The retry boxes of both windows: masks "00", "00", "000" and their ranges.
void SetUpRetryBoxes(TVantrelEdit* init, TVantrelEdit* def, TVantrelEdit* wait, const TRetryValues& values);
TRetryValues ReadRetryBoxes(const TVantrelEdit* init, const TVantrelEdit* def, const TVantrelEdit* wait);
