#pragma once
// The private folders of the host's runs (host::os::CreatePrivateFolder), held while their run
// lives, and the removal of those a killed run left behind.
//
// A private folder is held by the process that made it: the process keeps an exclusive advisory
// lock (flock) on the folder from its creation until it removes the folder (RemoveDirectory) or
// ends, however it ends, since the kernel drops the lock with the process. Its name is the
// caller's prefix, six random letters or digits and four more that check them (held_names.h).
// A cleaner removes, with everything in them, the folders of a parent that no live process holds:
// a name of that form with the right check, a folder (not a link) of this user that nobody else
// may use, whose lock can be taken. A live run's folder is locked and stays; another user's folder,
// a link (and the folder it leads to) and a user's folder that merely looks alike stay. Inside a
// folder being removed, a folder another live process holds stays, and with it the folders above.

#include <string>
#include <sys/types.h>

namespace host::os::detail {

// A new held folder `prefix` + random part + check in `parent` (mode 0700, made afresh, never
// taken over); its path in `path`. False with errno set when it cannot be made.
bool CreateHeldFolder(const std::string& parent, const std::string& prefix, std::string& path);

// Lets go of the folder of that device and inode when this process holds it (after its removal).
void ReleaseHeldFolder(dev_t device, ino_t inode);

// True when the name (without folder) has the form of a private folder's name.
bool IsPrivateFolderName(const std::string& name);

// Removes the folders of `parent` that a run which no longer lives left behind; the number removed.
int RemoveStalePrivateFolders(const std::string& parent);

} // namespace host::os::detail
