// The PDF add-in, loaded with NETLOAD: the commands Z_PDF_Merge and Z_PDF_Rotate take their job
// from a record in the working drawing's named objects dictionary (a dictionary holding an xrecord
// of the same name) and do it with qpdf before they return.
//   "Merge_Infor":     90 page count N, 1 target path, then N pairs of 1 page path, 1 page title
//   "PDF_Rotate_Flag": 90 angle, 1 file path

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/xrecord.h"
#include "host/ed/aced.h"
#include "host/helpers/merge_list.h"
#include "host/helpers/pdf_merge.h"

#include <string>
#include <vector>

namespace {

constexpr const ACHAR* kGroup = L"HALVET_PDF";

// Owns a chain handed out by an xrecord.
struct Chain {
    resbuf* head = nullptr;
    ~Chain() { acutRelRb(head); }
};

// The chain of the record `name`; false when the drawing has no such record.
bool ReadRecord(const ACHAR* name, Chain& chain) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbObjectId dictionaryId;
    const bool hasDictionary = named->getAt(name, dictionaryId) == Acad::eOk;
    named->close();
    if (!hasDictionary)
        return false;
    AcDbObjectPointer<AcDbDictionary> dictionary(dictionaryId, AcDb::kForRead);
    AcDbObjectId recordId;
    if (dictionary.openStatus() != Acad::eOk || dictionary->getAt(name, recordId) != Acad::eOk)
        return false;
    AcDbObjectPointer<AcDbXrecord> record(recordId, AcDb::kForRead);
    return record.openStatus() == Acad::eOk && record->rbChain(&chain.head) == Acad::eOk;
}

bool ReadInt(const resbuf*& item, int& value) {
    if (item == nullptr || item->restype != 90)
        return false;
    value = item->resval.rlong;
    item = item->rbnext;
    return true;
}

bool ReadText(const resbuf*& item, std::string& value) {
    if (item == nullptr || item->restype != 1 || item->resval.rstring == nullptr)
        return false;
    value = CString(item->resval.rstring).ToUtf8();
    item = item->rbnext;
    return true;
}

void Report(const char* what, const std::string& detail) {
    acutPrintf(L"\n%s: %s", CString::FromUtf8(what).GetString(), CString::FromUtf8(detail).GetString());
}

void MergeCommand() {
    Chain chain;
    if (!ReadRecord(L"Merge_Infor", chain)) {
        acutPrintf(L"\n图纸中没有合并记录 Merge_Infor。");
        return;
    }
    const resbuf* item = chain.head;
    int count = 0;
    std::string target;
    std::vector<host::helpers::MergePage> pages;
    bool ok = ReadInt(item, count) && count >= 1 && count <= host::helpers::kMaxMergePages &&
              ReadText(item, target);
    for (int k = 0; ok && k < count; ++k) {
        host::helpers::MergePage page;
        ok = ReadText(item, page.path) && ReadText(item, page.title);
        pages.push_back(std::move(page));
    }
    if (!ok) {
        acutPrintf(L"\n合并记录 Merge_Infor 不完整。");
        return;
    }
    std::string error;
    if (!host::helpers::MergePdfPages(target, pages, error))
        Report("PDF合并失败", error);
}

void RotateCommand() {
    Chain chain;
    if (!ReadRecord(L"PDF_Rotate_Flag", chain)) {
        acutPrintf(L"\n图纸中没有旋转记录 PDF_Rotate_Flag。");
        return;
    }
    const resbuf* item = chain.head;
    int angle = 0;
    std::string path;
    if (!ReadInt(item, angle) || !ReadText(item, path) || angle % 90 != 0) {
        acutPrintf(L"\n旋转记录 PDF_Rotate_Flag 不完整。");
        return;
    }
    std::string error;
    if (!host::helpers::RotatePdfPages(path, angle, error))
        Report("PDF旋转失败", error);
}

AcEdCommandStack* Commands() {
    return AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
}

} // namespace

ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    if (msg == AcRx::kInitAppMsg) {
        acrxDynamicLinker->registerAppMDIAware(pkt);
        Commands()->addCommand(kGroup, L"Z_PDF_Merge", L"Z_PDF_Merge", ACRX_CMD_MODAL, MergeCommand);
        Commands()->addCommand(kGroup, L"Z_PDF_Rotate", L"Z_PDF_Rotate", ACRX_CMD_MODAL, RotateCommand);
    } else if (msg == AcRx::kUnloadAppMsg) {
        Commands()->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}

ACRX_DEFINE_API_VERSION()
