/*
 * Keeps each frame's plot choices in the working drawing and finds them again by the frame's two
 * corners. Both records are reached the same way: the named objects dictionary, a dictionary under
 * the record's name, then an xrecord under that same name. Reading fills parallel arrays in which
 * one index stands for one frame; writing puts out the batch's ranges, then whatever is left in
 * those arrays. A write replaces the whole record, so the same kind has to be read beforehand or
 * the entries of frames outside the batch are lost.
 */
#include "ranges/remembered_papers.h"

#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/db/xrecord.h"
#include "ranges/plot_range.h"
#include "shell/token_file.h"
#include "shell/xrecord_chain.h"

#include <algorithm>
#include <memory>

namespace {

// Entries read from one record at most: more than any drawing holds frames, fewer than a damaged
// count could ask for.
constexpr int Most_Entries = 1000000;

AcDbDatabase* Working_Database() {
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

const wchar_t* Record_Name(bool papers) {
    return papers ? Paper_Record_Name : Scale_Record_Name;
}

} // namespace

bool Frame_Paper_Store::Read_Papers() {
    return Read(true);
}

bool Frame_Paper_Store::Read_Scales() {
    return Read(false);
}

void Frame_Paper_Store::Write_Papers() {
    Write(true);
}

void Frame_Paper_Store::Write_Scales() {
    Write(false);
}

// The arrays are emptied before anything can fail, so a failed read leaves no entries of an
// earlier one. A papers read fills Copies and leaves Scales empty, a scales read does the reverse;
// the corners and paper names are filled by both.
bool Frame_Paper_Store::Read(bool papers) {
    Minimum_Corners.removeAll();
    Maximum_Corners.removeAll();
    Scales.removeAll();
    Copies.removeAll();
    Paper_Names.RemoveAll();
    AcDbDatabase* db = Working_Database();
    if (db == nullptr)
        return false;
    const wchar_t* name = Record_Name(papers);
    AcDbObjectId dictionary_id;
    {
        AcDbDictionary* named = nullptr;
        if (db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
            return false;
        const bool found = named->getAt(name, dictionary_id) == Acad::eOk;
        named->close();
        if (!found)
            return false;
    }
    AcDbObjectId record_id;
    {
        AcDbObjectPointer<AcDbDictionary> dictionary(dictionary_id, AcDb::kForRead);
        if (dictionary.openStatus() != Acad::eOk || dictionary->getAt(name, record_id) != Acad::eOk)
            return false;
    }
    AcDbObjectPointer<AcDbXrecord> record(record_id, AcDb::kForRead);
    resbuf* chain = nullptr;
    if (record.openStatus() != Acad::eOk || record->rbChain(&chain) != Acad::eOk)
        return false;
    // The cursor moves along the list while chain keeps its head, which is needed to release the
    // whole list at the end.
    const resbuf* item = chain;
    int count = 0;
    int version = 0;
    if (Resbuf_Read_Int(item, count) && Resbuf_Read_Int(item, version)) {
        // A negative count becomes 0. A count larger than the list is stopped by the first read
        // that fails.
        count = std::clamp(count, 0, Most_Entries);
        for (int i = 0; i < count; ++i) {
            double min_x = 0, min_y = 0, max_x = 0, max_y = 0, scale = 0;
            int copies = 0;
            CString paper;
            if (!Resbuf_Read_Real(item, min_x) || !Resbuf_Read_Real(item, min_y) ||
                !Resbuf_Read_Real(item, max_x) || !Resbuf_Read_Real(item, max_y))
                break;
            // The fifth value is an integer in the papers record and a real in the scales record.
            // A failed read ends the loop, but the complete entries before it stay.
            if (!(papers ? Resbuf_Read_Int(item, copies) : Resbuf_Read_Real(item, scale)) ||
                !Resbuf_Read_Text(item, paper))
                break;
            Unescape_Token(paper);
            // All six values have been taken by now, so skipping an entry keeps the cursor at the
            // start of the next. The negated comparison also rejects a scale that is not a number.
            if (papers ? paper.IsEmpty() : !(scale > 0.0))
                continue;
            Minimum_Corners.append(AcGePoint2d(min_x, min_y));
            Maximum_Corners.append(AcGePoint2d(max_x, max_y));
            if (papers)
                Copies.append(copies);
            else
                Scales.append(scale);
            Paper_Names.Add(paper);
        }
    }
    acutRelRb(chain);
    return Minimum_Corners.length() > 0;
}

int Frame_Paper_Store::Find_Entry(const Plot_Drawing1& range) const {
    const AcGePoint2d minimum(range.Min_X, range.Min_Y);
    const AcGePoint2d maximum(range.Max_X, range.Max_Y);
    for (int i = 0; i < std::min(Minimum_Corners.length(), Maximum_Corners.length()); ++i) {
        if (Minimum_Corners[i].isEqualTo(minimum) && Maximum_Corners[i].isEqualTo(maximum))
            return i;
    }
    return -1;
}

// Removes the first match from every array that reaches its index. The length checks matter
// because Scales or Copies is empty after a read of the other kind.
void Frame_Paper_Store::Drop_Entry(const Plot_Drawing1& range) {
    const int i = Find_Entry(range);
    if (i < 0)
        return;
    Minimum_Corners.removeAt(i);
    Maximum_Corners.removeAt(i);
    if (i < Scales.length())
        Scales.removeAt(i);
    if (i < Copies.length())
        Copies.removeAt(i);
    if (i < Paper_Names.GetSize())
        Paper_Names.RemoveAt(i);
}

void Frame_Paper_Store::Write(bool papers) {
    // Frames of the batch are written from their ranges further down, so their old entries go
    // first to avoid writing them twice. This changes the store itself, not a copy.
    if (Set != nullptr) {
        for (INT_PTR i = 0; i < Set->Kept_Ranges.GetSize(); ++i)
            Drop_Entry(*Set->Kept_Ranges[i]);
    }
    AcDbDatabase* db = Working_Database();
    if (db == nullptr)
        return;
    const wchar_t* name = Record_Name(papers);
    AcDbDictionary* named = nullptr;
    if (db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return;
    AcDbObjectId dictionary_id;
    if (named->getAt(name, dictionary_id) != Acad::eOk) {
        auto* dictionary = new AcDbDictionary;
        // Once added, the new dictionary belongs to the drawing and is only closed; it must be
        // closed here because it is opened again for writing below. A refused one is still ours to
        // delete.
        if (named->setAt(name, dictionary, dictionary_id) == Acad::eOk)
            dictionary->close();
        else
            delete dictionary;
    }
    named->close();
    AcDbObjectPointer<AcDbDictionary> dictionary(dictionary_id, AcDb::kForWrite);
    if (dictionary.openStatus() != Acad::eOk)
        return;

    const INT_PTR kept = Set != nullptr ? Set->Kept_Ranges.GetSize() : 0;
    // Counted after the drops: with 2 kept ranges and 4 entries read, one of which matched, the
    // record gets 2 + 3 = 5 entries.
    const int stored = std::min(Minimum_Corners.length(), Maximum_Corners.length());
    // The count leads the chain; every later item is linked after the tail.
    std::unique_ptr<resbuf, void (*)(resbuf*)> head(acutNewRb(90), [](resbuf* chain) { acutRelRb(chain); });
    head->resval.rlong = static_cast<Adesk::Int32>(std::min<INT_PTR>(kept + stored, 2147483647));
    resbuf* tail = head.get();
    Resbuf_Append_Int(tail, Frame_Paper_Record_Version);
    const auto append_entry = [&](double min_x, double min_y, double max_x, double max_y, int copies,
                                  double scale, const CString& paper) {
        Resbuf_Append_Real(tail, min_x);
        Resbuf_Append_Real(tail, min_y);
        Resbuf_Append_Real(tail, max_x);
        Resbuf_Append_Real(tail, max_y);
        if (papers)
            Resbuf_Append_Int(tail, copies);
        else
            Resbuf_Append_Real(tail, scale);
        Resbuf_Append_Text(tail, Escape_Token(paper));
    };
    for (INT_PTR i = 0; i < kept; ++i) {
        const Plot_Drawing1& range = *Set->Kept_Ranges[i];
        append_entry(range.Min_X, range.Min_Y, range.Max_X, range.Max_Y, range.Copies, range.Plot_Scale,
                     range.Paper_Name);
    }
    for (int i = 0; i < stored; ++i) {
        // An array that is too short gives 1 copy, scale 0.0 or an empty paper name. Entries with
        // that scale or that name are skipped when their record is read again.
        append_entry(Minimum_Corners[i].x, Minimum_Corners[i].y, Maximum_Corners[i].x, Maximum_Corners[i].y,
                     i < Copies.length() ? Copies[i] : 1, i < Scales.length() ? Scales[i] : 0.0,
                     i < Paper_Names.GetSize() ? Paper_Names[i] : CString());
    }
    AcDbObjectId record_id;
    AcDbObjectPointer<AcDbXrecord> record;
    if (dictionary->getAt(name, record_id) == Acad::eOk &&
        record.open(record_id, AcDb::kForWrite) == Acad::eOk) {
        record->setFromRbChain(*head);
    } else {
        // Also reached when the existing record cannot be opened for writing. The dictionary owns
        // the new record only after setAt succeeds, hence the close in one case and the delete in
        // the other.
        auto* fresh = new AcDbXrecord;
        if (fresh->setFromRbChain(*head) == Acad::eOk &&
            dictionary->setAt(name, fresh, record_id) == Acad::eOk)
            fresh->close();
        else
            delete fresh;
    }
}
