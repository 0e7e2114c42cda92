#pragma once
// The printers of the CUPS server the system uses (CUPS_SERVER, client.conf or the local
// scheduler). When no server answers within a short time the list is empty and every question
// says plainly that no print server is reachable.

#include "host/plot/devices/printer_source.h"

#include <memory>

namespace host::plot {

// How long a connection may take to open, and an answer to come, in milliseconds.
inline constexpr int kCupsConnectMs = 1500;
inline constexpr int kCupsAnswerMs = 5000;

std::unique_ptr<PrinterSource> MakeCupsPrinterSource();

} // namespace host::plot
