#pragma once
// Printing a layout on a system printer: the page its settings make is rendered as PDF and handed
// to the printer's queue on the layout's paper.

#include "host/db/database.h"
#include "host/db/layout.h"
#include "host/plot/plot_layout.h"
#include "host/plot/devices/printer_source.h"

#include <string>

namespace host::plot {

// Returns once the spooler accepted or refused the job; the PDF made for it is removed either way.
// On success the notes hold the job line.
PlotLayoutResult PrintLayoutOnPrinter(AcDbDatabase& db, AcDbObjectId layoutId,
                                      const PlotSettingsData& settings, const std::string& printer,
                                      const std::string& title, PrinterSource& source);

} // namespace host::plot
