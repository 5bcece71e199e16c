// A settings file ("ipte624.cgr", "aliases.ini"): every section, key and
// value read as the program reads them, then a value written and read back.

#include "Classes.h"
#include "FuzzTarget.h"
#include "IniFile.h"

#include <cstdlib>

RUV_FUZZ_TARGET(settings_file)
{
    Fuzz::Init();
    IniFile ini;
    ini.SetText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& section : ini.ReadSections()) {
        for (const QString& key : ini.ReadSection(section)) {
            (void)ini.ReadString(section, key, QString());
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadBool(section, key, false);
            (void)ini.ReadFloat(section, key, 0.0);
        }
    }
    // Whatever the file held, a written value reads back as written and
    // survives the file's text.
    ini.WriteString(QStringLiteral("Ports"), QStringLiteral("COM3"), QStringLiteral("/dev/ttyUSB0"));
    IniFile again;
    again.SetText(ini.Text());
    if (again.ReadString(QStringLiteral("Ports"), QStringLiteral("COM3"), QString()) != QStringLiteral("/dev/ttyUSB0"))
        std::abort();
    return 0;
}
