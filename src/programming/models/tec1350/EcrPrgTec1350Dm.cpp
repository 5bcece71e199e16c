/*
 * Registers the TEC 1350 program family with the program engine: the "tec1350.text" codec, the tax
 * codecs, the family row, the program types, and the maintenance screens looked up by class name.
 * The text codec moves strings between a register buffer and a table column through Tec1350Text,
 * at the field's offset and width. Screens are registered in a set order. Every type's MaintForm
 * name is first bound to the generic grid TFrmEcrPrgMntGrd, and the screen registrations after it
 * take its place for their names. The later Register* calls add the setting, name, detail, name
 * table and print screens kept in the other 1350 files.
 */
#include "EcrPrgTec1350Dm.h"

#include "EcrPrgTec1350DateTimeFM.h"
#include "EcrPrgTec1350DetailFm.h"
#include "EcrPrgTec1350GrpFm.h"
#include "EcrPrgTec1350KeyboardFm.h"
#include "EcrPrgTec1350NamesFM.h"
#include "EcrPrgTec1350PLUPriceFM.h"
#include "EcrPrgTec1350PLUSaleFm.h"
#include "EcrPrgTec1350PluGrd.h"
#include "EcrPrgTec1350Qr.h"
#include "EcrPrgTec1350SettingsFM.h"
#include "EcrPrgTec1350SystemOptFM.h"
#include "EcrPrgTec1350Tax.h"
#include "EcrPrgTec1350TaxFM.h"
#include "EcrPrgTec1350Types.h"
#include "PrgTypes.h"
#include "Tec1350Text.h"
#include "TableCursor.h"

namespace EcrPrgTec1350Dm {

// The family row ties the base class name "tEcrPrgTec1350" to the 1350 block framing; every 1350
// type with that Parent shares it.
constinit const PrgFamilyRow kTec1350{.Class = "tEcrPrgTec1350", .Framing = &PrgFramings::Tec1350};

void readText(const PrgFieldIO& io)
{
    QString s;
    // Decodes io.Field.Width bytes starting at io.At into a string, then stores that string in the
    // bound column.
    Tec1350Text::StrFromBuf(io.Buf, io.At, io.Field.Width, s);
    io.Column.SetAsString(s);
}
void writeText(const PrgFieldIO& io)
{
    // The reverse of readText: encodes the column's text into the same io.Field.Width bytes at
    // io.At.
    Tec1350Text::StrToBuf(io.Buf, io.At, io.Field.Width, io.Column.AsString());
}
QString unheldText(const PrgFieldIO& io)
{
    // Hands the codec's check the characters of the column text that Tec1350Text reports the
    // register cannot hold.
    return Tec1350Text::UnheldChars(io.Column.AsString());
}

// Registers a factory that builds Window under the given name; the name must equal the MaintForm
// string a type asks for, or the generic grid stays in place.
template <class Window>
void screen(const char* name)
{
    RegisterPrgScreen(QLatin1String(name),
                      [](TableCursor& t, tEcrPrg* p, QWidget* parent) { return new Window(t, p, parent); });
}

} // namespace EcrPrgTec1350Dm

void RegisterTec1350Programs()
{
    using namespace EcrPrgTec1350Dm;
    RegisterPrgCodec({.Name = "tec1350.text",
                      .Read = readText,
                      .Write = writeText,
                      .Unheld = unheldText,
                      .Range = PrgTextRange});
    // The tax codecs, the family and then the types follow the text codec, so the codecs exist
    // before any type's fields can name them.
    Tec1350::RegisterTaxCodecs();
    RegisterPrgFamily(kTec1350);
    RegisterPrgTypes(Tec1350::Types());
    // Every type opens the generic program grid first; the screens
    // registered below take the place of it for their types.
    for (const PrgTypeRow* row : Tec1350::Types())
        if (row->MaintForm)
            RegisterPrgScreen(QLatin1String(row->MaintForm), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
                return new TFrmEcrPrgMntGrd(t, p, parent);
            });
    screen<TfrmEcrPrgTec1350Tax>("TfrmEcrPrgTec1350Tax");
    screen<TfrmEcrPrgTec1350Keyboard>("TfrmEcrPrgTec1350Keyboard");
    screen<TfrmEcrPrgTec1350SytemOpt>("TfrmEcrPrgTec1350SytemOpt");
    screen<TfrmEcrPrgTec1350PLUPrice>("TfrmEcrPrgTec1350PLUPrice");
    screen<TfrmEcrPrgTec1350DateTime>("TfrmEcrPrgTec1350DateTime");
    screen<TfrmEcrPrgTec1350PluGrd>("TfrmEcrPrgTec1350PluGrd");
    // Registered by hand rather than through screen<>, because this editor's constructor also
    // takes the 1350 sale list spec.
    RegisterPrgScreen(QStringLiteral("TfrmEcrPrgTec1350PLUSale"), [](TableCursor& t, tEcrPrg* p, QWidget* parent) {
        return new TfrmPluSaleEditor(t, p, Tec1350::PluSaleList(), parent);
    });
    RegisterPluSaleRowChecks(Tec1350::PluSaleList()); // its grid checks a list as OK does
    RegisterTec1350SettingScreens();
    RegisterTec1350NameScreens();
    RegisterTec1350DetailScreens();
    RegisterTec1350NameTableScreens();
    RegisterTec1350PrintForms();
}
