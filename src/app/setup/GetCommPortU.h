#pragma once
// The communications device chooser TfmGetCommPort ("Select Device"): the
// direct serial ports ("Direct to COM<n>") and the modems set up in
// Preferences, one per line. A double click or "OK" chooses the selected
// line; the machine editor puts its text into "Comm Port".

#include <QDialog>

class QListWidget;
class QPushButton;

class TfmGetCommPort : public QDialog {
    Q_OBJECT
public:
    // The current port's line is selected when it is among the choices.
    TfmGetCommPort(const QStringList& choices, const QString& current, QWidget* parent = nullptr);

    // The chosen line's text; empty until one was chosen.
    const QString& Chosen() const { return m_chosen; }

    QListWidget* lbDevices = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOkClick();

private:
    QString m_chosen;
};
