/*
 * Implements the machine editor in two layers. MachineEditor holds a machine's values as text and
 * validates all of them in Save; only then does it copy them into the tMachine, so a refused save
 * leaves the machine untouched. TfmMachineMaint builds the form and moves values between boxes and
 * Values through showValues and read. When Save refuses, the form focuses the box that Save names.
 * The editor keeps the register's program ids as they were opened, so Cancel can undo what
 * ProgramIdChanged wrote into them. PrintWindowFitted prints a window's picture scaled to the
 * page.
 */
#include "MachineMaint.h"

#include "CommPorts.h"
#include "GetCommPortU.h"
#include "GlobalValues.h"
#include "HelpWindow.h"
#include "IdListDialog.h"
#include "InputGuards.h"
#include "ReportOutput.h"
#include "ScreenAction.h"
#include "UiServices.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

// ---- MachineEditor --------------------------------------------------------

const QStringList& MachineEditor::BaudRates()
{
    // Values.BaudIndex indexes this list; a stored rate that is not listed gives -1, which Save
    // refuses.
    static const QStringList rates = {"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
    return rates;
}

const QStringList& MachineEditor::SwitchTypes()
{
    // The first entry is the fallback for a stored switch type that is not listed.
    static const QStringList types = {"None", "4 Port", "8 Port", "Distributed", "CAS-81"};
    return types;
}

MachineEditor::MachineEditor(tMachine& machine, int mode, const QStringList& idsInUse)
    : m_machine(&machine), m_mode(mode), m_ids(idsInUse)
{
    // The warning appears only for a model that exists but could not be read; a machine without a
    // model goes straight to the choice.
    if (machine.GetEcr() && machine.ModelUnreadable())
        Ui().ShowMessage(QStringLiteral("The register model of machine %1 could not be read (%2). Choose its model.")
                             .arg(machine.MachineId, machine.ModelReadError()));
    if (!machine.GetEcr() || machine.ModelUnreadable()) {
        std::unique_ptr<tEcr> chosen = tEcr::CreateBySelection(nullptr);
        // Declining the model choice throws out of the constructor, so no editor is built.
        if (!chosen)
            throw EUserAbort();
        machine.SetEcr(std::move(chosen));
    }

    // ProgramIdChanged ignores calls while m_loading is set.
    m_loading = true;
    const tMachine& m = machine;
    Values.MachineId = m.MachineId;
    Values.Address = m.Address;
    Values.Contact1 = m.Contact1;
    Values.Contact2 = m.Contact2;
    Values.City = m.City;
    Values.State = m.State;
    // The zip is zero-padded to five digits, so 501 shows as "00501" and fits the five-digit mask.
    Values.Zip = QStringLiteral("%1").arg(m.Zip, 5, 10, QLatin1Char('0'));
    Values.Phone = m.Phone;
    Values.Fax = m.Fax;
    Values.ProgramID = m.ProgramID;
    Values.StoreNumber = QString::number(m.StoreNumber);
    Values.MachineNumber = QString::number(m.MachineNumber);
    Values.CommPort = m.CommPort;
    Values.BaudIndex = int(BaudRates().indexOf(QString::number(m.BaudRate)));
    Values.SwitchType = SwitchTypes().contains(m.SwitchType) ? m.SwitchType : SwitchTypes().first();
    Values.SwitchNumber = QString::number(m.SwitchNumber);
    Values.DialStr = m.DialStr;
    Values.Currency = QString::number(m.Currency);
    m_loading = false;

    tEcr& ecr = *machine.GetEcr();
    // The program ids are captured in 1-based program order for Cancel to restore.
    for (int i = 1; i <= ecr.PrgCount(); ++i)
        m_openedPrgIds.push_back(ecr.Prg(i)->PrgId);
}

QString MachineEditor::EcrText(int which) const
{
    const tEcr* ecr = m_machine->GetEcr();
    switch (which) {
    case 0: return ecr->MfgName();
    case 1: return ecr->ModelName();
    // Any `which` other than 0 or 1 answers the ROM name.
    default: return ecr->RomName();
    }
}

void MachineEditor::ProgramIdChanged(const QString& text)
{
    Values.ProgramID = text;
    // A text that cannot name the program tables stays with the editor:
    // "&Save" refuses it with its message.
    if (m_loading || !UnfitTableNameChars(text).isEmpty())
        return;
    // This runs only for user edits with a text that can name the tables; every program of the
    // register then takes the new id.
    tEcr& ecr = *m_machine->GetEcr();
    for (int i = 1; i <= ecr.PrgCount(); ++i)
        ecr.Prg(i)->SetPrgId(text);
}

void MachineEditor::EditEcr()
{
    // The register's own editor receives the box's current text, which the Edit ECR button copies
    // into Values first.
    m_machine->GetEcr()->EditPrgIds(Values.ProgramID);
}

bool MachineEditor::refuse(const QString& text, TMsgDlgType type, TField focus)
{
    Ui().MessageDlg(text, type, mbOK, mrOk);
    // Only FocusField reads m_focus, after Save has answered false.
    m_focus = focus;
    return false;
}

namespace {

bool listed(const QStringList& ids, const QString& id)
{
    return ids.contains(id, Qt::CaseInsensitive);
}

// A whole number of the box, within its range; EConvertError otherwise.
int wholeNumber(const QString& text, const QString& caption, int low, int high, const QString& why = {})
{
    // The text is trimmed first, so " 7 " reads as 7. Example: "9" with range 1 to 8 and `why` "
    // with the Switch Type "8 Port"" raises "Switch Number must be a whole number from 1 to 8 with
    // the Switch Type "8 Port"".
    const int value = StrToInt(text.trimmed());
    if (value < low || value > high)
        throw EConvertError(QStringLiteral("%1 must be a whole number from %2 to %3%4").arg(caption).arg(low).arg(high).arg(why));
    return value;
}

} // namespace

MachineEditor::TRange MachineEditor::SwitchNumberRange(const QString& switchType)
{
    if (switchType == QLatin1String("4 Port"))
        return {1, 4};
    if (switchType == QLatin1String("8 Port"))
        return {1, 8};
    if (switchType == QLatin1String("Distributed") || switchType == QLatin1String("CAS-81"))
        return {1, 255};
    // With no switch, or an unrecognised type, only 0 passes the range check.
    return {0, 0}; // no switch: no position
}

bool MachineEditor::Save()
{
    // m_focus is reset on every attempt, so a previous refusal's box is not focused again.
    m_focus = TField::None;
    // The texts are stored one byte a character: what cannot be stored is
    // refused before anything else, so nothing is changed on the way.
    const struct {
        // The entries refer to Values without copying; the array lives only during this call.
        const QString& text;
        const char* caption;
        TField field;
    } texts[] = {
        {Values.MachineId, "Machine ID", TField::MachineId}, {Values.Address, "Address", TField::Address},
        {Values.Contact1, "Contact 1", TField::Contact1},    {Values.Contact2, "Contact 2", TField::Contact2},
        {Values.City, "City", TField::City},                 {Values.State, "State", TField::State},
        {Values.Phone, "Phone", TField::Phone},              {Values.Fax, "Fax", TField::Fax},
        {Values.ProgramID, "Program ID", TField::ProgramID}, {Values.CommPort, "Comm Port", TField::CommPort},
        {Values.DialStr, "Phone #", TField::DialStr},
    };
    for (const auto& t : texts)
        if (!StorableText(QString::fromLatin1(t.caption), t.text)) {
            m_focus = t.field;
            return false;
        }

    // Ids are compared as they are stored.
    const QString id = StoredForm(Values.MachineId.left(MachineIdLength));
    // The id is truncated to MachineIdLength before StoredForm, matching the box's maximum length.
    // When adding, any listed id is refused; when editing, the machine's own stored id is let
    // through.
    if (Adding() && listed(m_ids, id))
        return refuse(QStringLiteral("This Machine ID is already being used"), TMsgDlgType::mtError, TField::MachineId);
    if (!Adding() && id != m_machine->MachineId && listed(m_ids, id))
        return refuse(QStringLiteral("This Machine ID is already being used"), TMsgDlgType::mtError, TField::MachineId);
    // Emptiness is checked after the in-use checks, so an empty id reaches this only when it is
    // not listed.
    if (id.isEmpty())
        return refuse(QStringLiteral("Please enter a Machine ID"), TMsgDlgType::mtWarning, TField::MachineId);
    if (Values.ProgramID.isEmpty())
        return refuse(QStringLiteral("Please enter a Program ID"), TMsgDlgType::mtWarning, TField::ProgramID);
    // TableNameText shows its own message; this check follows the empty check, so an empty program
    // id gets the "Please enter" warning instead.
    if (!TableNameText(QStringLiteral("Program ID"), Values.ProgramID)) {
        m_focus = TField::ProgramID;
        return false;
    }
    if (Values.CommPort.isEmpty())
        return refuse(QStringLiteral("Please enter a Comm Port"), TMsgDlgType::mtWarning, TField::CommPort);
    if (Values.BaudIndex < 0 || Values.BaudIndex >= BaudRates().size())
        return refuse(QStringLiteral("Please enter a Baud Rate"), TMsgDlgType::mtWarning, TField::BaudRate);

    QString switchType;
    // A typed type matches case-insensitively and takes the list's spelling, so "8 port" is stored
    // as "8 Port". Unmatched text leaves switchType empty, and the range becomes {0, 0}.
    for (const QString& item : SwitchTypes())
        if (item.compare(Values.SwitchType.trimmed(), Qt::CaseInsensitive) == 0)
            switchType = item;
    const TRange switchRange = SwitchNumberRange(switchType);

    // Every number is read before anything is changed.
    struct Number {
        const QString& text;
        const char* caption;
        TField field;
        TRange range;
        QString why;
        int value = 0;
    } numbers[] = {
        {Values.StoreNumber, "Store Number", TField::StoreNumber, StoreNumberRange, {}},
        {Values.MachineNumber, "Machine Number", TField::MachineNumber, MachineNumberRange, {}},
        {Values.SwitchNumber, "Switch Number", TField::SwitchNumber, switchRange,
         QStringLiteral(" with the Switch Type \"%1\"").arg(switchType.isEmpty() ? SwitchTypes().first() : switchType)},
        {Values.Currency, "Currency Decimal Places", TField::Currency, CurrencyRange, {}},
        {Values.Zip, "Zip", TField::Zip, ZipRange, {}},
    };
    // Numbers are checked in array order, and the first failure's box is focused. Nothing has been
    // written to the machine yet.
    for (Number& n : numbers) {
        try {
            n.value = wholeNumber(n.text, QString::fromLatin1(n.caption), n.range.Low, n.range.High, n.why);
        } catch (const EConvertError& e) {
            Ui().ShowMessage(e.Message());
            m_focus = n.field;
            return false;
        }
    }

    // Reached only when every check has passed; this is the only place the machine is changed.
    tMachine& m = *m_machine;
    m.MachineId = id;
    m.Address = Values.Address;
    m.Contact1 = Values.Contact1;
    m.Contact2 = Values.Contact2;
    m.City = Values.City;
    m.State = Values.State;
    // The values are taken by array position (0 store, 1 machine, 2 switch, 3 currency, 4 zip), so
    // reordering `numbers` requires changing these indices.
    m.Zip = numbers[4].value;
    m.Phone = Values.Phone;
    m.Fax = Values.Fax;
    m.ProgramID = Values.ProgramID;
    m.StoreNumber = numbers[0].value;
    m.MachineNumber = numbers[1].value;
    m.CommPort = Values.CommPort;
    m.BaudRate = BaudRates()[Values.BaudIndex].toInt();
    m.SwitchType = switchType;
    m.SwitchNumber = numbers[2].value;
    m.DialStr = Values.DialStr;
    // Currency is narrowed to uint8_t; CurrencyRange keeps it within that type only if its bounds
    // stay in 0 to 255.
    m.Currency = uint8_t(numbers[3].value);
    return true;
}

void MachineEditor::Cancel()
{
    tEcr& ecr = *m_machine->GetEcr();
    // The loop is bounded by both counts, so programs added after opening keep their new id and
    // captured ids without a program are skipped.
    for (int i = 1; i <= ecr.PrgCount() && size_t(i) <= m_openedPrgIds.size(); ++i)
        ecr.Prg(i)->SetPrgId(m_openedPrgIds[size_t(i - 1)]);
}

// ---- TfmMachineMaint ------------------------------------------------------

namespace {

// A masked box's text: empty when no digit was typed (the mask's literals alone).
QString maskedText(const QLineEdit* box)
{
    // An untouched masked box still returns the mask's literal characters, such as "()-"; without
    // a digit, the value is treated as empty.
    const QString text = box->text();
    for (QChar c : text)
        if (c.isDigit())
            return text;
    return {};
}

} // namespace

TfmMachineMaint::TfmMachineMaint(tMachine& machine, int mode, const QStringList& idsInUse, QWidget* parent)
    : QDialog(parent), m_editor(machine, mode, idsInUse)
{
    setObjectName(QStringLiteral("fmMachineMaint"));
    setWindowTitle(MachineEditor::Caption());

    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edMachineId = edit("edMachineId");
    // This length matches the truncation Save applies to the id.
    edMachineId->setMaxLength(MachineEditor::MachineIdLength);
    edAddress = edit("edAddress");
    edContact1 = edit("edContact1");
    edContact2 = edit("edContact2");
    edCity = edit("edCity");
    edState = edit("edState");
    edZip = edit("edZip");
    // "0" makes each digit required, and "_" shows the blanks.
    edZip->setInputMask(QStringLiteral("00000;_"));
    edPhone = edit("edPhone");
    edPhone->setInputMask(QStringLiteral("(000)999-9999;_"));
    edFax = edit("edFax");
    edFax->setInputMask(QStringLiteral("(000)999-9999;_"));
    edMfg = edit("edMfg");
    edModel = edit("edModel");
    edRom = edit("edRom");
    for (QLineEdit* e : {edMfg, edModel, edRom})
        e->setReadOnly(true);
    edProgramId = edit("edProgramId");
    edStoreNumber = edit("edStoreNumber");
    edMachineNumber = edit("edMachineNumber");
    edCommPort = edit("edCommPort");
    // The port cannot be typed; a click opens the chooser through eventFilter.
    edCommPort->setReadOnly(true);
    edCommPort->setToolTip(QStringLiteral("Click to choose the port or modem"));
    edCommPort->installEventFilter(this);
    cbBaudRate = new QComboBox(this);
    cbBaudRate->setObjectName(QStringLiteral("cbBaudRate"));
    cbBaudRate->addItems(MachineEditor::BaudRates());
    cbSwitchType = new QComboBox(this);
    cbSwitchType->setObjectName(QStringLiteral("cbSwitchType"));
    // The box is editable, so free text reaches Save, which matches it against the list.
    cbSwitchType->setEditable(true);
    cbSwitchType->addItems(MachineEditor::SwitchTypes());
    edSwitchNumber = edit("edSwitchNumber");
    edDialStr = edit("edDialStr");
    edCurrency = edit("edCurrency");

    auto group = [this](const QString& caption, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
        auto* box = new QGroupBox(caption, this);
        auto* form = new QFormLayout(box);
        for (const auto& [label, w] : rows)
            form->addRow(QString::fromLatin1(label), w);
        return box;
    };
    QGroupBox* general = group(QStringLiteral("General Info"),
                               {{"Machine ID", edMachineId}, {"Address", edAddress}, {"Contact 1", edContact1},
                                {"Contact 2", edContact2}, {"City", edCity}, {"State", edState}, {"Zip", edZip},
                                {"Phone", edPhone}, {"Fax", edFax}});
    QGroupBox* ecr = group(QStringLiteral("ECR Information"),
                           {{"Manufacturer", edMfg}, {"Model", edModel}, {"ROM Version", edRom},
                            {"Program ID", edProgramId}, {"Store Number", edStoreNumber},
                            {"Machine Number", edMachineNumber}});
    QGroupBox* comm = group(QStringLiteral("Communications"),
                            {{"Comm Port", edCommPort}, {"Baud Rate", cbBaudRate}, {"Switch Type", cbSwitchType},
                             {"Switch Number", edSwitchNumber}, {"Phone #", edDialStr}});
    QGroupBox* other = group(QString(), {{"Currency Decimal Places", edCurrency}});

    btnSave = NewButton(this, "btnSave", QStringLiteral("&Save"));
    btnCancel = NewButton(this, "btnCancel", QStringLiteral("&Cancel"));
    btnEditEcr = NewButton(this, "btnEditEcr", QStringLiteral("&Edit ECR"));
    btnPrint = NewButton(this, "btnPrint", QStringLiteral("&Print"));
    btnHelp = NewButton(this, "btnHelp", QStringLiteral("&Help"));

    auto* grid = new QGridLayout;
    // General Info spans two rows on the left; ECR and communications stack on the right, with the
    // currency box and the buttons below.
    grid->addWidget(general, 0, 0, 2, 1);
    grid->addWidget(ecr, 0, 1);
    grid->addWidget(comm, 1, 1);
    grid->addWidget(other, 2, 0);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnSave, btnCancel, btnEditEcr, btnPrint, btnHelp})
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 1);
    setLayout(grid);

    // Values are shown before the signals are connected; textEdited would not fire for setText in
    // any case.
    showValues(m_editor.Values);
    edMfg->setText(m_editor.EcrText(0));
    edModel->setText(m_editor.EcrText(1));
    edRom->setText(m_editor.EcrText(2));

    // textEdited fires only for typing, so showValues never pushes program ids into the register.
    connect(edProgramId, &QLineEdit::textEdited, this, [this](const QString& t) { m_editor.ProgramIdChanged(t); });
    connect(btnSave, &QPushButton::clicked, this, &TfmMachineMaint::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmMachineMaint::btnCancelClick);
    connect(btnEditEcr, &QPushButton::clicked, this, [this] {
        // The box's unsaved text is copied first, so the register editor starts from what the user
        // typed.
        m_editor.Values.ProgramID = edProgramId->text();
        ScreenAction([this] { m_editor.EditEcr(); });
    });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        const std::optional<QPrinterInfo> info = InstalledPrinter();
        // Without an installed printer nothing happens.
        if (!info)
            return;
        QPrinter printer(*info);
        ScreenAction([&] { PrintWindowFitted(*this, printer); });
    });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelpContext(48); });
}

namespace {

// The boxes that show one value each as it stands.
using BoxOf = QLineEdit* TfmMachineMaint::*;
using ValueOf = QString MachineEditor::TValues::*;
// Pairs each plain text box with its value for showValues and read. Phone and fax are left out
// because read takes them through maskedText.
const std::pair<BoxOf, ValueOf> kTextBoxes[] = {
    {&TfmMachineMaint::edMachineId, &MachineEditor::TValues::MachineId},
    {&TfmMachineMaint::edAddress, &MachineEditor::TValues::Address},
    {&TfmMachineMaint::edContact1, &MachineEditor::TValues::Contact1},
    {&TfmMachineMaint::edContact2, &MachineEditor::TValues::Contact2},
    {&TfmMachineMaint::edCity, &MachineEditor::TValues::City},
    {&TfmMachineMaint::edState, &MachineEditor::TValues::State},
    {&TfmMachineMaint::edZip, &MachineEditor::TValues::Zip},
    {&TfmMachineMaint::edProgramId, &MachineEditor::TValues::ProgramID},
    {&TfmMachineMaint::edStoreNumber, &MachineEditor::TValues::StoreNumber},
    {&TfmMachineMaint::edMachineNumber, &MachineEditor::TValues::MachineNumber},
    {&TfmMachineMaint::edCommPort, &MachineEditor::TValues::CommPort},
    {&TfmMachineMaint::edSwitchNumber, &MachineEditor::TValues::SwitchNumber},
    {&TfmMachineMaint::edDialStr, &MachineEditor::TValues::DialStr},
    {&TfmMachineMaint::edCurrency, &MachineEditor::TValues::Currency},
};

} // namespace

void TfmMachineMaint::showValues(const MachineEditor::TValues& v)
{
    for (const auto& [box, value] : kTextBoxes)
        (this->*box)->setText(v.*value);
    edPhone->setText(v.Phone);
    edFax->setText(v.Fax);
    // A BaudIndex of -1 leaves the combo box without a current rate.
    cbBaudRate->setCurrentIndex(v.BaudIndex);
    cbSwitchType->setCurrentText(v.SwitchType);
}

MachineEditor::TValues TfmMachineMaint::read() const
{
    MachineEditor::TValues v;
    for (const auto& [box, value] : kTextBoxes)
        v.*value = (this->*box)->text();
    // Empty masked phone and fax boxes read as empty text rather than as the mask's literals.
    v.Phone = maskedText(edPhone);
    v.Fax = maskedText(edFax);
    v.BaudIndex = cbBaudRate->currentIndex();
    v.SwitchType = cbSwitchType->currentText();
    return v;
}

QWidget* TfmMachineMaint::control(MachineEditor::TField field) const
{
    using F = MachineEditor::TField;
    switch (field) {
    case F::MachineId: return edMachineId;
    case F::ProgramID: return edProgramId;
    case F::CommPort: return edCommPort;
    case F::BaudRate: return cbBaudRate;
    case F::StoreNumber: return edStoreNumber;
    case F::MachineNumber: return edMachineNumber;
    case F::SwitchNumber: return edSwitchNumber;
    case F::Currency: return edCurrency;
    case F::Zip: return edZip;
    case F::Address: return edAddress;
    case F::Contact1: return edContact1;
    case F::Contact2: return edContact2;
    case F::City: return edCity;
    case F::State: return edState;
    case F::Phone: return edPhone;
    case F::Fax: return edFax;
    case F::DialStr: return edDialStr;
    case F::None: break;
    }
    // TField::None, or any unlisted field, gives null, so the focus stays where it is.
    return nullptr;
}

void TfmMachineMaint::btnSaveClick()
{
    // Values is replaced as a whole from the boxes, including ProgramID, before Save checks it.
    m_editor.Values = read();
    if (m_editor.Save()) {
        done(mrOk);
        return;
    }
    // A refusal keeps the dialog open and focuses the box that Save named.
    if (QWidget* w = control(m_editor.FocusField()))
        w->setFocus();
}

void TfmMachineMaint::btnCancelClick()
{
    // The program ids written while typing are restored before the dialog closes.
    m_editor.Cancel();
    done(mrCancel);
}

void TfmMachineMaint::edCommPortClick()
{
    TfmGetCommPort chooser(CommPortChoices(), edCommPort->text(), this);
    // An empty choice or a cancelled chooser keeps the current port.
    if (chooser.exec() == mrOk && !chooser.Chosen().isEmpty())
        edCommPort->setText(chooser.Chosen());
}

bool TfmMachineMaint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edCommPort && event->type() == QEvent::MouseButtonRelease) {
        edCommPortClick();
        // The release is consumed, so the read-only box does no further handling of the click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PrintWindowFitted(QWidget& window, QPrinter& printer)
{
    // The window is grabbed before the printer is opened, so the picture shows the window as it
    // stands.
    const QPixmap picture = window.grab();
    QPainter painter;
    // A printer that cannot be opened raises EInOutError with its name.
    if (!painter.begin(&printer))
        throw EInOutError(QStringLiteral("Cannot open the printer %1").arg(printer.printerName()));
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The picture is scaled to the printable area with its aspect kept: an 800×600 picture on a
    // 600×900 page becomes 600×450.
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), size), picture);
    painter.end();
}
