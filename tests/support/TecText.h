#pragma once
// Test helpers for TEC line traffic: bytes from hex text, and a unit of the
// TEC tokenizer as a short text ("Eot", "Frame 10 02 41 10 03 42",
// "BadFrame/BadCheck ...") for tables of expected units.

#include "TecFraming.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// "10 02 41" -> the three bytes.
inline QByteArray Hex(const char* h)
{
    return QByteArray::fromHex(QByteArray(h).replace(' ', ""));
}

enum class UnitBytes { Stored, Payload };

// Kind, fault, then the unit's bytes: the whole stored block or, with
// UnitBytes::Payload, a block's payload only.
inline QString UnitText(const TecUnit& u, UnitBytes shown = UnitBytes::Stored)
{
    QString s = TecUnitKindName(u.kind);
    if (u.fault == TecFrameFault::BadCheck)
        s += QStringLiteral("/BadCheck");
    else if (u.fault == TecFrameFault::TooLong)
        s += QStringLiteral("/TooLong");
    const bool block = u.kind == TecUnitKind::Frame || u.kind == TecUnitKind::BadFrame;
    const QByteArray bytes = block && shown == UnitBytes::Payload ? u.Payload() : u.bytes;
    if (!bytes.isEmpty())
        s += QLatin1Char(' ') + QString::fromLatin1(bytes.toHex(' '));
    return s;
}

inline QStringList UnitTexts(const std::vector<TecUnit>& units)
{
    QStringList out;
    for (const TecUnit& u : units)
        out << UnitText(u);
    return out;
}
