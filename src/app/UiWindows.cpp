/*
 * Answers Ui()'s services with Qt widgets: message boxes parented to the active window, plus the
 * progress and wait windows. MessageDlg turns the caller's button flags into standard buttons
 * through one table. It then maps the clicked button back to a result code, falling back to the
 * caller's default.
 */
#include "UiWindows.h"

#include "SaveProgress.h"
#include "WaitMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString programCaption()
{
    const QString name = QGuiApplication::applicationDisplayName();
    // An empty display name falls back to the fixed caption "Ruvello".
    return name.isEmpty() ? QStringLiteral("Ruvello") : name;
}

// Each row ties a caller's button flag to a standard button, and to the result code returned when
// that button is clicked.
struct ButtonMap {
    int Button;
    QMessageBox::StandardButton Box;
    int Result;
};
// In the order the old dialogs placed them; the first one present is the default.
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

} // namespace

QString MessageDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Warning");
    case TMsgDlgType::mtError: return QStringLiteral("Error");
    case TMsgDlgType::mtInformation: return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Confirm");
    // A custom type leaves the switch and takes the program's caption, as does any value outside
    // the enumerators.
    case TMsgDlgType::mtCustom: break;
    }
    return programCaption();
}

void TUiWindows::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, programCaption(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ShowMessage"));
    box.exec();
}

int TUiWindows::MessageDlg(const QString& text, TMsgDlgType type, int buttons, int defaultResult)
{
    // The icons are looked up by the type's integer value, so their order has to match the
    // enumerator order of TMsgDlgType.
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                              QMessageBox::Question, QMessageBox::NoIcon};
    QMessageBox box(icons[int(type)], MessageDlgCaption(type), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDlg"));
    // Escape and the close control answer Cancel, No or the only button,
    // as QMessageBox chooses them.
    bool first = true;
    // Buttons are added in table order, and the first requested one becomes the default:
    // mbYes|mbNo gives Yes then No, with Yes as the default.
    for (const ButtonMap& b : kButtons) {
        if (!(buttons & b.Button))
            continue;
        QPushButton* button = box.addButton(b.Box);
        if (first)
            box.setDefaultButton(button);
        first = false;
    }
    if (first) // no button asked for: OK, as the old dialog showed
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
    box.exec();
    QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    if (clicked == QMessageBox::NoButton) {
        // Closed without a button: Cancel, else No, else a lone button.
        const QList<QAbstractButton*> shown = box.buttons();
        for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No})
            if (box.button(b)) {
                clicked = b;
                break;
            }
        // A one-button box closed without a click answers that button, so an OK-only box gives
        // mrOk.
        if (clicked == QMessageBox::NoButton && shown.size() == 1)
            clicked = box.standardButton(shown.first());
    }
    for (const ButtonMap& b : kButtons)
        if (b.Box == clicked)
            return b.Result;
    // Reached when the click matches no row, for example an Abort and Retry box closed by its
    // control.
    return defaultResult;
}

std::unique_ptr<IProgress> TUiWindows::OpenProgress(const QString& caption)
{
    return TfmSaveProgress::Open(caption);
}

std::unique_ptr<IWaitMessage> TUiWindows::OpenWaitMessage(const QString& text)
{
    return TfrmWaitMessage::Open(text);
}
