// A sequence's Drain goes on only once the device has taken every byte sent
// before it: what follows it (a reset settled once the register's bytes are
// the line's) never runs while they still wait in the program.

#include "SerialLine.h"

#include "PtyPair.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(SerialDrain, GoesOnOnlyOnceTheDeviceHasTakenEveryByte)
{
    PtyPair pty; // nobody reads its far side yet: the terminal fills up
    SerialLine line;
    line.Open(pty.DevicePath());
    ManualTickClock clock;
    SerialSequence seq(line, clock);
    const QByteArray bytes(1 << 20, 'x');
    qint64 waitingAtTheCall = -1;
    seq.Send(bytes).Drain().Then([&] { waitingAtTheCall = line.BytesToWrite(); });
    seq.Start();
    Settle(20);
    EXPECT_EQ(waitingAtTheCall, -1) << "went on while bytes still waited";
    EXPECT_GT(line.BytesToWrite(), 0);

    // The far side reads: the device takes the rest, and the call follows.
    qint64 read = 0;
    const auto readFar = [&] {
        char buf[65536];
        for (ssize_t r; (r = ::read(pty.MasterFd(), buf, sizeof buf)) > 0;)
            read += r;
    };
    ASSERT_TRUE(WaitFor([&] {
        readFar();
        return waitingAtTheCall >= 0;
    }));
    EXPECT_EQ(waitingAtTheCall, 0);
    ASSERT_TRUE(WaitFor([&] {
        readFar();
        return read == bytes.size();
    }));
    EXPECT_FALSE(seq.IsRunning());
}
