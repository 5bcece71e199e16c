#pragma once
// The about box TAboutBox of the Help menu: the product line, the program's
// name and version, the operating system, the memory of the machine, the
// pre-release mark and the publisher's lines. What it shows is worked out
// by the functions below; the window only lays the texts out.

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;

// The operating system as the about box describes it.
struct TOsVersion {
    enum Family { Win95, WinNT, Other };
    Family Kind = Other;
    QString Name;         // the name used for Other ("Linux", ...)
    int Major = 0, Minor = 0;
    int Build = 0;        // the Win95 family keeps only the low 16 bits
    QString ServicePack;  // empty when none
};
// "Windows 95 4.0 (Build 950)", "Windows NT 5.1 (Build 2600: Service Pack 3)",
// and for any other system its name with major.minor and no build.
QString AboutOsLine(const TOsVersion& os);
// The system this program runs on.
TOsVersion CurrentOsVersion();
// The machine's physical memory in KB with thousands separators: "16,318,532 KB".
QString AboutMemoryLine(uint64_t totalBytes);
uint64_t TotalPhysicalMemory();
// True when the program file carries the attachment "PreReleaseData" whose
// first line is exactly "PRERELEASE". A file without it, or with a damaged
// attachment, is simply no pre-release.
bool IsPreRelease(const QString& programFile);

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // Reads the pre-release mark from the given program file (empty: the
    // running program's own file).
    explicit TAboutBox(QWidget* parent = nullptr, const QString& programFile = QString());

    QLabel* lblProductLine;
    QLabel* ProductName;
    QLabel* lblVersion;
    QLabel* Version;
    QLabel* OSVersion;
    QLabel* lblMemory;
    QLabel* PhysMem;
    QLabel* lblPreRelease;
    QLabel* Comments;
    QPushButton* OKButton;

    // OK is the default and the cancel button: Escape closes with OK too.
    void reject() override;
};
