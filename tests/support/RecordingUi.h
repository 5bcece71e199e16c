#pragma once
// A user interface for tests: records every message and answers questions
// from a queue (or with each call's default).

#include "UiServices.h"

#include <QStringList>
#include <deque>

class RecordingUi : public IUiServices {
public:
    RecordingUi() { SetUiServices(this); }
    ~RecordingUi() override { SetUiServices(nullptr); }

    QStringList Messages;        // ShowMessage and MessageDlg texts, in order
    QStringList ProgressLog;     // "open <caption>", "caption <c>", "<n>%", "close"
    QStringList WaitTexts;       // texts of wait messages, in order
    std::deque<int> Answers;     // answers for MessageDlg, used first

    void ShowMessage(const QString& text) override { Messages << text; }
    int MessageDlg(const QString& text, TMsgDlgType, int, int defaultResult) override
    {
        Messages << text;
        if (Answers.empty())
            return defaultResult;
        const int a = Answers.front();
        Answers.pop_front();
        return a;
    }
    std::unique_ptr<IProgress> OpenProgress(const QString& caption) override
    {
        ProgressLog << QStringLiteral("open ") + caption;
        return std::make_unique<Progress>(ProgressLog);
    }
    std::unique_ptr<IWaitMessage> OpenWaitMessage(const QString& text) override
    {
        WaitTexts << text;
        return std::make_unique<Wait>(WaitTexts);
    }

private:
    struct Progress : IProgress {
        explicit Progress(QStringList& log) : log(log) {}
        ~Progress() override { log << QStringLiteral("close"); }
        void SetCaption(const QString& c) override { log << QStringLiteral("caption ") + c; }
        void SetPercent(int p) override { log << QString::number(p) + QLatin1Char('%'); }
        QStringList& log;
    };
    struct Wait : IWaitMessage {
        explicit Wait(QStringList& log) : log(log) {}
        void SetText(const QString& t) override { log << t; }
        QStringList& log;
    };
};
