/*
 * Builds the communication window as a view over TCommunicateLogic. The buttons call the logic's
 * slots. The logic's signals refill the memo, enable the buttons, and show or raise the window. A
 * 150 ms timer polls the logic's serial line to set the six lights. Placement places the windows
 * of different ports side by side. ProgramCommWindows makes the logic and its view together and
 * returns the logic as the ICommWindow, so the logic owns the view.
 */
#include "CommApp.h"

#include "CommunicateLogic.h"
#include "ReportOutput.h"
#include "SessionScope.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window is never narrower than this, whatever the font.
constexpr int kWidth = 324; // the narrowest
constexpr int kHeight = 400;
// Status lines are up to about this many characters ("10:00:00 PM Got
// Exception Converting Data, Aborting"); longer ones wrap.
constexpr int kLineColumns = 64;
// This order is the order of Lights, which updateLights addresses by index.
const char* const kLightNames[] = {"TXD", "RXD", "CTS", "DSR", "DCD", "ERROR"};

QString lightStyle(const char* colour)
{
    return QStringLiteral("QLabel { background: %1; border: 1px solid #555; border-radius: 3px; padding: 1px 4px; }")
        .arg(QLatin1String(colour));
}

void setLight(QLabel* light, LineState state, const char* on = "#3c3")
{
    // On shows the given colour (green by default), Off dark green, any other state grey.
    light->setStyleSheet(lightStyle(state == LineState::On ? on : state == LineState::Off ? "#363" : "#bbb"));
}

} // namespace

TfrmCommunicate::TfrmCommunicate(TCommunicateLogic& logic, QWidget* parent)
    : QWidget(parent, Qt::Window), m_logic(logic)
{
    MarkSessionWindow(this);
    setObjectName(QStringLiteral("frmCommunicate"));
    setWindowTitle(logic.Caption());

    mmoProgress = new QPlainTextEdit(this);
    mmoProgress->setReadOnly(true);
    // A line longer than the window wraps rather than running off its edge.
    mmoProgress->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmoProgress->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mmoProgress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoProgress->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* lights = new QHBoxLayout;
    for (size_t i = 0; i < Lights.size(); ++i) {
        Lights[i] = new QLabel(QLatin1String(kLightNames[i]), this);
        Lights[i]->setAlignment(Qt::AlignCenter);
        setLight(Lights[i], LineState::Unknown);
        lights->addWidget(Lights[i]);
    }

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancelAll = new QPushButton(QStringLiteral("Cancel All"), this);
    btPrint = new QPushButton(QStringLiteral("Print"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnCancelAll);
    buttons->addStretch();
    buttons->addWidget(btPrint);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mmoProgress, 1);
    layout->addLayout(lights);
    layout->addLayout(buttons);
    const QFontMetrics fixed(mmoProgress->font());
    // Room for kLineColumns zeros in the fixed font, plus the scroll bar, both frames and a
    // 24-pixel margin. At 7 pixels a character, a 15-pixel bar and 1-pixel frames that is 448 + 15
    // + 2 + 24 = 489, wider than kWidth, so the window is 489 wide.
    const int lineWidth = fixed.horizontalAdvance(QString(kLineColumns, QLatin1Char('0'))) +
                          mmoProgress->verticalScrollBar()->sizeHint().width() + 2 * mmoProgress->frameWidth() + 24;
    resize(std::max(kWidth, lineWidth), kHeight);

    connect(btnCancel, &QPushButton::clicked, &logic, &TCommunicateLogic::CancelClick);
    connect(btnCancelAll, &QPushButton::clicked, &logic, &TCommunicateLogic::CancelAllClick);
    connect(btPrint, &QPushButton::clicked, this,
            [this] { PrintLinesOnDefaultPrinter(m_logic.Lines(), mmoProgress->font()); });
    connect(&logic, &TCommunicateLogic::linesChanged, this, &TfrmCommunicate::refreshLines);
    connect(&logic, &TCommunicateLogic::cancelEnabledChanged, this, [this](bool on) {
        btnCancel->setEnabled(on);
        btnCancelAll->setEnabled(on);
    });
    connect(&logic, &TCommunicateLogic::showRequested, this, [this] {
        // The window is placed only when it is asked to show; with no primary screen it shows
        // where it already is.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().topLeft() +
                 Placement(m_logic.PortIndex(), screen->availableGeometry().size(), size()));
        show();
    });
    connect(&logic, &TCommunicateLogic::focusRequested, this, [this] {
        raise();
        activateWindow();
    });
    // The signal only reports changes, so the starting state is set here.
    btnCancel->setEnabled(logic.CancelEnabled());
    btnCancelAll->setEnabled(logic.CancelEnabled());

    m_lightTimer = new QTimer(this);
    // TXD and RXD light only when the byte counts moved since the previous tick, 150 ms earlier.
    m_lightTimer->setInterval(150);
    connect(m_lightTimer, &QTimer::timeout, this, &TfrmCommunicate::updateLights);
    m_lightTimer->start();
    refreshLines();
}

TfrmCommunicate::~TfrmCommunicate() = default;

QPoint TfrmCommunicate::Placement(int index, const QSize& screen, const QSize& window)
{
    // Screen 1920×1080 and window 500×400: w = 710 and step = max(234, 410) = 410. Index 0 gives
    // left 300, index 1 gives 1120, index 2 gives 710, and top is (1080 − 600) / 2 = 240. Indexes
    // 3, 4 and 5 reuse those columns.
    const int w = (screen.width() - std::max(window.width(), kWidth)) / 2;
    // Side by side: a wider window stands further out.
    const int step = std::max(234, window.width() - 90);
    int left = w;
    switch (index % 3) {
    case 0: left = w - step; break;
    case 1: left = w + step; break;
    default: break;
    }
    int top = (screen.height() - 600) / 2;
    // The clamps keep the whole window on the screen; a window wider than the screen goes to the
    // left edge.
    left = std::clamp(left, 0, std::max(screen.width() - window.width(), 0));
    top = std::clamp(top, 0, std::max(screen.height() - window.height(), 0));
    return {left, top};
}

void TfrmCommunicate::closeEvent(QCloseEvent* event)
{
    // The window goes with its session.
    event->ignore();
}

void TfrmCommunicate::refreshLines()
{
    // The whole memo is rebuilt on each change, then scrolled to the bottom so the newest line
    // shows.
    mmoProgress->setPlainText(m_logic.Lines().join(QLatin1Char('\n')));
    mmoProgress->verticalScrollBar()->setValue(mmoProgress->verticalScrollBar()->maximum());
}

void TfrmCommunicate::updateLights()
{
    SerialLine& line = m_logic.Line();
    const qint64 out = line.BytesWritten();
    const qint64 in = line.BytesReceived();
    // Compared with the counts from the previous tick, so the light goes out one tick after the
    // traffic stops.
    setLight(Lights[0], out != m_lastOut ? LineState::On : LineState::Off);
    setLight(Lights[1], in != m_lastIn ? LineState::On : LineState::Off);
    m_lastOut = out;
    m_lastIn = in;
    const ModemLines modem = line.Lines();
    setLight(Lights[2], modem.cts);
    setLight(Lights[3], modem.dsr);
    setLight(Lights[4], modem.dcd);
    // ERROR shows red while the logic counts any error at all.
    setLight(Lights[5], m_logic.ErrorCount() > 0 ? LineState::On : LineState::Off, "#d33");
}

TCommWindowFactory ProgramCommWindows()
{
    return [](const TCommWindowParams& params) -> std::unique_ptr<ICommWindow> {
        auto logic = std::make_unique<TCommunicateLogic>(params);
        // The view refers to the logic, and the logic owns the view, so the two go together when
        // the session drops the returned window.
        logic->SetView(std::make_unique<TfrmCommunicate>(*logic));
        return logic;
    };
}
