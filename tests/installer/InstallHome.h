#pragma once
// A test fixture for the installer: its own RUVELLO_HOME (settings in the
// home, data folders in home/data), the readmes of the source tree as the
// installed files, and a desktop and applications folder of its own.

#include "CorvaneInstall.h"
#include "IniFile.h"
#include "Locations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

class InstallHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        qputenv("RUVELLO_HOME", m_home.path().toLocal8Bit());
        m_places.PackFolder = QStringLiteral(RUV_TEST_SOURCE_DIR "/../src/installer/share");
        m_places.DesktopFolders = {Home() + "/Desktop", Home() + "/applications"};
    }
    void TearDown() override { qunsetenv("RUVELLO_HOME"); }

    QString Home() const { return m_home.path(); }
    QString Data() const { return DataDir(); }
    const TInstallPlaces& Places() const { return m_places; }

    // Runs the install step with a fresh installer and keeps its messages.
    template <class F> bool Run(F&& step)
    {
        TCorvaneInstall install(m_places, [this](const TInstallMessage& m) { Messages.push_back(m); });
        return step(install);
    }
    bool Configure()
    {
        return Run([](TCorvaneInstall& i) { return i.Configure(); });
    }
    bool Migrate(const QString& reg)
    {
        return Run([&](TCorvaneInstall& i) { return i.Migrate(reg); });
    }
    // The texts of the messages of one type.
    QStringList Texts(TMsgDlgType type) const
    {
        QStringList out;
        for (const TInstallMessage& m : Messages)
            if (m.Type == type)
                out << m.Text;
        return out;
    }
    QString Alias(const QString& name) const
    {
        return IniFile(AliasMapFile()).ReadString("Aliases", name, "(none)");
    }

    // Every folder and file below the home, with the files' contents and
    // modification times: what a step changed shows as a difference.
    std::map<QString, QString> Tree() const
    {
        std::map<QString, QString> out;
        QDirIterator it(Home(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            QString what = f.isDir() ? QStringLiteral("<dir>") : QString();
            if (f.isFile()) {
                QFile file(f.filePath());
                file.open(QIODevice::ReadOnly);
                what = QString::fromLatin1(file.readAll()) + " @" +
                       QString::number(f.lastModified().toMSecsSinceEpoch());
            }
            out[f.filePath().mid(Home().size())] = what;
        }
        return out;
    }

public:
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

protected:
    std::vector<TInstallMessage> Messages;

private:
    QTemporaryDir m_home;
    TInstallPlaces m_places;
};
