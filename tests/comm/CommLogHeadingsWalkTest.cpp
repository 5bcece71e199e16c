// The communication log's window as a new user reads it: every column
// heading shows whole ("MachineNumber", not "ineNu"), and the export button
// reads "Export Log", with L as its key.

#include "CommLog.h"
#include "LogViewFm.h"
#include "MachineUnit.h"
#include "RecordingUi.h"
#include "StorageHome.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>

namespace {

class CommLogHeadings : public StorageHome {
protected:
    RecordingUi ui;
};

} // namespace

TEST_F(CommLogHeadings, EveryHeadingShowsWholeAndTheExportButtonReadsExportLog)
{
    tMachine m;
    m.MachineId = QStringLiteral("REG-01");
    m.StoreNumber = 12;
    m.MachineNumber = 3;
    TCommLogRow row;
    // One finished session, so the grid has a row to lay its columns out for.
    row.Start(EncodeDate(2024, 3, 5) + EncodeTime(22, 0, 0, 0), m, kSessionCommType);
    row.Finish(EncodeDate(2024, 3, 5) + EncodeTime(22, 1, 5, 0), QStringLiteral("Successful"), {"one line"});

    TfrmViewComLog fm;
    fm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fm));
    QTableView& grid = *fm.grdTblLogs;
    QHeaderView& header = *grid.horizontalHeader();
    // PM_HeaderMargin is the style's padding on each side of a heading's text, so a section needs
    // at least the text width plus two margins.
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    int shown = 0;
    for (int logical = 0; logical < header.count(); ++logical) {
        // Hidden columns are neither checked nor counted, so nine of the table's ten fields show.
        if (grid.isColumnHidden(logical))
            continue;
        ++shown;
        const QString title = grid.model()->headerData(logical, Qt::Horizontal).toString();
        EXPECT_GE(header.sectionSize(logical), header.fontMetrics().horizontalAdvance(title) + 2 * margin)
            << title.toStdString() << " is clipped";
    }
    EXPECT_EQ(shown, 9);

    // The ampersand marks L as the mnemonic, which is why the shortcut checked next is Alt+L.
    EXPECT_EQ(fm.BtnExport->text(), "Export &Log");
    EXPECT_EQ(fm.BtnExport->shortcut(), QKeySequence(Qt::ALT | Qt::Key_L));
    EXPECT_TRUE(fm.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/windows-commlog.png")));
}
