#pragma once
// The communication ports a machine can name as its CommPort, as the
// settings file keeps them. Preferences edits them; the machine editor
// offers them; the sessions open them.
//
// Direct serial ports, "Direct to COM<n>": section "Ports", key "COM<n>" =
// the device path (a missing or empty key: /dev/ttyS(n-1)). COM1 to COM8
// are always offered, higher numbers once they have a key:
//
//   [Ports]
//   COM1=/dev/ttyUSB0
//   COM3=/dev/serial/by-id/usb-FTDI_FT232R-if00-port0
//
// Modems: section "Modems", "Count" and, for i = 1..Count, "Name<i>" (what
// a machine's CommPort holds), "Device<i>" (the serial device the modem is
// on) and "Init<i>" (the command sent before each dial; empty: none):
//
//   [Modems]
//   Count=1
//   Name1=Office Modem
//   Device1=/dev/ttyACM0
//   Init1=ATE0V1
//
// A machine whose CommPort is not a direct port is dialled on the modem of
// that name with its DialStr.

#include "SerialLine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// COM ports always offered.
constexpr int StandardComPorts = 8;
// The init command of a new modem entry: no echo, verbal results.
inline const QString DefaultModemInit = QStringLiteral("ATE0V1");

// "Direct to COM<n>".
QString DirectComPortName(int port);
// 1 to StandardComPorts and every higher n that has a "COM<n>" key, ascending.
QList<int> KnownComPorts();
// The device set for COM n ("" when none is set).
QString ComPortSetting(int port);
// Sets the device of COM n; an empty (or blank) device removes the key.
void SetComPortSetting(int port, const QString& device);
// The lookup of ComPortDevice over the settings file.
ComPortLookup SettingsPortLookup();

struct TModemEntry {
    QString Name;
    QString Device;
    QString Init = DefaultModemInit;
    bool operator==(const TModemEntry&) const = default;
};

// The modem entries in their stored order; entries without a name are skipped.
std::vector<TModemEntry> LoadModems();
// Why the entries cannot be stored ("" when they can): every entry needs a
// name and a device; names are unique without regard to case and may not
// contain "Direct to COM" (such a CommPort would be taken for a direct port).
QString CheckModems(const std::vector<TModemEntry>& modems);
// Replaces the section "Modems" with the entries. EConvertError with the
// reason of CheckModems when they cannot be stored (nothing written then).
void SaveModems(const std::vector<TModemEntry>& modems);
// The modem entry of that name (letter case ignored), if any.
std::optional<TModemEntry> FindModem(const QString& name);

// What the machine editor offers as its comm port: the direct ports of
// KnownComPorts, then the modems by name.
QStringList CommPortChoices();
