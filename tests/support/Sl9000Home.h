#pragma once
// The SL 9000 scale's program and report types in tests: a scale model of a
// ROM ("tEcrTecSL9000V28" unless a test takes another) owned by the machine
// double "REG-01", the frames the scale sends as the driver stores them, and
// the program sends and receives through block files.
//
//   Receive(Prg<tEcrPrgTecSL9000PLU>("tEcrPrgTecSL9000PLUV28"), {ScaleFrame(records, true)});
//   std::vector<QByteArray> blocks = Send(prg);   // the send file's blocks

#include "CommSl9000.h"
#include "PluSaleList.h"
#include "PrgTableRows.h"
#include "TecReportHome.h"
#include "models/sl9000/EcrPrgTecSL9000Dm.h"
#include "models/sl9000/EcrRptTecSL9000.h"

// The moment the tests' clocks stand at: 9 March 2024, 14:05:00.
inline TDateTime Sl9000Now()
{
    return EncodeDate(2024, 3, 9) + EncodeTime(14, 5, 0, 0);
}

// A frame of the scale's reply (kind "3", "4" for a reset) holding these
// records, EM after them when it ends the transfer.
inline QByteArray ScaleFrame(const QByteArray& records, bool last, int blockNo = 1, const QByteArray& job = "880",
                             char kind = '3')
{
    return Sl9000Frame::Data(blockNo, job, records, last, kind);
}

// ASCII digits of a number, '0'-padded to width.
inline QByteArray Digits(int64_t value, int width)
{
    return QByteArray::number(qlonglong(value)).rightJustified(width, '0');
}

// A ROM 1.0 PLU record (prices in cents, tare in grams).
inline QByteArray Sl9000Plu10Record(int dept, int plu, int upc, const QByteArray& name1, int flag, int cents, int grams,
                                    int shelf)
{
    return Digits(dept, 4) + Digits(plu, 6) + Digits(upc, 6) + name1.leftJustified(32, ' ') + QByteArray(96, ' ') +
           "00" + Digits(flag, 2) + Digits(cents, 6) + Digits(grams, 6) + Digits(shelf, 4) + "00" + "0000";
}

class Sl9000Home : public TecReportHome<> {
protected:
    void SetUp() override
    {
        TecReportHome<>::SetUp();
        UseModel("tEcrTecSL9000V28");
    }

    // The scale model of a ROM in place of the one there was.
    void UseModel(const char* modelClass)
    {
        model = CreateEcr(QLatin1String(modelClass), reg.get());
        ASSERT_NE(model, nullptr);
    }

    // The model's program of that class.
    template <class T = tEcrPrg> T& Prg(const char* cls)
    {
        T* p = dynamic_cast<T*>(tEcr::FindPrgByClass(model.get(), QLatin1String(cls)));
        EXPECT_NE(p, nullptr) << cls;
        return *p;
    }

    void Receive(tEcrPrg& p, const QList<QByteArray>& frames) { p.SaveFromWorkFile(writeFile(frames)); }
    std::vector<QByteArray> Send(tEcrPrg& p)
    {
        const QString path = dir.filePath(QStringLiteral("send%1.ecr").arg(++files));
        p.WriteSendFile(path, true);
        return ReadBlockFile(path);
    }

    // A sale list of the model's PLU Sale program: (PLU, sale price) items.
    void AddSaleList(int num, TDateTime begin, TDateTime end, const QList<std::pair<int, QString>>& items)
    {
        std::vector<PluSale::Item> list;
        for (const auto& [plu, price] : items)
            list.push_back({QString::number(plu), QStringLiteral("PLU %1").arg(plu), QStringLiteral("$9.99"), price});
        TableCursor& t = Prg("tEcrPrgTecSL9000PLUSale").OpenPrgTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(num);
        t.FieldByName("List Name").SetAsString(QStringLiteral("List %1").arg(num));
        t.FieldByName("List Begin Date").SetAsDateTime(begin);
        t.FieldByName("List End Date").SetAsDateTime(end);
        t.FieldByName("List Items").SetAsBytes(PluSale::WriteItems(list));
        t.Post();
        t.Close();
    }

    // Sets fields of the row the table stands on (an appended row when
    // `append`), then posts it.
    static void SetRow(TableCursor& t, std::initializer_list<std::pair<const char*, QVariant>> values,
                       bool append = true)
    {
        if (append)
            t.Append();
        else
            t.Edit();
        for (const auto& [name, v] : values)
            t.FieldByName(QLatin1String(name)).SetValue(v);
        t.Post();
    }
};
