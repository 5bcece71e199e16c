// Every field codec with its vectors, through the engine as a row uses it:
// a column's value written into the record, the bytes, and what a receive
// reads back from them; values a record cannot hold, refused.

#include "tec/TecPrgDesc.h"

#include "Database.h"
#include "Failure.h"
#include "StorageHome.h"
#include "TecTestTypes.h"
#include "TecText.h"

#include <QSet>

namespace {

using F = FieldType;

// One vector: the field, the column's value, the record's bytes (empty: the
// value is refused) and what reads back ("" : the value itself).
struct Vector {
    // The one field the vector's one-field row is built from; its Name picks the table column that
    // is written and read, and its Width is how many buffer bytes are compared.
    PrgField Field;
    QVariant Value;
    // Upper-case hex bytes separated by single spaces, matching buf.Left(Width).toHex('
    // ').toUpper(); an empty string marks a value the codec must refuse.
    const char* Bytes;
    // A default QVariant is invalid, so the test falls back to Value when no read-back is given.
    QVariant ReadBack = {};
};

// Builds a field at offset 0 whose column is picked from its type, so each type lands in the
// column of that type created in SetUp. Long, and any type not listed, goes to "L". For example,
// field("bcd", F::Money, 3, 0, 100) is a three-byte field on column "M" with scale 100.
PrgField field(const char* codec, F type, int width, int arg = 0, int32_t scale = 1)
{
    const char* column = type == F::Alpha     ? "A"
                         : type == F::Number  ? "N"
                         : type == F::Money   ? "M"
                         : type == F::Logical ? "B"
                         : type == F::Date    ? "D"
                         : type == F::Time    ? "T"
                                              : "L";
    return PrgLayout::Field(column, type, codec, 0, width, arg, scale);
}

// A text kept as its code; one no code has goes out as 0.
const char* const kClassTexts[] = {"None", "Dept", "PLU"};
// Matching is by exact text: "PLU" is at index 2 and goes out as 02, while "plu" matches nothing
// and goes out as Other, 0, which reads back as "None".
const PrgChoices kClasses{.Texts = kClassTexts, .Other = 0};

// Gives numbers of all three numeric types as fixed six-decimal text, so an Int read-back compares
// equal to a double column value. For example, 500 and 500.0 both become "500.000000". Other types
// compare through toString.
QString text(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(v.toDouble(), 'f', 6);
    default: return v.toString();
    }
}

// Writes by the column's own data type, so one QVariant serves every column. Date and Time take
// the value as a double. Number and Money fall through to SetAsFloat.
void setColumn(TableField& c, const QVariant& v)
{
    switch (c.DataType()) {
    case F::Alpha: c.SetAsString(v.toString()); break;
    case F::Logical: c.SetAsBoolean(v.toBool()); break;
    case F::Date:
    case F::Time: c.SetAsDateTime(v.toDouble()); break;
    case F::Long: c.SetAsInteger(v.toLongLong()); break;
    default: c.SetAsFloat(v.toDouble()); break;
    }
}

// Mirrors setColumn. Date, Time, Number and Money all come back as a float, so text() compares
// them numerically.
QVariant columnValue(TableField& c)
{
    switch (c.DataType()) {
    case F::Alpha: return c.AsString();
    case F::Logical: return c.AsBoolean();
    case F::Long: return qlonglong(c.AsInteger());
    default: return c.AsFloat();
    }
}

// One table, "CodecVectors", with one column per field type named as field() names them. Each
// vector appends a record and cancels it, so nothing is posted between vectors.
class PrgCodecsTest : public StorageHome {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because the table is created on its Data().
        StorageHome::SetUp();
        RegisterTecTestTypes();
        TableDef def;
        // The Alpha column is 40 wide, room for the longest text vector, the twenty-digit card
        // number.
        def.AddField("A", F::Alpha, 40)
            .AddField("N", F::Number)
            .AddField("M", F::Money)
            .AddField("L", F::Long)
            .AddField("B", F::Logical)
            .AddField("D", F::Date)
            .AddField("T", F::Time);
        table = std::make_unique<TableCursor>(Data(), QStringLiteral("CodecVectors"));
        table->CreateTable(def);
        table->Open();
    }
    void TearDown() override
    {
        // The cursor is dropped before the base TearDown takes down the storage it was opened on.
        table.reset();
        StorageHome::TearDown();
    }
    std::unique_ptr<TableCursor> table;
};

} // namespace

TEST_F(PrgCodecsTest, EveryCodecWritesAndReadsItsVectors)
{
    const QString blanks8(8, QLatin1Char(' '));
    const Vector vectors[] = {
        // The generic TEC codecs.
        {field("bcd", F::Long, 2), 1234, "12 34"},
        {field("bcd", F::Money, 3, 0, 100), 12.34, "00 12 34"},
        {field("bcd", F::Long, 1), 100, ""},
        // Amounts round half to even on their decimal value, not on the binary number near it.
        {field("bcd", F::Money, 3, 0, 100), 2.675, "00 02 68", 2.68},
        {field("bcd", F::Money, 3, 0, 100), 0.125, "00 00 12", 0.12},
        {field("bcd", F::Money, 3, 0, 100), 1.005, "00 01 00", 1.00},
        {field("bcd", F::Money, 3, 0, 100), 0.29, "00 00 29"},
        {field("sbcd", F::Long, 2), -25, "02 5D"},
        {field("sbcd", F::Number, 4, 0, 100), -12.5, "00 01 25 0D"}, // the FS 2600's stock
        {field("binnum", F::Money, 6, 0, 100), 12.34, "30 30 31 32 33 34"}, // the scale's "001234"
        {field("binnum", F::Long, 2), 100, ""},
        {field("expnum", F::Long, 1), 567, "43", 500},
        {field("expnum", F::Money, 1, 0, 100), 150.00, "05", 100.00}, // truncating
        {field("text", F::Alpha, 6), "A~B", "41 0E 42 20 20 20", "A~B   "},
        {field("text", F::Alpha, 4), QStringLiteral("\u20acURO"), "80 55 52 4F"},
        {field("text", F::Alpha, 4), QStringLiteral("\u0141\u0142x"), "3F 3F 78 20", "??x "},
        {field("flag", F::Logical, 1, 7), true, "80"},
        {field("flag", F::Logical, 1, 7), false, "00"},
        {field("bits", F::Long, 2, 1), 3, "30 36"},
        {field("byte", F::Long, 1), 200, "C8"},
        {field("byte", F::Long, 1), 256, ""},
        {field("date", F::Date, 3, 0), EncodeDate(2024, 3, 5), "24 03 05"},
        {field("time", F::Time, 2), EncodeTime(13, 45, 0, 0), "13 45"},
        // A card number of twenty digits, kept as text; leading zeros are not kept.
        {field("bcdtext", F::Alpha, 10), "12345678901234567891", "12 34 56 78 90 12 34 56 78 91"},
        {field("bcdtext", F::Alpha, 3), "0042", "00 00 42", "42"},
        {field("bcdtext", F::Alpha, 3), "", "00 00 00", "0"},
        {field("bcdtext", F::Alpha, 2), "12345", ""},
        {field("bcdtext", F::Alpha, 2), "12A", ""},
        // The generic family's rounding tables.
        {field("tec.bcdlimit", F::Number, 1, 10), 7, "07"},
        {field("tec.bcdlimit", F::Number, 1, 10), 12, "FF", 100},
        // The 1350's character set.
        {field("tec1350.text", F::Alpha, 8), "Ab/c's", "0B 70 68 71 67 81 A9 A9", QStringLiteral("Ab\\c\u2019s  ")},
        {field("tec1350.text", F::Alpha, 4), QStringLiteral("A\u20acB"), "0B 0C A9 A9", "AB  "},
        {field("tec1350.text", F::Alpha, 6), QStringLiteral("\u00e9(~) x"), "A3 AA E0 AB A9 86"},
        // The MA 1535's.
        {field("ma1535.stock", F::Number, 4, 0, 1000), -5.5, "10 00 55 00"},
        {field("ma1535.stock", F::Number, 4, 0, 1000), 5.5, "00 00 55 00"},
        {field("ma1535.stock", F::Number, 4, 0, 1000), -0.001, "10 00 00 01"},
        {field("ma1535.stock", F::Number, 4, 0, 1000), 9999.999, "09 99 99 99"},
        {field("ma1535.stock", F::Number, 4, 0, 1000), 20000.0, "20 00 00 00"}, // its first digit is no sign
        {field("ma1535.stock", F::Number, 4, 0, 1000), 12345.678, ""}, // would read back -2345.678
        {field("ma1535.stock", F::Number, 4, 0, 1000), -10000.0, ""},
        {field("ma1535.bitset", F::Logical, 1, 4), true, "16"},
        {field("ma1535.digit", F::Long, 1, 1), 3, "30"},
        {field("ma1535.digit", F::Long, 1, 0), 10, ""},
        {field("ma1535.flagoff", F::Logical, 1, 2), false, "04"},
        {field("ma1535.flagoff", F::Logical, 1, 2), true, "00"},
        {field("ma1535.flag", F::Logical, 1, 5), true, "20"},
        {field("ma1535.flag", F::Logical, 1, 5), false, "00"},
        {field("ma1535.rateall", F::Logical, 1, 6), true, "00"},
        {field("ma1535.rateall", F::Logical, 1, 6), false, "40"},
        {field("ma1535.flagcode", F::Long, 2), 21, "30 21"},
        {field("ma1535.flagcode", F::Long, 2), 0, "00 00"},
        {field("ma1535.flagcode", F::Long, 2), 1000, ""},
        {field("ma1535.text7", F::Alpha, 4), "A~B", "41 0E 42 20", "A~B "},
        // The FS 2600's limits round halves to even.
        {field("fs2600.expnum", F::Money, 1, 0, 100), 50.00, "44"},
        {field("fs2600.expnum", F::Money, 1, 0, 100), 25.00, "14", 20.00},
        {field("fs2600.expnum", F::Money, 1, 0, 100), 150.00, "15", 200.00},
        {field("fs2600.expnum", F::Money, 1, 0, 100), 950.00, "95", 1000.00},
        {field("fs2600.time", F::Time, 2), EncodeTime(14, 30, 0, 0), "14 30"},
        // Texts kept as codes.
        {PrgLayout::Choice("A", 0, kClasses, 10), "PLU", "02"},
        {PrgLayout::Choice("A", 0, kClasses, 10), "plu", "00", "None"},
    };
    // Collects the codec name of each vector, so the closing loop can demand at least one vector
    // per codec.
    QSet<QString> tested;
    for (const Vector& v : vectors) {
        const QString name = QLatin1String(v.Field.Codec.Name) + QLatin1Char(' ') + text(v.Value);
        SCOPED_TRACE(name.toStdString());
        tested.insert(QLatin1String(v.Field.Codec.Name));
        // The record size equals the field width and both capacities are 1, so the packer handles
        // exactly one record holding only this field.
        const PrgTypeRow row{.Class = "tEcrPrgTecCodecVector", .Name = "Codec Vector", .Code = "",
                             .RecSize = v.Field.Width, .SendCap = 1, .RecvCap = 1, .Caps = 0,
                             .Fields = std::span<const PrgField>(&v.Field, 1)};
        tEcrPrgTecDescribed packer(row);
        // A fresh record for each vector; Cancel below drops it again.
        table->Append();
        setColumn(table->FieldByName(QLatin1String(v.Field.Name)), v.Value);
        TEcrBlockBuf buf;
        int16_t pos = 0;
        // A refused value must throw on packing. Compared with a plain QString, the optional from
        // RefusedValue must hold a value, and that value must be empty: a refusal on range names
        // no characters.
        if (!*v.Bytes) {
            EXPECT_THROW(packer.RecToBuf(buf, *table, 0, pos), std::exception);
            EXPECT_EQ(packer.RefusedValue(*table, QLatin1String(v.Field.Name)), QString());
            table->Cancel();
            continue;
        }
        // pos starts at 0 and is passed by reference, so the packer reads and advances the buffer
        // position.
        packer.RecToBuf(buf, *table, 0, pos);
        EXPECT_EQ(buf.Left(v.Field.Width).toHex(' ').toUpper(), QByteArray(v.Bytes));
        // The written record is cancelled and a new one appended, so the read-back has to come
        // from the bytes rather than from the value still sitting in the column.
        table->Cancel();
        table->Append();
        pos = 0;
        packer.BufToRec(*table, buf, 0, pos);
        // Without a ReadBack the value must survive the round trip unchanged. For example, bcd
        // Money 2.675 goes out as "00 02 68" and reads back as 2.68.
        const QVariant expected = v.ReadBack.isValid() ? v.ReadBack : v.Value;
        EXPECT_EQ(text(columnValue(table->FieldByName(QLatin1String(v.Field.Name)))), text(expected));
        table->Cancel();
    }
    // One table covers them all.
    for (const char* codec : {"bcd", "sbcd", "bcdtext", "binnum", "expnum", "text", "flag", "bits", "byte", "date",
                              "time", "tec.bcdlimit", "tec1350.text", "ma1535.stock", "ma1535.bitset", "ma1535.digit",
                              "ma1535.flagoff", "ma1535.flag", "ma1535.rateall", "ma1535.flagcode", "ma1535.text7",
                              "fs2600.expnum", "fs2600.time", "choice"}) {
        EXPECT_TRUE(tested.contains(QLatin1String(codec))) << codec;
        EXPECT_NE(FindPrgCodec(codec), nullptr) << codec;
    }
}

TEST_F(PrgCodecsTest, TheRegistersCharacterSetsReadEveryByteAndRefuseWhatTheyCannotHold)
{
    const PrgField text1350 = field("tec1350.text", F::Alpha, 4);
    const PrgField textTec = field("text", F::Alpha, 4);
    // blanks gets 0xA9 in its first four bytes, which the 1350 text reads as spaces.
    TEcrBlockBuf zeros, blanks;
    for (int i = 0; i < 4; ++i)
        blanks[i] = 0xA9;
    // Reads buf as one four-byte record of field f into a fresh record, returns column A as text,
    // and cancels so nothing stays behind.
    const auto read = [&](const PrgField& f, TEcrBlockBuf& buf) {
        const PrgTypeRow row{.Class = "tEcrPrgTecCodecVector", .Name = "", .Code = "", .RecSize = 4, .SendCap = 1,
                             .RecvCap = 1, .Caps = 0, .Fields = std::span<const PrgField>(&f, 1)};
        tEcrPrgTecDescribed p(row);
        table->Append();
        int16_t pos = 0;
        p.BufToRec(*table, buf, 0, pos);
        const QString s = table->FieldByName("A").AsString();
        table->Cancel();
        return s;
    };
    EXPECT_EQ(read(text1350, zeros), "0000");
    EXPECT_EQ(read(text1350, blanks), "    ");
    TEcrBlockBuf high;
    // Bytes 0x80 to 0x83 go through the generic text codec. 0x81 has no character, so it reads
    // back as U+0081, the code point of the same number.
    for (int i = 0; i < 4; ++i)
        high[i] = uint8_t(0x80 + i);
    EXPECT_EQ(read(textTec, high), QStringLiteral("\u20ac\u0081\u201a\u0192")) << "an undefined byte stays itself";

    // The packing check names what the register cannot hold; the send leaves it out.
    const struct {
        PrgField f;
        // A UTF-8 literal, turned into a QString with fromUtf8 when the column is set.
        const char* value;
        QString refused; // null: held
    } checks[] = {
        {text1350, "A\u20acB", QStringLiteral("\u20ac")},
        {text1350, "Ab/c's", QString()},
        {textTec, "\u20acURO", QString()},
        {textTec, "\u0141\u00f3d\u017a", QStringLiteral("\u0141\u017a")},
    };
    for (const auto& c : checks) {
        const PrgTypeRow row{.Class = "tEcrPrgTecCodecVector", .Name = "", .Code = "", .RecSize = 4, .SendCap = 1,
                             .RecvCap = 1, .Caps = 0, .Fields = std::span<const PrgField>(&c.f, 1)};
        tEcrPrgTecDescribed p(row);
        table->Append();
        table->FieldByName("A").SetAsString(QString::fromUtf8(c.value));
        // Empty when the register can hold every character; otherwise the refused characters in
        // the order they appear. In "Łódź", ó is held, so only Ł and ź are given.
        const std::optional<QString> refused = p.RefusedValue(*table, QStringLiteral("A"));
        if (c.refused.isNull()) {
            EXPECT_FALSE(refused.has_value()) << c.value;
        } else {
            ASSERT_TRUE(refused.has_value()) << c.value;
            EXPECT_EQ(*refused, c.refused);
        }
        // Column N is no field of this one-field row, so no refusal is reported for it.
        EXPECT_FALSE(p.RefusedValue(*table, QStringLiteral("N")).has_value()) << "no such field";
        table->Cancel();
    }
}
