#pragma once
// The plot driver's plotter-configuration writer and the layout's device choice, as paper fitting
// calls them. The plot driver installs its own link when it loads; until then the default link
// says on the command line that writing the configuration is not available and changes nothing.

#include "host/base/cstring.h"
#include "ranges/paper.h"

class Plotter_Config_Link {
public:
    virtual ~Plotter_Config_Link() = default;
    // Writes the generated plotter configuration of the output kind holding the papers as media;
    // true when written.
    virtual bool Make_Plotter_Config(int output_kind, const Paper_List& papers) = 0;
    // With the current document locked, sets the current layout's plot device to the file name.
    virtual void Set_Layout_Device(const CString& device) = 0;
};

Plotter_Config_Link& Plotter_Config();
// Installs a link (not owned); null puts the default back.
void Set_Plotter_Config(Plotter_Config_Link* link);

// The generated device of the output format in force written again for the papers, and with
// `set_device` made the current layout's plot device; nothing for DWG output.
void Regenerate_Plotter_Config(const Paper_List& papers, bool set_device);
