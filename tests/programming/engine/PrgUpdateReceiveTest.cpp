// A receive that updates rows by their number (the keyboards, PLU keys and
// PLU presets of every family) into a table that lacks its rows: emptied by
// an import, or short of a row deleted from outside. The table first gets
// those rows back, so the receive leaves the rows a new table has, holding
// what the register sent.

#include "BlockFile.h"
#include "ModelLibraries.h"
#include "PrgTableRows.h"
#include "PrgTypes.h"
#include "StorageHome.h"
#include "TecTestTypes.h"

#include <QDir>
#include <set>
#include <string>

namespace {

class PrgUpdateReceive : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterTecTestTypes();
    }
    // A block file of one received block holding the records, framed as the
    // program's family frames its blocks.
    QString receivedFile(const tEcrPrgTecDescribed& p, const QByteArray& records)
    {
        const PrgFraming& f = p.Framing();
        const QString file = QDir(Home()).filePath(QStringLiteral("work.ecr"));
        WriteBlockFile(file, {QByteArray(f.FirstHeader, ' ') + records + QByteArray(f.Trailer, ' ')});
        return file;
    }
    static void withoutRows(tEcrPrg& p, const std::function<void(TableCursor&)>& drop)
    {
        TableCursor& t = p.OpenPrgTable();
        drop(t);
        t.Close();
    }
};

// Every register model whose programs a receive may update by number.
const char* const kUpdatedModels[] = {"tEcrTecFs2600", "tEcrTecFs1450", "tEcrTecMa1450", "tEcrTecFs1650",
                                      "tEcrTecMa1650", "tEcrTec1350",   "tEcrTecMA1535", "tEcrTecSL9000V28"};

} // namespace

TEST_F(PrgUpdateReceive, ATableWithoutItsRowsGetsThemBackBeforeTheRecordsUpdateThem)
{
    std::set<std::string> tested;
    for (const char* modelClass : kUpdatedModels) {
        const std::unique_ptr<tEcr> model = ModelOf(modelClass);
        ASSERT_TRUE(model) << modelClass;
        for (int i = 1; i <= model->PrgCount(); ++i) {
            auto* p = dynamic_cast<tEcrPrgTecDescribed*>(model->Prg(i));
            if (!p || p->Row().Load != PrgLoad::UpdateByNumber)
                continue;
            SCOPED_TRACE(p->ClassName().toStdString());
            tested.insert(p->ClassName().toStdString());
            // Three records of 0x12 bytes: a code, a BCD number of any width.
            const QString file = receivedFile(*p, QByteArray(3 * p->PrgRecSize(), char(0x12)));
            const std::vector<PrgRow> created = PrgRows(*p);
            ASSERT_EQ(created.size(), size_t(p->Row().DefaultRows));
            p->SaveFromWorkFile(file);
            const std::vector<PrgRow> received = PrgRows(*p);
            ASSERT_EQ(received.size(), created.size());
            EXPECT_NE(received, created) << "the records changed no row";

            // Emptied, as the grid's Import leaves it.
            withoutRows(*p, [](TableCursor& t) { t.EmptyTable(); });
            p->SaveFromWorkFile(file);
            EXPECT_EQ(PrgRows(*p), received) << "emptied";

            // Short of the rows numbered 1 and 2.
            withoutRows(*p, [](TableCursor& t) {
                for (int n : {1, 2}) {
                    ASSERT_TRUE(t.Locate(QStringLiteral("Number"), {n}));
                    t.Delete();
                }
            });
            p->SaveFromWorkFile(file);
            EXPECT_EQ(PrgRows(*p), received) << "short of two rows";
        }
    }
    // Every family's type that updates its rows by number.
    std::set<std::string> updating;
    for (const PrgTypeRow* row : PrgTypes())
        if (row->Load == PrgLoad::UpdateByNumber && row->LaidOut())
            updating.insert(row->Class);
    EXPECT_EQ(tested, updating);
    EXPECT_GE(tested.size(), 12u);
}

TEST_F(PrgUpdateReceive, ALayoutUpdatedByNumberNeedsNumberedDefaultRows)
{
    const PrgField numbered[] = {PrgLayout::Position(), PrgLayout::Byte("Code", 0, FieldType::Long)};
    const PrgField unnumbered[] = {PrgLayout::Byte("Code", 0, FieldType::Long)};
    PrgTypeRow row{.Class = "tEcrPrgTecUpdatedKeys", .Name = "Keys", .Code = "PA", .RecSize = 1, .SendCap = 2,
                   .RecvCap = 2, .Caps = 0, .Fields = numbered, .DefaultRows = 4, .Load = PrgLoad::UpdateByNumber};
    EXPECT_EQ(PrgLayoutFault(row), QString());
    row.DefaultRows = 0;
    EXPECT_EQ(PrgLayoutFault(row), "a table updated by number needs numbered default rows");
    row.DefaultRows = 4;
    row.Fields = unnumbered;
    EXPECT_EQ(PrgLayoutFault(row), "a table updated by number needs numbered default rows");
}
