#pragma once
// The machine editor TfmMachineMaint ("Machine Maintenance") of one
// machine: its identity and address, its register model with the program
// set id of its programs, and how it is reached (comm port, baud rate, data
// switch, phone number). tMachine::DoMaint shows it; the caller's machine
// changes only on "&Save", except the ids of its model's programs, which a
// typed "Program ID" or "&Edit ECR" change at once and "&Cancel" restores.

#include "MachineUnit.h"
#include "UiServices.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPrinter;
class QPushButton;

// What the editor does, without the window.
class MachineEditor {
public:
    // The controls' texts.
    struct TValues {
        QString MachineId, Address, Contact1, Contact2, City, State, Zip, Phone, Fax;
        QString ProgramID, StoreNumber, MachineNumber;
        QString CommPort;
        int BaudIndex = -1; // the item of BaudRates(); -1: none chosen
        QString SwitchType; // the combo box's text
        QString SwitchNumber, DialStr, Currency;
    };
    // The controls the editor puts the focus on after a refusal.
    enum class TField { None, MachineId, ProgramID, CommPort, BaudRate, StoreNumber, MachineNumber, SwitchNumber,
                        Currency, Zip, Address, Contact1, Contact2, City, State, Phone, Fax, DialStr };
    // What the register, the data switch and the stored layout accept.
    struct TRange {
        int Low, High;
    };
    static constexpr TRange StoreNumberRange{0, 2147483647};
    // The register takes its machine number as one byte.
    static constexpr TRange MachineNumberRange{0, 255};
    static constexpr TRange CurrencyRange{0, 3};
    static constexpr TRange ZipRange{0, 99999};
    // The positions of the switch type ("4 Port" 1..4, "8 Port" 1..8,
    // "Distributed" and "CAS-81" 1..255); "None" (or no type) only 0.
    static TRange SwitchNumberRange(const QString& switchType);

    static constexpr int MachineIdLength = 24;
    static QString Caption() { return QStringLiteral("Machine Maintenance"); }
    static const QStringList& BaudRates();   // "1200" ... "57600"
    static const QStringList& SwitchTypes(); // "None", "4 Port", "8 Port", "Distributed", "CAS-81"

    // mode 1 a new machine, 0 an existing one; idsInUse for the duplicate
    // check. A machine without a model (or whose stored model could not be
    // read) gets one from the model chooser first; none chosen raises
    // EUserAbort and the editor is not shown.
    MachineEditor(tMachine& machine, int mode, const QStringList& idsInUse);

    tMachine& Machine() const { return *m_machine; }
    bool Adding() const { return m_mode == 1; }
    QString EcrText(int which) const; // 0 MfgName, 1 ModelName, 2 RomName

    TValues Values;

    // "Program ID" typed (not while the controls are filled): every program
    // of the model takes the text as its program set id at once.
    void ProgramIdChanged(const QString& text);
    bool Loading() const { return m_loading; }
    // "&Edit ECR": the program set editor with the typed program id as default.
    void EditEcr();
    // "&Save": first every text that cannot be stored one byte a character
    // (StorableText), then the checks in order (the duplicate id compared as
    // stored; a Program ID a table name cannot hold), then the numbers and
    // their ranges; each refusal shown with its message naming the field
    // and its control in FocusField(). Then every value into the machine.
    // True: the editor closes with OK.
    bool Save();
    TField FocusField() const { return m_focus; }
    // "&Cancel": every program gets back the id it had when the editor opened.
    void Cancel();

private:
    bool refuse(const QString& text, TMsgDlgType type, TField focus);
    tMachine* m_machine;
    int m_mode;
    QStringList m_ids;
    bool m_loading = false;
    std::vector<QString> m_openedPrgIds;
    TField m_focus = TField::None;
};

class TfmMachineMaint : public QDialog {
    Q_OBJECT
public:
    // Raises EUserAbort when the machine has no model and none is chosen.
    TfmMachineMaint(tMachine& machine, int mode, const QStringList& idsInUse, QWidget* parent = nullptr);

    MachineEditor& Editor() { return m_editor; }

    QLineEdit *edMachineId, *edAddress, *edContact1, *edContact2, *edCity, *edState, *edZip, *edPhone, *edFax;
    QLineEdit *edMfg, *edModel, *edRom, *edProgramId, *edStoreNumber, *edMachineNumber;
    QLineEdit *edCommPort;
    QComboBox* cbBaudRate;
    QComboBox* cbSwitchType;
    QLineEdit *edSwitchNumber, *edDialStr, *edCurrency;
    QPushButton *btnSave, *btnCancel, *btnEditEcr, *btnPrint, *btnHelp;

    void btnSaveClick();
    void btnCancelClick();
    // "Comm Port" clicked: the communications device chooser.
    void edCommPortClick();
    void reject() override { btnCancelClick(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValues(const MachineEditor::TValues& v);
    MachineEditor::TValues read() const;
    QWidget* control(MachineEditor::TField field) const;
    MachineEditor m_editor;
};

// Prints the window's picture, scaled to fit the printable page.
// EInOutError when the printer cannot be opened.
void PrintWindowFitted(QWidget& window, QPrinter& printer);
