#pragma once
// The key map of the keyboard screens: what a model's keyboard screen hands
// the keyboard designer (TPEP::ShowKeyboard, PEPClass.h) and writes back.
//
// KeyFunctionList: the functions a key may call, each a title and a code
// (64 bits: a PLU code with an offset may not fit 32), made of fixed rows,
// numbered series ("Dept - Dept 05" = 105) and one entry per row of a
// program table (PLUs, vendors: "PLU - CHEESE" = 1000 + 1234), sorted by
// title without regard to case (the empty title first). The designer sees
// the titles; a key's function is a position in the sorted list.
//
// KeyLayout: the keys of one keyboard, one entry per table row, read from the
// rows ("Code", "Title", "BtnType", "Color", the font fields, "Picture") and
// written back into the same rows in one transaction when the designer has
// closed. A stored code no offered function has is shown as a key without a
// function and stays as it is unless the user gives the key a function or
// removes it. A title stored as the one character 0x01 is the empty title;
// a null title shows the function's title. A picture the user removed is
// cleared; a stored picture that is no image is left as it is.
//
//   KeyFunctionList f;
//   f.Add(0, QString());
//   f.AddSeries(0, 99, 100, [](int64_t d) { return "Dept - Dept " + ...; });
//   f.AddRows(pluTable, {.NumberField = "PLU_Number", .NameField = "Name1", .Offset = 1000,
//                        .Named = "PLU - ", .Unnamed = "PLU "});
//   f.Sort();
//   KeyLayout keys(f);
//   keys.Load(speedKeys, 80);                   // from the current row on
//   pep.ShowKeyboard(..., f.DesignerList(), keys.List(), ...);
//   keys.WriteBack(speedKeys);

#include "PEPClass.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TableCursor;
class TableField;

struct KeyFunction {
    int64_t Code = 0;
    QString Title;
};

// A fixed function of a model's table.
struct KeyFunctionRow {
    int64_t Code;
    const char* Title;
};

// One function per row of a program table: the code is the row's
// NumberField (or CodeField when given) plus Offset; the title is Named and
// the name when the name is not blank (trailing blanks dropped), else
// Unnamed and the number.
struct KeyRowFunctions {
    QString NumberField;
    QString NameField;
    int64_t Offset = 0;
    QString Named;
    QString Unnamed;
    QString CodeField = {};
};

class KeyFunctionList {
public:
    KeyFunctionList();
    ~KeyFunctionList();
    KeyFunctionList(const KeyFunctionList&) = delete;
    KeyFunctionList& operator=(const KeyFunctionList&) = delete;

    void Add(int64_t code, const QString& title);
    void AddFixed(std::span<const KeyFunctionRow> rows);
    // Codes first + offset .. last + offset, titled by the number.
    void AddSeries(int64_t first, int64_t last, int64_t offset, const std::function<QString(int64_t)>& title);
    // One per row of the table, from its first row to its last (the table
    // is left on its first row).
    void AddRows(TableCursor& table, const KeyRowFunctions& rows);
    // By title without regard to case, in the locale's order; equal titles
    // keep the order they were added in.
    void Sort();

    int Count() const { return int(m_items.size()); }
    const KeyFunction& At(int index) const { return m_items[size_t(index)]; }
    // The first function with that code in the list's order; -1 for none.
    int IndexOfCode(int64_t code) const;
    // The list the designer shows (the objects live as long as this list).
    const TFunctionKeyList& DesignerList();

private:
    std::vector<KeyFunction> m_items;
    std::vector<std::unique_ptr<TFunctionKey>> m_keys;
    TFunctionKeyList m_designer;
};

// The table fields of a key's look.
struct KeyLookFields {
    QString Code = QStringLiteral("Code");
    QString Title = QStringLiteral("Title");
    QString BtnType = QStringLiteral("BtnType");
    QString Color = QStringLiteral("Color");
    QString FontName = QStringLiteral("FontName");
    QString FontColor = QStringLiteral("FontColor");
    QString FontSize = QStringLiteral("FontSize");
    QString FontBold = QStringLiteral("FontBold");
    QString FontItalic = QStringLiteral("FontItalic");
    QString FontUnderline = QStringLiteral("FontUnderline");
    QString FontStrikeOut = QStringLiteral("FontStrikeOut");
    QString Picture = QStringLiteral("Picture");
    // Where the title of the key's function is kept (empty: nowhere).
    QString FunctionName = {};
};

class tEcr;
// The open table of the model's program of a class (a keyboard screen's PLU,
// preset and keyboard tables); a model without it raises.
TableCursor& OpenModelProgram(const tEcr* model, const char* cls);
// The whole number a code field holds; 0 for one no 64-bit number holds.
int64_t KeyCode(const TableField& field);

// The stored title that stands for the empty title.
inline QString EmptyKeyTitle() { return QString(QChar(1)); }

// Colours as the tables keep them: 0x00BBGGRR, or a system colour
// (0x80000000 + index; the button face and the window colour are known).
QColor KeyColor(int32_t stored);
int32_t KeyColorValue(const QColor& color);

class KeyLayout {
public:
    // A family's part in loading and writing one row (both optional).
    struct Hooks {
        // The function of a row beyond its "Code" (a PLU preset key): a
        // position in the list, or -1 to take the function of the code.
        std::function<int(TableCursor& row, const KeyFunctionList& functions)> FunctionOf;
        // The code to store for a chosen code (96 for a PLU key), and what
        // else the row's key writes (its PLU preset row); run inside the
        // write-back's transaction, after the row is posted.
        std::function<int64_t(int64_t code)> StoredCode;
        std::function<void(TableCursor& row, int64_t code)> AfterWrite;
        // The title of a row stored without one (null); an empty answer
        // gives the function's title.
        std::function<QString(TableCursor& row)> TitleOf;
        // A row that only marks the key of the next row as one over two
        // positions (a register's 9999 before a double key): the layout
        // shows that key as a double key at the mark's place and its second
        // half at the key's own row, so every entry keeps a row of its own.
        // A mark followed by no key, or by another mark, is a key itself.
        std::function<bool(TableCursor& row)> DoubleKeyMark;
        // Entries whose rows keep their code, title, type and look (keys the
        // register fixes): only a picture given or removed is written.
        std::function<bool(int i)> Kept;
        // The code stored for a key without a function.
        int64_t NoFunction = 0;
        // Every entry has a cell of its own (a keyboard that shows the
        // rows of another one, one key a row): a key stored over several
        // cells, as the other keyboard has it, shows as a single key and
        // keeps its stored type unless the user gives it another.
        bool SingleCells = false;
    };

    explicit KeyLayout(const KeyFunctionList& functions, KeyLookFields fields = {});
    KeyLayout(const KeyFunctionList& functions, KeyLookFields fields, Hooks hooks);
    ~KeyLayout();
    KeyLayout(const KeyLayout&) = delete;
    KeyLayout& operator=(const KeyLayout&) = delete;

    // Reads up to `count` rows from the table's current row on, in its
    // current order, one entry each; with `take`, only the rows it takes
    // (n counts the rows passed, from 0) become entries.
    void Load(TableCursor& table, int count, const std::function<bool(int n)>& take = {});
    // The list the designer rewrites in place.
    TLayoutList& List() { return m_list; }
    int Count() const { return int(m_entries.size()); }
    const TButtonProps& Key(int i) const { return *m_entries[size_t(i)].Props; }
    // The code entry i stores: its function's, 0 for none, or the code it
    // was read with when that matched no function and the key kept its
    // place and had no function given.
    int64_t CodeOf(int i) const;

    // Writes every entry into the row it was read from, all in one
    // transaction (a failure leaves every row as it was, and raises).
    void WriteBack(TableCursor& table);
    // Writes entry i into the table's current row (a keyboard whose levels
    // share their functions writes one entry into several rows).
    void WriteEntry(TableCursor& table, int i);

private:
    struct Entry;
    // The entry of the table's current row.
    Entry readRow(TableCursor& table) const;
    struct Entry {
        qint64 Row = 0;               // the row's bookmark
        int64_t Stored = 0;           // the code read
        bool Known = true;            // a function has that code
        int LoadedFunction = -1;
        int LoadedType = pkNone;
        int StoredType = pkNone;      // the type read (LoadedType unless shown as a single key)
        bool LoadedPicture = false;
        int32_t StoredColor = 0, StoredFontColor = 0;
        QColor LoadedColor, LoadedFontColor;
        std::unique_ptr<TButtonProps> Props;
    };
    const KeyFunctionList* m_functions;
    KeyLookFields m_fields;
    Hooks m_hooks;
    std::vector<Entry> m_entries;
    TLayoutList m_list;
};
