/*
 * Builds the Schedule Overdue window around an OverduePrompt, with the schedule id in bold, two
 * fixed explanation lines, the live countdown and Run / Do Not Run buttons wired to the prompt.
 * The prompt's countdownChanged rewrites the number, and its closed signal closes the window.
 * Because the window deletes itself on close and owns the prompt, both go together.
 */
#include "OvedueSchedFm.h"

#include "OverduePrompt.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmOvedueSched::TfrmOvedueSched(OverduePrompt* prompt, QWidget* parent) : QWidget(parent), m_prompt(prompt)
{
    // The close triggered by the prompt's closed signal frees the window, and with it the prompt,
    // which is reparented below.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Schedule Overdue"));
    // The window now owns the prompt, so the prompt is destroyed with the window.
    prompt->setParent(this);

    lblSchedule = new QLabel(prompt->ScheduleId(), this);
    QFont bold = lblSchedule->font();
    bold.setBold(true);
    lblSchedule->setFont(bold);
    lblSchedule->setAlignment(Qt::AlignCenter);
    auto* notRun = new QLabel(QStringLiteral("This schedule (or part of this schedule) was not run at it's scheduled time."), this);
    auto* willRun = new QLabel(QStringLiteral("This schedule will automatically run unless 'Do Not Run' is pressed."), this);
    auto* remaining = new QLabel(QStringLiteral("Time Remaining:"), this);
    lblTimeRemaining = new QLabel(QString::number(prompt->Remaining()), this);
    btnRun = new QPushButton(QStringLiteral("Run"), this);
    btnDoNotRun = new QPushButton(QStringLiteral("Do Not Run"), this);

    auto* countdown = new QHBoxLayout;
    countdown->addStretch();
    countdown->addWidget(remaining);
    countdown->addWidget(lblTimeRemaining);
    countdown->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRun);
    buttons->addWidget(btnDoNotRun);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSchedule);
    layout->addWidget(notRun);
    layout->addWidget(willRun);
    layout->addLayout(countdown);
    layout->addLayout(buttons);

    connect(prompt, &OverduePrompt::countdownChanged, this,
            [this](int n) { lblTimeRemaining->setText(QString::number(n)); });
    connect(prompt, &OverduePrompt::closed, this, &QWidget::close);
    connect(btnRun, &QPushButton::clicked, prompt, &OverduePrompt::Run);
    connect(btnDoNotRun, &QPushButton::clicked, prompt, &OverduePrompt::DoNotRun);

    adjustSize();
    // adjustSize runs first so rect() already has the final size when centring; with no primary
    // screen the window stays where it was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Runs for every close, including the one caused by the prompt's closed signal; by then IsClosed
// is true, so only closes that did not come from the prompt reach DoNotRun.
void TfrmOvedueSched::closeEvent(QCloseEvent* event)
{
    // Closing the window any other way declines the schedule.
    if (!m_prompt->IsClosed())
        m_prompt->DoNotRun();
    event->accept();
}
