#pragma once
// The progress window TfmSaveProgress: a small window (caption "Save
// Progress" until the caller sets its own) with one percentage meter that
// long operations fill as their work proceeds. It has no behaviour of its
// own; storage and the other layers reach it through Ui().OpenProgress,
// which the application answers with this window.

#include "UiServices.h"

#include <QWidget>
#include <memory>

class QProgressBar;

class TfmSaveProgress : public QWidget, public IProgress {
    Q_OBJECT
public:
    explicit TfmSaveProgress(QWidget* parent = nullptr);

    // Caption and percent (0..100, values outside are held at the ends);
    // while the window is shown each change is painted at once, since the
    // work that shows it does not return to the event loop.
    void SetCaption(const QString& caption) override;
    void SetPercent(int percent) override;
    int Percent() const;

    // Creates the window with a caption and shows it at the centre of the
    // screen, without waiting.
    static std::unique_ptr<TfmSaveProgress> Open(const QString& caption);

    QProgressBar* OvcMSaveProgress;
};
