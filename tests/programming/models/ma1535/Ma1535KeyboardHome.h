#pragma once
// An MA 1535 register whose keyboard came from the register: 116 key codes
// received (rows 1 to 118 with RF and JF), 116 PLU preset rows, departments,
// media keys and PLUs. The PLU program stands in with its table's shape
// ("PLU Code", "PLU Name") where the screen reads it.

#include "Ma1535ProgramHome.h"

#include "PrgDescribed.h"
#include "models/ma1535/EcrPrgTecMA1535Kbd.h"

namespace Ma1535KeyboardFixture {

inline const PrgField kPluFields[] = {PrgLayout::Kept("PLU Code", FieldType::Number),
                                      PrgLayout::Kept("PLU Name", FieldType::Alpha, 18)};
inline const PrgTypeRow kPlu{.Class = "tEcrPrgTecMa1535PLU", .Name = "PLU", .Code = "\x04", .RecSize = 0,
                             .SendCap = 1, .RecvCap = 1, .Caps = 7, .Fields = kPluFields};

// The codes the register sends, by position from 1: 1, 2, 3, 4, department
// 1, a double VOID key (9999, 1018), then departments 2, 3, ... and a PLU
// preset key at position 12 (row 14, its PLU in preset row 11).
inline QList<int> RegisterKeys()
{
    QList<int> keys = {1, 2, 3, 4, 2001, 9999, 1018};
    for (int k = 8; k <= 116; ++k)
        keys << 2000 + (k - 6) % 99 + 1;
    keys[11] = 3096;
    return keys;
}

// The list with the values given at their places.
template <class T> QList<T> With(QList<T> list, std::initializer_list<std::pair<int, T>> values)
{
    for (const auto& [i, v] : values)
        list[i] = v;
    return list;
}
inline QList<int64_t> PresetCodes(std::initializer_list<std::pair<int, int64_t>> values)
{
    return With(QList<int64_t>(116, 0), values);
}

inline QByteArray Bcd(int64_t v, int bytes)
{
    return QByteArray::fromHex(QByteArray::number(qlonglong(v)).rightJustified(bytes * 2, '0'));
}

class KeyboardHome : public Ma1535ProgramHome {
protected:
    void SetUp() override
    {
        Ma1535ProgramHome::SetUp();
        tEcr* ecr = machine->GetEcr();
        for (int i = 1; i <= ecr->PrgCount(); ++i)
            if (ecr->Prg(i)->ClassName() == QLatin1String(kPlu.Class)) {
                auto* standIn = new tEcrPrgTecDescribed(kPlu, ecr->Prg(i)->ClassType());
                standIn->Create(ecr);
                ecr->Prgs()->Put(i, standIn);
            }
        ReceiveKeys(RegisterKeys());
        ReceivePresets(PresetCodes({{11, 789}}));
        SetPlus({{123, "MILK"}, {456, ""}, {789, "BREAD"}});
        SetRows(Prg("tEcrPrgTecMA1535Dept"), {[](TableCursor& t) { dept(t, 1, "PRODUCE"); },
                                              [](TableCursor& t) { dept(t, 2, ""); },
                                              [](TableCursor& t) { dept(t, 5, "DELI"); }});
        SetRows(Prg("tEcrPrgTecMa1535MediaTenderKey"), {[](TableCursor& t) { media(t, 1, "CASH"); },
                                                        [](TableCursor& t) { media(t, 2, "CHECK       "); },
                                                        [](TableCursor& t) { media(t, 3, ""); }});
    }
    tEcrPrg& Keyboard() { return Prg("tEcrPrgTecMA1535skfc"); }
    tEcrPrg& Presets() { return Prg(Ma1535::kPresetClass); }

    void ReceiveKeys(const QList<int>& codes)
    {
        QList<QByteArray> records;
        for (int c : codes)
            records << Bcd(c, 2);
        Receive(Keyboard(), records);
    }
    void ReceivePresets(const QList<int64_t>& plus)
    {
        QList<QByteArray> records;
        for (int64_t c : plus)
            records << Bcd(c, 7);
        Receive(Presets(), records);
    }
    void SetPlus(const QList<std::pair<int64_t, const char*>>& plus)
    {
        std::vector<std::function<void(TableCursor&)>> rows;
        for (const auto& [code, name] : plus)
            rows.push_back([code, name](TableCursor& t) {
                t.FieldByName("PLU Code").SetAsFloat(double(code));
                t.FieldByName("PLU Name").SetAsString(QLatin1String(name));
            });
        SetRows(Prg(kPlu.Class), rows);
    }
    // The codes the keyboard's send gives the register.
    QList<int> SentKeys()
    {
        QList<int> out;
        for (const QByteArray& b : Sent(Keyboard()))
            out << b.toHex().toInt();
        return out;
    }
    // A field of the keyboard row "Number" n, or of the preset row "PLU Key" n.
    QString Key(int n, const char* field) { return rowField(Keyboard(), n, field); }
    QString Preset(int n) { return rowField(Presets(), n, "PLU Code"); }

private:
    static void dept(TableCursor& t, int n, const char* name)
    {
        t.FieldByName("Dept Number").SetAsInteger(n);
        t.FieldByName("Dept Name").SetAsString(QLatin1String(name));
    }
    static void media(TableCursor& t, int n, const char* caption)
    {
        t.FieldByName("Media Number").SetAsInteger(n);
        t.FieldByName("Caption").SetAsString(QLatin1String(caption));
    }
    QString rowField(tEcrPrg& p, int n, const char* field)
    {
        TableCursor& held = p.Table && p.Table->Active() ? *p.Table : p.OpenPrgTable();
        TableCursor t(held.DatabaseName(), held.TableName());
        t.Open();
        if (!t.FindKey({n}))
            return QStringLiteral("(no row)");
        return t.FieldByName(QLatin1String(field)).AsString();
    }
};

} // namespace Ma1535KeyboardFixture
