#pragma once
// A process-wide flag that serialises the work on one shared object file and
// the in-memory state beside it (the machine cache, the pending id list).
//
// Nothing runs the event loop while such a flag is held, so on the one GUI
// thread the flag can only be met set by a call that re-enters on the same
// path. That is a fault of the program: it raises EBusyReentry at once
// instead of waiting for a flag that can never clear.

#include "SysUtils.h"

class EBusyReentry : public Exception {
public:
    using Exception::Exception;
};

class TBusyFlag {
public:
    explicit TBusyFlag(const char* name) : m_name(name) {}
    bool IsSet() const { return m_held; }

    // Sets the flag for the scope and clears it when the scope is left, also by an exception.
    class Scope {
    public:
        explicit Scope(TBusyFlag& flag) : m_flag(flag)
        {
            if (m_flag.m_held)
                throw EBusyReentry(QStringLiteral("%1 is already in use on this call path").arg(QLatin1String(m_flag.m_name)));
            m_flag.m_held = true;
        }
        ~Scope() { m_flag.m_held = false; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TBusyFlag& m_flag;
    };

private:
    const char* m_name;
    bool m_held = false;
};
