// The MA 1535's PLU stock: a positive stock has eight digits, and the register
// reads a first digit 1 as the minus sign; what it would read back changed is
// refused, saying which program, row and field and why.

#include "Failure.h"
#include "Ma1535ProgramHome.h"

#include "EcrPrgTecDm.h"
#include "PrgDescribed.h"

namespace {

class PluMa1535Stock : public Ma1535ProgramHome {
protected:
    tEcrPrg& stock() { return Prg("tEcrPrgTecMa1535PLUStock"); }
    // PLU 1 with that stock, then a second PLU whose stock fits.
    void stockRows(double value)
    {
        SetRows(stock(), {[&](TableCursor& t) {
                              t.FieldByName("PLU Code").SetAsFloat(1);
                              t.FieldByName("PLU Stock").SetAsFloat(value);
                          },
                          [](TableCursor& t) {
                              t.FieldByName("PLU Code").SetAsFloat(2);
                              t.FieldByName("PLU Stock").SetAsFloat(1);
                          }});
    }
    // Why the send of the rows is refused: the pack error's detail; empty
    // when the send file is written.
    QString refusal()
    {
        try {
            Sent(stock());
        } catch (const ETecPackError& e) {
            EXPECT_EQ(e.Message(), "Got Exception Converting Data, Aborting");
            return e.Detail;
        }
        return QString();
    }
    // The screens' packing check of PLU 1's stock.
    std::optional<QString> checked()
    {
        TableCursor& t = stock().OpenPrgTable();
        t.First();
        std::optional<QString> out = dynamic_cast<tEcrPrgTecDescribed&>(stock()).RefusedValue(t, "PLU Stock");
        t.Close();
        return out;
    }
};

} // namespace

TEST_F(PluMa1535Stock, APositiveStockHasEightDigitsUnlessItsFirstIsOne)
{
    const struct {
        double value;
        const char* bytes;
    } sent[] = {{20000, "20 00 00 00"},       {99999.999, "99 99 99 99"}, {54321.5, "54 32 15 00"},
                {9999.999, "09 99 99 99"},    {-9999.999, "19 99 99 99"}, {0, "00 00 00 00"}};
    for (const auto& c : sent) {
        SCOPED_TRACE(c.value);
        stockRows(c.value);
        EXPECT_EQ(checked(), std::nullopt);
        const std::vector<QByteArray> blocks = Sent(stock());
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0], Hex("00 00 00 00 00 00 01") + Hex(c.bytes));
        Receive(stock(), {blocks[0]});
        EXPECT_EQ(Rows(stock()), (std::vector<PrgRow>{{"1", QString::number(c.value, 'g', 10)}}));
    }
    // As the register sends it: 12 34 56 78 is -2345.678.
    Receive(stock(), {Hex("00 00 00 00 00 00 01 12 34 56 78")});
    EXPECT_EQ(Rows(stock()), (std::vector<PrgRow>{{"1", "-2345.678"}}));
}

TEST_F(PluMa1535Stock, AStockTheRegisterWouldReadBackChangedIsRefusedSayingWhy)
{
    const struct {
        double value;
        const char* why;
    } refused[] = {
        {12345.678, "PLU Stock (12345.678) would read back as -2345.678: the register takes a first digit 1 for "
                    "the minus sign."},
        {10000, "PLU Stock (10000) would read back as 0: the register takes a first digit 1 for the minus sign."},
        {19999.999, "PLU Stock (19999.999) would read back as -9999.999: the register takes a first digit 1 for the "
                    "minus sign."},
        {100000, "PLU Stock (100000) is out of the register's range (-9999.999 to 99999.999)."},
        {-10000, "PLU Stock (-10000) is out of the register's range (-9999.999 to 99999.999)."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.value);
        stockRows(c.value);
        EXPECT_EQ(refusal(), QStringLiteral("PLU Stock, row 1: ") + QLatin1String(c.why));
        EXPECT_EQ(checked(), QString()) << "the screens refuse it too";
    }
}
