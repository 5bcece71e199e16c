/*
 * Holds the Preferences, Communications Setup and Modem Setup dialogs and the values behind them.
 * TRetryValues carries the three retry numbers from the poll queue, validates them, and writes
 * them to History.txt, the settings and the live queue. Preferences loads every setting when
 * constructed, and Save validates everything before writing anything. Each dialog copies its
 * widgets into values and saves them inside ScreenCheck, closing with OK only when the save got
 * through; otherwise it stays open with the user's edits.
 */
#include "FilesFrm.h"

#include "GlobalValues.h"
#include "HistoryUnit.h"
#include "IdListDialog.h"
#include "ScreenAction.h"
#include "UiServices.h"
#include "VantrelEdit.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

// ---- the retry values -----------------------------------------------------

TRetryValues TRetryValues::FromQueue()
{
    // CreateHistory makes the queue when missing, so these are always the live queue's values.
    tHistory& queue = CreateHistory();
    return {queue.GetInitRetry(), queue.GetDefRetry(), queue.GetWaitTime()};
}

void TRetryValues::Check() const
{
    // For example, a WaitTime of 1000 throws "Time between Attempts must be a whole number from 0
    // to 999"; negative values are refused too.
    auto check = [](int value, int high, const char* caption) {
        if (value < 0 || value > high)
            throw EConvertError(
                QStringLiteral("%1 must be a whole number from 0 to %2").arg(QLatin1String(caption)).arg(high));
    };
    check(InitRetry, 99, "Initial Retries");
    check(DefRetry, 99, "Deferred Retries");
    check(WaitTime, 999, "Time between Attempts");
}

QString HistoryTextPath()
{
    // History.txt lives in the folder of the data alias.
    return QDir(GetAliasPath(GetDataAlias())).filePath(QStringLiteral("History.txt"));
}

void TRetryValues::Store() const
{
    // Validation comes first, so invalid values write nothing anywhere.
    Check();
    QSaveFile file(HistoryTextPath());
    QByteArray text;
    // Each value takes its own CRLF-ended line (3, 5 and 60 give "3\r\n5\r\n60\r\n"), followed by
    // three fixed lines.
    for (int value : {InitRetry, DefRetry, WaitTime})
        text += QByteArray::number(value) + "\r\n";
    text += "100\r\n0\r\n2\r\n";
    // QSaveFile writes to a temporary file and replaces the real one only on commit. A short write
    // or failed commit throws and leaves the old file, and the settings and queue below stay
    // untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw EInOutError(QStringLiteral("Cannot write \"%1\": %2").arg(HistoryTextPath(), file.errorString()));

    // The same three values are kept in the "History" settings under one key each.
    std::unique_ptr<SettingsFile> s = OpenSettings(QStringLiteral("History"));
    s->WriteInteger(QStringLiteral("InitRetry"), InitRetry);
    s->WriteInteger(QStringLiteral("DefRetry"), DefRetry);
    s->WriteInteger(QStringLiteral("WaitTime"), WaitTime);

    // The live queue is updated last, so its retries change only after both stores succeeded.
    tHistory& queue = CreateHistory();
    queue.SetInitRetry(InitRetry);
    queue.SetDefRetry(DefRetry);
    queue.SetWaitTime(WaitTime);
}

// ---- Preferences ----------------------------------------------------------

QStringList Preferences::ExportTypes()
{
    // The index in this list is what ExportFormat stores. Save checks it against the list's size,
    // and the dialog makes one radio button per entry.
    return {QStringLiteral("Poll ID"),
            QStringLiteral("Location - (Store #, Machine #, Date and Z Counter)"),
            QStringLiteral("Report Type - (Report Type, Location)"),
            QStringLiteral("Area - (Location, Report Area)"),
            QStringLiteral("Food-Trak"),
            QStringLiteral("DenView500 (PLU Only)")};
}

QStringList Preferences::ListingOptions()
{
    // Likewise indexed by ListingIndex, with three entries and three radio buttons.
    return {QStringLiteral("Item Listing 1: AutoNum, PLU Num, PLU Name, Price 1"),
            QStringLiteral("Item Listing 2: PLU Num, PLU Name, Price 1"),
            QStringLiteral("Item Listing 3: PLU Num, PLU Name, Price 1, Dept Num")};
}

Preferences::Preferences()
{
    // Each setting falls back to its default when missing, e.g. Headers and UseRegisterDefault
    // default to true.
    ExportFormat = OpenSettings(QStringLiteral("ExportFormat"))->ReadInteger(QStringLiteral("Format"), 0);
    CalendarActive = OpenSettings(QStringLiteral("CalendarFiles"))->ReadBool(QStringLiteral("Active"), false);
    Retry = TRetryValues::FromQueue();
    AppendCommErr = OpenSettings(QStringLiteral("History"))->ReadBool(QStringLiteral("AppendCommErr"), false);
    std::unique_ptr<SettingsFile> tec = OpenSettings(QStringLiteral("TecExport"));
    Headers = tec->ReadBool(QStringLiteral("Headers"), true);
    ListingIndex = tec->ReadInteger(QStringLiteral("ListingIndex"), 0);
    UseRegisterDefault = tec->ReadBool(QStringLiteral("Default"), true);
    PluExport1595 = tec->ReadBool(QStringLiteral("PLU Export"), false);
    // One (port number, device) pair for every known port, in the order KnownComPorts gives them.
    for (int port : KnownComPorts())
        Ports.emplace_back(port, ComPortSetting(port));
}

void Preferences::Save() const
{
    // Every check runs before any write, so one out-of-range value saves nothing. Store checks the
    // retry values again itself.
    Retry.Check();
    if (ExportFormat < 0 || ExportFormat >= ExportTypes().size())
        throw EConvertError(QStringLiteral("Choose a Report File Export Type"));
    if (ListingIndex < 0 || ListingIndex >= ListingOptions().size())
        throw EConvertError(QStringLiteral("Choose a Listing Option"));
    Retry.Store();
    OpenSettings(QStringLiteral("History"))->WriteBool(QStringLiteral("AppendCommErr"), AppendCommErr);
    OpenSettings(QStringLiteral("ExportFormat"))->WriteInteger(QStringLiteral("Format"), ExportFormat);
    OpenSettings(QStringLiteral("CalendarFiles"))->WriteBool(QStringLiteral("Active"), CalendarActive);
    std::unique_ptr<SettingsFile> tec = OpenSettings(QStringLiteral("TecExport"));
    tec->WriteBool(QStringLiteral("Headers"), Headers);
    tec->WriteInteger(QStringLiteral("ListingIndex"), ListingIndex);
    tec->WriteBool(QStringLiteral("Default"), UseRegisterDefault);
    tec->WriteBool(QStringLiteral("PLU Export"), PluExport1595);
    // Every port's device is written back, including ones left unchanged.
    for (const auto& [port, device] : Ports)
        SetComPortSetting(port, device);
}

bool Preferences::ClearHistoryAndPending()
{
    tHistory& queue = CreateHistory();
    // Refuses while any job is active, before asking anything.
    if (queue.AnyActive()) {
        Ui().ShowMessage(ActiveMessage());
        return false;
    }
    // Two confirmations, each defaulting to No; declining either one stops with nothing cleared.
    if (Ui().MessageDlg(ClearQuestion1(), TMsgDlgType::mtWarning, mbYes | mbNo, mrNo) != mrYes)
        return false;
    if (Ui().MessageDlg(ClearQuestion2(), TMsgDlgType::mtWarning, mbYes | mbNo, mrNo) != mrYes)
        return false;
    // The queue can still refuse here, answering false; that shows the same message as an active
    // job.
    if (!queue.ClearHistoryAndPending()) {
        Ui().ShowMessage(ActiveMessage());
        return false;
    }
    Ui().ShowMessage(ClearedMessage());
    return true;
}

// ---- the retry boxes ------------------------------------------------------

void SetUpRetryBoxes(TVantrelEdit* init, TVantrelEdit* def, TVantrelEdit* wait, const TRetryValues& values)
{
    // The mask's digit count sets the box's width and, through the replacement below, its upper
    // bound.
    const std::tuple<TVantrelEdit*, const char*, const char*, int> boxes[] = {
        {init, "edInitRetry", "00", values.InitRetry},
        {def, "edDefRetry", "00", values.DefRetry},
        {wait, "edWaitTime", "000", values.WaitTime},
    };
    for (const auto& [box, name, mask, value] : boxes) {
        box->setObjectName(QString::fromLatin1(name));
        box->SetDataType(DTInteger);
        box->SetEditMask(QString::fromLatin1(mask));
        box->SetRangeLow(QStringLiteral("0"));
        // "00" becomes "99" and "000" becomes "999", matching the limits in TRetryValues::Check.
        box->SetRangeHigh(QString(QString::fromLatin1(mask)).replace(QLatin1Char('0'), QLatin1Char('9')));
        box->SetAsInteger(value);
    }
}

TRetryValues ReadRetryBoxes(const TVantrelEdit* init, const TVantrelEdit* def, const TVantrelEdit* wait)
{
    return {init->GetAsInteger(), def->GetAsInteger(), wait->GetAsInteger()};
}

namespace {

QFormLayout* retryForm(QWidget* parent, TVantrelEdit* init, TVantrelEdit* def, TVantrelEdit* wait)
{
    // Shared by TfrmFiles and TfmCommSetup, so both show the retry boxes the same way.
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Initial Retries"), init);
    form->addRow(QStringLiteral("Deferred Retries"), def);
    auto* waitRow = new QHBoxLayout;
    waitRow->addWidget(wait);
    waitRow->addWidget(new QLabel(QStringLiteral("sec"), parent));
    waitRow->addStretch();
    form->addRow(QStringLiteral("Time between Attempts"), waitRow);
    return form;
}

void openModemSetup(QWidget* parent)
{
    // Modal; the modem dialog loads and saves its own list, independent of the calling dialog's
    // values.
    TfmModemSetup fm(parent);
    fm.exec();
}

} // namespace

// ---- TfrmFiles ------------------------------------------------------------

TfrmFiles::TfrmFiles(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFiles"));
    setWindowTitle(Preferences::Caption());
    nbPreferences = new QTabWidget(this);
    nbPreferences->setObjectName(QStringLiteral("nbPreferences"));

    // "General"
    auto* general = new QWidget;
    auto* exportBox = new QGroupBox(QStringLiteral("Report File Export Type"), general);
    auto* exportLayout = new QVBoxLayout(exportBox);
    // Six buttons, one per entry of Preferences::ExportTypes, in the same order.
    for (int i = 0; i < 6; ++i) {
        rbExportType[i] = new QRadioButton(Preferences::ExportTypes()[i], exportBox);
        rbExportType[i]->setObjectName(QStringLiteral("rbExportType%1").arg(i));
        exportLayout->addWidget(rbExportType[i]);
    }
    auto* calendarBox = new QGroupBox(QStringLiteral("Calendar"), general);
    cbCalendarActive = new QCheckBox(QStringLiteral("Calendar Is Active"), calendarBox);
    cbCalendarActive->setObjectName(QStringLiteral("cbCalendarActive"));
    (new QVBoxLayout(calendarBox))->addWidget(cbCalendarActive);
    auto* commBox = new QGroupBox(QStringLiteral("Communications Setup"), general);
    edInitRetry = new TVantrelEdit(commBox);
    edDefRetry = new TVantrelEdit(commBox);
    edWaitTime = new TVantrelEdit(commBox);
    commBox->setLayout(retryForm(commBox, edInitRetry, edDefRetry, edWaitTime));
    auto* modemBox = new QGroupBox(QStringLiteral("Modem Setup"), general);
    btnModemProperties = NewButton(modemBox, "btnModemProperties", QStringLiteral("&Properties"));
    (new QVBoxLayout(modemBox))->addWidget(btnModemProperties);
    cbAppendCommErr = new QCheckBox(QStringLiteral("Append to CommErr log"), general);
    cbAppendCommErr->setObjectName(QStringLiteral("cbAppendCommErr"));
    auto* generalLayout = new QGridLayout(general);
    generalLayout->addWidget(exportBox, 0, 0, 3, 1);
    generalLayout->addWidget(calendarBox, 0, 1);
    generalLayout->addWidget(commBox, 1, 1);
    generalLayout->addWidget(modemBox, 2, 1);
    generalLayout->addWidget(cbAppendCommErr, 3, 0, 1, 2);
    nbPreferences->addTab(general, QStringLiteral("General"));

    // "TEC Options"
    auto* tec = new QWidget;
    auto* listingBox = new QGroupBox(QStringLiteral("Listing File"), tec);
    cbHeaders = new QCheckBox(QStringLiteral("File has Column Headers"), listingBox);
    cbHeaders->setObjectName(QStringLiteral("cbHeaders"));
    auto* optionsBox = new QGroupBox(QStringLiteral("Listing Options"), listingBox);
    auto* optionsLayout = new QVBoxLayout(optionsBox);
    for (int i = 0; i < 3; ++i) {
        rbListing[i] = new QRadioButton(Preferences::ListingOptions()[i], optionsBox);
        rbListing[i]->setObjectName(QStringLiteral("rbListing%1").arg(i));
        optionsLayout->addWidget(rbListing[i]);
    }
    auto* listingLayout = new QVBoxLayout(listingBox);
    listingLayout->addWidget(cbHeaders);
    listingLayout->addWidget(optionsBox);
    auto* newPlus = new QGroupBox(QStringLiteral(" New PLUs "), tec);
    cbUseDefault = new QCheckBox(QStringLiteral("Use Register Default for New PLUs"), newPlus);
    cbUseDefault->setObjectName(QStringLiteral("cbUseDefault"));
    (new QVBoxLayout(newPlus))->addWidget(cbUseDefault);
    auto* pluBox = new QGroupBox(QStringLiteral("Tec 1595 PLU Export Option"), tec);
    cbPluExport = new QCheckBox(QStringLiteral("PLU Export option for 1595 Import"), pluBox);
    cbPluExport->setObjectName(QStringLiteral("cbPluExport"));
    (new QVBoxLayout(pluBox))->addWidget(cbPluExport);
    btnClearHistory = NewButton(tec, "btnClearHistory", QStringLiteral("Clear &History && Pending"));
    auto* tecLayout = new QVBoxLayout(tec);
    tecLayout->addWidget(listingBox);
    tecLayout->addWidget(newPlus);
    tecLayout->addWidget(pluBox);
    tecLayout->addWidget(btnClearHistory, 0, Qt::AlignLeft);
    tecLayout->addStretch();
    nbPreferences->addTab(tec, QStringLiteral("TEC Options"));

    // "Ports": the device of each direct port.
    auto* ports = new QWidget;
    // One row per entry of m_values.Ports. That member is constructed before this body runs, so
    // its ports are already loaded.
    grdPorts = new QTableWidget(int(m_values.Ports.size()), 2, ports);
    grdPorts->setObjectName(QStringLiteral("grdPorts"));
    grdPorts->setHorizontalHeaderLabels({QStringLiteral("Port"), QStringLiteral("Device (empty: /dev/ttyS<n-1>)")});
    grdPorts->verticalHeader()->hide();
    grdPorts->horizontalHeader()->setStretchLastSection(true);
    grdPorts->setColumnWidth(0, 140);
    for (int row = 0; row < int(m_values.Ports.size()); ++row) {
        auto* port = new QTableWidgetItem(DirectComPortName(m_values.Ports[size_t(row)].first));
        // Port names are read-only; only the device column is edited.
        port->setFlags(port->flags() & ~Qt::ItemIsEditable);
        grdPorts->setItem(row, 0, port);
        grdPorts->setItem(row, 1, new QTableWidgetItem(m_values.Ports[size_t(row)].second));
    }
    (new QVBoxLayout(ports))->addWidget(grdPorts);
    nbPreferences->addTab(ports, QStringLiteral("Ports"));

    btnOK = NewButton(this, "btnOK", QStringLiteral("&OK"));
    btnCancel = NewButton(this, "btnCancel", QStringLiteral("&Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nbPreferences);
    layout->addLayout(buttons);

    // The values.
    rbExportType[std::clamp(m_values.ExportFormat, 0, 5)]->setChecked(true);
    cbCalendarActive->setChecked(m_values.CalendarActive);
    SetUpRetryBoxes(edInitRetry, edDefRetry, edWaitTime, m_values.Retry);
    cbAppendCommErr->setChecked(m_values.AppendCommErr);
    cbHeaders->setChecked(m_values.Headers);
    rbListing[std::clamp(m_values.ListingIndex, 0, 2)]->setChecked(true);
    cbUseDefault->setChecked(m_values.UseRegisterDefault);
    cbPluExport->setChecked(m_values.PluExport1595);
    nbPreferences->setCurrentIndex(0);

    connect(btnModemProperties, &QPushButton::clicked, this, [this] { openModemSetup(this); });
    // The clear runs through ScreenAction; its answer is ignored and the dialog stays open.
    connect(btnClearHistory, &QPushButton::clicked, this, [] { ScreenAction([] { Preferences::ClearHistoryAndPending(); }); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmFiles::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfrmFiles::read()
{
    // If no button is checked, the loop leaves the loaded value as it was.
    for (int i = 0; i < 6; ++i)
        if (rbExportType[i]->isChecked())
            m_values.ExportFormat = i;
    m_values.CalendarActive = cbCalendarActive->isChecked();
    m_values.Retry = ReadRetryBoxes(edInitRetry, edDefRetry, edWaitTime);
    m_values.AppendCommErr = cbAppendCommErr->isChecked();
    m_values.Headers = cbHeaders->isChecked();
    for (int i = 0; i < 3; ++i)
        if (rbListing[i]->isChecked())
            m_values.ListingIndex = i;
    m_values.UseRegisterDefault = cbUseDefault->isChecked();
    m_values.PluExport1595 = cbPluExport->isChecked();
    // Bounded by both the grid's rows and the loaded ports; a missing cell reads as an empty
    // device.
    for (int row = 0; row < grdPorts->rowCount() && row < int(m_values.Ports.size()); ++row)
        m_values.Ports[size_t(row)].second = grdPorts->item(row, 1) ? grdPorts->item(row, 1)->text() : QString();
}

void TfrmFiles::btnOKClick()
{
    // The widgets are copied first so Save sees the edits. A Save that fails leaves the dialog
    // open.
    read();
    if (ScreenCheck([&] {
            m_values.Save();
            return true;
        }))
        done(mrOk);
}

// ---- TfmCommSetup ---------------------------------------------------------

TfmCommSetup::TfmCommSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmCommSetup"));
    setWindowTitle(QStringLiteral("Communications Setup"));
    edInitRetry = new TVantrelEdit(this);
    edDefRetry = new TVantrelEdit(this);
    edWaitTime = new TVantrelEdit(this);
    // The boxes start from the live queue's values, not from the settings.
    SetUpRetryBoxes(edInitRetry, edDefRetry, edWaitTime, TRetryValues::FromQueue());
    btnProperties = NewButton(this, "btnProperties", QStringLiteral("Properties"));
    btnOK = NewButton(this, "btnOK", QStringLiteral("OK"));
    btnCancel = NewButton(this, "btnCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnProperties);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(retryForm(this, edInitRetry, edDefRetry, edWaitTime));
    layout->addLayout(buttons);
    CentreOnScreen(*this);
    connect(btnProperties, &QPushButton::clicked, this, [this] { openModemSetup(this); });
    connect(btnOK, &QPushButton::clicked, this, &TfmCommSetup::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfmCommSetup::btnOKClick()
{
    if (ScreenCheck([&] {
            // Store validates and writes only the three retry values.
            ReadRetryBoxes(edInitRetry, edDefRetry, edWaitTime).Store();
            return true;
        }))
        done(mrOk);
}

// ---- TfmModemSetup --------------------------------------------------------

TfmModemSetup::TfmModemSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmModemSetup"));
    setWindowTitle(QStringLiteral("Modem Setup"));
    // The grid is filled from the stored modem list, one row each.
    const std::vector<TModemEntry> modems = LoadModems();
    grdModems = new QTableWidget(int(modems.size()), 3, this);
    grdModems->setObjectName(QStringLiteral("grdModems"));
    grdModems->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Device"), QStringLiteral("Init String")});
    grdModems->verticalHeader()->hide();
    grdModems->horizontalHeader()->setStretchLastSection(true);
    grdModems->setColumnWidth(0, 160);
    grdModems->setColumnWidth(1, 180);
    grdModems->setMinimumSize(480, 180);
    for (int row = 0; row < int(modems.size()); ++row) {
        const TModemEntry& m = modems[size_t(row)];
        grdModems->setItem(row, 0, new QTableWidgetItem(m.Name));
        grdModems->setItem(row, 1, new QTableWidgetItem(m.Device));
        grdModems->setItem(row, 2, new QTableWidgetItem(m.Init));
    }
    btnAdd = NewButton(this, "btnAdd", QStringLiteral("&Add"));
    btnRemove = NewButton(this, "btnRemove", QStringLiteral("&Remove"));
    btnOK = NewButton(this, "btnOK", QStringLiteral("OK"));
    btnCancel = NewButton(this, "btnCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnRemove);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdModems);
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        // A new row gets an empty name and device and the default init string; the name cell
        // becomes current.
        const int row = grdModems->rowCount();
        grdModems->insertRow(row);
        grdModems->setItem(row, 0, new QTableWidgetItem);
        grdModems->setItem(row, 1, new QTableWidgetItem);
        grdModems->setItem(row, 2, new QTableWidgetItem(DefaultModemInit));
        grdModems->setCurrentCell(row, 0);
    });
    connect(btnRemove, &QPushButton::clicked, this, [this] {
        // Removes the current row only when there is one.
        if (grdModems->currentRow() >= 0)
            grdModems->removeRow(grdModems->currentRow());
    });
    connect(btnOK, &QPushButton::clicked, this, &TfmModemSetup::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

std::vector<TModemEntry> TfmModemSetup::Entries() const
{
    std::vector<TModemEntry> entries;
    // A missing cell reads as empty, and every cell is trimmed before it is checked.
    auto cell = [this](int row, int column) {
        const QTableWidgetItem* item = grdModems->item(row, column);
        return item ? item->text().trimmed() : QString();
    };
    for (int row = 0; row < grdModems->rowCount(); ++row)
        entries.push_back({cell(row, 0), cell(row, 1), cell(row, 2)});
    return entries;
}

void TfmModemSetup::btnOKClick()
{
    const std::vector<TModemEntry> entries = Entries();
    // CheckModems answers a reason or an empty string. A reason is shown and nothing is saved,
    // leaving the dialog open.
    const QString why = CheckModems(entries);
    if (!why.isEmpty()) {
        Ui().ShowMessage(why);
        return;
    }
    // Saved inside ScreenCheck; the dialog closes only when the save got through.
    if (ScreenCheck([&] {
            SaveModems(entries);
            return true;
        }))
        done(mrOk);
}
