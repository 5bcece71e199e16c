// The stamp of a PLU the scale is sent at a sale price: its "DtModified"
// moves five minutes on from the moment of the send, to the millisecond, in
// a full send and in a changes-only send, on every ROM's layout.

#include "Sl9000Home.h"

#include "WallClock.h"

namespace {

class Sl9000SaleStamp : public Sl9000Home {
protected:
    // PLU 5 at 2.49, changed long ago, on a list that runs at `at`.
    void pluOnSale(tEcrPrg& plu, TDateTime at)
    {
        TableCursor& t = plu.OpenPrgTable();
        t.EmptyTable();
        SetRow(t, {{"PLU_Number", 5}, {"Dept_Number", 1}, {"Unit_Price", 2.49}, {"DtModified", at - 30}});
        t.Close();
        TableCursor& lists = Prg("tEcrPrgTecSL9000PLUSale").OpenPrgTable();
        lists.EmptyTable();
        lists.Close();
        AddSaleList(1, at - 1, at + 1, {{5, "$1.99"}});
    }
    qint64 modifiedMs(tEcrPrg& plu)
    {
        TableCursor& t = plu.OpenPrgTable();
        t.First();
        const qint64 ms = DateTimeMs(t.FieldByName("DtModified").AsDateTime());
        t.Close();
        return ms;
    }
};

TDateTime sl9000Moment(int day, int hour, int minute, int second, int ms)
{
    return EncodeDate(2024, 3, day) + EncodeTime(hour, minute, second, ms);
}

} // namespace

TEST_F(Sl9000SaleStamp, APluSentAtASalePriceCountsAsChangedFiveMinutesOnToTheMillisecond)
{
    const struct {
        const char* model;
        const char* plu;
        const char* change;
    } layouts[] = {
        {"tEcrTecSL9000V10", "tEcrPrgTecSL9000PLU", "tEcrPrgTecSL9000PLUChange"},
        {"tEcrTecSL9000V23", "tEcrPrgTecSL9000PLUV23", "tEcrPrgTecSL9000PLUV23Change"},
        {"tEcrTecSL9000V28", "tEcrPrgTecSL9000PLUV28", "tEcrPrgTecSL9000PLUV28Change"},
    };
    const struct {
        TDateTime packed;
        TDateTime stamp;
    } moments[] = {
        {sl9000Moment(9, 13, 58, 30, 250), sl9000Moment(9, 14, 3, 30, 250)},
        {sl9000Moment(9, 23, 57, 45, 500), sl9000Moment(10, 0, 2, 45, 500)},
    };
    for (const auto& l : layouts) {
        UseModel(l.model);
        for (const auto& m : moments) {
            SCOPED_TRACE(std::string(l.model) + " " + QString::number(m.packed, 'f', 8).toStdString());
            auto& plu = Prg<tEcrPrgTecSL9000PLU>(l.plu);
            plu.SetClock([&m] { return m.packed; });
            pluOnSale(plu, m.packed);
            const std::vector<QByteArray> full = Send(plu);
            ASSERT_EQ(full.size(), 1u);
            EXPECT_EQ(full[0].mid(148, 6), "000199");
            EXPECT_EQ(modifiedMs(plu), DateTimeMs(m.stamp)) << "full send";

            auto& change = Prg<tEcrPrgTecSL9000PLU>(l.change);
            change.SetClock([&m] { return m.packed; });
            pluOnSale(plu, m.packed);
            const std::vector<QByteArray> changes = Send(change);
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].mid(148, 6), "000199");
            EXPECT_EQ(modifiedMs(plu), DateTimeMs(m.stamp)) << "changes-only send";
        }
    }
}
