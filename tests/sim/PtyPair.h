#pragma once
// A pseudo-terminal pair: the code under test opens DevicePath() like any
// serial device; the simulator reads and writes the master side. The slave
// side is also held open here, so the master never sees a hang-up when the
// code under test closes and re-opens its port.

#include <QString>

class PtyPair {
public:
    // Raises ESerialError when no pseudo-terminal can be had.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const QString& DevicePath() const { return m_path; }
    // Non-blocking, raw; -1 once closed.
    int MasterFd() const { return m_master; }
    bool IsOpen() const { return m_master >= 0; }
    // Closes both sides: the code under test sees the line drop.
    void Close();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};
