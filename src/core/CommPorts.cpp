/*
 * Reads and writes the "Ports" and "Modems" sections of the settings file and builds the machine
 * editor's comm port list from them. Single direct-port keys go through OpenSettings, while the
 * port list and the modem entries are read whole through an IniFile opened for each call. Modems
 * are written back only after CheckModems accepts them, and the whole section is replaced each
 * time.
 */
#include "CommPorts.h"

#include "GlobalValues.h"

#include <algorithm>

namespace {

const QString kPorts = QStringLiteral("Ports");
const QString kModems = QStringLiteral("Modems");

QString comKey(int port)
{
    return QStringLiteral("COM%1").arg(port);
}

} // namespace

QString DirectComPortName(int port)
{
    return QStringLiteral("Direct to COM%1").arg(port);
}

QList<int> KnownComPorts()
{
    QList<int> ports;
    // COM1 to COM8 are listed whether or not they have a key, so a fresh settings file still
    // offers them.
    for (int n = 1; n <= StandardComPorts; ++n)
        ports << n;
    const IniFile ini(SettingsFileName());
    for (const QString& key : ini.ReadSection(kPorts)) {
        // Only keys of the form "COM<n>" with n > 0 count: "COM12" gives 12, while "COMx" and
        // "COM0" are skipped. The contains test keeps a key such as "COM3" from adding a second 3.
        if (!key.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int n = key.mid(3).toInt(&ok);
        if (ok && n > 0 && !ports.contains(n))
            ports << n;
    }
    // Keys above 8 arrive in section order (COM12 may come before COM9), so the list is sorted at
    // the end.
    std::sort(ports.begin(), ports.end());
    return ports;
}

QString ComPortSetting(int port)
{
    return OpenSettings(kPorts)->ReadString(comKey(port), QString()).trimmed();
}

void SetComPortSetting(int port, const QString& device)
{
    std::unique_ptr<SettingsFile> s = OpenSettings(kPorts);
    // A blank device deletes the key instead of storing an empty value.
    if (device.trimmed().isEmpty())
        s->DeleteKey(comKey(port));
    else
        s->WriteString(comKey(port), device.trimmed());
}

ComPortLookup SettingsPortLookup()
{
    // The lambda reads the setting on each call, so a port changed later is seen by the next
    // lookup.
    return [](int port) { return ComPortSetting(port); };
}

std::vector<TModemEntry> LoadModems()
{
    const IniFile ini(SettingsFileName());
    std::vector<TModemEntry> modems;
    // A missing Count reads as 0, giving no modems. Entries with a blank name are dropped, so with
    // Count=3 and Name2 blank, the second returned entry is stored entry 3.
    const int count = ini.ReadInteger(kModems, QStringLiteral("Count"), 0);
    for (int i = 1; i <= count; ++i) {
        TModemEntry m;
        m.Name = ini.ReadString(kModems, QStringLiteral("Name%1").arg(i), QString()).trimmed();
        m.Device = ini.ReadString(kModems, QStringLiteral("Device%1").arg(i), QString()).trimmed();
        m.Init = ini.ReadString(kModems, QStringLiteral("Init%1").arg(i), QString()).trimmed();
        if (!m.Name.isEmpty())
            modems.push_back(m);
    }
    return modems;
}

QString CheckModems(const std::vector<TModemEntry>& modems)
{
    for (size_t i = 0; i < modems.size(); ++i) {
        const TModemEntry& m = modems[i];
        const QString name = m.Name.trimmed();
        // Numbered from 1, as the stored keys are.
        if (name.isEmpty())
            return QStringLiteral("Modem %1 needs a name").arg(i + 1);
        if (IsDirectComPort(name))
            return QStringLiteral("The modem name \"%1\" may not contain \"Direct to COM\"").arg(name);
        if (m.Device.trimmed().isEmpty())
            return QStringLiteral("Modem \"%1\" needs the device it is on").arg(name);
        // Each name is compared only with earlier entries, so the message fires at the second of a
        // duplicate pair.
        for (size_t k = 0; k < i; ++k)
            if (modems[k].Name.trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("There are two modems named \"%1\"").arg(name);
    }
    return {};
}

void SaveModems(const std::vector<TModemEntry>& modems)
{
    // Checked before the file is opened, so a rejected list writes nothing.
    const QString why = CheckModems(modems);
    if (!why.isEmpty())
        throw EConvertError(why);
    IniFile ini(SettingsFileName());
    // Erasing first drops keys beyond the new Count: saving 2 entries after 3 removes Name3,
    // Device3 and Init3.
    ini.EraseSection(kModems);
    ini.WriteInteger(kModems, QStringLiteral("Count"), int(modems.size()));
    for (size_t i = 0; i < modems.size(); ++i) {
        const int n = int(i) + 1;
        ini.WriteString(kModems, QStringLiteral("Name%1").arg(n), modems[i].Name.trimmed());
        ini.WriteString(kModems, QStringLiteral("Device%1").arg(n), modems[i].Device.trimmed());
        ini.WriteString(kModems, QStringLiteral("Init%1").arg(n), modems[i].Init.trimmed());
    }
    ini.Save();
}

std::optional<TModemEntry> FindModem(const QString& name)
{
    // The file is read again on each call, and the first case-insensitive match wins.
    for (const TModemEntry& m : LoadModems())
        if (m.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return m;
    return std::nullopt;
}

QStringList CommPortChoices()
{
    QStringList choices;
    for (int n : KnownComPorts())
        choices << DirectComPortName(n);
    for (const TModemEntry& m : LoadModems())
        choices << m.Name;
    return choices;
}
