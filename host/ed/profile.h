#pragma once
// The host's per-user profile: environment values (acedGetEnv/acedSetEnv) kept in a text file of
// "name=value" lines under the host's per-user folder, and the two root folders the values refer to.
//
// Roamable root: $APPDATA, else $XDG_CONFIG_HOME, else ~/.config, then "cadhost/r25.1/chs/".
// Local root: $LOCALAPPDATA, else $APPDATA, else $XDG_DATA_HOME, else ~/.local/share, then
// "cadhost-local/r25.1/chs/". A new user gets the default values and their folders; an existing
// file is read as it stands. The driver folders (ACADDRV) a new profile stores are the user's own
// "drv"; the driver files shipped in the running program's data folder (host/db/text/host_data.h)
// are added to the list whenever it is read and never stored, so a home keeps finding the drivers
// of whichever build runs in it, however the build that first ran there was moved.

#include "host/base/cstring.h"

#include <filesystem>
#include <map>
#include <optional>

namespace host {

class Profile {
public:
    // Reads the profile file of the current user, creating it (and its folders) when missing.
    Profile();
    // Reads and writes the given file; the roots are as above.
    explicit Profile(std::filesystem::path file);

    // Both with a trailing separator.
    const CString& LocalRoot() const { return m_localRoot; }
    const CString& RoamableRoot() const { return m_roamableRoot; }
    const std::filesystem::path& File() const { return m_file; }
    // Load or write failures met so far (empty when none).
    const CString& LastError() const { return m_lastError; }

    // Names without regard to case. ACADDRV: the stored list with the running program's shipped
    // driver folder after it, unless the list names that folder already (the folder alone when
    // nothing is stored).
    std::optional<CString> Get(const CString& name) const;
    // Stores the value and rewrites the file; false (old file intact) when it cannot be written or
    // the name or value cannot be stored (empty name, '=' in the name, a line break anywhere). The
    // shipped driver folder is left out of a stored ACADDRV list.
    bool Set(const CString& name, const CString& value);
    // %LocalRootFolder% and %RoamableRootFolder% (any case) replaced by the roots.
    CString Expand(const CString& list) const;

private:
    void Load();
    bool Save();
    void CreateDefaultFolders();
    // The ACADDRV list without the running program's shipped driver folder.
    CString WithoutShippedDrivers(const CString& list) const;

    std::filesystem::path m_file;
    CString m_localRoot;
    CString m_roamableRoot;
    std::map<CString, std::pair<CString, CString>> m_values; // upper-case key -> (name, value)
    CString m_lastError;
};

} // namespace host

// Profile values: RTNORM with the value copied (cut to len - 1 characters); RTERROR when absent or
// without a host; acedSetEnv answers RTERROR when the value cannot be stored.
int acedGetEnv(const wchar_t* var, wchar_t* val, size_t len);
int acedSetEnv(const wchar_t* var, const wchar_t* val);
