// The registration of the option, plain, date and numbered-row screens of
// the generic TEC programs (RegisterTecGenericScreens, EcrPrgTecPlainFM.h);
// each screen lives in its own unit behind its own header.

#include "EcrPrgTecPlainFM.h"
#include "EcrPrgTecDateTimeFM.h"
#include "EcrPrgTecHrRangeFM.h"
#include "EcrPrgTecGrpNameFM.h"
#include "EcrPrgTecStrComMsgFM.h"
#include "EcrPrgTecTermConctFM.h"
#include "EcrPrgTecSystemOptFM.h"

namespace EcrPrgTecOptionScreens {

template <class Window, class... Args> void registerWindow(const char* name, Args... args)
{
    RegisterPrgScreen(QLatin1String(name), [args...](TableCursor& t, tEcrPrg* p, QWidget* parent) -> QDialog* {
        return new Window(t, p, args..., parent);
    });
}

} // namespace EcrPrgTecOptionScreens

void RegisterTecGenericScreens()
{
    RegisterPlainScreens(PlainScreens());
    using namespace EcrPrgTecOptionScreens;
    registerWindow<TfrmEcrPrgTecDateTime>("TfrmEcrPrgTecDateTime");
    registerWindow<TfrmEcrPrgTecHrRange>("TfrmEcrPrgTecHrRange");
    registerWindow<TfrmEcrPrgTecGrpName>("TfrmEcrPrgTecMajorGrp", 10);
    registerWindow<TfrmEcrPrgTecGrpName>("TfrmEcrPrgTecMinorGrp", 30);
    registerWindow<TfrmEcrPrgTecStrComMsg>("TfrmEcrPrgTecStrComMsg");
    registerWindow<TfrmEcrPrgTecTermConct>("TfrmEcrPrgTecTermConct");
    registerWindow<TfrmEcrPrgTecSytemOpt>("TfrmEcrPrgTecSytemOpt");
}
