#pragma once
// Help files registered for commands (acedSetFunHelp) and the host's HELP command, which F1 also
// runs in the windowed host: it opens the help file of the running command, else of the command
// entered last, else the one registered last, with its program (ShellExecute "open"); without one
// it says so on the command line.

#include "host/base/adesk.h"
#include "host/base/cstring.h"

#include <map>
#include <vector>

namespace host {

class EditorHost;

class HelpFiles {
public:
    // Registers the file for the command ("NAME" or "C:NAME", any case); an empty file takes the
    // registration away. False for an empty name.
    bool Register(const CString& command, const CString& file, const CString& topic);
    // The file registered for the command, or null.
    const CString* FileOf(const CString& command) const;
    // The file registered last, or null.
    const CString* Newest() const;

private:
    struct Entry {
        CString file;
        CString topic;
    };
    std::map<CString, Entry> m_files; // by upper-case command name
    std::vector<CString> m_order;     // names in the order they were registered
};

// Opens the help as described above; false (with a line on the command line) when there is none
// or it cannot be opened.
bool OpenHelp(EditorHost& host);

} // namespace host

// Registers the help file (and topic) of a command of the current host; a null or empty file takes
// the registration away. RTNORM, or RTERROR for a missing name or no host.
int acedSetFunHelp(const ACHAR* functionName, const ACHAR* helpFile, const ACHAR* topic, int command);
