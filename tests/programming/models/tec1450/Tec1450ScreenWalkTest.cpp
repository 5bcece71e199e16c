// The PLU detail screens of the FS 1450, MA 1450, FS 1650 and MA 1650 as a
// new user meets them: the largest preset price the record holds typed key
// by key into the box and stored as it was typed.

#include "Tec1450Home.h"

#include "EcrPrgMntWidgets.h"
#include "GlobalValues.h"
#include "RecordingUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class Tec1450ScreenWalk : public Tec1450Test::FamilyHome {
protected:
    void SetUp() override
    {
        FamilyHome::SetUp();
        InstallProgramScreens();
        OpenProgDatabase();
    }
    RecordingUi ui;
};

} // namespace

TEST_F(Tec1450ScreenWalk, ThePresetPriceBoxTakesWhatTheRecordHolds)
{
    for (const char* model : {"tEcrTecFs1450", "tEcrTecMa1450", "tEcrTecFs1650", "tEcrTecMa1650"}) {
        SCOPED_TRACE(model);
        const QString name = QLatin1String(model).mid(7);
        tEcrPrg& p = prg(model, QStringLiteral("tEcrPrgTec%1PLU").arg(name).toLatin1().constData());
        TableCursor& t = p.OpenPrgTable();
        t.EmptyTable();
        t.Append();
        t.FieldByName("PLU Code").SetAsFloat(100);
        t.FieldByName("PLU Name").SetAsString(QStringLiteral("BREAD"));
        t.FieldByName("Link-Dept").SetAsInteger(1);
        t.Post();
        t.First();
        std::unique_ptr<QDialog> w(CreatePrgScreen(p.DetailFormClass()->ClassName(), t, &p, nullptr));
        ASSERT_TRUE(w);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        auto* price = w->findChild<QLineEdit*>(QStringLiteral("edtPresetPrice"));
        ASSERT_TRUE(price);
        QTest::mouseClick(price, Qt::LeftButton);
        price->selectAll();
        QTest::keyClicks(price, "9999.99"); // the record: three bytes of cents
        EXPECT_EQ(price->text(), "9999.99");
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible()) << ui.Messages.join('|').toStdString();
        TableCursor stored(p.Table->DatabaseName(), p.Table->TableName());
        stored.Open();
        ASSERT_TRUE(stored.Locate(QStringLiteral("PLU Code"), {100}));
        EXPECT_DOUBLE_EQ(stored.FieldByName("Preset Price").AsFloat(), 9999.99);
        p.Table->Close();
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.join('|').toStdString();
}
