/*
 * Converts key codes and colours between table fields and the designer's values, builds the sorted
 * list of functions a key can call, and loads keyboard rows into entries for the designer and
 * writes them back. KeyFunctionList is filled with Add, AddFixed, AddSeries and AddRows, then
 * sorted; its DesignerList is built lazily and built again after any Add or Sort. KeyLayout keeps
 * a pointer to that list and stores each key's function as a position in it, so the list must be
 * complete and sorted before Load and unchanged until write-back. Each entry keeps the raw stored
 * values beside the shown ones, and WriteEntry writes a raw value back when the designer left the
 * shown value unchanged.
 */
#include "KeyLayoutMap.h"

#include "Database.h"
#include "EcrModelUnit.h"
#include "TableCursor.h"

#include <QBuffer>
#include <QCollator>
#include <algorithm>
#include <cmath>
#include <limits>

namespace KeyLayoutMap {

// The sign bit marks a system colour, and the two constants below are the system colours that
// KeyColor maps to a concrete colour.
constexpr int32_t kSystemColor = int32_t(0x80000000u);
constexpr int32_t kBtnFace = kSystemColor | 0x0F;
constexpr int32_t kWindow = kSystemColor | 0x05;

// Only trailing whitespace is dropped, so "  X  " becomes "  X". A name made only of blanks
// becomes empty.
QString trailingTrimmed(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

QString numberText(const TableField& f)
{
    const double v = f.AsFloat();
    // A whole, finite value below 9e15 prints without a fraction, so 12.0 gives "12". Other
    // values, such as 12.5, fall back to the field's own text.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9e15)
        return QString::number(qlonglong(v));
    return f.AsString();
}

int64_t codeOf(const TableField& f)
{
    const double v = f.AsFloat();
    // Non-finite values and magnitudes of 9.2e18 or more give 0, which keeps llround inside the
    // int64 range. Fractions round to the nearest integer, so 3.6 gives 4.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
        return 0;
    return int64_t(std::llround(v));
}

QByteArray bitmapBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace KeyLayoutMap

// Throws when the model is null or has no program of that class; otherwise the program's table is
// opened and returned.
TableCursor& OpenModelProgram(const tEcr* model, const char* cls)
{
    tEcrPrg* p = model ? tEcr::FindPrgByClass(model, QLatin1String(cls)) : nullptr;
    if (!p)
        throw Exception(QStringLiteral("The register has no program %1").arg(QLatin1String(cls)));
    return p->OpenPrgTable();
}

int64_t KeyCode(const TableField& field)
{
    return KeyLayoutMap::codeOf(field);
}

// For a plain colour the low byte is red, then green, then blue, so 0x00FF8000 gives red 0x00,
// green 0x80, blue 0xFF. Any system colour other than the window colour is shown as the button
// face.
QColor KeyColor(int32_t stored)
{
    using namespace KeyLayoutMap;
    if (stored == kBtnFace)
        return BtnFaceColor();
    if (stored == kWindow)
        return Qt::white;
    if (stored & kSystemColor)
        return BtnFaceColor();
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

// Packs the colour the inverse way of KeyColor and never sets the system bit. WriteEntry therefore
// writes the stored value back when a colour was not changed, which keeps system colours intact.
int32_t KeyColorValue(const QColor& color)
{
    return int32_t(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// ---- KeyFunctionList ----

KeyFunctionList::KeyFunctionList() = default;
KeyFunctionList::~KeyFunctionList() = default;

// Codes may repeat; IndexOfCode finds the first one. Clearing m_designer makes the next
// DesignerList build it again.
void KeyFunctionList::Add(int64_t code, const QString& title)
{
    m_items.push_back({code, title});
    m_designer.clear();
}

void KeyFunctionList::AddFixed(std::span<const KeyFunctionRow> rows)
{
    for (const KeyFunctionRow& r : rows)
        Add(r.Code, QString::fromLatin1(r.Title));
}

// With first 0, last 99 and offset 100, the codes are 100..199, but the title callback gets 0..99.
// When first > last, nothing is added.
void KeyFunctionList::AddSeries(int64_t first, int64_t last, int64_t offset,
                                const std::function<QString(int64_t)>& title)
{
    for (int64_t n = first; n <= last; ++n)
        Add(n + offset, title(n));
}

void KeyFunctionList::AddRows(TableCursor& table, const KeyRowFunctions& rows)
{
    using namespace KeyLayoutMap;
    for (table.First(); !table.Eof(); table.Next()) {
        const TableField& number = table.FieldByName(rows.NumberField);
        // With no CodeField, the number field also supplies the code. A row numbered 1234 with a
        // blank name becomes Unnamed + "1234" with code 1234 + Offset.
        const TableField& code = table.FieldByName(rows.CodeField.isEmpty() ? rows.NumberField : rows.CodeField);
        const QString name = trailingTrimmed(table.FieldByName(rows.NameField).AsString());
        const QString title = name.isEmpty() ? rows.Unnamed + numberText(number) : rows.Named + name;
        Add(codeOf(code) + rows.Offset, title);
    }
    table.First();
}

void KeyFunctionList::Sort()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so equal titles keep their insertion order. Positions change, so a
    // KeyLayout already loaded against this list would point at other functions.
    std::stable_sort(m_items.begin(), m_items.end(), [&collator](const KeyFunction& a, const KeyFunction& b) {
        return collator.compare(a.Title, b.Title) < 0;
    });
    m_designer.clear();
}

int KeyFunctionList::IndexOfCode(int64_t code) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Code == code)
            return int(i);
    return -1;
}

const TFunctionKeyList& KeyFunctionList::DesignerList()
{
    // A non-empty cache is returned as it is, and an empty item list gives an empty designer list.
    // m_designer holds raw pointers into m_keys, which owns the keys, so m_keys is rebuilt only
    // after the cache has been cleared.
    if (!m_designer.empty() || m_items.empty())
        return m_designer;
    m_keys.clear();
    for (const KeyFunction& f : m_items) {
        auto key = std::make_unique<TFunctionKey>();
        key->Title = f.Title;
        // The designer reads the titles; a code beyond 32 bits stays in this list.
        const bool fits = f.Code >= std::numeric_limits<int32_t>::min() && f.Code <= std::numeric_limits<int32_t>::max();
        // A code outside 32 bits gets KeyNumber 0. Keys refer to functions by FunctionIndex, so
        // the full code is still available through At and CodeOf.
        key->KeyNumber = fits ? int32_t(f.Code) : 0;
        m_designer.emplace_back(f.Title, key.get());
        m_keys.push_back(std::move(key));
    }
    return m_designer;
}

// ---- KeyLayout ----

KeyLayout::KeyLayout(const KeyFunctionList& functions, KeyLookFields fields)
    : KeyLayout(functions, std::move(fields), Hooks())
{
}

// Only a pointer to the function list is kept, so the list must outlive the layout.
KeyLayout::KeyLayout(const KeyFunctionList& functions, KeyLookFields fields, Hooks hooks)
    : m_functions(&functions), m_fields(std::move(fields)), m_hooks(std::move(hooks))
{
}

KeyLayout::~KeyLayout() = default;

// Reading starts at the cursor's current row and leaves the cursor after the last row passed;
// entries from an earlier Load are discarded.
void KeyLayout::Load(TableCursor& t, int count, const std::function<bool(int n)>& take)
{
    m_entries.clear();
    m_list.clear();
    // The designer list holds each entry's raw Props pointer. Moving the unique_ptr into m_entries
    // does not move the object, so the pointer stays valid.
    const auto add = [this](Entry e) {
        m_list.emplace_back(e.Props->FunctionIndex >= 0 ? m_functions->At(e.Props->FunctionIndex).Title : QString(),
                            e.Props.get());
        m_entries.push_back(std::move(e));
    };
    // n counts every row passed, including rows that take rejects, so count limits rows and not
    // entries.
    for (int n = 0; n < count && !t.Eof(); ++n, t.Next()) {
        if (take && !take(n))
            continue;
        // A mark needs room for its key row within count. For a mark at n=79 with count 80, the
        // pair would not fit, so the mark is read as an ordinary key.
        if (m_hooks.DoubleKeyMark && n + 1 < count && m_hooks.DoubleKeyMark(t)) {
            const TableBookmark mark = t.GetBookmark();
            t.Next();
            // If the next row is past the end, is not taken, or is another mark, the cursor
            // returns to the mark and the mark is read as a key itself.
            if (!t.Eof() && (!take || take(n + 1)) && !m_hooks.DoubleKeyMark(t)) {
                Entry key = readRow(t);
                Entry half;
                half.Row = key.Row;
                half.Stored = key.Stored;
                half.Known = key.Known;
                half.LoadedFunction = key.LoadedFunction;
                half.StoredColor = key.StoredColor;
                half.StoredFontColor = key.StoredFontColor;
                half.LoadedColor = key.LoadedColor;
                half.LoadedFontColor = key.LoadedFontColor;
                half.Props = std::make_unique<TButtonProps>();
                half.Props->FunctionIndex = key.Props->FunctionIndex;
                half.Props->Color = key.Props->Color;
                half.Props->Font = key.Props->Font;
                half.Props->FontColor = key.Props->FontColor;
                // The double key takes the content of the key row but the mark's row id and a dual
                // type. The half copies its look and stays on the key row: mark row A and key row
                // B give entry i on A and entry i+1 on B.
                key.Row = mark.RowId;
                key.Props->BtnType = key.LoadedType = key.StoredType = pkDualHorizontal;
                add(std::move(key));
                add(std::move(half));
                // The cursor already sits on the key row, so this increment plus the loop's Next
                // moves past both rows.
                ++n;
                continue;
            }
            t.GotoBookmark(mark);
        }
        add(readRow(t));
    }
}

KeyLayout::Entry KeyLayout::readRow(TableCursor& t) const
{
    using namespace KeyLayoutMap;
    Entry e;
    e.Row = t.GetBookmark().RowId;
    e.Stored = codeOf(t.FieldByName(m_fields.Code));
    // The FunctionOf hook is asked first; -1 falls back to the first function with the stored
    // code. Known is false when neither finds one.
    int function = m_hooks.FunctionOf ? m_hooks.FunctionOf(t, *m_functions) : -1;
    if (function < 0)
        function = m_functions->IndexOfCode(e.Stored);
    e.Known = function >= 0;
    e.LoadedFunction = function;
    auto props = std::make_unique<TButtonProps>();
    props->FunctionIndex = function;
    const QString functionTitle = function >= 0 ? m_functions->At(function).Title : QString();
    const TableField& title = t.FieldByName(m_fields.Title);
    QString untitled = title.IsNull() && m_hooks.TitleOf ? m_hooks.TitleOf(t) : QString();
    if (untitled.isEmpty())
        untitled = functionTitle;
    // A null title takes TitleOf's answer, or the function's title when that is empty. A stored
    // EmptyKeyTitle shows as empty, and any other text shows as stored.
    props->Title = title.IsNull()                        ? untitled
                   : title.AsString() == EmptyKeyTitle() ? QString()
                                                         : title.AsString();
    e.StoredType = t.FieldByName(m_fields.BtnType).AsInteger();
    // With SingleCells, a multi-cell type is shown as pkSingle, while StoredType keeps the
    // original so it is written back when the user leaves the type alone.
    props->BtnType = m_hooks.SingleCells && e.StoredType > pkSingle ? pkSingle : e.StoredType;
    e.LoadedType = props->BtnType;
    e.StoredColor = t.FieldByName(m_fields.Color).AsInteger();
    props->Color = KeyColor(e.StoredColor);
    e.LoadedColor = props->Color;
    QFont font(t.FieldByName(m_fields.FontName).AsString());
    const int size = t.FieldByName(m_fields.FontSize).AsInteger();
    // A size of 0 or less keeps QFont's default point size.
    if (size > 0)
        font.setPointSize(size);
    font.setBold(t.FieldByName(m_fields.FontBold).AsBoolean());
    font.setItalic(t.FieldByName(m_fields.FontItalic).AsBoolean());
    font.setUnderline(t.FieldByName(m_fields.FontUnderline).AsBoolean());
    font.setStrikeOut(t.FieldByName(m_fields.FontStrikeOut).AsBoolean());
    props->Font = font;
    e.StoredFontColor = t.FieldByName(m_fields.FontColor).AsInteger();
    props->FontColor = KeyColor(e.StoredFontColor);
    e.LoadedFontColor = props->FontColor;
    const TableField& picture = t.FieldByName(m_fields.Picture);
    // Bytes that do not decode leave HasPicture and LoadedPicture false, so WriteEntry leaves the
    // field untouched.
    if (!picture.IsNull()) {
        props->Picture = QImage::fromData(picture.AsBytes());
        props->HasPicture = !props->Picture.isNull();
        e.LoadedPicture = props->HasPicture;
    }
    e.Props = std::move(props);
    return e;
}

// A key read with an unknown code 777 keeps 777 only while it still has no function and its type
// is unchanged. Changing its type, or clearing a known key's function, gives NoFunction.
int64_t KeyLayout::CodeOf(int i) const
{
    const Entry& e = m_entries[size_t(i)];
    const int function = e.Props->FunctionIndex;
    if (function >= 0 && function < m_functions->Count())
        return m_functions->At(function).Code;
    // Untouched: the same place without a function, the same kind of key.
    if (!e.Known && function == e.LoadedFunction && e.Props->BtnType == e.LoadedType)
        return e.Stored;
    return m_hooks.NoFunction;
}

void KeyLayout::WriteBack(TableCursor& t)
{
    Transaction tr(t.GetDatabase());
    for (int i = 0; i < Count(); ++i) {
        // Each entry goes back to the row it was read from, and the transaction commits once after
        // all entries are posted.
        t.GotoBookmark(TableBookmark{m_entries[size_t(i)].Row, true});
        WriteEntry(t, i);
    }
    tr.Commit();
}

void KeyLayout::WriteEntry(TableCursor& t, int i)
{
    const Entry& e = m_entries[size_t(i)];
    const TButtonProps& p = *e.Props;
    const int64_t code = CodeOf(i);
    // For a kept entry, code, title, type, font and colours are skipped, and only the picture is
    // written.
    const bool kept = m_hooks.Kept && m_hooks.Kept(i);
    t.Edit();
    if (!kept) {
        t.FieldByName(m_fields.Code)
            .SetValue(QVariant::fromValue<qint64>(m_hooks.StoredCode ? m_hooks.StoredCode(code) : code));
        t.FieldByName(m_fields.Title).SetAsString(p.Title.isEmpty() ? EmptyKeyTitle() : p.Title);
        // When the shown type or colour equals what was loaded, the raw stored value is written. A
        // stored 0x80000008 shown as button face therefore stays 0x80000008.
        t.FieldByName(m_fields.BtnType).SetAsInteger(p.BtnType == e.LoadedType ? e.StoredType : p.BtnType);
        t.FieldByName(m_fields.Color).SetAsInteger(p.Color == e.LoadedColor ? e.StoredColor : KeyColorValue(p.Color));
        t.FieldByName(m_fields.FontName).SetAsString(p.Font.family());
        t.FieldByName(m_fields.FontColor)
            .SetAsInteger(p.FontColor == e.LoadedFontColor ? e.StoredFontColor : KeyColorValue(p.FontColor));
        // A font with no point size is stored at size 8.
        t.FieldByName(m_fields.FontSize).SetAsInteger(p.Font.pointSize() > 0 ? p.Font.pointSize() : 8);
        t.FieldByName(m_fields.FontBold).SetAsBoolean(p.Font.bold());
        t.FieldByName(m_fields.FontItalic).SetAsBoolean(p.Font.italic());
        t.FieldByName(m_fields.FontUnderline).SetAsBoolean(p.Font.underline());
        t.FieldByName(m_fields.FontStrikeOut).SetAsBoolean(p.Font.strikeOut());
        if (!m_fields.FunctionName.isEmpty()) {
            // A valid function index supplies the title; otherwise the first function with the
            // code from CodeOf does, and the title is empty when there is none.
            const int f = p.FunctionIndex >= 0 && p.FunctionIndex < m_functions->Count() ? p.FunctionIndex
                                                                                       : m_functions->IndexOfCode(code);
            t.FieldByName(m_fields.FunctionName).SetAsString(f >= 0 ? m_functions->At(f).Title : QString());
        }
    }
    // A picture removed in the designer is cleared; one that was stored but
    // is no image the designer could show stays as it was.
    TableField& picture = t.FieldByName(m_fields.Picture);
    if (p.HasPicture && !p.Picture.isNull())
        picture.SetAsBytes(KeyLayoutMap::bitmapBytes(p.Picture));
    else if (e.LoadedPicture)
        picture.Clear();
    t.Post();
    // AfterWrite runs after the row is posted, with the code before StoredCode mapped it.
    if (!kept && m_hooks.AfterWrite)
        m_hooks.AfterWrite(t, code);
}
