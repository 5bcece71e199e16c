#pragma once
// What a session needs to put a driver on a line: the driver a model names,
// the device of a "Direct to COM n" port, and the modem-status text shown
// when the line opens.

#include "SerialLine.h"

#include <memory>

class TdmCommBase;
class tEcr;

// A new driver of the kind the model names (ComModToUse): the TEC block
// protocol driver for EcrDriver::Tec, the MA 1535 driver for
// EcrDriver::TecMa1535, the SL 9000 driver for EcrDriver::TecSL9000.
// Raises Exception "No driver for <class name>" for a kind whose driver is
// not available.
std::unique_ptr<TdmCommBase> CreateCommDriver(const tEcr& model);

// The device of a session's port name "Direct to COM n": the setting "COMn"
// of section "Ports" (SettingsPortLookup), else /dev/ttyS(n-1).
QString DirectComPortDevice(const QString& portName);

// The modem-status lines as the communication window shows them when the
// line is open: "CTS: ON ", "  DSR: OFF", ...; a line the port cannot report
// (a pseudo-terminal, a three-wire cable) reads "n/a" and fails nothing.
QString ModemLinesText(const ModemLines& lines);
