#pragma once
// The message of the exception a call raises, or "(no failure)".

#include "SysUtils.h"

#include <QString>

template <class F> QString FailureOf(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(no failure)");
}
