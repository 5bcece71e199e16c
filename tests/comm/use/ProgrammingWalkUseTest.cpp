// The programming half used as a new user uses it, end to end: an FS 1650
// on "Direct to COM1" (a pseudo-terminal with the simulated register at the
// far end) gives its cashiers; the user edits them in the grid, typing
// straight into cells, and on the cashier screen; sends them back; then
// sends function keys with a row the register cannot take. The
// communication windows are shown as in the program and rendered, with the
// grid and the screen, to PNG files in the build folder to be looked at.

#include "CommApp.h"
#include "EcrPrgMntWidgets.h"
#include "HandTransferHome.h"
#include "ProgramUseHome.h"
#include "TecText.h"

#include <QPushButton>
#include <QRegularExpression>

namespace {

QByteArray cashierRecord(int code, const char* name)
{
    QByteArray r(18, '\0');
    r[0] = char(((code / 10) << 4) | (code % 10));
    r.replace(6, 12, QByteArray(name).leftJustified(12, ' '));
    return r;
}

void savePng(QWidget& w, const QString& name)
{
    EXPECT_TRUE(w.grab().save(QStringLiteral(RUV_TEST_BINARY_DIR "/walk-") + name + ".png"));
}

class ProgrammingWalk : public HandTransferHome {
protected:
    void SetUp() override
    {
        HandTransferHome::SetUp();
        InstallProgramScreens();
        // The program's communication windows, on screen; the last picture
        // of each is kept for the look.
        SetPollSessionOwner(nullptr);
        owner = std::make_unique<TfmComCtrl>(queue, clock, [this](const TCommWindowParams& p) {
            auto w = std::make_unique<TCommunicateLogic>(p);
            auto view = std::make_unique<TfrmCommunicate>(*w);
            TfrmCommunicate* shown = view.get();
            w->SetView(std::move(view));
            QObject::connect(w.get(), &TCommunicateLogic::linesChanged, shown, [this, shown] {
                if (shown->isVisible())
                    lastWindow = shown->grab();
            });
            window = w.get();
            in0 = wire.BytesIn();
            out0 = wire.BytesOut();
            return w;
        });
        SetPollSessionOwner(owner.get());
        reg.SetProgram("PD", TecProgramReply("PD", {cashierRecord(1, "ANNA"), cashierRecord(2, "BERT"),
                                                    cashierRecord(3, "CARL")}, 12));
    }
    tEcrPrg& Program(const char* cls) { return *tEcr::FindPrgByClass(machine->GetEcr(), QLatin1String(cls)); }
    QStringList HistoryRows()
    {
        QStringList out;
        for (const QString& id : Column(Data(), "SELECT \"HisEvId\" FROM \"History\" ORDER BY \"HisEvId\""))
            if (std::unique_ptr<tHistoryEvent> e = GetHistoryEvent(id))
                out << tHistory::StatusName(e->Status) + " " + e->GetAction()->DispTitle() +
                           (e->Message.isEmpty() ? QString() : ": " + e->Message);
        return out;
    }

    QPixmap lastWindow;
};

} // namespace

TEST_F(ProgrammingWalk, ReceiveEditInGridAndScreenSendAndAPackingError)
{
    // 1. Receive the cashiers.
    ByHand(false, "Cashier");
    ASSERT_FALSE(lastWindow.isNull());
    lastWindow.save(RUV_TEST_BINARY_DIR "/walk-comm-receive.png");
    EXPECT_EQ(HistoryRows(), QStringList({"Successful PROGRAM RECEIVE - Cashier"}));

    // 2. Edit them: typed straight into the grid, a character the register
    // cannot hold refused, and the cashier screen opened from the grid.
    tEcrPrg& cashiers = Program("tEcrPrgTecCashierName");
    {
        TableCursor& t = cashiers.Table && cashiers.Table->Active() ? *cashiers.Table : cashiers.OpenPrgTable();
        t.First();
        TFrmEcrPrgMntGrd grid(t, &cashiers);
        grid.show();
        QApplication::setActiveWindow(&grid);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        TypeIntoCell(grid, 1, 1, "BRUNO");
        TypeIntoCell(grid, 2, 1, QString::fromUtf8("ŁUKASZ"));
        EXPECT_EQ(ui.Messages.size(), 1);
        EXPECT_TRUE(ui.Messages.value(0).contains("Cashier Name cannot hold"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        savePng(grid, "grid");
        grid.DBGrid1->setCurrentIndex(grid.DBGrid1->model()->index(0, 0));
        grid.btnDetail->click();
        QDialog* detail = grid.DetailForm;
        ASSERT_TRUE(detail);
        QApplication::setActiveWindow(detail);
        auto* name = detail->findChild<QLineEdit*>("edtCashierName");
        TypeInto(name, "ANNIKA");
        savePng(*detail, "cashier-screen");
        QTest::keyClick(name, Qt::Key_Return); // Enter is OK
        EXPECT_FALSE(detail->isVisible());
        grid.close();
        EXPECT_FALSE(grid.isVisible());
    }
    ui.Messages.clear();

    // 3. Send them back: the register gets what the grid shows.
    ByHand(true, "Cashier");
    lastWindow.save(RUV_TEST_BINARY_DIR "/walk-comm-send.png");
    QByteArray sent;
    for (const QByteArray& block : reg.DataReceived("PD"))
        sent += block;
    EXPECT_TRUE(sent.contains("ANNIKA      ")) << sent.toHex().toStdString();
    EXPECT_TRUE(sent.contains("BRUNO       "));
    EXPECT_TRUE(sent.contains("CARL        "));
    EXPECT_EQ(HistoryRows().last(), "Successful PROGRAM SEND - Cashier");
    // The send ends with its own completed line, as the receive did.
    const QString log = LogEntry();
    EXPECT_TRUE(log.contains(QRegularExpression("Sending Program Cashier\r?\n[A-Za-z]*\r?\n[^\n]* Send Completed\r?\n")))
        << log.toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();

    // 4. A row the register cannot take, edited elsewhere than in the grid.
    tEcrPrg& keys = Program("tEcrPrgTecFuncKey");
    TableCursor& k = keys.Table && keys.Table->Active() ? *keys.Table : keys.OpenPrgTable();
    k.First();
    k.Edit();
    k.FieldByName("Key1").SetAsInteger(70000);
    k.Post();
    k.Close();
    ByHand(true, "Function Key");
    lastWindow.save(RUV_TEST_BINARY_DIR "/walk-comm-packerror.png");
    EXPECT_EQ(HistoryRows().last(), "Failed PROGRAM SEND - Function Key: Got Exception Converting Data, Aborting - "
                                     "Function Key, row 1: Key1 (70000) is out of the register's range (0 to 255).");
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].contains("This event failed")) << ui.Messages[0].toStdString();
}
