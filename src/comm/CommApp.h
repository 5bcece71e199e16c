#pragma once
// The communication window TfrmCommunicate: "Communicating with: <machine
// id>", a thin view over TCommunicateLogic. The status lines in a memo as
// wide as a status line usually is (longer lines wrap),
// "Cancel", "Cancel All" and "Print", and six lights: TXD and RXD light
// while bytes go out or come in, CTS, DSR and DCD show the modem lines
// (grey where the port cannot tell), ERROR after a line error.
//
// The session owns the window; it goes when the session has ended. Closing
// it by hand does nothing while its session runs. Windows of the ports of
// the queue stand side by side: the port's place in the queue's list picks
// the left, the right or the middle of the screen.

#include "CommWindow.h"

#include <QWidget>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TCommunicateLogic;

class TfrmCommunicate : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCommunicate(TCommunicateLogic& logic, QWidget* parent = nullptr);
    ~TfrmCommunicate() override;

    TCommunicateLogic& Logic() const { return m_logic; }

    QPlainTextEdit* mmoProgress;
    QPushButton* btnCancel;
    QPushButton* btnCancelAll;
    QPushButton* btPrint;
    // "TXD", "RXD", "CTS", "DSR", "DCD", "ERROR".
    std::array<QLabel*, 6> Lights{};

    // Where a window of the port list's place `index` stands on a screen of
    // that size (the column 600 high; windows of the first three ports side
    // by side where the screen is wide enough), kept on the screen.
    static QPoint Placement(int index, const QSize& screen, const QSize& window);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshLines();
    void updateLights();

    TCommunicateLogic& m_logic;
    QTimer* m_lightTimer;
    qint64 m_lastOut = 0;
    qint64 m_lastIn = 0;
};

// The communication windows of the program: the behaviour with its window
// on screen, on the program's modems.
TCommWindowFactory ProgramCommWindows();
