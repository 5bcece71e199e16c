// Ruvsetup: the installer of Ruvello.
//
//   Ruvsetup                  the install wizard
//   Ruvsetup configure        the data aliases and folders
//   Ruvsetup migrate FILE     the settings of an earlier installation, from a
//                             registry export (.reg)
//   Ruvsetup divide SHARED [ROOT]
//                             divides an old shared data folder into one folder
//                             per manufacturer below ROOT (default: SHARED)
//   Ruvsetup help [TOPIC]     the help window (the contents by default)
//   Ruvsetup --help           these lines
//
// configure, migrate and divide need no display; the wizard and the help
// window say so and end when there is none.
#include "CorvaneInstall.h"
#include "DataDivide.h"
#include "Database.h"
#include "DisplayCheck.h"
#include "HelpKey.h"
#include "HelpWindow.h"
#include "InputGuards.h"
#include "Locations.h"
#include "RuvsetupWizard.h"
#include "ScreenFit.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace RuvsetupMain {

// One message a line; what does not print (a file's own control bytes) is
// shown escaped, never handed to the terminal.
void printMessage(const TInstallMessage& m)
{
    const QByteArray text = PrintableText(m.Text).toLocal8Bit();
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

// A question on the terminal; without one, `unattended` answers.
char ask(const QString& question, const char* choices, char unattended)
{
    const QByteArray text = PrintableText(question).toLocal8Bit();
    if (!isatty(STDIN_FILENO)) {
        std::printf("%s [%s] %c (unattended)\n", text.constData(), choices, unattended);
        return unattended;
    }
    for (;;) {
        std::printf("%s [%s] ", text.constData(), choices);
        std::fflush(stdout);
        char line[64] = {};
        if (!std::fgets(line, sizeof line, stdin))
            return unattended;
        const char c = char(line[0] | 0x20);
        for (const char* p = choices; *p; ++p)
            if ((*p | 0x20) == c)
                return c;
    }
}

int divide(int argc, char** argv)
{
    const QString shared = QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2])));
    const QString root = argc > 3 ? QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[3])))
                                  : QString();
    TDivideUser user;
    // Unattended, backups are made and nothing is replaced.
    user.ConfirmBackup = [](const QString& q) { return ask(q, "yn", 'y') == 'y'; };
    user.ConfirmReplace = [](const QString& q) {
        const char c = ask(q, "yna", 'n');
        return c == 'y' ? TDivideUser::Yes : c == 'a' ? TDivideUser::YesToAll : TDivideUser::No;
    };
    bool failed = false;
    user.Message = [&failed](TMsgDlgType type, const QString& text) {
        failed = failed || type == TMsgDlgType::mtError;
        printMessage({type, text});
    };
    TDataDivide d(shared, root, user);
    const bool divided = d.BDE();
    CloseAllDatabases();
    // A divide that failed, or reported an error on the way ("ALLPOLL.DB is
    // corrupt"), changes no alias.
    if (!divided || failed)
        return 1;
    // The shared alias names the divided folder, so that configure finds
    // the divided TEC folder.
    TCorvaneInstall install(TInstallPlaces::Current(), printMessage);
    return install.RecordSharedAlias(shared) ? 0 : 1;
}

// Configure says what it changed; a run that changes nothing says so.
int configure()
{
    bool said = false;
    TCorvaneInstall install(TInstallPlaces::Current(), [&said](const TInstallMessage& m) {
        said = true;
        printMessage(m);
    });
    const bool good = install.Configure();
    if (!said)
        std::printf("The aliases %s and %s and their folders are set up already; nothing was changed.\n",
                    TCorvaneInstall::TecAlias, TCorvaneInstall::SharedAlias);
    return good ? 0 : 1;
}

const char kUsage[] = "Usage: Ruvsetup [configure | migrate FILE.reg | divide SHARED [ROOT] | help [TOPIC]]\n"
                      "Without a command the install wizard opens.\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// A RUVELLO_HOME that is not the user's own is never used: nothing is made
// or written there.
int refuseFolders(const QString& why)
{
    std::fprintf(stderr, "Ruvsetup cannot run: %s.\n", qPrintable(why));
    return 1;
}

QString noDisplayText(const QString& command)
{
    return QStringLiteral("Ruvsetup: %1 needs a display (DISPLAY or WAYLAND_DISPLAY names none that can be reached).\n"
                          "Without one, these work: Ruvsetup configure | migrate FILE.reg | divide SHARED [ROOT]")
        .arg(command.isEmpty() ? QStringLiteral("the install wizard") : QStringLiteral("the help window"));
}

} // namespace RuvsetupMain

int main(int argc, char** argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(RuvsetupMain::kUsage, stdout);
        return 0;
    }
    // Wrong arguments touch nothing: the usage comes before any folder is made.
    if ((command == QLatin1String("configure") && argc != 2) || (command == QLatin1String("migrate") && argc != 3) ||
        (command == QLatin1String("divide") && argc != 3 && argc != 4))
        return RuvsetupMain::usage();
    if (command == QLatin1String("configure") || command == QLatin1String("migrate")) {
        QCoreApplication app(argc, argv);
        if (const QString why = PrepareUserFolders(); !why.isEmpty())
            return RuvsetupMain::refuseFolders(why);
        if (command == QLatin1String("configure"))
            return RuvsetupMain::configure();
        TCorvaneInstall install(TInstallPlaces::Current(), RuvsetupMain::printMessage);
        return install.Migrate(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (command == QLatin1String("divide")) {
        QCoreApplication app(argc, argv);
        if (const QString why = PrepareUserFolders(); !why.isEmpty())
            return RuvsetupMain::refuseFolders(why);
        return RuvsetupMain::divide(argc, argv);
    }
    if (!command.isEmpty() && command != QLatin1String("help"))
        return RuvsetupMain::usage();
    if (!DisplayNamed())
        return ExplainNoDisplay(RuvsetupMain::noDisplayText(command));
    std::optional<DisplayGuard> guard(std::in_place, RuvsetupMain::noDisplayText(command));
    QApplication app(argc, argv);
    guard.reset();
    if (const QString why = PrepareUserFolders(); !why.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Ruvsetup"), QStringLiteral("Ruvsetup cannot run: %1.").arg(why));
        return RuvsetupMain::refuseFolders(why);
    }
    QApplication::setApplicationName(QStringLiteral("Ruvsetup"));
    KeepWindowsOnScreen();
    InstallHelpKey();
    GuardDateTimePickers();
    if (command == QLatin1String("help")) {
        ShowHelpWindow(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Contents"));
        return QApplication::exec();
    }
    TfrmCorvaneInstall wizard(TInstallPlaces::Current());
    wizard.exec();
    return wizard.Installed() && !wizard.InstallGood() ? 1 : 0;
}
