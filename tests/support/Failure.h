#pragma once
// The message of the exception a call raises, or "(no failure)".

#include "SysUtils.h"

#include <QString>
#include <gtest/gtest.h>

template <class F> QString FailureOf(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(no failure)");
}

// Expects the call to raise exactly an E with the given message.
template <class E, class F> void ExpectError(F&& f, const char* message)
{
    try {
        f();
        ADD_FAILURE() << "expected " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), QString::fromLatin1(message));
    }
}
