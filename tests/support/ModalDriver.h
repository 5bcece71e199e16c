#pragma once
// Drives modal windows in tests: the next modal window of the wanted class
// that opens gets handed to a function (which clicks, reads and closes it),
// while the code under test waits in the window's own event loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace modal_driver {
template <class W> struct Wait {
    std::function<void(W*)> act;
    int left;
};
template <class W> void poll(std::shared_ptr<Wait<W>> wait)
{
    if (W* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
        wait->act(w);
        return;
    }
    if (--wait->left > 0)
        QTimer::singleShot(5, [wait] { poll(wait); });
}
} // namespace modal_driver

// Waits (polling every 5 ms, at most `tries` times) for a modal window of
// class W and runs `act` on it once.
template <class W> void WhenModal(std::function<void(W*)> act, int tries = 400)
{
    auto wait = std::make_shared<modal_driver::Wait<W>>(modal_driver::Wait<W>{std::move(act), tries});
    QTimer::singleShot(0, [wait] { modal_driver::poll(wait); });
}
