// The keyboard screens of the FS 1450, MA 1450, FS 1650 and MA 1650 with a
// scripted keyboard designer: the functions offered, the rows each keyboard
// shows, and what the designer's layout writes into the keyboard and PLU
// preset tables.

#include "Tec1450Home.h"

#include "PresetKeyboard.h"
#include "ScriptedKeyboard.h"
#include "models/tec1450/EcrPrgTec1450Screens.h"

#include <QBuffer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace Tec1450Test;

class KeyboardScreens : public FamilyHome {
protected:
    static QString cls(const char* model, const char* suffix)
    {
        // mid(7) drops the 7 characters "tEcrTec", so "tEcrTecMa1450" with "Sfkc" gives
        // "tEcrPrgTecMa1450Sfkc".
        return QStringLiteral("tEcrPrgTec%1%2").arg(QLatin1String(model).mid(7), QLatin1String(suffix));
    }
    tEcrPrg& of(const char* model, const char* suffix) { return prg(model, cls(model, suffix).toLatin1().constData()); }
    std::unique_ptr<PresetKeyboardScreen> screen(const char* model)
    {
        // The screen runs over the keyboard program and the form spec of its model's keyboard
        // window; it is activated before it is returned.
        tEcrPrg& k = of(model, "Sfkc");
        const QString form = QStringLiteral("TfrmEcrPrgTec%1Keyboard").arg(QLatin1String(model).mid(7));
        auto s = std::make_unique<PresetKeyboardScreen>(k.OpenPrgTable(), &k, *Tec1450KeyboardSpec(form));
        s->Activate();
        return s;
    }
    void addPlu(const char* model, double code, const QString& name, int number = 0)
    {
        std::vector<std::pair<const char*, QVariant>> v = {{"PLU Code", code}};
        // A null name leaves "PLU Name" unset, so the PLU is titled by its code, as in "PLU 123";
        // only the MA 1650's PLU table is given a "Number".
        if (!name.isNull())
            v.push_back({"PLU Name", name});
        if (QLatin1String(model) == QLatin1String("tEcrTecMa1650"))
            v.push_back({"Number", number});
        addRow(of(model, "PLU"), v);
    }
    // A field of the row numbered n of a program's table.
    QString at(tEcrPrg& p, int n, const char* name)
    {
        TableCursor c(p.OpenPrgTable().GetDatabase(), p.OpenPrgTable().TableName());
        c.Open();
        return c.FindKey({n}) ? c.FieldByName(QLatin1String(name)).AsString() : QStringLiteral("<none>");
    }
    void set(tEcrPrg& p, int n, const char* name, const QVariant& value)
    {
        TableCursor c(p.OpenPrgTable().GetDatabase(), p.OpenPrgTable().TableName());
        c.Open();
        // A missing row fails the test and returns only from this helper.
        ASSERT_TRUE(c.FindKey({n}));
        c.Edit();
        c.FieldByName(QLatin1String(name)).SetValue(value);
        c.Post();
    }
    static int indexOf(const TFunctionKeyList& f, const QString& title)
    {
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i].first == title)
                return int(i);
        // An absent title fails the test and gives -1, the index of no function.
        ADD_FAILURE() << "no function " << title.toStdString();
        return -1;
    }
    // A step that gives cell `cell` (from 1) the function of that title.
    static ScriptedKeyboard::Step put(int cell, const QString& title, const QString& caption = QString())
    {
        // The lambda captures by value because the step runs later, when the designer opens; a
        // null caption keeps the title the designer shows.
        return [=](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& layout) {
            layout[size_t(cell - 1)].second->FunctionIndex = indexOf(f, title);
            if (!caption.isNull())
                layout[size_t(cell - 1)].second->Title = caption;
        };
    }
    // The tests queue one step before each opening of the designer; Shapes keeps each shape it was
    // opened with.
    ScriptedKeyboard designer;
};

TEST_F(KeyboardScreens, EachModelOffersItsFunctionsAndAKeyPerPlu)
{
    // The key numbers are 9600 plus PLU code 123, giving 9723, except on the MA 1650, which keys
    // PLUs by "Number": 9600 + 2 on the main keyboard and 2 on PK2.
    const struct {
        const char* model;
        int functions;
        const char* own; // a function only this model has
        int64_t mainKey, pk2Key; // PLU 123's key numbers
    } models[] = {{"tEcrTecFs1450", 171, "GUEST #", 9723, 123},
                  {"tEcrTecMa1450", 158, "PB-", 9723, 123},
                  {"tEcrTecFs1650", 174, "SCALE", 9723, 123},
                  {"tEcrTecMa1650", 180, "STORE RECEIPT", 9600 + 2, 2}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        addPlu(m.model, 123, QString(), 2);
        addPlu(m.model, 77, QStringLiteral("MILK"), 3);
        auto s = screen(m.model);
        KeyFunctionList main, pk2;
        // false builds the main keyboard's functions, true the PK2 list, which holds the blank
        // function and the two PLUs, hence 3.
        s->BuildFunctions(main, false);
        s->BuildFunctions(pk2, true);
        EXPECT_EQ(main.Count(), m.functions + 2);
        EXPECT_EQ(pk2.Count(), 3);
        EXPECT_EQ(main.At(0).Title, QString()); // the blank function sorts first
        EXPECT_EQ(main.At(0).Code, 0);
        bool own = false;
        for (int i = 0; i < main.Count(); ++i)
            own = own || main.At(i).Title == QLatin1String(m.own);
        EXPECT_TRUE(own);
        const int plu = main.IndexOfCode(m.mainKey);
        ASSERT_GE(plu, 0);
        EXPECT_EQ(main.At(plu).Title, QStringLiteral("PLU 123"));
        EXPECT_EQ(pk2.At(pk2.IndexOfCode(m.pk2Key)).Title, QStringLiteral("PLU 123"));
        // MILK's PK2 code is its "Number" 3 on the MA 1650 and its PLU code 77 elsewhere.
        EXPECT_GE(pk2.IndexOfCode(m.model == std::string("tEcrTecMa1650") ? 3 : 77), 0);
        bool milk = false;
        for (int i = 0; i < pk2.Count(); ++i)
            milk = milk || pk2.At(i).Title == QStringLiteral("PLU - MILK");
        EXPECT_TRUE(milk);
    }
}

TEST_F(KeyboardScreens, Ma1450PluKeyStoresThePresetCodeAndShowsAgain)
{
    addPlu("tEcrTecMa1450", 123, QString());
    tEcrPrg& keys = of("tEcrTecMa1450", "Sfkc");
    tEcrPrg& presets = of("tEcrTecMa1450", "PLUPreset");
    designer.Steps.push_back([](const TKeyboardShape& shape, const TFunctionKeyList& f, TLayoutList& layout) {
        // "Ordinary" on Letter sheets: 7 x 6 and 8 x 6 keys, the first 90 of 154.
        EXPECT_TRUE(shape.TwoGrids);
        // Columns times ten plus rows: 76 is 7 x 6 and 86 is 8 x 6, 42 + 48 = 90 cells.
        EXPECT_EQ(shape.Cols1 * 10 + shape.Rows1, 76);
        EXPECT_EQ(shape.Cols2 * 10 + shape.Rows2, 86);
        EXPECT_DOUBLE_EQ(shape.KeyWidth, 0.5);
        EXPECT_TRUE(shape.ColumnMajor);
        ASSERT_EQ(layout.size(), 154u);
        put(5, QStringLiteral("PLU 123"))(shape, f, layout);
    });
    auto s = screen("tEcrTecMa1450");
    s->OpenView(0, false);
    // A PLU key stores the preset-code key 96 in keyboard row 5 and the PLU code 123 in preset row
    // 5; row 6 was not placed and stays 0.
    EXPECT_EQ(at(keys, 5, "Code"), QStringLiteral("96"));
    EXPECT_EQ(at(presets, 5, "Code"), QStringLiteral("123"));
    EXPECT_EQ(at(presets, 6, "Code"), QStringLiteral("0"));

    int shown = -2;
    QString title;
    designer.Steps.push_back([&](const TKeyboardShape& shape, const TFunctionKeyList& f, TLayoutList& layout) {
        EXPECT_EQ(shape.Cols1, 22); // "Flat" on a Ledger sheet
        EXPECT_FALSE(shape.TwoGrids);
        shown = layout[4].second->FunctionIndex;
        // Reopening in the other layout reads cell 5 back: code 96 plus preset row 5 resolve to
        // PLU 123.
        title = shown >= 0 ? f[size_t(shown)].first : QString();
    });
    s->OpenView(1, true);
    EXPECT_EQ(title, QStringLiteral("PLU 123"));
    // A preset-code key whose PLU is gone shows as the preset-code function and keeps its row.
    set(presets, 5, "Code", 0);
    // With preset code 0 no PLU matches, so the cell maps to the preset-code function, and the
    // unchanged cell keeps code 96.
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& layout) {
        title = f[size_t(layout[4].second->FunctionIndex)].first;
    });
    s->OpenView(1, false);
    EXPECT_EQ(title, QStringLiteral("PLU Preset-code Keys"));
    EXPECT_EQ(at(keys, 5, "Code"), QStringLiteral("96"));
    EXPECT_EQ(at(presets, 5, "Code"), QStringLiteral("0"));
}

TEST_F(KeyboardScreens, Fs1450FunctionKeysGoToEveryLevelAndPluKeysKeepOtherLevelsPresets)
{
    addPlu("tEcrTecFs1450", 7, QStringLiteral("BREAD"));
    tEcrPrg& keys = of("tEcrTecFs1450", "Sfkc");
    tEcrPrg& presets = of("tEcrTecFs1450", "PLUPreset");
    // Rows 5, 260 and 515 are cell 5 of the three 255-row levels; a function key placed on one
    // level is written to all three with its caption.
    designer.Steps.push_back(put(5, QStringLiteral("VOID"), QStringLiteral("Void")));
    auto s = screen("tEcrTecFs1450");
    s->OpenView(1, false); // "Level 2"
    for (int n : {5, 260, 515}) {
        EXPECT_EQ(at(keys, n, "Code"), QStringLiteral("74")) << n;
        EXPECT_EQ(at(keys, n, "Title"), QStringLiteral("Void")) << n;
    }

    // Level 3 already holds a PLU key at position 5: it keeps it and its preset.
    set(keys, 515, "Code", 96);
    set(presets, 313, "Code", 99);
    // Preset rows run 154 a level: cell 5 is rows 5, 159 and 313, and level 3's PLU key keeps its
    // 99 and its "Void" caption.
    designer.Steps.push_back(put(5, QStringLiteral("PLU - BREAD")));
    s->OpenView(1, false);
    for (int n : {5, 260, 515})
        EXPECT_EQ(at(keys, n, "Code"), QStringLiteral("96")) << n;
    EXPECT_EQ(at(presets, 159, "Code"), QStringLiteral("7"));
    EXPECT_EQ(at(presets, 5, "Code"), QStringLiteral("7"));
    EXPECT_EQ(at(presets, 313, "Code"), QStringLiteral("99"));
    EXPECT_EQ(at(keys, 515, "Title"), QStringLiteral("Void"));
}

TEST_F(KeyboardScreens, Fs1650ChangesOneLevelAndWritesTheLookOfPresetKeys)
{
    tEcrPrg& keys = of("tEcrTecFs1650", "Sfkc");
    designer.Steps.push_back(put(5, QStringLiteral("VOID")));
    auto s = screen("tEcrTecFs1650");
    // The FS 1650 writes only the opened level: view 1 is rows 256 to 510, so cell 5 is row 260.
    s->OpenView(1, false);
    EXPECT_EQ(at(keys, 260, "Code"), QStringLiteral("74"));
    EXPECT_EQ(at(keys, 5, "Code"), QStringLiteral("0"));
    EXPECT_EQ(at(keys, 515, "Code"), QStringLiteral("0"));

    // A preset-code key's new caption is written as any other key's.
    set(keys, 6, "Code", 96);
    // No function change: code 96 stays and only the look is written; red 255 is stored in the low
    // byte, as 0x0000FF.
    designer.Steps.push_back([](const TKeyboardShape&, const TFunctionKeyList&, TLayoutList& layout) {
        layout[5].second->Title = QStringLiteral("SPECIAL");
        layout[5].second->Color = QColor(255, 0, 0);
    });
    s->OpenView(0, false);
    EXPECT_EQ(at(keys, 6, "Code"), QStringLiteral("96"));
    EXPECT_EQ(at(keys, 6, "Title"), QStringLiteral("SPECIAL"));
    EXPECT_EQ(at(keys, 6, "Color"), QString::number(0x0000FF));
}

TEST_F(KeyboardScreens, AnUnknownCodeIsKeptAndARemovedPictureIsCleared)
{
    tEcrPrg& keys = of("tEcrTecMa1650", "Sfkc");
    set(keys, 9, "Code", 91);
    // The picture is stored as BMP bytes built in memory through a QBuffer.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bmp;
    QBuffer b(&bmp);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "BMP");
    set(keys, 10, "Picture", bmp);
    set(keys, 11, "Picture", bmp);
    bool pictureShown = false;
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList&, TLayoutList& layout) {
        // Code 91 maps to no function, yet the unchanged key keeps 91 in its row.
        EXPECT_EQ(layout[8].second->FunctionIndex, -1); // 91 is no function of the model
        pictureShown = layout[9].second->HasPicture;
        // Clearing cell 10's picture empties its field; cell 11 is untouched.
        layout[9].second->HasPicture = false;
        layout[9].second->Picture = QImage();
    });
    auto s = screen("tEcrTecMa1650");
    s->OpenView(1, false);
    EXPECT_TRUE(pictureShown);
    EXPECT_EQ(at(keys, 9, "Code"), QStringLiteral("91"));
    EXPECT_EQ(at(keys, 10, "Picture"), QString());
    EXPECT_FALSE(at(keys, 11, "Picture").isEmpty()); // left alone: kept
}

TEST_F(KeyboardScreens, Ma1650NamesPluKeysByNumber)
{
    // Two PLUs of one code: the keys tell them apart by "Number".
    addPlu("tEcrTecMa1650", 5555, QStringLiteral("A"), 4);
    addPlu("tEcrTecMa1650", 5555, QStringLiteral("B"), 8);
    tEcrPrg& presets = of("tEcrTecMa1650", "PLUPreset");
    // PLUs A and B share code 5555, so only their "Number" gives them distinct titles.
    designer.Steps.push_back(put(146, QStringLiteral("PLU - B")));
    auto s = screen("tEcrTecMa1650");
    s->OpenView(1, false);
    // Cell 146 is key position 153 on the MA 1650.
    EXPECT_EQ(at(of("tEcrTecMa1650", "Sfkc"), 153, "Code"), QStringLiteral("96"));
    // The preset row is the key position, 153, not the cell.
    EXPECT_EQ(at(presets, 153, "Code"), QStringLiteral("5555"));

    designer.Steps.push_back([](const TKeyboardShape& shape, const TFunctionKeyList& f, TLayoutList& layout) {
        // 130 PK2 cells of 13 x 10: the last, index 129, lands in preset row 284, the table's
        // last, so PK2 covers rows 155 to 284 and row 283 stays 0.
        EXPECT_EQ(shape.Cols1 * 10 + shape.Rows1, 140); // 13 x 10
        ASSERT_EQ(layout.size(), 130u);
        layout[129].second->FunctionIndex = indexOf(f, QStringLiteral("PLU - A"));
    });
    s->OpenPk2();
    EXPECT_EQ(at(presets, 284, "Code"), QStringLiteral("5555"));
    EXPECT_EQ(at(presets, 283, "Code"), QStringLiteral("0"));
}

TEST_F(KeyboardScreens, Pk2OfAnFsModelIsPresetRows463To592)
{
    addPlu("tEcrTecFs1650", 42, QStringLiteral("TEA"));
    tEcrPrg& presets = of("tEcrTecFs1650", "PLUPreset");
    set(presets, 463, "Code", 42);
    QString first;
    designer.Steps.push_back([&](const TKeyboardShape&, const TFunctionKeyList& f, TLayoutList& layout) {
        // Layout entry 0 is preset row 463 and entry 129 is row 592; choosing the blank function,
        // index 0, writes code 0.
        first = f[size_t(layout[0].second->FunctionIndex)].first;
        layout[0].second->FunctionIndex = 0; // emptied
        layout[129].second->FunctionIndex = indexOf(f, QStringLiteral("PLU - TEA"));
    });
    auto s = screen("tEcrTecFs1650");
    s->OpenPk2();
    EXPECT_EQ(first, QStringLiteral("PLU - TEA"));
    EXPECT_EQ(at(presets, 463, "Code"), QStringLiteral("0"));
    EXPECT_EQ(at(presets, 592, "Code"), QStringLiteral("42"));
}

TEST_F(KeyboardScreens, TheWindowOpensEachKeyboardFromItsButtonsAndClosesOnEscape)
{
    tEcrPrg& keys = of("tEcrTecFs1450", "Sfkc");
    // The FS 1450 keyboard window is created by its form name and must be the preset keyboard
    // form.
    std::unique_ptr<QDialog> w(CreatePrgScreen(QStringLiteral("TfrmEcrPrgTecFs1450Keyboard"), keys.OpenPrgTable(),
                                               &keys, nullptr));
    ASSERT_NE(w, nullptr);
    auto* form = dynamic_cast<TfrmPresetKeyboard*>(w.get());
    ASSERT_NE(form, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_EQ(form->ViewButtons.size(), 3u);
    EXPECT_TRUE(form->ViewButtons[2]->isEnabled());
    EXPECT_FALSE(w->grab().isNull());

    designer.Steps.push_back(put(1, QStringLiteral("Dept 3")));
    // The click lands 6 pixels in, at half the height, inside the Ledger button, which switches
    // the next view to the 22-column layout.
    QTest::mouseClick(form->rbLedger, Qt::LeftButton, {}, QPoint(6, form->rbLedger->height() / 2));
    ASSERT_TRUE(form->rbLedger->isChecked());
    QTest::mouseClick(form->ViewButtons[2], Qt::LeftButton);
    ASSERT_EQ(designer.Shapes.size(), 1u);
    EXPECT_EQ(designer.Shapes[0].Cols1, 22);
    // The third view button opens level 3, so cell 1 is row 1 + 2 x 255 = 511, and "Dept 3" stores
    // code 3.
    EXPECT_EQ(at(keys, 511, "Code"), QStringLiteral("3"));
    designer.Steps.push_back([](const TKeyboardShape& shape, const TFunctionKeyList& f, TLayoutList&) {
        EXPECT_EQ(shape.Cols1, 13);
        // The PK2 designer gets a 13-column grid, and with no PLUs its only function is the blank
        // key.
        EXPECT_EQ(f.size(), 1u); // no PLUs: the blank key only
    });
    QTest::mouseClick(form->btnPK2, Qt::LeftButton);
    EXPECT_EQ(designer.Shapes.size(), 2u);

    // Escape hides the window; row 511 still holds code 3, written when the designer closed.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(at(keys, 511, "Code"), QStringLiteral("3")); // stored when the designer closed
}

} // namespace
