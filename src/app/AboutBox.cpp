/*
 * Builds the about dialog from small functions that can be tested alone: the operating-system line
 * from a TOsVersion, the memory line from a byte count, and the pre-release check from an
 * attachment in the program file. The constructor names each widget, sets fonts, fills the labels
 * from these functions and lays everything out in a fixed-size grid. Both OK and Escape end the
 * dialog with mrOk.
 */
#include "AboutBox.h"

#include "KGSExeAttachment.h"
#include "SysFormat.h"
#include "UiServices.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <unistd.h>

#ifndef RUVELLO_VERSION
// Used as the version text when the build does not define the macro.
#define RUVELLO_VERSION "1.0"
#endif

QString AboutOsLine(const TOsVersion& os)
{
    QString name;
    switch (os.Kind) {
    case TOsVersion::Win95: name = QStringLiteral("Windows 95"); break;
    case TOsVersion::WinNT: name = QStringLiteral("Windows NT"); break;
    case TOsVersion::Other:
        // Other returns early with name (or "Windows" when empty) and major.minor, with no build
        // number.
        return QStringLiteral("%1 %2.%3").arg(os.Name.isEmpty() ? QStringLiteral("Windows") : os.Name).arg(os.Major).arg(os.Minor);
    }
    // For the Win95 family only the low 16 bits count: 0x040003B6 gives Build 950.
    const int build = os.Kind == TOsVersion::Win95 ? (os.Build & 0xFFFF) : os.Build;
    if (os.ServicePack.isEmpty())
        return QStringLiteral("%1 %2.%3 (Build %4)").arg(name).arg(os.Major).arg(os.Minor).arg(build);
    return QStringLiteral("%1 %2.%3 (Build %4: %5)").arg(name).arg(os.Major).arg(os.Minor).arg(build).arg(os.ServicePack);
}

TOsVersion CurrentOsVersion()
{
    TOsVersion os;
    QString kernel = QSysInfo::kernelType();
    // Capitalises only the first letter, so "linux" becomes "Linux".
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    os.Name = kernel;
    // Takes the leading major.minor of the kernel version: "6.8.0-45" gives 6 and 8. A version
    // without that prefix stays 0.0. Kind stays Other, so the line reads "Linux 6.8".
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)")).match(QSysInfo::kernelVersion());
    if (m.hasMatch()) {
        os.Major = m.captured(1).toInt();
        os.Minor = m.captured(2).toInt();
    }
    return os;
}

QString AboutMemoryLine(uint64_t totalBytes)
{
    // Integer division truncates to whole KB before formatting: 16,710,176,768 bytes gives
    // "16,318,532 KB".
    return FormatFloat(QStringLiteral("#,###\" KB\""), double(totalBytes / 1024));
}

uint64_t TotalPhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 when a value is unavailable; a count that is not positive gives 0 instead
    // of a wrapped product.
    return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
}

bool IsPreRelease(const QString& programFile)
{
    try {
        TKGSExeAttachment attachment;
        attachment.SetExeFile(programFile);
        TMemoryStream out;
        attachment.OutputStream = &out;
        attachment.ExtractSession(QStringLiteral("PreReleaseData"));
        QString text = QString::fromLatin1(out.Bytes());
        // Only the text before the first CR or LF is compared, so "PRERELEASE\r\nmore" matches but
        // "PRERELEASE " does not.
        const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        return (end < 0 ? text : text.left(end)) == QLatin1String("PRERELEASE");
    } catch (const std::exception&) {
        return false;
    }
}

TAboutBox::TAboutBox(QWidget* parent, const QString& programFile)
    : QDialog(parent), lblProductLine(new QLabel(QStringLiteral("Vantrel Systems"), this)),
      ProductName(new QLabel(this)), lblVersion(new QLabel(QStringLiteral("VERSION:"), this)), Version(new QLabel(this)),
      OSVersion(new QLabel(this)), lblMemory(new QLabel(QStringLiteral("Memory Available to Windows:"), this)),
      PhysMem(new QLabel(this)), lblPreRelease(new QLabel(QStringLiteral("Pre-Release Version"), this)),
      Comments(new QLabel(this)), OKButton(new QPushButton(QStringLiteral("OK"), this))
{
    // The object names let code and tests find each widget by name.
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Polling"));
    // Together with the SetFixedSize constraint below, this keeps the window at the layout's own
    // size with no resizing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    lblProductLine->setObjectName(QStringLiteral("lblProductLine"));
    ProductName->setObjectName(QStringLiteral("ProductName"));
    Version->setObjectName(QStringLiteral("Version"));
    OSVersion->setObjectName(QStringLiteral("OSVersion"));
    PhysMem->setObjectName(QStringLiteral("PhysMem"));
    lblPreRelease->setObjectName(QStringLiteral("lblPreRelease"));
    Comments->setObjectName(QStringLiteral("Comments"));
    OKButton->setObjectName(QStringLiteral("OKButton"));

    QFont big = lblProductLine->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblProductLine->setFont(big);
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);

    // The program's own version information, built into it.
    ProductName->setText(QStringLiteral("Ruvello"));
    Version->setText(QStringLiteral(RUVELLO_VERSION));
    OSVersion->setText(AboutOsLine(CurrentOsVersion()));
    PhysMem->setText(AboutMemoryLine(TotalPhysicalMemory()));
    lblPreRelease->setStyleSheet(QStringLiteral("background: yellow; padding: 2px;"));
    // An empty path checks the running executable itself.
    lblPreRelease->setVisible(
        IsPreRelease(programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile));
    Comments->setText(QStringLiteral("Polls sales reports from TEC cash registers and the SL 9000 scale,\n"
                                     "receives and sends their programs."));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblProductLine, 0, 0, 1, 2);
    grid->addWidget(ProductName, 1, 0, 1, 2);
    grid->addWidget(lblVersion, 2, 0);
    grid->addWidget(Version, 2, 1);
    grid->addWidget(OSVersion, 3, 0, 1, 2);
    grid->addWidget(lblMemory, 4, 0);
    grid->addWidget(PhysMem, 4, 1);
    grid->addWidget(lblPreRelease, 5, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(Comments, 6, 0, 1, 2);
    grid->addWidget(OKButton, 7, 0, 1, 2, Qt::AlignHCenter);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    OKButton->setDefault(true);
    // OK ends the dialog with mrOk rather than through accept().
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
}

void TAboutBox::reject()
{
    // Escape arrives here and closes the dialog with the same result as OK.
    done(mrOk);
}
