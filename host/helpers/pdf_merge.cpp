#include "host/helpers/pdf_merge.h"

#include "host/helpers/pooled_input.h"
#include "host/os/safe_file.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFCryptoProvider.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>

namespace host::helpers {
namespace {

namespace fs = std::filesystem;

// Objects nested deeper than this are never taken as equal to another.
constexpr int kMaxKeyDepth = 32;

// Writes the document through the host's safe write: a temporary file of a unique name beside the
// target, renamed over it once complete.
bool WriteReplacing(QPDF& pdf, const std::string& target, std::string& error) {
    host::os::SafeFile file(target);
    if (!file.Open()) {
        error = file.Message();
        return false;
    }
    try {
        QPDFWriter writer(pdf);
        writer.setOutputFile(target.c_str(), file.Stream(), false);
        writer.write();
    } catch (const std::exception& e) {
        // A write the disk refused says why in the safe write's words.
        error = file.Error() != host::os::SafeWriteError::None ? file.Message()
                                                               : "写入“" + target + "”时出错：" + e.what();
        return false;
    }
    if (!file.Commit()) {
        error = file.Message();
        return false;
    }
    return true;
}

std::string Sha256(const std::string& bytes) {
    auto crypto = QPDFCryptoProvider::getImpl();
    crypto->SHA2_init(256);
    crypto->SHA2_update(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    crypto->SHA2_finalize();
    return crypto->SHA2_digest();
}

// Keys that are equal for two objects exactly when their content is: indirect objects followed,
// streams by their dictionary and the digest of their raw bytes. Fonts and images that several
// merged files embed alike get one key, so one copy serves them all.
class ContentKeys {
public:
    std::string key(QPDFObjectHandle object, int depth = 0) {
        if (depth > kMaxKeyDepth)
            return "#" + std::to_string(mUnique++);
        if (object.isIndirect()) {
            const QPDFObjGen id = object.getObjGen();
            if (auto found = mKeys.find(id); found != mKeys.end())
                return found->second;
            mKeys[id] = "#" + std::to_string(mUnique++); // a cycle never matches another object
            std::string key = direct(object, depth);
            mKeys[id] = key;
            return key;
        }
        return direct(object, depth);
    }

private:
    std::string direct(QPDFObjectHandle object, int depth) {
        if (object.isStream()) {
            QPDFObjectHandle dict = object.getDict();
            std::shared_ptr<Buffer> raw = object.getRawStreamData();
            return "S" + key(dict, depth + 1) + ":" + std::to_string(raw->getSize()) + ":" +
                   Sha256(std::string(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize()));
        }
        if (object.isDictionary()) {
            std::string out = "<<";
            for (const std::string& name : object.getKeys()) {
                if (name == "/Length")
                    continue; // the stream's raw size stands for it
                out += name + " " + key(object.getKey(name), depth + 1) + " ";
            }
            return out + ">>";
        }
        if (object.isArray()) {
            std::string out = "[";
            for (QPDFObjectHandle& item : object.getArrayAsVector())
                out += key(item, depth + 1) + " ";
            return out + "]";
        }
        return object.unparse();
    }

    std::map<QPDFObjGen, std::string> mKeys;
    std::size_t mUnique = 0;
};

// Points the fonts and images of every resource dictionary (pages and the forms they draw) at one
// copy per content; the copies no longer referenced are not written.
void ShareEqualResources(QPDF& pdf) {
    ContentKeys keys;
    std::map<std::string, QPDFObjectHandle> kept;
    std::set<QPDFObjGen> visited;
    const auto share = [&](QPDFObjectHandle entries) {
        if (!entries.isDictionary())
            return;
        for (const std::string& name : entries.getKeys()) {
            QPDFObjectHandle entry = entries.getKey(name);
            if (!entry.isIndirect())
                continue;
            auto [at, added] = kept.try_emplace(keys.key(entry), entry);
            if (!added && at->second.getObjGen() != entry.getObjGen())
                entries.replaceKey(name, at->second);
        }
    };
    std::vector<QPDFObjectHandle> pending;
    for (QPDFObjectHandle page : pdf.getAllPages())
        pending.push_back(page.getKey("/Resources"));
    while (!pending.empty()) {
        QPDFObjectHandle resources = pending.back();
        pending.pop_back();
        if (!resources.isDictionary())
            continue;
        if (resources.isIndirect() && !visited.insert(resources.getObjGen()).second)
            continue;
        share(resources.getKey("/Font"));
        QPDFObjectHandle xobjects = resources.getKey("/XObject");
        if (!xobjects.isDictionary())
            continue;
        for (const std::string& name : xobjects.getKeys()) {
            QPDFObjectHandle xobject = xobjects.getKey(name);
            if (!xobject.isStream() || (xobject.isIndirect() && !visited.insert(xobject.getObjGen()).second))
                continue;
            if (xobject.getDict().getKey("/Subtype").isNameAndEquals("/Form"))
                pending.push_back(xobject.getDict().getKey("/Resources"));
        }
        share(xobjects);
    }
}

// The outline tree: one top-level entry per destination page, in order.
void AddOutlines(QPDF& pdf, const std::vector<std::pair<std::string, QPDFObjectHandle>>& entries) {
    if (entries.empty())
        return;
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    std::vector<QPDFObjectHandle> items;
    for (const auto& [title, page] : entries) {
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title));
        item.replaceKey("/Parent", outlines);
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        dest.appendItem(page);
        dest.appendItem(QPDFObjectHandle::newName("/Fit"));
        item.replaceKey("/Dest", dest);
        items.push_back(item);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            items[i].replaceKey("/Prev", items[i - 1]);
        if (i + 1 < items.size())
            items[i].replaceKey("/Next", items[i + 1]);
    }
    outlines.replaceKey("/First", items.front());
    outlines.replaceKey("/Last", items.back());
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(items.size())));
    QPDFObjectHandle root = pdf.getRoot();
    root.replaceKey("/Outlines", outlines);
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

} // namespace

bool MergePdfPages(const std::string& target, const std::vector<MergePage>& pages, std::string& error) {
    try {
        QPDF out;
        out.emptyPDF();
        // The sources must live until the output is written: copied pages refer to their streams.
        // Each holds its file open only while it is read, so any number of them fits the
        // process's open-file limit.
        std::vector<std::unique_ptr<QPDF>> sources;
        std::vector<std::pair<std::string, QPDFObjectHandle>> outline;
        for (const MergePage& page : pages) {
            if (!fs::is_regular_file(page.path)) {
                error = "找不到要合并的 PDF 文件“" + page.path + "”。";
                return false;
            }
            auto source = std::make_unique<QPDF>();
            source->setSuppressWarnings(true);
            source->processInputSource(OpenPooledInput(page.path));
            const std::vector<QPDFObjectHandle>& sourcePages = source->getAllPages();
            if (sourcePages.empty()) {
                error = "PDF 文件“" + page.path + "”中没有页面。";
                return false;
            }
            // Each page is copied once and appended; the copy is the page the outline points at.
            source->pushInheritedAttributesToPage();
            for (size_t i = 0; i < sourcePages.size(); ++i) {
                QPDFObjectHandle copied = out.copyForeignObject(sourcePages[i]);
                out.addPage(copied, false);
                if (i == 0)
                    outline.emplace_back(page.title, copied);
            }
            sources.push_back(std::move(source));
        }
        ShareEqualResources(out);
        AddOutlines(out, outline);
        return WriteReplacing(out, target, error);
    } catch (const std::exception& e) {
        error = "合并 PDF 时出错：" + std::string(e.what());
        return false;
    }
}

bool RotatePdfPages(const std::string& path, int angle, std::string& error) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str());
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
            page.rotatePage(angle, true);
        return WriteReplacing(pdf, path, error);
    } catch (const std::exception& e) {
        error = "旋转 PDF“" + path + "”时出错：" + std::string(e.what());
        return false;
    }
}

} // namespace host::helpers
