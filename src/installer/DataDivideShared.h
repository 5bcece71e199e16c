#pragma once
// What the units of the data divide share (DataDivide.cpp: the steps and
// the folders; DivideFiles.cpp: what is done with each file).

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

namespace DataDivideUnit {

inline QString under(const QString& folder, const QString& name)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

inline QString clean(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

inline bool isAccounting(const QString& upper)
{
    return upper.contains(QLatin1String("QBACCOUNTS")) || upper.contains(QLatin1String("QBNAMES")) ||
           upper.contains(QLatin1String("CV_QB_README"));
}

inline const QString kProgramData = QStringLiteral("Program Data");
inline const QString kProgramExports = QStringLiteral("Program Exports");
inline const QString kBackup = QStringLiteral("CV_BACKUP");

// "CV_" + word + "_DATA"; the word "QB" names CV_QB_DATA.
inline QString folderName(const QString& word)
{
    return QStringLiteral("CV_") + word + QStringLiteral("_DATA");
}

// "Poll0001.txt" -> "Poll0001 (2).txt": the name of a second file of that name.
inline QByteArray numberedName(const QByteArray& name, int n)
{
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray number = " (" + QByteArray::number(n) + ')';
    return dot > 0 ? name.left(dot) + number + name.mid(dot) : name + number;
}

// A few names for a message: the first five, and how many more.
inline QString someNames(const QStringList& names)
{
    QString text = names.mid(0, 5).join(QStringLiteral(", "));
    if (names.size() > 5)
        text += QStringLiteral(" and %1 more").arg(names.size() - 5);
    return text;
}

} // namespace DataDivideUnit
