#include "Locations.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString home()
{
    return qEnvironmentVariable("RUVELLO_HOME");
}

// $VAR, or $HOME/fallback when it is empty or not absolute (as the XDG rules say).
QString xdgDir(const char* var, const char* fallback)
{
    QString dir = qEnvironmentVariable(var);
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir))
        dir = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
    return QDir::cleanPath(dir + QStringLiteral("/ruvello"));
}

} // namespace

QString SettingsDir()
{
    const QString h = home();
    return h.isEmpty() ? xdgDir("XDG_CONFIG_HOME", ".config") : QDir::cleanPath(h);
}

QString DataDir()
{
    const QString h = home();
    return h.isEmpty() ? xdgDir("XDG_DATA_HOME", ".local/share") : QDir::cleanPath(h + QStringLiteral("/data"));
}

QString AliasMapFile()
{
    return SettingsDir() + QStringLiteral("/aliases.ini");
}

QString DataPathFor(const QString& oldPath)
{
    QString name = oldPath;
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    name = name.mid(cut + 1);
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':')) // "C:name"
        name = name.mid(2);
    return DataDir() + QLatin1Char('/') + name;
}

QString ProgramShareDir()
{
    const QString set = qEnvironmentVariable("RUVELLO_SHARE_DIR");
    if (!set.isEmpty())
        return QDir::cleanPath(set);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/ruvello"));
}
