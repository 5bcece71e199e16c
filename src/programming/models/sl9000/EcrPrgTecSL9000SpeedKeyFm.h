#pragma once
// The SL 9000 speed-key screen TfrmEcrPrgTecSL9000SpeedKey ("Speed Keys"):
// two levels of 80 keys, each opened in the keyboard designer on a grid of
// 10 x 8 keys, row by row. The rows of a level are the speed-key table's
// rows in "Key" order (level 1 the first 80, level 2 the next 80). A key
// calls nothing (code 0), a fixed function (1), a department 0 to 99 (100 +
// the department), a vendor (500 + its number) or a PLU (1000 + its
// number); the layout goes back into the same rows when the designer closes
// (KeyLayoutMap.h).
//
//   Sl9000SpeedKeyScreen s(speedKey.OpenPrgTable(), &speedKey);
//   s.Activate();             // the model's PLU, vendor and speed-key tables
//   s.OpenLevel(2);           // the designer; rows 81 to 160 written back

#include "EcrPrgMntWidgets.h"
#include "KeyLayoutMap.h"

class QPushButton;

class Sl9000SpeedKeyScreen : public PrgCtrlScreen {
public:
    static constexpr int kKeysPerLevel = 80;
    static constexpr int kColumns = 10, kRows = 8;

    using PrgCtrlScreen::PrgCtrlScreen;
    ~Sl9000SpeedKeyScreen() override;

    // FormActivate (the base activation is not run: nothing is edited here).
    void Activate() override;
    // The functions offered, sorted.
    void BuildFunctions(KeyFunctionList& functions);
    // btnSpeedKeyClick: level 1 or 2 through the designer.
    void OpenLevel(int level);
    // OK and Cancel alike: the layout was stored when the designer closed.
    void OkClick(int tag = 0) override;

    TableCursor* Plus() const { return m_plus; }
    TableCursor* Vendors() const { return m_vendors; }
    TableCursor* Keys() const { return m_keys; }

private:
    void closeTables();
    TableCursor* m_plus = nullptr;
    TableCursor* m_vendors = nullptr;
    TableCursor* m_keys = nullptr;
};

class TfrmEcrPrgTecSL9000SpeedKey : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    TfrmEcrPrgTecSL9000SpeedKey(TableCursor& table, tEcrPrg* prg, QWidget* parent = nullptr);
    Sl9000SpeedKeyScreen& Keys() const { return *m_keys; }
    QPushButton* btnSpeedKey1;
    QPushButton* btnSpeedKey2;

private:
    Sl9000SpeedKeyScreen* m_keys;
};
