#pragma once
// Session states and session messages, shared by the session owner, the
// session state machine, the communication window and the drivers.
//
// Every event of a session reaches its state machine as one posted session
// message (WM_POLLSESSION = WM_USER+400): the session slot and a
// tMpMessage. Here a posted message is a TPollSessionEvent posted to the
// session owner's QObject; the sender never waits.

#include <QEvent>
#include <QString>
#include <cstdint>

class QObject;

// The state of a polling session. Values 0 to 7, one byte.
enum tMpState : uint8_t {
    MpsInitial,
    MpsLogon,
    MpsLoggingOn,
    MpsLoggedOn,
    MpsPolling,
    MpsDone,
    MpsClosed,
    MpsAbort,
};

// A session message. Values 0 to 10, one byte.
enum tMpMessage : uint8_t {
    MpmInitial,
    MpmFailed,
    MpmPollStart,
    MpmSuccessfull,
    MpmDone,
    MpmCancelled,
    MpmUserCancel,
    MpmUserCancelAll,
    MpmBusyTimeOut,
    MpmTapiBusy,
    MpmTapiClosed,
};

// The text of a message for the communication log's Result column:
// "Initial", "Failed", "Successful", ...; MpmPollStart and values outside
// 0 to 10 have no text (empty).
QString MpMessageName(int message);

// The text of a comm type for the log's CommType column: 0 "Initializing"
// to 8 "Script"; any other value (every session carries 9) has no text.
QString CommTypeName(int commType);

// The identifiers of the enumerations, as status and trace texts show them
// ("Unexpected Message: MpmDone State: MpsPolling"). A value outside the
// enumeration gives its number.
QString MpStateIdent(int state);
QString MpMessageIdent(int message);

// The comm type every session carries.
constexpr int kSessionCommType = 9;
// The number of session slots; a slot is 1 to kSessionSlots.
constexpr int kSessionSlots = 128;

// The session message of the old window system, kept for logs and traces.
constexpr int WM_USER = 0x0400;
constexpr int WM_POLLSESSION = WM_USER + 400; // 1424

// The event type of a posted session message: QEvent::User + 400, registered
// once so no other custom event can take it.
QEvent::Type PollSessionEventType();

// A posted session message: the slot (1 to 128) and the message.
class TPollSessionEvent : public QEvent {
public:
    TPollSessionEvent(int slot, tMpMessage message);
    int Slot() const { return m_slot; }
    tMpMessage Message() const { return m_message; }

private:
    int m_slot;
    tMpMessage m_message;
};

// Posts a session message to the session owner and returns at once; the
// owner receives it from its event loop in its event()/customEvent(). A slot
// outside 1 to 128 raises ERangeError; a null owner posts nothing.
void PostSessionMessage(QObject* owner, int slot, tMpMessage message);
