#include "host/helpers/pdf_merge.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <memory>
#include <system_error>

namespace host::helpers {
namespace {

namespace fs = std::filesystem;

std::string TempPathFor(const std::string& target) {
    return target + ".part";
}

// Writes the document to a temporary file and renames it over `target`.
bool WriteReplacing(QPDF& pdf, const std::string& target, std::string& error) {
    const std::string temp = TempPathFor(target);
    try {
        QPDFWriter writer(pdf, temp.c_str());
        writer.setStaticID(false);
        writer.write();
    } catch (const std::exception& e) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        error = std::string("cannot write ") + target + ": " + e.what();
        return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = "cannot replace " + target;
        return false;
    }
    return true;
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
        QPDFPageDocumentHelper outPages(out);
        // The sources must live until the output is written: copied pages refer to their streams.
        std::vector<std::unique_ptr<QPDF>> sources;
        std::vector<std::pair<std::string, QPDFObjectHandle>> outline;
        for (const MergePage& page : pages) {
            if (!fs::is_regular_file(page.path)) {
                error = "missing page file " + page.path;
                return false;
            }
            auto source = std::make_unique<QPDF>();
            source->setSuppressWarnings(true);
            source->processFile(page.path.c_str());
            std::vector<QPDFPageObjectHelper> sourcePages = QPDFPageDocumentHelper(*source).getAllPages();
            if (sourcePages.empty()) {
                error = "no page in " + page.path;
                return false;
            }
            for (size_t i = 0; i < sourcePages.size(); ++i) {
                outPages.addPage(sourcePages[i], false);
                if (i == 0)
                    outline.emplace_back(page.title, outPages.getAllPages().back().getObjectHandle());
            }
            sources.push_back(std::move(source));
        }
        AddOutlines(out, outline);
        return WriteReplacing(out, target, error);
    } catch (const std::exception& e) {
        error = e.what();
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
        error = e.what();
        return false;
    }
}

} // namespace host::helpers
