#pragma once
// The screen the walks of the program screens run on: the offscreen
// platform's one screen made 1,024 x 768, the smallest screen a shop owner
// runs the program on. A test program calls UseWalkScreen() from a static
// initializer, before the test main creates the application. The screen is
// described in a file of the source tree that is only read: the tests of a
// program run side by side, and one writing the file while another read it
// made the platform refuse it.

#include <QByteArray>
#include <QtGlobal>

// False when the tests run on another platform than the offscreen one.
inline bool UseWalkScreen()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" RUV_TEST_SOURCE_DIR "/fixtures/screens/walk-1024x768.json");
    return true;
}
