/*
 * Each test here gets a machine for a chosen model, with that model's department and PLU programs
 * replaced by StandIn objects built from the two descriptors below, so their tables have known
 * fields and indexes. SetUp picks Fs1450, and a test may call UseModel again, which drops the
 * previous machine. Prg and Table find a program by its class name and open its table. SetDepts
 * fills a department table, and Rows reads a program's rows through a cursor of its own.
 */
#pragma once
// A register model of one of the TEC classes whose department and PLU
// programs are stand-ins of their tables' shape: departments keyed on
// "Number" with a second index on "Code" (as a receive leaves them), PLUs
// keyed on "PLU Code" with the indexes "Name" and "Link-Dept". Used by the
// tests of the list and grid program screens.

#include "EcrModelUnit.h"
#include "MachineUnit.h"
#include "ModelLibraries.h"
#include "ObjPerst.h"
#include "PluRows.h"
#include "PrgTableRows.h"
#include "RecordingUi.h"
#include "StorageHome.h"
#include "tec/TecPrgDesc.h"

#include <cmath>

namespace ItemScreensFixture {

using namespace TecLayout;

// Only the name, the type and the size vary between fields. The size is 0 unless given, and only
// the Alpha fields pass one: 12 for a department name and 16 for a PLU name.
constexpr TecPrgField Kept(const char* name, FieldType type, int size = 0)
{
    return {name, type, TecCodec::Position, 0, 0, 0, 1, int16_t(size)};
}

// The department columns, in the order Rows returns them: Number, Code, Name, Unit Price, then the
// logical Price, which holds a department's preset flag.
inline const TecPrgField kDeptFields[] = {
    Kept("Number", FieldType::Long),     Kept("Code", FieldType::Long),     Kept("Name", FieldType::Alpha, 12),
    Kept("Unit Price", FieldType::Money), Kept("Price", FieldType::Logical),
};
inline const TecPrgDesc kDept{"tEcrPrgTecFs1450Dept", "Department", "P5", 0, 0, 0, 7, nullptr, nullptr, nullptr,
                              kDeptFields};
inline const TecPrgField kPluFields[] = {
    Kept("PLU Code", FieldType::Number),      Kept("PLU Name", FieldType::Alpha, 16),
    Kept("Link-Dept", FieldType::Long),       Kept("Preset Price", FieldType::Money),
    Kept("Price Status", FieldType::Logical), Kept("Whole Pkg Qty", FieldType::Long),
    Kept("DtAdded", FieldType::Timestamp),    Kept("DtModified", FieldType::Timestamp),
    Kept("DtDeleted", FieldType::Timestamp),
};
inline const TecPrgDesc kPlu{"tEcrPrgTecFs1450PLU", "PLU", "P7", 0, 0, 0, 7, nullptr, nullptr, nullptr, kPluFields};

// Stands in the model's list under the family's class name.
class StandIn : public tEcrPrgTecDescribed {
public:
    StandIn(const TecPrgDesc& desc, const QString& cls, bool plu)
        : tEcrPrgTecDescribed(desc, FindStreamableClass(cls)), m_plu(plu)
    {
    }
    // The base class lays out the descriptor's fields, and the extra indexes come after them. The
    // PLU index expressions are the ones the sale list screen later offers as its search options.
    void DefineTable(TableDef& def) const override
    {
        tEcrPrgTecDescribed::DefineTable(def);
        if (m_plu) {
            def.AddIndex("Name", "PLU Name", IndexOption::CaseInsensitive);
            def.AddIndex("Link-Dept", "Link-Dept;PLU Code");
        } else {
            def.AddIndex("Code", "Code");
        }
    }

private:
    bool m_plu;
};

struct Dept {
    int Number;
    int Code;
    const char* Name;
    double Price;
    bool Preset = false;
};

class Home : public StorageHome {
protected:
    void SetUp() override
    {
        StorageHome::SetUp();
        RegisterModelLibraries();
        UseModel("tEcrTecFs1450");
    }
    void TearDown() override
    {
        // The machine is dropped before the base teardown, so it and its programs are gone before
        // the storage home is torn down.
        machine.reset();
        StorageHome::TearDown();
    }

    void UseModel(const char* modelClass)
    {
        machine = std::make_unique<tMachine>();
        machine->MachineId = QStringLiteral("Store 1 Reg 1");
        machine->SetEcr(CreateEcr(QLatin1String(modelClass), nullptr));
        tEcr* ecr = machine->GetEcr();
        // Programs are numbered from 1. Each department or PLU program is replaced in its own
        // slot, so its number does not change, and every other program stays as the model made it.
        for (int i = 1; i <= ecr->PrgCount(); ++i) {
            const QString cls = ecr->Prg(i)->ClassName();
            const bool plu = cls.endsWith(QLatin1String("PLU"));
            if (!plu && !(cls.endsWith(QLatin1String("Dept")) && cls.startsWith(QLatin1String("tEcrPrgTec"))))
                continue;
            // The replacement is made under the original class name, which is why calls such as
            // Prg("tEcrPrgTecFs1450Dept") still find it.
            auto* standIn = new StandIn(plu ? kPlu : kDept, cls, plu);
            standIn->Create(ecr);
            ecr->Prgs()->Put(i, standIn);
        }
    }
    tEcrPrg& Prg(const QString& cls) { return *tEcr::FindPrgByClass(machine->GetEcr(), cls); }
    TableCursor& Table(const QString& cls) { return Prg(cls).OpenPrgTable(); }

    // The table is emptied first, so the list given becomes the whole table. Price goes to Unit
    // Price, and Preset goes to the logical Price field.
    void SetDepts(const QString& cls, const std::vector<Dept>& depts)
    {
        TableCursor& t = Table(cls);
        t.EmptyTable();
        for (const Dept& d : depts) {
            t.Append();
            t.FieldByName("Number").SetAsInteger(d.Number);
            t.FieldByName("Code").SetAsInteger(d.Code);
            t.FieldByName("Name").SetAsString(QLatin1String(d.Name));
            t.FieldByName("Unit Price").SetAsFloat(d.Price);
            t.FieldByName("Price").SetAsBoolean(d.Preset);
            t.Post();
        }
    }

    // The rows of a program's table read beside the cursor a screen holds.
    static std::vector<PrgRow> Rows(tEcrPrg& prg)
    {
        // A second cursor on the same table is read, so the cursor a screen holds in prg.Table
        // keeps its row.
        TableCursor& held = prg.Table && prg.Table->Active() ? *prg.Table : prg.OpenPrgTable();
        TableCursor t(held.DatabaseName(), held.TableName());
        t.Open();
        std::vector<PrgRow> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(CurrentPrgRow(t));
        return out;
    }

    // Collects the messages the screens show; tests compare ui.Messages and clear it between
    // steps.
    RecordingUi ui;
    std::unique_ptr<tMachine> machine;
};

} // namespace ItemScreensFixture
