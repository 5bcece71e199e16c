// How a program grid names the record of its current row (PrgGridRecord.h).

#include "PrgGridRecord.h"

#include "EcrPrgMntFm.h"

QString GridRecordName(TableCursor& row)
{
    // An inactive cursor or one without fields names nothing, and DeleteRecordPrompt then asks the
    // bare question.
    if (!row.Active() || row.FieldCount() == 0)
        return {};
    QStringList key;
    if (const IndexDef* primary = row.Definition().PrimaryIndex())
        key = primary->Fields;
    // A table whose primary index is missing or lists no fields is named by its first field alone.
    if (key.isEmpty())
        key << row.Fields(0).FieldName();
    QStringList parts;
    for (const QString& name : key)
        if (const TableField* f = row.FindField(name))
            parts << f->FieldName() + QLatin1Char(' ') + f->AsString().trimmed();
    QString out = parts.join(QStringLiteral(", "));
    // Only the first Alpha field outside the key counts. The break ends the scan even when that
    // field is blank, so a later text field never stands in: key Code 41 with name MEAT gives
    // "Code 41 MEAT".
    for (int i = 0; i < row.FieldCount(); ++i) {
        const TableField& f = row.Fields(i);
        if (f.DataType() != FieldType::Alpha || key.contains(f.FieldName(), Qt::CaseInsensitive))
            continue;
        const QString text = f.AsString().trimmed();
        if (!text.isEmpty())
            out += QLatin1Char(' ') + text;
        break;
    }
    return out;
}

QString DeleteRecordPrompt(const QString& record)
{
    const QString question = QStringLiteral("Delete Current Record?");
    return record.isEmpty() ? question : question + QLatin1Char('\n') + record;
}

QString PrgGridScreen::RecordName()
{
    return GridRecordName(Table());
}
