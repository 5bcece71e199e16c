#pragma once
// TVantrelEdit: the numeric entry box. A single-line edit over
// VantrelEditEngine, which holds all of its behaviour: typed characters,
// Backspace and the focus changes go through the engine, other edits
// (Delete, paste, cut) are reported to it, and the box shows what the
// engine holds. Its range check runs when it is left, and when a key of its
// window that saves is pressed while it holds the focus (LeaveCheck.h).

#include "VantrelEditEngine.h"

#include <QLineEdit>

class TVantrelEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TVantrelEdit(QWidget* parent = nullptr);

    VantrelEditEngine& Engine() { return m_engine; }

    // The published properties.
    QString EditMask() const { return m_engine.EditMask(); }
    void SetEditMask(const QString& mask);
    QString RangeHigh() const { return m_engine.RangeHigh(); }
    void SetRangeHigh(const QString& value) { m_engine.SetRangeHigh(value); }
    QString RangeLow() const { return m_engine.RangeLow(); }
    void SetRangeLow(const QString& value) { m_engine.SetRangeLow(value); }
    bool PopulateZeros() const { return m_engine.PopulateZeros(); }
    void SetPopulateZeros(bool on) { m_engine.SetPopulateZeros(on); }
    TDataType DataType() const { return m_engine.DataType(); }
    void SetDataType(TDataType type);
    bool LeaveBlank() const { return m_engine.LeaveBlank(); }
    void SetLeaveBlank(bool on) { m_engine.SetLeaveBlank(on); }
    void SetValueName(const QString& name) { m_engine.SetValueName(name); }

    // The value operations.
    int GetAsInteger() const { return m_engine.GetAsInteger(); }
    double GetAsFloat() const { return m_engine.GetAsFloat(); }
    void SetAsInteger(int value);
    void SetAsFloat(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showEngine(); // the engine's text, caret and selection into the box
    void pullSelection();
    // The box left: the engine's range check (false: refused, its message
    // shown) and the text as the engine leaves it.
    bool leave();

    VantrelEditEngine m_engine;
    bool m_showing = false;
};
