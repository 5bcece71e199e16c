/*
 * Sends every window request to the installed implementation. With none installed, a built-in
 * fallback answers each dialog as if cancelled: no machine or script, false, -1, and no port
 * monitor.
 */
#include "PollingWindows.h"

#include "ActnUnit.h"
#include "MachineUnit.h"
#include "ScrptUnit.h"

namespace {

class CancellingPollingWindows : public IPollingWindows {
public:
    std::unique_ptr<tMachine> SelectMachine(int, tMachineFile&) override { return nullptr; }
    bool EditMachine(tMachine&, int, const QStringList&) override { return false; }
    std::unique_ptr<tScrpt> SelectScript(int, const tEcr*, const tMachine*, tScrptFile&) override { return nullptr; }
    bool EditScript(tScrpt&, const tMachine*) override { return false; }
    int ChooseAction(const QStringList&) override { return -1; }
    bool MntPrgOpts(tEcrPrg&) override { return false; }
    bool MntRptOpts(tEcrRpt&) override { return false; }
    IPortMonitor* OpenPortMonitor(const QString&, int) override { return nullptr; }
};

IPollingWindows* g_pollingWindows = nullptr;

} // namespace

IPollingWindows& PollingWindows()
{
    // A function-local static, built on first use, so PollingWindows() can return a reference even
    // when nothing is installed.
    static CancellingPollingWindows cancelling;
    return g_pollingWindows ? *g_pollingWindows : cancelling;
}

IPollingWindows* SetPollingWindows(IPollingWindows* windows)
{
    IPollingWindows* previous = g_pollingWindows;
    g_pollingWindows = windows;
    return previous;
}

bool HasPollingWindows()
{
    return g_pollingWindows != nullptr;
}
