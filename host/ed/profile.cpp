#include "host/ed/profile.h"

#include "host/base/status.h"
#include "host/db/text/host_data.h"
#include "host/ed/editor_host.h"
#include "host/os/environment.h"
#include "host/os/known_folders.h"
#include "host/os/read_file.h"
#include "host/os/safe_file.h"

#include <sstream>
#include <system_error>
#include <vector>

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxLine = 65536;
constexpr std::size_t kMaxEntries = 4096;
constexpr const char* kRelease = "r25.1/chs";
constexpr const char* kDrivers = "ACADDRV";

// The user's special folder (host/os/known_folders.h); the temporary folder when the environment
// names none (no HOME either).
fs::path UserFolder(int csidl) {
    const CString folder = host::os::SpecialFolder(csidl);
    return fs::path((folder.IsEmpty() ? host::os::TempFolder() : folder).ToUtf8());
}

CString WithSeparator(const fs::path& folder) {
    CString text = CString::FromUtf8(folder.generic_string());
    if (!text.IsEmpty() && text.GetAt(text.GetLength() - 1) != L'/')
        text += L'/';
    return text;
}

CString Upper(const CString& text) {
    CString upper = text;
    upper.MakeUpper();
    return upper;
}

const std::pair<const char*, const char*> kDefaults[] = {
    {"ACADDRV", "%LocalRootFolder%drv"},
    {"PrinterConfigDir", "%RoamableRootFolder%plotters"},
    {"PrinterDescDir", "%LocalRootFolder%plotters/pmp files"},
    {"PrinterStyleSheetDir", "%RoamableRootFolder%plotters/plot styles"},
    {"AutomaticPlotLog", "1"},
    {"Plot preview background", "16777215"},
};

// Replaces every `token` (any case) in `text` by `replacement` (a folder with its trailing
// separator), dropping one separator that follows the token.
CString ReplaceNoCase(const CString& text, const CString& token, const CString& replacement) {
    const CString upperToken = Upper(token);
    CString result;
    CString upperText = Upper(text);
    int start = 0;
    for (int at = upperText.Find(upperToken, 0); at >= 0; at = upperText.Find(upperToken, start)) {
        result += text.Mid(start, at - start);
        result += replacement;
        start = at + token.GetLength();
        if (text.GetAt(start) == L'/' || text.GetAt(start) == L'\\')
            ++start;
    }
    result += text.Mid(start);
    return result;
}

// The driver files shipped in the running program's data folder, by an absolute path; empty when
// the program has none.
CString ShippedDrivers() {
    const std::string data = host::text::HostDataDir();
    if (data.empty())
        return CString();
    std::error_code ec;
    const fs::path drivers = fs::absolute(fs::path(data) / "drv", ec).lexically_normal();
    if (ec || !fs::is_directory(drivers, ec))
        return CString();
    return CString::FromUtf8(drivers.generic_string());
}

// The items of a ";" list, blanks around each dropped (empty items kept).
std::vector<CString> ListItems(const CString& list) {
    std::vector<CString> items;
    int start = 0;
    while (start <= list.GetLength()) {
        int end = list.Find(L';', start);
        if (end < 0)
            end = list.GetLength();
        CString item = list.Mid(start, end - start);
        item.Trim();
        items.push_back(item);
        start = end + 1;
    }
    return items;
}

// Whether a folder of a list (root folders already expanded) is the given absolute folder.
bool SameFolder(const CString& item, const CString& folder) {
    if (item.IsEmpty())
        return false;
    std::string path = fs::path(item.ToUtf8()).lexically_normal().generic_string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path == folder.ToUtf8();
}

} // namespace

Profile::Profile() : Profile(fs::path()) {}

Profile::Profile(fs::path file) {
    const fs::path roamable = UserFolder(CSIDL_APPDATA) / "cadhost" / kRelease;
    const fs::path local = UserFolder(CSIDL_LOCAL_APPDATA) / "cadhost-local" / kRelease;
    m_roamableRoot = WithSeparator(roamable);
    m_localRoot = WithSeparator(local);
    m_file = file.empty() ? roamable / "profile.txt" : std::move(file);
    std::error_code ec;
    if (fs::exists(m_file, ec)) {
        Load();
        return;
    }
    for (const auto& [name, value] : kDefaults)
        m_values[Upper(CString(name))] = {CString(name), CString(value)};
    CreateDefaultFolders();
    Save();
}

void Profile::Load() {
    std::string bytes;
    host::os::ReadError why = host::os::ReadError::None;
    if (!host::os::ReadFileStart(m_file.string(), kMaxEntries * (kMaxLine + 1), bytes, &why)) {
        m_lastError = CString::FromUtf8("无法读取配置文件 " + m_file.string() + "：" +
                                        host::os::ReadErrorMessage(why, m_file.string()));
        return;
    }
    std::istringstream in(std::move(bytes));
    std::string line;
    while (m_values.size() < kMaxEntries && std::getline(in, line)) {
        if (line.size() > kMaxLine)
            continue;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos || eq == 0)
            continue;
        const CString name = CString::FromUtf8(std::string_view(line).substr(0, eq));
        m_values[Upper(name)] = {name, CString::FromUtf8(std::string_view(line).substr(eq + 1))};
    }
}

bool Profile::Save() {
    std::error_code ec;
    fs::create_directories(m_file.parent_path(), ec);
    std::string text = "# cadhost profile: name=value\n";
    for (const auto& [key, entry] : m_values)
        text += entry.first.ToUtf8() + '=' + entry.second.ToUtf8() + '\n';
    host::os::SafeWriteError error = host::os::SafeWriteError::None;
    if (!host::os::WriteFileSafely(m_file.string(), text, &error)) {
        m_lastError =
            CString::FromUtf8("无法写入配置文件：" + host::os::SafeWriteMessage(error, m_file.string()));
        return false;
    }
    return true;
}

void Profile::CreateDefaultFolders() {
    for (const char* name : {"ACADDRV", "PrinterConfigDir", "PrinterDescDir", "PrinterStyleSheetDir"}) {
        const std::optional<CString> list = Get(CString(name));
        if (!list)
            continue;
        const CString expanded = Expand(*list);
        int start = 0;
        while (start <= expanded.GetLength()) {
            int end = expanded.Find(L';', start);
            if (end < 0)
                end = expanded.GetLength();
            CString folder = expanded.Mid(start, end - start);
            folder.Trim();
            std::error_code ec;
            if (!folder.IsEmpty())
                fs::create_directories(fs::path(folder.ToUtf8()), ec);
            start = end + 1;
        }
    }
}

std::optional<CString> Profile::Get(const CString& name) const {
    const CString key = Upper(name);
    const auto it = m_values.find(key);
    const std::optional<CString> stored =
        it == m_values.end() ? std::nullopt : std::optional<CString>(it->second.second);
    if (key != CString(kDrivers))
        return stored;
    // The running program's own drivers, wherever it runs from: a folder the list names that is
    // gone (a build moved or deleted) is passed over by whoever reads the list.
    const CString shipped = ShippedDrivers();
    if (shipped.IsEmpty())
        return stored;
    CString list = stored.value_or(CString());
    list.TrimRight();
    for (const CString& item : ListItems(Expand(list)))
        if (SameFolder(item, shipped))
            return stored;
    if (list.IsEmpty() || list.GetAt(list.GetLength() - 1) == L';')
        return list + shipped;
    return list + CString(";") + shipped;
}

bool Profile::Set(const CString& name, const CString& value) {
    if (name.IsEmpty() || name.Find(L'=') >= 0 || name.FindOneOf(CString("\r\n")) >= 0 ||
        value.FindOneOf(CString("\r\n")) >= 0)
        return false;
    const CString key = Upper(name);
    CString stored = value;
    if (key == CString(kDrivers))
        stored = WithoutShippedDrivers(value);
    const auto previous = m_values.find(key);
    const std::optional<std::pair<CString, CString>> old =
        previous != m_values.end() ? std::optional(previous->second) : std::nullopt;
    m_values[key] = {name, stored};
    if (Save())
        return true;
    if (old)
        m_values[key] = *old;
    else
        m_values.erase(key);
    return false;
}

CString Profile::WithoutShippedDrivers(const CString& list) const {
    const CString shipped = ShippedDrivers();
    if (shipped.IsEmpty())
        return list;
    CString kept;
    bool dropped = false;
    for (const CString& item : ListItems(list)) {
        if (SameFolder(Expand(item), shipped)) {
            dropped = true;
            continue;
        }
        kept += (kept.IsEmpty() ? CString() : CString(";")) + item;
    }
    return dropped ? kept : list;
}

CString Profile::Expand(const CString& list) const {
    CString text = ReplaceNoCase(list, CString("%LocalRootFolder%"), m_localRoot);
    return ReplaceNoCase(text, CString("%RoamableRootFolder%"), m_roamableRoot);
}

} // namespace host

int acedGetEnv(const wchar_t* var, wchar_t* val, size_t len) {
    host::EditorHost* current = host::EditorHost::Current();
    if (val != nullptr && len > 0)
        val[0] = 0;
    if (current == nullptr || var == nullptr || val == nullptr || len == 0)
        return RTERROR;
    const std::optional<CString> value = current->profile().Get(CString(var));
    if (!value)
        return RTERROR;
    const std::wstring wide = value->GetString();
    const std::size_t count = std::min(wide.size(), len - 1);
    wide.copy(val, count);
    val[count] = 0;
    return RTNORM;
}

int acedSetEnv(const wchar_t* var, const wchar_t* val) {
    host::EditorHost* current = host::EditorHost::Current();
    if (current == nullptr || var == nullptr || val == nullptr)
        return RTERROR;
    return current->profile().Set(CString(var), CString(val)) ? RTNORM : RTERROR;
}
