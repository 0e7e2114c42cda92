/*
 * Builds the list of plot devices and turns a chosen name into a PlotDevice with its media. A
 * configuration goes through LoadPlotDevice, which answers from a static map while the file stamps
 * still match and otherwise calls ReadPlotDevice; a printer goes through LoadPrinterDevice, which
 * asks the source again on each call and keeps nothing. Both return a shared pointer to a const
 * device, or a null pointer with an error text, so a caller may go on holding a device after the
 * map has dropped it. Folder order matters in the searches: an earlier folder hides a later one.
 */
#include "host/plot/devices/device_list.h"

#include "host/base/cstring.h"
#include "host/plot/devices/file_stamp.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace host::plot {
namespace {

namespace fs = std::filesystem;

// Folds A-Z only and leaves other bytes as they are, so the bytes of a multi-byte UTF-8 character
// are never altered and the result does not depend on the locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

// Regular files of a folder whose name ends in the extension, sorted; empty when the folder is missing.
std::vector<std::string> FolderFiles(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing: ec is then set
    // and the loop below does not run.
    fs::directory_iterator it(fs::path(folder), ec);
    const std::string ext = Lower(extension);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // The limit counts names that matched, not entries visited.
        if (names.size() >= kMaxFolderEntries)
            break;
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::string name = it->path().filename().string();
        // The strict size test leaves out a file named by the extension alone: ".pc3" is no
        // device, "a.PC3" is.
        if (name.size() > ext.size() && Lower(name).ends_with(ext))
            names.push_back(std::move(name));
    }
    std::ranges::sort(names, [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    return names;
}

// Cuts at either kind of slash, so a Windows path in a configuration works on any system:
// "C:\\plot\\a.pmp" gives "a.pmp". A path ending in a slash gives an empty name, which
// FindFileInFolders refuses.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

} // namespace

// Takes items off the front until one is empty or no semicolon is left. For "a; b;;c" it returns
// "a" and "b": after "b" the rest is ";c", whose first item is empty, so "c" is not reached.
std::vector<std::string> SplitFolderList(std::string_view list) {
    std::vector<std::string> folders;
    while (true) {
        const std::size_t semi = list.find(';');
        // With no semicolon left semi is npos, and substr then takes the whole rest.
        std::string_view item = list.substr(0, semi);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (item.empty())
            break;
        folders.emplace_back(item);
        if (semi == std::string_view::npos)
            break;
        list.remove_prefix(semi + 1);
    }
    return folders;
}

std::vector<std::string> ListPlotDevices(const std::vector<std::string>& configFolders) {
    std::vector<std::string> devices{std::string(kNoDeviceName)};
    // Holds the folded names beside the displayed ones. Starting with the folded "None" also keeps
    // out a print queue called "NONE", which could not be told from the no-device entry.
    std::vector<std::string> seen{Lower(kNoDeviceName)};
    for (const std::string& folder : configFolders) {
        for (std::string& name : FolderFiles(folder, ".pc3")) {
            std::string key = Lower(name);
            if (std::ranges::find(seen, key) != seen.end())
                continue;
            // The key is moved only after the search, and the name keeps its own spelling in the
            // list.
            seen.push_back(std::move(key));
            devices.push_back(std::move(name));
        }
    }
    for (std::string& name : CurrentPrinterSource().Printers()) {
        std::string key = Lower(name);
        if (name.empty() || std::ranges::find(seen, key) != seen.end())
            continue;
        seen.push_back(std::move(key));
        devices.push_back(std::move(name));
    }
    return devices;
}

std::vector<std::string> ListFilesWithExtension(const std::vector<std::string>& folders,
                                                std::string_view extension) {
    std::vector<std::string> names;
    for (const std::string& folder : folders)
        for (std::string& name : FolderFiles(folder, extension))
            names.push_back(std::move(name));
    return names;
}

// Tries the exact spelling in a folder before scanning that folder, and finishes both before going
// to the next one. A differently cased file in the first folder therefore wins over an exact match
// in the second.
std::optional<std::string> FindFileInFolders(const std::vector<std::string>& folders,
                                             std::string_view fileName) {
    if (fileName.empty())
        return std::nullopt;
    const std::string wanted = Lower(fileName);
    for (const std::string& folder : folders) {
        const std::string direct = (fs::path(folder) / std::string(fileName)).string();
        if (IsRegularFile(direct))
            return direct;
        std::error_code ec;
        fs::directory_iterator it(fs::path(folder), ec);
        std::size_t seen = 0;
        // Here the limit counts entries visited, whatever their names, which bounds the scan of a
        // huge folder.
        for (; !ec && it != fs::directory_iterator() && seen < kMaxFolderEntries; it.increment(ec), ++seen) {
            if (Lower(it->path().filename().string()) == wanted && IsRegularFile(it->path().string()))
                return it->path().string();
        }
    }
    return std::nullopt;
}

// An empty driver path falls through both steps: it is no regular file, and its empty file name
// ends the search at once.
std::optional<std::string> ResolveDriverFile(const std::string& driverPath,
                                             const std::vector<std::string>& driverFolders) {
    if (IsRegularFile(driverPath))
        return driverPath;
    return FindFileInFolders(driverFolders, FileName(driverPath));
}

namespace {

struct KeptDevice {
    FileStamp config, media;
    std::shared_ptr<const PlotDevice> device;
};

// Devices read, by configuration path and description folders.
std::map<std::pair<std::string, std::vector<std::string>>, KeptDevice>& KeptDevices() {
    // Created on first use and shared by later calls. The folder list is part of the key, order
    // included, because the same configuration can find another media file through other folders.
    static std::map<std::pair<std::string, std::vector<std::string>>, KeptDevice> kept;
    return kept;
}
constexpr std::size_t kMaxKeptDevices = 64;

// Reads without looking at the kept devices. Only an unreadable configuration, or one with neither
// usable media nor a default medium, gives an error; a media problem alone is recorded in
// mediaNote.
PlotDeviceResult ReadPlotDevice(const std::string& configPath, const std::vector<std::string>& descFolders) {
    PlotDeviceResult result;
    PlotterConfigResult loaded = LoadPlotterConfig(configPath);
    if (!loaded.config) {
        result.error = loaded.error;
        return result;
    }
    PlotDevice device;
    device.name = FileName(configPath);
    device.configPath = configPath;
    device.config = std::move(*loaded.config);
    // Decides the unit of the sizes in the media file, which is passed down to each Medium. A
    // configuration without a kind is taken as millimetres.
    const bool pixels = device.config.kind && IsRasterKind(*device.config.kind);

    std::optional<std::string> mediaPath;
    if (IsRegularFile(device.config.modelPath))
        mediaPath = device.config.modelPath;
    else
        mediaPath = FindFileInFolders(descFolders, FileName(device.config.modelPath));
    if (mediaPath) {
        MediaResult media = LoadMediaFile(*mediaPath, pixels);
        if (media.media) {
            device.media = std::move(*media.media);
            device.mediaPath = *mediaPath;
        } else {
            device.mediaNote = media.error;
        }
    } else {
        device.mediaNote = "media file not found: " + device.config.modelPath;
    }
    // Empty both when no media file was found and when it could not be used, since a successful
    // load gives at least one medium. mediaNote already tells which, and is quoted in the error.
    if (device.media.empty()) {
        if (!device.config.defaultMedium) {
            result.error = configPath + ": no media file and no default medium (" + device.mediaNote + ")";
            return result;
        }
        device.media.push_back(*device.config.defaultMedium);
    }
    result.device = std::make_shared<const PlotDevice>(std::move(device));
    return result;
}

} // namespace

PlotDeviceResult LoadPlotDevice(const std::string& configPath, const std::vector<std::string>& descFolders) {
    auto& kept = KeptDevices();
    const auto key = std::make_pair(configPath, descFolders);
    const FileStamp config = StampOf(configPath);
    // The media file is stamped at the path found last time, so a hit costs two stat calls and no
    // folder search. A deleted file has a stamp with exists false, which differs from the stored
    // one and forces a new read.
    if (const auto found = kept.find(key); found != kept.end() && found->second.config == config &&
                                           found->second.media == StampOf(found->second.device->mediaPath))
        return {found->second.device, {}};
    PlotDeviceResult result = ReadPlotDevice(configPath, descFolders);
    // A device on its default medium is not kept: its media file may turn up any time.
    if (!result.device || result.device->mediaPath.empty()) {
        // Drops an older entry of this key too, so a device that no longer loads with its media
        // file is not held on to.
        kept.erase(key);
        return result;
    }
    // Empties the whole map instead of choosing an entry to drop; the cost is only that devices
    // are read again when next asked for.
    if (kept.size() >= kMaxKeptDevices)
        kept.clear();
    // The configuration was stamped before it was read: one written meanwhile is read again.
    kept[key] = {config, StampOf(result.device->mediaPath), result.device};
    return result;
}

std::string NoSuchDevice(std::string_view name) {
    return "没有名为“" + std::string(name) + "”的打印设备。";
}

PlotDeviceResult LoadPrinterDevice(std::string_view name, PrinterSource& source) {
    PlotDeviceResult result;
    const std::string wanted = Lower(name);
    std::string listed;
    for (const std::string& printer : source.Printers())
        if (Lower(printer) == wanted) {
            // Takes the source's own spelling, which the question for papers and the device name
            // then use.
            listed = printer;
            break;
        }
    // Also covers a printer listed with an empty name, which is treated as not found.
    if (listed.empty()) {
        result.error = NoSuchDevice(name);
        return result;
    }
    const PrinterPapers papers = source.Papers(listed);
    std::vector<Medium> media = PrinterMedia(papers);
    if (media.empty()) {
        result.error = "打印机“" + listed + "”没有可用的图纸" +
                       (papers.error.empty() ? std::string() : "（" + papers.error + "）") + "。";
        return result;
    }
    PlotDevice device;
    device.name = listed;
    device.printer = true;
    device.config.kind = OutputKind::Plt;
    device.config.localizedModelName = CString::FromUtf8(listed).Utf16();
    // Must come before the next line, which moves the media away. Configuration and media path
    // stay empty for a printer.
    device.config.defaultMedium = media.front();
    device.media = std::move(media);
    result.device = std::make_shared<const PlotDevice>(std::move(device));
    return result;
}

} // namespace host::plot
