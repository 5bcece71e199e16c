#pragma once
// The Store/Commercial Message screen TfrmEcrPrgTecStrComMsg: lines 1 to 4
// of the store message and 5 to 7 of the commercial message, each the
// "Message" of the row with that number. A cleared line is stored as one blank.
// MessageScreen serves registers with more lines (rows 1 to `lines`).

#include "EcrPrgTecGrpNameFM.h"

class MessageScreen : public NumberedTextScreen {
public:
    MessageScreen(TableCursor& table, tEcrPrg* prg, int lines = 7)
        : NumberedTextScreen(table, prg, lines, QStringLiteral("Message"))
    {
    }

protected:
    QString Stored(const QString& line) const override { return line.isEmpty() ? QStringLiteral(" ") : line; }
};

class TfrmEcrPrgTecStrComMsg : public TFrmEcrPrgMntCtrl {
public:
    TfrmEcrPrgTecStrComMsg(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    MessageScreen& Messages() const { return *m_messages; }
    QList<QLineEdit*> Edits; // Edit1 ... Edit7

private:
    MessageScreen* m_messages;
};
