/*
 * Opens a pseudo-terminal master, grants and unlocks it, opens the slave by the name ptsname_r
 * gives, and puts both ends in raw mode. A failure at any step closes what was already opened and
 * throws ESerialError with the system's error text.
 */
#include "PtyPair.h"

#include "SerialLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
// cfmakeraw turns off echo, line editing and byte translation; a descriptor whose attributes
// cannot be read is left as it is.
void makeRaw(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
}
} // namespace

PtyPair::PtyPair()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        throw ESerialError(QStringLiteral("posix_openpt: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    char name[128] = {};
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::ptsname_r(m_master, name, sizeof name) != 0) {
        // errno is saved first because Close() calls close(), which may overwrite it.
        const int err = errno;
        Close();
        throw ESerialError(QStringLiteral("pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(err))));
    }
    m_path = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slave < 0) {
        const int err = errno;
        Close();
        throw ESerialError(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(err))));
    }
    makeRaw(m_slave);
    makeRaw(m_master);
}

PtyPair::~PtyPair()
{
    Close();
}

void PtyPair::Close()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    // With both set to -1, a second Close(), such as the destructor's after an explicit one, does
    // nothing.
    m_master = m_slave = -1;
}
