#pragma once
// Data exchange of the register models: the field maps that say which
// program or report class, and which columns of its table, hold a model's
// PLUs, departments, financial items and employees, and the operations of
// tEcr (EcrModelUnit.h) that turn those tables into plain text lists for an
// outside program. Every list is a list of lines whose first line is, as a
// rule, a count.
//
// The maps of each model class are a row of data (TEcrExchangeDesc) that
// its model row points to; a model without one answers the empty maps.
// Program tables are read through their program types, report tables by a
// query over the report's database whose values are all bound.
//
// Number texts never depend on the locale: "fixed" numbers have the given
// decimals and a full stop, "general" numbers are the shortest text of at
// most 15 significant digits.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>

// The PLU program map (also the second and the UPC maps).
struct TPLUPrgFields {
    QString ClassName, CodeField, NameField;
    QStringList PriceFields;
    QString Spare1;
    int CodeLength = 13;
    QString ModifiedField, AddedField, NegativeField, DeptField, Spare2, ScaleField;
    QString ScaleFieldType = QStringLiteral("Integer");
};

struct TPLURptFields {
    QString ClassName, CodeField, FlagField, CountField, AmountField, Extra1Field, Extra2Field;
};

struct TFnclRptFields {
    QString ClassName;
    bool Flag = false;
    int Count = 0;
    QStringList Items; // column names of the financial report's table
};

struct TGroupPrgFields {
    QString ClassName, CodeField, NameField;
};

struct TGroupRptFields {
    QString ClassName, CodeField, AmountField;
};

struct TEmplPrgFields {
    QString ClassName, CodeField, NameField;
    QStringList JobFields;
};

struct TEmplRptFields {
    QString ClassName;
    bool JobsInRow = false;
    QString CodeField;
    QStringList JobFields;
    QString HoursField, OvertimeField;
    bool Hundredths = false;
};

// ---- the rows of data ----

struct TEcrPluPrgRow {
    const char* ClassName;
    const char* CodeField;
    const char* NameField;
    std::span<const char* const> PriceFields;
    int CodeLength;
    const char* ModifiedField;
    const char* AddedField;
    const char* NegativeField;
    const char* DeptField;
    const char* ScaleField;
    const char* ScaleFieldType;
};

struct TEcrPluRptRow {
    const char* ClassName;
    const char* CodeField;
    const char* CountField;
    const char* AmountField;
};

struct TEcrFnclRow {
    const char* ClassName;
    int Count;
    std::span<const char* const> Items;
};

struct TEcrGroupRow {
    const char* ClassName;
    const char* CodeField;
    const char* ValueField; // the name column of a program, the amount column of a report
};

struct TEcrEmplRow {
    const char* PrgClass;
    const char* PrgCodeField;
    const char* PrgNameField;
    std::span<const char* const> PrgJobFields;
    const char* RptClass;
    bool JobsInRow;
    const char* RptCodeField;
    std::span<const char* const> RptJobFields;
    const char* HoursField;
    const char* OvertimeField;
    bool Hundredths;
};

// One model class's maps. A null map is the base answer (everything empty).
struct TEcrExchangeDesc {
    const TEcrPluPrgRow* PluPrg;
    const TEcrPluRptRow* PluRpt;
    const TEcrFnclRow* Fncl;
    const TEcrGroupRow* GroupPrg;
    const TEcrGroupRow* GroupRpt;
    // The "Data Type" of the rows the department extract takes; null: every row.
    const char* GroupDataType;
    const TEcrEmplRow* Empl;
};

// The rows of the TEC models (EcrTecUnit.cpp points its model rows at them).
namespace TecExchange {
extern const TEcrExchangeDesc Tec, T1350, T1450, Fs1450, Ma1450, Ma1535, Fs1650, Ma1650, Fs2600, SL9000,
    SL9000V23, SL9000V28;
}

// ---- number texts ----

// Fixed-point text with `decimals` decimals and "." as separator.
QString ExchangeFixed(double value, int decimals);
// The shortest text of at most 15 significant digits.
QString ExchangeGeneral(double value);
// A column value of a poll extract in general format: numbers (and texts
// that are numbers) as ExchangeGeneral, other texts as they are, blank as "0".
QString ExchangeGeneralValue(const QVariant& value);
// The clock lines of a time-keeping extract: pairs of a label and "hh:mm",
// 23 hours a pair, the minutes only in the first (30 h 15 min: "23:15",
// "07:00"; 23 h: "23:mm", "00:00").
void AppendClockPairs(QStringList& lines, const QString& label, int hours, int minutes);
