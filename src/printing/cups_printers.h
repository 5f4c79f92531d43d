#pragma once

#include <vector>

#include "printing/printer_connection.h"

// The printers set up in CUPS on this machine, each with an IPP address an IppPrinter can print
// to. Empty when CUPS is not running; never waits more than a few seconds for it.
std::vector<PrinterEntry> systemPrinters();
