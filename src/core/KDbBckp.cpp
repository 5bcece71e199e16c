/*
 * Writes database tables, or the rows of one poll, as comma-separated text lines, and reads such
 * lines back into tables. Blob and memo fields are not written inline: the line holds their byte
 * count, and the bytes go in line order into a ".mem" file beside the text, which BlobReader
 * consumes in the same order on import. Exports build an Output of lines and blob bytes through
 * fieldText, while imports split the text with ParseLines and place each value with setFromText.
 * WorkDir and the database name come from SetDatabaseName, so it must run before any export or
 * import; EmptyTables, Update, ExportChanges and BlockStart/BlockEnd steer the work.
 */
#include "KDbBckp.h"

#include "Classes.h"
#include "GlobalValues.h"
#include "Locations.h"
#include "OwnFile.h"
#include "SysFormat.h"
#include "TableCursor.h"
#include "UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Every written line ends with CR LF, which ParseLines reads back as a single break.
const QString kEol = QStringLiteral("\r\n");

bool isBlobKind(FieldType t)
{
    // A memo counts as a blob, so its text goes to the blob file as bytes instead of being quoted
    // into the line.
    return IsBytesType(t) || t == FieldType::Memo;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    return f.readAll();
}

QByteArray linesText(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + kEol;
    return BytesFromStr(text);
}

// Reads the blob bytes of the lines of one import in order.
class BlobReader {
public:
    explicit BlobReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    // Hands out the next n bytes and advances the position. For example, with 10 bytes held and 6
    // already taken, a count of "4" returns bytes 6 to 9, while "5" throws, naming 1 missing byte.
    // A blank count returns nothing and consumes nothing.
    QByteArray Take(const QString& countText)
    {
        const QString count = countText.trimmed();
        if (count.isEmpty())
            return {};
        bool ok = false;
        const qint64 n = count.toLongLong(&ok);
        if (!ok || n < 0)
            throw EConvertError(QStringLiteral("'%1' is not a valid blob size").arg(countText));
        if (n > m_bytes.size() - m_pos)
            throw EReadError(QStringLiteral("The blob file holds %1 bytes fewer than the lines name")
                                 .arg(n - (m_bytes.size() - m_pos)));
        const QByteArray out = m_bytes.mid(m_pos, n);
        m_pos += n;
        return out;
    }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

// Sets a field from its text in a line (a blob from its byte count and bytes).
void setFromText(TableField& f, const QString& text, BlobReader& blobs)
{
    // An empty byte count or a count of zero clears the field, so a blob exported as "0" comes
    // back cleared, not as stored empty bytes.
    if (isBlobKind(f.DataType())) {
        const QByteArray bytes = blobs.Take(text);
        if (bytes.isEmpty())
            f.Clear();
        else if (f.DataType() == FieldType::Memo)
            f.SetAsString(StrFromBytes(bytes));
        else
            f.SetAsBytes(bytes);
        return;
    }
    f.SetAsString(text);
}

} // namespace

// ---- the line format ------------------------------------------------------

QString TKDBBackup::QuoteValue(const QString& value)
{
    // Only values holding a comma, a quote, CR or LF are quoted, with inner quotes doubled: a"b,c
    // becomes "a""b,c". All other values, including those with leading spaces, are returned
    // unchanged.
    for (QChar c : value)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            QString q = value;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return QLatin1Char('"') + q + QLatin1Char('"');
        }
    return value;
}

// The values must already be quoted by the caller; this only inserts the commas.
QString TKDBBackup::JoinValues(const QStringList& values)
{
    return values.join(QLatin1Char(','));
}

// Splits text into lines of values. For example, a,"b""c" then CR LF then d gives the lines [a,
// b"c] and [d]. Empty text gives no lines, and a final break adds no empty line.
QList<QStringList> TKDBBackup::ParseLines(const QString& text)
{
    QList<QStringList> out;
    const qsizetype n = text.size();
    if (n == 0)
        return out;
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    QStringList line;
    qsizetype i = 0;
    for (;;) {
        QString value;
        bool quoted = false;
        if (text.at(i) == QLatin1Char('"')) {
            qsizetype j = i + 1;
            QString q;
            while (j < n) {
                if (text.at(j) == QLatin1Char('"')) {
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('"')) {
                        q += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    // The quoted reading counts only when the closing quote is followed by the
                    // end, a comma or a break. With "ab"c, or with no closing quote, the value is
                    // read again unquoted from the opening quote, so its quotes stay in it.
                    quoted = j + 1 == n || text.at(j + 1) == QLatin1Char(',') || isBreak(text.at(j + 1));
                    break;
                }
                q += text.at(j++);
            }
            if (quoted) {
                value = q;
                i = j + 1;
            }
        }
        if (!quoted) {
            qsizetype j = i;
            while (j < n && text.at(j) != QLatin1Char(',') && !isBreak(text.at(j)))
                ++j;
            value = text.mid(i, j - i);
            i = j;
        }
        line << value;
        if (i >= n) {
            out << line;
            break;
        }
        if (text.at(i) == QLatin1Char(',')) {
            ++i;
            // A comma at the very end of the text still yields a final empty value, matching how a
            // comma before a break yields one in the next pass.
            if (i >= n) { // a last empty value
                line << QString();
                out << line;
                break;
            }
            continue;
        }
        // CR LF is consumed as one break, while a lone CR or LF each end a line. A blank line
        // therefore becomes a line with one empty value.
        i += text.at(i) == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n') ? 2 : 1;
        out << line;
        line.clear();
        if (i >= n)
            break;
    }
    return out;
}

// Each comma-separated part gives its text up to its second quote, with the quotes removed:
// "Code","Item",x gives Code and Item. Parts with fewer than two quotes are dropped, and a name
// cannot contain a comma.
QStringList TKDBBackup::SplitQuotedNames(const QString& line)
{
    QStringList names;
    for (const QString& part : line.split(QLatin1Char(','))) {
        const qsizetype first = part.indexOf(QLatin1Char('"'));
        const qsizetype second = first < 0 ? -1 : part.indexOf(QLatin1Char('"'), first + 1);
        if (second < 0)
            continue;
        names << part.left(second).remove(QLatin1Char('"'));
    }
    return names;
}

// ---- settings -------------------------------------------------------------

void TKDBBackup::SetDatabaseName(const QString& name)
{
    const QString folder = GetAliasPath(name);
    m_databaseName = name;
    // The backup folder is the TextBkup subfolder of the folder that the database name stands for.
    WorkDir = folder + QStringLiteral("/TextBkup");
}

void TKDBBackup::makeWorkDir() const
{
    if (!WorkDir.isEmpty())
        QDir().mkdir(WorkDir); // one level; an existing folder is no error, a failure shows when files are written
    checkWorkDir();
}

void TKDBBackup::checkWorkDir() const
{
    // An empty WorkDir is not checked; otherwise a folder that DataFolderRefused turns down is
    // raised as an error before any file is touched.
    if (WorkDir.isEmpty())
        return;
    if (const QString why = DataFolderRefused(WorkDir); !why.isEmpty())
        throw EInOutError(QStringLiteral("The text backup folder %1 cannot be used: %2.")
                              .arg(QDir::toNativeSeparators(WorkDir), why));
}

QString TKDBBackup::blobFileOf(const QString& name) const
{
    return WorkDir + QLatin1Char('/') + name + QStringLiteral(".mem");
}

QString TKDBBackup::fieldText(TableField& f, Output& out)
{
    // A blob writes its byte count in place of its value and appends its bytes to out.Blobs, so
    // the line order and the field order within each line are the order in which an import must
    // read the bytes back.
    if (isBlobKind(f.DataType())) {
        const QByteArray bytes =
            f.DataType() == FieldType::Memo ? BytesFromStr(f.AsString()) : f.AsBytes();
        out.Blobs += bytes;
        return QString::number(bytes.size());
    }
    return QuoteValue(f.AsString());
}

// ---- poll exports ---------------------------------------------------------

void TKDBBackup::exportPollRows(const QString& table, int32_t pollId, const QString& fileName,
                                const QStringList& prefix, const QStringList& onlyFields)
{
    // When the table's order starts with Poll Id, a range limits the cursor to the poll; otherwise
    // every row is read and rows of other polls are skipped. Prefix values go first on each line
    // and must arrive already quoted.
    makeWorkDir();
    TableCursor t(m_databaseName, table);
    t.Open();
    const QStringList order = t.OrderFields();
    const bool ranged = !order.isEmpty() && order.first().compare(QLatin1String("Poll Id"), Qt::CaseInsensitive) == 0;
    if (ranged)
        t.SetRange({pollId}, {pollId});
    TableField& id = t.FieldByName("Poll Id");
    std::vector<TableField*> fields;
    if (!onlyFields.isEmpty()) {
        for (const QString& name : onlyFields)
            fields.push_back(&t.FieldByName(name));
    } else {
        // Format 0 (no prefix) writes every field; the others leave "Poll Id", the first, out.
        for (int i = prefix.isEmpty() ? 0 : 1; i < t.FieldCount(); ++i)
            fields.push_back(&t.Fields(i));
    }
    Output out;
    // BlockStart and BlockEnd are written even when no row matches the poll.
    if (!BlockStart.isEmpty())
        out.Lines << BlockStart;
    for (t.First(); !t.Eof(); t.Next()) {
        if (!ranged && id.AsInteger() != pollId)
            continue;
        QStringList values = prefix;
        for (TableField* f : fields)
            values << fieldText(*f, out);
        out.Lines << JoinValues(values);
    }
    t.Close();
    if (!BlockEnd.isEmpty())
        out.Lines << BlockEnd;
    // Both files are appended to, so repeated exports into the same file accumulate; the blob file
    // is named after the table.
    if (!out.Blobs.isEmpty())
        AppendOwnFile(blobFileOf(table), out.Blobs);
    // The export file is one the user named, anywhere.
    AppendOwnFile(fileName, linesText(out.Lines));
}

void TKDBBackup::ExportPoll(const QString& table, int32_t pollId, const QString& fileName)
{
    exportPollRows(table, pollId, fileName, {}, {});
}

void TKDBBackup::ExportPollLocation(const QString& table, int32_t pollId, const QString& fileName, int32_t store,
                                    int32_t machine, TDateTime date, int32_t zCounter)
{
    exportPollRows(table, pollId, fileName,
                   {QString::number(store), QString::number(machine), QuoteValue(DateToStr(date)),
                    QString::number(zCounter)},
                   {});
}

void TKDBBackup::ExportPollReportType(const QString& table, int32_t pollId, const QString& fileName,
                                      const QString& reportName, int32_t store, int32_t machine, TDateTime date,
                                      int32_t zCounter)
{
    exportPollRows(table, pollId, fileName,
                   {QuoteValue(reportName), QString::number(store), QString::number(machine),
                    QuoteValue(DateToStr(date)), QString::number(zCounter)},
                   {});
}

void TKDBBackup::ExportPollArea(const QString& table, int32_t pollId, const QString& fileName, int32_t store,
                                int32_t machine, TDateTime date, int32_t zCounter, const QString& pollType,
                                const QString& polledArea)
{
    exportPollRows(table, pollId, fileName,
                   {QString::number(store), QString::number(machine), QuoteValue(DateToStr(date)),
                    QString::number(zCounter), QuoteValue(pollType), QuoteValue(polledArea)},
                   {});
}

void TKDBBackup::ExportPollStamped(const QString& table, int32_t pollId, const QString& fileName, int32_t store,
                                   int32_t machine, TDateTime date)
{
    // Here the poll id takes the fourth place, where the other formats put the Z counter.
    exportPollRows(table, pollId, fileName,
                   {QString::number(store), QString::number(machine), QuoteValue(DateToStr(date)),
                    QString::number(pollId)},
                   {});
}

QStringList TKDBBackup::PluFieldsOfModel(const QString& modelTag)
{
    if (modelTag == QLatin1String("1350"))
        return {QStringLiteral("Code"), QStringLiteral("Item")};
    if (modelTag == QLatin1String("1450") || modelTag == QLatin1String("1650"))
        return {QStringLiteral("Code"), QStringLiteral("GS Item")};
    if (modelTag == QLatin1String("2600"))
        return {QStringLiteral("Code"), QStringLiteral("GS Item1")};
    if (modelTag == QLatin1String("1535"))
        return {QStringLiteral("PLU Code"), QStringLiteral("Price1 Count")};
    // Unknown model tags give an empty list.
    return {};
}

void TKDBBackup::ExportPollPLUByModel(const QString& table, int32_t pollId, const QString& fileName,
                                      const QString& modelTag)
{
    const QStringList fields = PluFieldsOfModel(modelTag);
    // An empty field list would make exportPollRows write every field, so an unknown model is
    // refused rather than exported in another layout.
    if (fields.isEmpty())
        throw Exception(QStringLiteral("No PLU export layout for the model \"%1\"").arg(modelTag));
    // The prefix is empty, the fields named: two values per line.
    exportPollRows(table, pollId, fileName, {}, fields);
}

// ---- whole tables ---------------------------------------------------------

void TKDBBackup::ExportTable(const QString& table, const QString& fileBase)
{
    makeWorkDir();
    TableCursor t(m_databaseName, table);
    t.Open();
    // With ExportChanges and a DateLastSent of zero or more, only rows whose DtModified is
    // strictly later than DateLastSent are written; a row modified exactly at that time is left
    // out.
    TableField* modified = ExportChanges && DateLastSent >= 0 ? &t.FieldByName("DtModified") : nullptr;
    Output out;
    for (t.First(); !t.Eof(); t.Next()) {
        if (modified && !(modified->AsDateTime() > DateLastSent))
            continue;
        QStringList values;
        for (int i = 0; i < t.FieldCount(); ++i)
            values << fieldText(t.Fields(i), out);
        out.Lines << JoinValues(values);
    }
    t.Close();

    const QString textFile = WorkDir + QLatin1Char('/') + fileBase + QStringLiteral(".txt");
    const QString blobFile = blobFileOf(fileBase);
    // With EmptyTables the text and blob files are replaced; otherwise the new lines and blobs are
    // added to the end of what is there.
    if (EmptyTables) {
        if (out.Blobs.isEmpty())
            QFile::remove(blobFile); // no blobs of an older export stand beside the new text
        else
            WriteOwnFile(blobFile, out.Blobs);
        WriteOwnFile(textFile, linesText(out.Lines));
    } else {
        if (!out.Blobs.isEmpty())
            AppendOwnFile(blobFile, out.Blobs);
        AppendOwnFile(textFile, linesText(out.Lines));
    }
}

// Returns true only when every line was stored. All lines share one transaction that is committed
// only when there are no failures, so one bad line keeps all the others from being committed. A
// missing blob file reads as no bytes, so any nonzero count then fails.
bool TKDBBackup::Import(const QString& table, const QString& fileBase)
{
    const QString textFile = WorkDir + QLatin1Char('/') + fileBase + QStringLiteral(".txt");
    if (!QFileInfo::exists(textFile)) {
        // Which file, as an export says where it wrote.
        Ui().ShowMessage(QStringLiteral("File not found: ") + QDir::toNativeSeparators(textFile));
        return false;
    }
    const QString blobFile = blobFileOf(fileBase);
    TableCursor t(m_databaseName, table);
    QStringList failures;
    bool duplicateShown = false;
    try {
        checkWorkDir();
        const QList<QStringList> lines = ParseLines(StrFromBytes(readFile(textFile)));
        const QByteArray blobBytes = QFileInfo::exists(blobFile) ? readFile(blobFile) : QByteArray();
        t.Open();
        Transaction tr(t.GetDatabase());
        if (EmptyTables)
            t.EmptyTable();
        std::vector<TableField*> keys;
        // At most the first 10 fields of the primary index are kept; their values, captured after
        // a line is filled, let a failed insert find the stored row for an update.
        if (const IndexDef* primary = t.Definition().PrimaryIndex())
            for (const QString& name : primary->Fields.mid(0, 10))
                keys.push_back(&t.FieldByName(name));

        BlobReader blobs(blobBytes);
        // Fields are filled in table order; a short line gives the missing fields empty text, and
        // a blob given empty text consumes no bytes.
        const auto fill = [&t](const QStringList& line, BlobReader& b) {
            for (int i = 0; i < t.FieldCount(); ++i)
                setFromText(t.Fields(i), line.value(i), b);
        };
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QStringList& line = lines.at(n);
            const QString where = QStringLiteral("Line %1: ").arg(n + 1);
            t.Append();
            // The copy keeps the reader at this line's blobs, because the first fill advances
            // `blobs` past them and an update must read the same bytes again.
            BlobReader again = blobs; // the same bytes, should the line update a stored row
            try {
                fill(line, blobs);
            } catch (const std::exception& e) {
                failures << where + ExceptionMessage(e);
                t.Cancel();
                // Any failure recorded here means the transaction is not committed.
                break; // the blob bytes of later lines can no longer be placed
            }
            QVariantList key;
            for (TableField* k : keys)
                key << k->Value();
            try {
                t.Post();
                continue;
            } catch (const EDBEngineError& e) {
                t.Cancel();
                // Without Update, a duplicate key skips the line and shows its message once,
                // without counting as a failure, so the import can still commit and return true.
                // Other engine errors are recorded.
                if (!Update) {
                    if (e.ErrorCode() != DbeKeyViolation) {
                        failures << where + e.Message();
                    } else if (!duplicateShown) {
                        duplicateShown = true;
                        Ui().ShowMessage(QStringLiteral("Duplicate Key Violation\n\rThis file contains PLUs that "
                                                        "already\n\rexist in the PLU program."));
                    }
                    continue;
                }
                // With Update, any failed insert looks for the row with the line's key; the line
                // becomes a failure only when there is no key or no such row.
                if (keys.empty() || !t.FindKey(key)) {
                    failures << where + e.Message();
                    continue;
                }
            }
            // Update: the stored row with this key takes the line's values.
            try {
                t.Edit();
                fill(line, again);
                t.Post();
            } catch (const std::exception& e) {
                failures << where + ExceptionMessage(e);
                t.Cancel();
            }
        }
        // When there are failures the transaction is left without a commit.
        if (failures.isEmpty())
            tr.Commit();
    } catch (const std::exception& e) {
        failures << ExceptionMessage(e);
    }
    t.Close();
    if (failures.isEmpty())
        return true;
    Ui().ShowMessage(QStringLiteral("There was an error importing the file.\n") + failures.join(QLatin1Char('\n')));
    return false;
}

void TKDBBackup::ImportWithHeader(const QString& table, const QString& fileName)
{
    // The first line names the fields in quotes; the values start after its break, whether CR, LF
    // or CR LF.
    const QString text = StrFromBytes(readFile(fileName));
    qsizetype eol = 0;
    while (eol < text.size() && text.at(eol) != QLatin1Char('\r') && text.at(eol) != QLatin1Char('\n'))
        ++eol;
    const QStringList names = SplitQuotedNames(text.left(eol));
    qsizetype body = eol;
    if (body < text.size() && text.at(body) == QLatin1Char('\r'))
        ++body;
    if (body < text.size() && text.at(body) == QLatin1Char('\n'))
        ++body;
    const QList<QStringList> lines = ParseLines(text.mid(body));
    // The blob file takes the full name of the import file, extension included, with ".mem" added,
    // and is looked for in WorkDir.
    const QString blobFile = blobFileOf(QFileInfo(fileName).fileName());
    checkWorkDir();
    BlobReader blobs(QFileInfo::exists(blobFile) ? readFile(blobFile) : QByteArray());

    TableCursor t(m_databaseName, table);
    t.Open();
    Transaction tr(t.GetDatabase());
    if (EmptyTables)
        t.EmptyTable();
    std::vector<TableField*> fields;
    // A name the table lacks gives a null field, and its value is then ignored.
    for (const QString& name : names)
        fields.push_back(t.FindField(name));
    for (const QStringList& line : lines) {
        t.Append();
        bool any = false;
        // The i-th value of a line goes to the field of the i-th header name.
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i]) {
                setFromText(*fields[i], line.value(qsizetype(i)), blobs);
                any = true;
            }
        // A line that set no field is cancelled, not posted. There is no per-line error handling:
        // an error ends the import before the commit.
        if (any)
            t.Post();
        else
            t.Cancel();
    }
    tr.Commit();
    t.Close();
}
