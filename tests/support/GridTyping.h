#pragma once
// Typing into the cells of a program grid as a user does: a click on the
// cell, the text (the first key opens the editor), Enter.

#include "EcrPrgMntWidgets.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// The grid's column of that title.
inline int GridColumnOf(TFrmEcrPrgMntGrd& w, const char* title)
{
    QAbstractItemModel* m = w.DBGrid1->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QLatin1String(title))
            return c;
    ADD_FAILURE() << title;
    return 0;
}

inline void TypeIntoGrid(TFrmEcrPrgMntGrd& w, int row, const char* column, const QString& text)
{
    const QModelIndex at = w.DBGrid1->model()->index(row, GridColumnOf(w, column));
    w.DBGrid1->scrollTo(at);
    QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, w.DBGrid1->visualRect(at).center());
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.DBGrid1;
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, c, Qt::NoModifier);
    }
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor ? editor : w.DBGrid1, Qt::Key_Return);
    QCoreApplication::processEvents();
}
