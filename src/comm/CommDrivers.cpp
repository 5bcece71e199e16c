/*
 * Picks a communication driver from the model's driver kind, turns a "Direct to COM n" port name
 * into a device path, and renders the modem status lines as text.
 */
#include "CommDrivers.h"

#include "CommPorts.h"
#include "CommTec.h"
#include "CommTecMa1535.h"
#include "CommSl9000.h"
#include "EcrModelUnit.h"
#include "GlobalValues.h"

std::unique_ptr<TdmCommBase> CreateCommDriver(const tEcr& model)
{
    const EcrDriver kind = model.ComModToUse();
    if (kind == EcrDriver::Tec)
        return std::make_unique<TdmCommTec>();
    if (kind == EcrDriver::TecMa1535)
        return std::make_unique<TdmCommTecMa1535>();
    if (kind == EcrDriver::TecSL9000)
        return std::make_unique<TdmCommTecSL9000>();
    // Any other kind fails; the message names the kind's driver class, or the model's own class
    // name when the kind has no class name.
    const QString name = EcrDriverClassName(kind);
    throw Exception(QStringLiteral("No driver for %1").arg(name.isEmpty() ? model.ClassName() : name));
}

QString DirectComPortDevice(const QString& portName)
{
    return ComPortDevice(DirectComPortNumber(portName), SettingsPortLookup());
}

namespace {
QString lineText(const char* name, LineState state)
{
    switch (state) {
    // The trailing space after "ON" gives it the width of "OFF", so the joined text keeps its
    // columns.
    case LineState::On: return QStringLiteral("%1: ON ").arg(QLatin1String(name));
    case LineState::Off: return QStringLiteral("%1: OFF").arg(QLatin1String(name));
    case LineState::Unknown: break;
    }
    // Unknown, and any value outside the enum, falls through the switch to "n/a".
    return QStringLiteral("%1: n/a").arg(QLatin1String(name));
}
} // namespace

QString ModemLinesText(const ModemLines& lines)
{
    return lineText("CTS", lines.cts) + QStringLiteral("  ") + lineText("DSR", lines.dsr) + QStringLiteral("  ") +
           lineText("DCD", lines.dcd);
}
