/*
 * Turns the session's enum values into display texts and identifiers through bounds-checked table
 * lookups, and carries session messages to a window as posted Qt events. Each table is indexed by
 * the enum value. A value outside a table gives an empty text for the display names and the number
 * itself for the identifiers. PostSessionMessage wraps a slot and a message in a TPollSessionEvent
 * and posts it to the owner.
 */
#include "GlobalTypes.h"

#include "SysUtils.h"

#include <QCoreApplication>
#include <array>

namespace {

// Texts of the messages; MpmPollStart has none.
constexpr std::array<const char*, 11> kMessageTexts = {
    "Initial", "Failed", "", "Successful", "Done", "Cancelled",
    "User Cancel", "User Cancel", "Timeout", "Busy", "TAPI CLOSED",
};

constexpr std::array<const char*, 9> kCommTypeTexts = {
    "Initializing", "Get Single Prog", "Get Selected Progs", "Get All Progs",
    "Send Single Prog", "Send Selected Progs", "Send All Progs", "Get Single Report", "Script",
};

constexpr std::array<const char*, 8> kStateIdents = {
    "MpsInitial", "MpsLogon", "MpsLoggingOn", "MpsLoggedOn", "MpsPolling", "MpsDone", "MpsClosed", "MpsAbort",
};

constexpr std::array<const char*, 11> kMessageIdents = {
    "MpmInitial", "MpmFailed", "MpmPollStart", "MpmSuccessfull", "MpmDone", "MpmCancelled",
    "MpmUserCancel", "MpmUserCancelAll", "MpmBusyTimeOut", "MpmTapiBusy", "MpmTapiClosed",
};

// The index is checked before use, so MpStateIdent(8), past the eight states, gives "8", and
// MpMessageIdent(-1) gives "-1".
template <size_t N>
QString lookup(const std::array<const char*, N>& table, int value, const QString& otherwise)
{
    if (value < 0 || value >= int(N))
        return otherwise;
    return QString::fromLatin1(table[size_t(value)]);
}

} // namespace

QString MpMessageName(int message)
{
    return lookup(kMessageTexts, message, QString());
}

QString CommTypeName(int commType)
{
    return lookup(kCommTypeTexts, commType, QString());
}

QString MpStateIdent(int state)
{
    return lookup(kStateIdents, state, QString::number(state));
}

QString MpMessageIdent(int message)
{
    return lookup(kMessageIdents, message, QString::number(message));
}

QEvent::Type PollSessionEventType()
{
    // The type is registered on first use and kept in the static, so every session event shares
    // one type. User + 400 is only a hint, which Qt replaces when it is taken.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType(QEvent::User + 400));
    return type;
}

TPollSessionEvent::TPollSessionEvent(int slot, tMpMessage message)
    : QEvent(PollSessionEventType()), m_slot(slot), m_message(message)
{
}

void PostSessionMessage(QObject* owner, int slot, tMpMessage message)
{
    // The slot is range-checked before the owner is looked at; a null owner then drops the
    // message.
    RangeCheck(slot, 1, kSessionSlots);
    if (!owner)
        return;
    // Qt takes ownership of the posted event and delivers it later through the owner's event loop.
    QCoreApplication::postEvent(owner, new TPollSessionEvent(slot, message));
}
