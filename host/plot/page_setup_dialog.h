#pragma once
// The host's page-setup dialog for one layout: a modal dialog that lists the plot devices of the
// plot settings validator and the media of the chosen device, and on OK stores the device and
// the medium on the layout's plot settings (nothing else changes). A device the validator refuses
// (a damaged configuration) is reported and the previous choice kept. Scripts drive it like any
// dialog, by its resource number and these control ids.

#include "host/db/object_id.h"

class CWnd;

namespace host::plot {

inline constexpr int kPageSetupDialog = 30001;
inline constexpr int kPageSetupLayoutName = 1010; // static: the layout's name
inline constexpr int kPageSetupDevice = 1011;     // drop list: "None", then the devices
inline constexpr int kPageSetupPaper = 1012;      // drop list: the device's media, local names

// Runs the dialog for the layout `layoutId`; returns IDOK or IDCANCEL, or -1 when the layout
// cannot be opened.
int RunPageSetupDialog(AcDbObjectId layoutId, CWnd* parent);

} // namespace host::plot
