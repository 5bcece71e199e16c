// Ruvsetup: the installer of Ruvello.
//
//   Ruvsetup                  the install wizard
//   Ruvsetup configure        the data aliases and folders
//   Ruvsetup migrate FILE     the settings of an earlier installation, from a
//                             registry export (.reg)
//   Ruvsetup help [TOPIC]     the help window (the contents by default)
#include "CorvaneInstall.h"
#include "HelpWindow.h"
#include "RuvsetupWizard.h"

#include <QApplication>
#include <cstdio>

namespace RuvsetupMain {

void printMessage(const TInstallMessage& m)
{
    const QByteArray text = m.Text.toLocal8Bit();
    switch (m.Type) {
    case TMsgDlgType::mtError:
        std::fprintf(stderr, "Ruvsetup: error: %s\n", text.constData());
        break;
    case TMsgDlgType::mtWarning:
        std::fprintf(stderr, "Ruvsetup: warning: %s\n", text.constData());
        break;
    default:
        std::printf("%s\n", text.constData());
        break;
    }
}

int usage()
{
    std::fprintf(stderr, "Usage: Ruvsetup [configure | migrate FILE.reg | help [TOPIC]]\n"
                         "Without a command the install wizard opens.\n");
    return 2;
}

} // namespace RuvsetupMain

int main(int argc, char** argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("configure") || command == QLatin1String("migrate")) {
        QCoreApplication app(argc, argv);
        if ((command == QLatin1String("configure") && argc != 2) || (command == QLatin1String("migrate") && argc != 3))
            return RuvsetupMain::usage();
        TCorvaneInstall install(TInstallPlaces::Current(), RuvsetupMain::printMessage);
        const bool good = command == QLatin1String("configure") ? install.Configure()
                                                                 : install.Migrate(QString::fromLocal8Bit(argv[2]));
        return good ? 0 : 1;
    }
    if (!command.isEmpty() && command != QLatin1String("help"))
        return RuvsetupMain::usage();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ruvsetup"));
    if (command == QLatin1String("help")) {
        ShowHelpWindow(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Contents"));
        return QApplication::exec();
    }
    TfrmCorvaneInstall wizard(TInstallPlaces::Current());
    wizard.exec();
    return wizard.Installed() && !wizard.InstallGood() ? 1 : 0;
}
