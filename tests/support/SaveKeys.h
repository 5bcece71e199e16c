#pragma once
// The ways a program screen saves what is typed into it, as a user takes
// them: the OK button clicked, Enter, Ctrl+O, the close box, Export and
// Import on a control screen; on a one-row screen the arrows clicked, Ctrl+N,
// Ctrl+P, Ctrl+S, Ctrl+F and Ctrl+L. Each is pressed while the focus is in
// the control typed into, as the user leaves it there.
//
//   for (SaveKey k : SaveKeysOf(w))
//       PressSaveKey(w, k);

#include "EcrPrgMntWidgets.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <vector>

enum class SaveKey { OkButton, Enter, CtrlO, CloseBox, CtrlE, CtrlI, NextArrow, PrevArrow, CtrlN, CtrlP, CtrlS, CtrlF, CtrlL };

inline const char* SaveKeyName(SaveKey k)
{
    switch (k) {
    case SaveKey::OkButton: return "OK clicked";
    case SaveKey::Enter: return "Enter";
    case SaveKey::CtrlO: return "Ctrl+O";
    case SaveKey::CloseBox: return "the close box";
    case SaveKey::CtrlE: return "Ctrl+E";
    case SaveKey::CtrlI: return "Ctrl+I";
    case SaveKey::NextArrow: return "the next arrow clicked";
    case SaveKey::PrevArrow: return "the previous arrow clicked";
    case SaveKey::CtrlN: return "Ctrl+N";
    case SaveKey::CtrlP: return "Ctrl+P";
    case SaveKey::CtrlS: return "Ctrl+S";
    case SaveKey::CtrlF: return "Ctrl+F";
    case SaveKey::CtrlL: return "Ctrl+L";
    }
    return "";
}

// The ways the window offers: the control screen's, or the one-row screen's.
inline std::vector<SaveKey> SaveKeysOf(const QDialog& w)
{
    if (qobject_cast<const TFrmEcrPrgMntCtrlDtl*>(&w))
        return {SaveKey::OkButton, SaveKey::Enter,     SaveKey::CloseBox, SaveKey::NextArrow, SaveKey::PrevArrow,
                SaveKey::CtrlN,    SaveKey::CtrlP,     SaveKey::CtrlS,    SaveKey::CtrlF,     SaveKey::CtrlL};
    return {SaveKey::OkButton, SaveKey::Enter, SaveKey::CtrlO, SaveKey::CloseBox, SaveKey::CtrlE, SaveKey::CtrlI};
}

// Presses the key in the window, where the focus is.
inline void PressSaveKey(QDialog& w, SaveKey k)
{
    QWidget* at = QApplication::focusWidget() && w.isAncestorOf(QApplication::focusWidget())
                      ? QApplication::focusWidget()
                      : static_cast<QWidget*>(&w);
    const auto ctrl = [at](Qt::Key key) { QTest::keyClick(at, key, Qt::ControlModifier); };
    auto* detail = qobject_cast<TFrmEcrPrgMntCtrlDtl*>(&w);
    switch (k) {
    case SaveKey::OkButton: QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton); break;
    case SaveKey::Enter: QTest::keyClick(at, Qt::Key_Return); break;
    case SaveKey::CtrlO: ctrl(Qt::Key_O); break;
    case SaveKey::CloseBox: w.close(); break;
    case SaveKey::CtrlE: ctrl(Qt::Key_E); break;
    case SaveKey::CtrlI: ctrl(Qt::Key_I); break;
    case SaveKey::NextArrow: QTest::mouseClick(detail->btnNext, Qt::LeftButton); break;
    case SaveKey::PrevArrow: QTest::mouseClick(detail->btnPrev, Qt::LeftButton); break;
    case SaveKey::CtrlN: ctrl(Qt::Key_N); break;
    case SaveKey::CtrlP: ctrl(Qt::Key_P); break;
    case SaveKey::CtrlS: ctrl(Qt::Key_S); break;
    case SaveKey::CtrlF: ctrl(Qt::Key_F); break;
    case SaveKey::CtrlL: ctrl(Qt::Key_L); break;
    }
    QCoreApplication::processEvents();
}
