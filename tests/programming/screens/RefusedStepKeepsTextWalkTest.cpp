// The PLU detail screen of every family, opened from its grid on PENCIL 11,
// stepped to the next PLU with the arrow or Ctrl+N while the price holds a
// text it cannot take: the refusal is told once, the text stays in the price
// with the focus and the screen stays on PENCIL. Nothing refused is left
// behind: corrected, or cancelled and the screen opened again, a click into
// another field says nothing more and the step is taken.

#include "GridWalkHome.h"
#include "WmMessageBoxes.h"

#include "EcrPrgTecPlainFM.h"
#include "models/sl9000/EcrPrgTecSL9000PLUFM.h"

namespace {

// A family's PLU grid and its price field, with a text the price cannot
// take that the family's edit lets be typed.
struct FamilyPrice {
    FamilyGrid Grid;
    const char* Price;
    const char* Refused;
    const char* Good;
};

const FamilyPrice kFamilyPrices[] = {
    {kFamilyGrids[0], "Preset Price", "abc", "1.25"},
    {kFamilyGrids[1], "Preset Price", "abc", "1.25"},
    {kFamilyGrids[2], "Preset Price", "abc", "1.25"},
    {kFamilyGrids[3], "Preset Price", "abc", "1.25"},
    {kFamilyGrids[4], "Price1", "abc", "1.25"},
    {kFamilyGrids[5], "Price", "abc", "1.25"},
    {kFamilyGrids[6], "Price 1", "abc", "1.25"},
    // The scale's numbers take digits, a point and a minus only.
    {kFamilyGrids[7], "Unit_Price", "-", "1.25"},
    {{"tEcrTecSL9000V23", "tEcrPrgTecSL9000PLUV23", "PLU_Number", "Name1", {"Flag", 10}}, "Unit_Price", "-", "1.25"},
    {kFamilyGrids[8], "Unit_Price", "-", "1.25"},
};

enum class Step { NextArrow, CtrlN };

class RefusedStepKeepsTextWalk : public GridWalkHome {
protected:
    // The detail screen of the grid's first row, shown and active.
    TFrmEcrPrgMntCtrlDtl* OpenDetail()
    {
        QTest::mouseClick(window->btnDetail, Qt::LeftButton);
        auto* detail = dynamic_cast<TFrmEcrPrgMntCtrlDtl*>(window->DetailForm);
        if (detail && detail->isVisible())
            Activate(*detail);
        return detail;
    }
    // The edit of a field on the family's detail screen.
    static QLineEdit* FieldEdit(TFrmEcrPrgMntCtrlDtl& d, const char* field)
    {
        if (auto* plain = dynamic_cast<TfrmEcrPrgTecPlainDtl*>(&d))
            return qobject_cast<QLineEdit*>(plain->FieldControl(QLatin1String(field)));
        if (auto* scale = dynamic_cast<TfrmEcrPrgTecSL9000PLU*>(&d))
            return qobject_cast<QLineEdit*>(scale->Control(QLatin1String(field)));
        return nullptr;
    }
    static void TypeOver(QLineEdit* e, const QString& text)
    {
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, ch, Qt::NoModifier);
    }
    static void Take(TFrmEcrPrgMntCtrlDtl& d, Step step)
    {
        if (step == Step::NextArrow)
            QTest::mouseClick(d.btnNext, Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // The code of the row the screen shows.
    int ShownCode() { return Table().FieldByName(QLatin1String(family->Code)).AsInteger(); }
};

} // namespace

TEST_F(RefusedStepKeepsTextWalk, ARefusedStepKeepsTheTextTellsItOnceAndLeavesNothingBehind)
{
    for (const FamilyPrice& f : kFamilyPrices)
        for (const Step step : {Step::NextArrow, Step::CtrlN})
            for (const bool dropped : {false, true}) {
                SCOPED_TRACE(std::string(f.Grid.Model) + (step == Step::NextArrow ? ", the arrow" : ", Ctrl+N") +
                             (dropped ? ", cancelled" : ", corrected"));
                Open(f.Grid);
                WmMessageBoxes boxes;
                boxes.FallBackTo = window.get();
                TFrmEcrPrgMntCtrlDtl* d = OpenDetail();
                ASSERT_NE(d, nullptr);
                QLineEdit* price = FieldEdit(*d, f.Price);
                QLineEdit* name = FieldEdit(*d, f.Grid.Name);
                ASSERT_TRUE(price && name);
                ASSERT_EQ(ShownCode(), 11);
                const QString refused = QString::fromLatin1(f.Refused);
                TypeOver(price, refused);
                Take(*d, step);
                boxes.Settle();
                ASSERT_EQ(boxes.Texts.size(), 1) << boxes.Texts.join('|').toStdString();
                EXPECT_TRUE(boxes.Texts[0].contains(QLatin1Char('\'') + refused + QLatin1Char('\'')))
                    << boxes.Texts[0].toStdString();
                EXPECT_EQ(price->text(), refused) << "the text stays";
                EXPECT_EQ(QApplication::activeWindow(), d);
                EXPECT_EQ(QApplication::focusWidget(), price) << "with the focus";
                EXPECT_EQ(ShownCode(), 11) << "the step is not taken";
                EXPECT_EQ(Stored(11, f.Price), "0");

                boxes.Texts.clear();
                if (dropped) {
                    // Cancelled, and Detail again: the stored price.
                    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
                    boxes.Settle();
                    EXPECT_EQ(boxes.Texts, QStringList());
                    EXPECT_FALSE(d->isVisible());
                    ASSERT_EQ(OpenDetail(), d);
                } else {
                    TypeOver(price, QString::fromLatin1(f.Good));
                }
                QTest::mouseClick(name, Qt::LeftButton);
                boxes.Settle();
                EXPECT_EQ(boxes.Texts, QStringList()) << "nothing refused is left behind";
                EXPECT_EQ(price->text(), dropped ? QStringLiteral("0") : QString::fromLatin1(f.Good));
                Take(*d, step);
                boxes.Settle();
                EXPECT_EQ(boxes.Texts, QStringList());
                EXPECT_EQ(ShownCode(), 22) << "the step is taken";
                EXPECT_EQ(Stored(11, f.Price), dropped ? QStringLiteral("0") : QString::fromLatin1(f.Good));
                QTest::mouseClick(d->btnCancel, Qt::LeftButton);
                window->close();
                boxes.Settle();
                EXPECT_EQ(boxes.Texts, QStringList());
            }
}
