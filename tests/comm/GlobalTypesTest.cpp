/*
 * Checks the lookups that turn session messages, comm types and session states into display text
 * or identifier names, and the posting of session messages to an owner through Qt's event queue.
 * Table cases pin every known value and several out-of-range ones. The Owner class records each
 * poll-session event it receives, so the tests can show that delivery waits for the event loop,
 * keeps posting order and refuses slots 0 and 129.
 */
#include "GlobalTypes.h"

#include "QtPrinters.h"
#include "SysUtils.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

TEST(GlobalTypes, MessageTexts)
{
    // Values past the last message, and negative ones, give an empty text, as does MpmPollStart,
    // which has no display text.
    const std::vector<std::pair<int, QString>> cases = {
        {MpmInitial, "Initial"},
        {MpmFailed, "Failed"},
        {MpmPollStart, ""},
        {MpmSuccessfull, "Successful"}, // one l, unlike the identifier
        {MpmDone, "Done"},
        {MpmCancelled, "Cancelled"},
        {MpmUserCancel, "User Cancel"},
        {MpmUserCancelAll, "User Cancel"}, // the same text as a single cancel
        {MpmBusyTimeOut, "Timeout"},
        {MpmTapiBusy, "Busy"},
        {MpmTapiClosed, "TAPI CLOSED"},
        {11, ""},
        {-1, ""},
        {255, ""},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(MpMessageName(value), text) << value;
}

TEST(GlobalTypes, CommTypeTexts)
{
    const QStringList texts = {"Initializing",     "Get Single Prog",     "Get Selected Progs",
                               "Get All Progs",    "Send Single Prog",    "Send Selected Progs",
                               "Send All Progs",   "Get Single Report",   "Script"};
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(CommTypeName(i), texts[i]) << i;
    // Every session carries comm type 9, which has no text.
    EXPECT_EQ(CommTypeName(kSessionCommType), "");
    EXPECT_EQ(CommTypeName(-1), "");
    EXPECT_EQ(CommTypeName(200), "");
}

TEST(GlobalTypes, IdentifiersForStatusTexts)
{
    EXPECT_EQ(MpStateIdent(MpsInitial), "MpsInitial");
    EXPECT_EQ(MpStateIdent(MpsLoggingOn), "MpsLoggingOn");
    EXPECT_EQ(MpStateIdent(MpsAbort), "MpsAbort");
    // A value with no name falls back to its decimal number, so 8 gives "8".
    EXPECT_EQ(MpStateIdent(8), "8");
    EXPECT_EQ(MpMessageIdent(MpmSuccessfull), "MpmSuccessfull");
    EXPECT_EQ(MpMessageIdent(MpmUserCancelAll), "MpmUserCancelAll");
    EXPECT_EQ(MpMessageIdent(MpmTapiClosed), "MpmTapiClosed");
    EXPECT_EQ(MpMessageIdent(11), "11");
    // The state and message types must each fit in one byte, and the values of their last members
    // are pinned too.
    EXPECT_EQ(sizeof(tMpState), 1u);
    EXPECT_EQ(sizeof(tMpMessage), 1u);
    EXPECT_EQ(int(MpsAbort), 7);
    EXPECT_EQ(int(MpmTapiClosed), 10);
    EXPECT_EQ(WM_POLLSESSION, 1424);
}

// A session owner that records the session messages it receives.
class Owner : public QObject {
public:
    std::vector<std::pair<int, tMpMessage>> got;

protected:
    void customEvent(QEvent* e) override
    {
        if (e->type() == PollSessionEventType()) {
            auto* m = static_cast<TPollSessionEvent*>(e);
            got.emplace_back(m->Slot(), m->Message());
        }
    }
};

TEST(GlobalTypes, PostedMessagesArriveLaterInOrder)
{
    Owner owner;
    // Slots 3, 128 and 1 are posted out of slot order, so the expected list shows that delivery
    // follows posting order; 128 is the highest slot accepted.
    PostSessionMessage(&owner, 3, MpmSuccessfull);
    PostSessionMessage(&owner, 128, MpmUserCancelAll);
    PostSessionMessage(&owner, 1, MpmFailed);
    // The sender does not wait: nothing is delivered yet.
    EXPECT_TRUE(owner.got.empty());
    QCoreApplication::sendPostedEvents(&owner);
    const std::vector<std::pair<int, tMpMessage>> want = {{3, MpmSuccessfull}, {128, MpmUserCancelAll}, {1, MpmFailed}};
    EXPECT_EQ(owner.got, want);
    EXPECT_GE(int(PollSessionEventType()), int(QEvent::User));
    EXPECT_EQ(PollSessionEventType(), PollSessionEventType());
}

TEST(GlobalTypes, SlotOutsideTheTableIsRefused)
{
    Owner owner;
    // Slot 0 and slot 129 fall outside the accepted range of 1 to 128, so each call throws before
    // anything is posted.
    EXPECT_THROW(PostSessionMessage(&owner, 0, MpmFailed), ERangeError);
    EXPECT_THROW(PostSessionMessage(&owner, 129, MpmFailed), ERangeError);
    PostSessionMessage(nullptr, 5, MpmFailed); // no owner window: nothing posted
    QCoreApplication::sendPostedEvents(&owner);
    EXPECT_TRUE(owner.got.empty());
}

} // namespace
