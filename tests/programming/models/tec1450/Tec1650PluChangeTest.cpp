// The PLU changes of the FS 1650 and the MA 1650: a PLU whose sale list began
// or ended since the last send is stamped with the build's time and goes
// once; the FS 1650's change record leaves the modifier flags out of byte 28,
// the MA 1650's sends every flag of it.

#include "Tec1450Home.h"

#include "PluRows.h"
#include "PluSaleList.h"

namespace {

using namespace Tec1450Test;

class Tec1650PluChanges : public FamilyHome {
protected:
    static std::string pluClassOf(const char* model) { return std::string("tEcrPrgTec") + (model + 7) + "PLU"; }
    Tec1450::PluProgram& pluOf(const char* model)
    {
        auto& p = dynamic_cast<Tec1450::PluProgram&>(prg(model, pluClassOf(model).c_str()));
        p.SetClock([this] { return now; });
        return p;
    }
    Tec1450::PluChangeProgram& changesOf(const char* model)
    {
        auto& p = dynamic_cast<Tec1450::PluChangeProgram&>(prg(model, (pluClassOf(model) + "Change").c_str()));
        p.SetClock([this] { return now; });
        return p;
    }
    // A PLU row with these values besides its code, name and price; the MA
    // 1650's "Number" counts on.
    void addPluRow(const char* model, int64_t code, const char* name, double price,
                   std::vector<std::pair<const char*, QVariant>> more = {})
    {
        more.insert(more.begin(), {{"PLU Code", double(code)}, {"PLU Name", name}, {"Preset Price", price}});
        if (QLatin1String(model) == "tEcrTecMa1650")
            more.push_back({"Number", ++number});
        addRow(pluOf(model), more);
    }
    // One sale list naming one PLU.
    void saleList(const char* model, TDateTime begin, TDateTime end, int64_t code, const char* price)
    {
        TableCursor& t = prg(model, "tEcrPrgTecPLUSale").OpenPrgTable();
        t.EmptyTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(1);
        t.FieldByName("List Begin Date").SetAsDateTime(begin);
        t.FieldByName("List End Date").SetAsDateTime(end);
        t.FieldByName("List Items")
            .SetAsBytes(PluSale::WriteItems({{QString::number(code), "PLU", "$9.99", QLatin1String(price)}}));
        t.Post();
        t.Close();
    }
    // One send as the TEC driver runs it, which succeeds: the records sent.
    QList<QByteArray> sendChanges(Tec1450::PluChangeProgram& p)
    {
        QList<QByteArray> records;
        do {
            p.BeforeSendPass();
            const std::vector<QByteArray> blocks = sendFile(p);
            if (blocks.empty())
                break;
            records << blocks.front();
        } while (p.AnotherSendPass());
        p.MarkSent();
        p.SendEnded(true);
        return records;
    }
    // "code@cents" of each record.
    static QStringList sent(const QList<QByteArray>& records)
    {
        QStringList out;
        for (const QByteArray& r : records)
            out << QString::number(r.left(7).toHex().toLongLong()) + "@" +
                       QString::number(r.mid(24, 3).toHex().toLongLong());
        return out;
    }
    qint64 modifiedMs(const char* model, int64_t code)
    {
        tEcrPrg& p = pluOf(model);
        const TDateTime out = PluModified(p.OpenPrgTable(), code);
        p.Table->Close();
        return DateTimeMs(out);
    }

    TDateTime now = At(9, 0);
    int number = 0;
};

} // namespace

TEST_F(Tec1650PluChanges, APluWhoseListBeganOrEndedIsStampedWithTheBuildsTimeAndGoesOnce)
{
    for (const char* m : {"tEcrTecFs1650", "tEcrTecMa1650"}) {
        SCOPED_TRACE(m);
        now = At(9, 0);
        addPluRow(m, 1, "ONE", 1.00, {{"DtModified", At(8, 0)}});
        addPluRow(m, 2, "TWO", 2.00, {{"DtModified", At(8, 0)}});
        Tec1450::PluChangeProgram& c = changesOf(m);
        EXPECT_EQ(sent(sendChanges(c)), QStringList({"1@100", "2@200"}));

        // The list of PLU 2 runs from 10:00 to 12:00.
        saleList(m, At(10, 0), At(12, 0), 2, "$1.50");
        now = At(10, 30, 15) + 250.0 / MsPerDay;
        EXPECT_EQ(sent(sendChanges(c)), QStringList{"2@150"});
        EXPECT_EQ(modifiedMs(m, 2), DateTimeMs(now)) << "its DtModified is now";
        EXPECT_EQ(modifiedMs(m, 1), DateTimeMs(At(8, 0)));
        now = At(11, 0);
        EXPECT_EQ(sent(sendChanges(c)), QStringList()) << "the sale price went once";

        now = At(12, 30, 45) + 500.0 / MsPerDay;
        EXPECT_EQ(sent(sendChanges(c)), QStringList{"2@200"});
        EXPECT_EQ(modifiedMs(m, 2), DateTimeMs(now));
        now = At(13, 0);
        EXPECT_EQ(sent(sendChanges(c)), QStringList()) << "the own price went once";
    }
}

TEST_F(Tec1650PluChanges, TheFs1650RecordLeavesTheModifierFlagsOutTheMa1650SendsAllOfByte28)
{
    const struct {
        const char* model;
        std::vector<std::pair<const char*, QVariant>> flags;
        char plu28;    // byte 28 of the PLU program's record
        char change28; // of the change record
    } cases[] = {
        {"tEcrTecFs1650", {{"Modifier PLU", true}, {"Comp Mod Entry", true}, {"Price Status", true}}, '\x86', '\x80'},
        {"tEcrTecMa1650",
         {{"Price Print", true},
          {"Tare 3 Entry", true},
          {"Tax Symbol", true},
          {"Canada Quantity", true},
          {"Age Limit 2", true},
          {"Age Limit 1", true},
          {"Price Status", true}},
         '\xFB', '\xFB'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        addPluRow(c.model, 7, "TEA", 1.00, c.flags);
        EXPECT_EQ(sendFile(pluOf(c.model)).at(0).at(28), c.plu28);
        const QList<QByteArray> records = sendChanges(changesOf(c.model));
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].at(28), c.change28);

        // A change row holding the flags sends the same (the driver's next
        // transmission of a send finds the table as it stands).
        Tec1450::PluChangeProgram& p = changesOf(c.model);
        TableCursor& t = p.OpenPrgTable();
        t.First();
        t.Edit();
        for (const auto& [field, value] : c.flags)
            t.FieldByName(QLatin1String(field)).SetValue(value);
        t.Post();
        p.SetOpt(6, 1);
        const std::vector<QByteArray> again = sendFile(p);
        p.SetOpt(6, 0);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].at(28), c.change28);
    }
}
