// Deep copies: symbol table records and image definitions the copied entities refer to.

#include "host/db/deep_clone.h"

#include "host/db/dictionary.h"
#include "host/db/dim_style_table.h"
#include "host/db/dxf/group_codes.h"
#include "host/db/entities/raster_image.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/text_style_table.h"

#include <cwchar>
#include <memory>

namespace host {

// A record of the source's name already in the destination is used as it is; otherwise a new one
// is added and filled (after it is added, so that records it refers to may refer back to it).
template <class Record, class Fill>
AcDbObjectId DeepClone::record(AcDbObjectId sourceId, AcDbObjectId tableId, Fill fill) {
    // An id already in the map is answered at once, before the source record or the table is
    // looked at.
    if (const auto it = mMap.find(sourceId); it != mMap.end())
        return it->second;
    const auto* source = SourceOf<Record>(sourceId);
    auto* table = AcDbSymbolTable::cast(ObjectOf(tableId));
    // An id from a database other than mSource gives a null id, as do a source that is not a
    // Record and a missing table; callers have to expect null.
    if (source == nullptr || table == nullptr || sourceId.database() != &mSource)
        return AcDbObjectId();
    AcDbObjectId id;
    // The match is by name alone and nothing else is compared: a red source layer "Walls" maps to
    // the destination's "Walls" even when that one is blue. The fill step does not run, so the
    // destination's record stays unchanged.
    if (table->getAt(source->nameText().c_str(), id) == Acad::eOk) {
        mMap[sourceId] = id;
        return id;
    }
    // Until add succeeds this function owns the new record and must delete it on failure.
    // Afterwards it belongs to the database and is closed, not deleted.
    auto* copy = new Record();
    copy->setName(source->nameText().c_str());
    // The table comes from ObjectOf and was not opened for write, so the add runs under AsWriter.
    if (AsWriter(table, [&] { return table->add(id, copy); }) != Acad::eOk) {
        delete copy;
        return AcDbObjectId();
    }
    remember(sourceId, id);
    SetXrefFlags(*copy, XrefFlagsOf(*source));
    // The fill may come back into record() for another table, as a layer's does for its linetype,
    // while this copy is still open.
    fill(*source, *copy);
    copy->close();
    return id;
}

AcDbObjectId DeepClone::linetype(AcDbObjectId sourceId) {
    return record<AcDbLinetypeTableRecord>(sourceId, mDest.linetypeTableId(),
                                           [](const AcDbLinetypeTableRecord& s, AcDbLinetypeTableRecord& d) {
                                               const ACHAR* comments = nullptr;
                                               s.comments(comments);
                                               d.setComments(comments);
                                               d.setPatternLength(s.patternLength());
                                               d.setIsScaledToFit(s.isScaledToFit());
                                               // The number of dashes is set before the loop, which
                                               // then writes the lengths by index from 0 to
                                               // numDashes() - 1. With no dashes the loop sets
                                               // nothing.
                                               d.setNumDashes(s.numDashes());
                                               for (int i = 0; i < s.numDashes(); ++i)
                                                   d.setDashLengthAt(i, s.dashLengthAt(i));
                                           });
}

AcDbObjectId DeepClone::layer(AcDbObjectId sourceId) {
    return record<AcDbLayerTableRecord>(sourceId, mDest.layerTableId(),
                                        [this](const AcDbLayerTableRecord& s, AcDbLayerTableRecord& d) {
                                            d.setColor(s.color());
                                            d.setIsOff(s.isOff());
                                            d.setIsFrozen(s.isFrozen());
                                            d.setIsLocked(s.isLocked());
                                            d.setIsPlottable(s.isPlottable());
                                            d.setLineWeight(s.lineWeight());
                                            d.setTransparency(s.transparency());
                                            d.setDescription(s.description());
                                            // The source's id means nothing in the destination, so
                                            // the linetype is itself copied or matched and the
                                            // resulting id stored.
                                            d.setLinetypeObjectId(linetype(s.linetypeObjectId()));
                                        });
}

AcDbObjectId DeepClone::textStyle(AcDbObjectId sourceId) {
    return record<AcDbTextStyleTableRecord>(
        sourceId, mDest.textStyleTableId(),
        [](const AcDbTextStyleTableRecord& s, AcDbTextStyleTableRecord& d) {
            const ACHAR* name = nullptr;
            s.fileName(name);
            d.setFileName(name);
            // The same pointer variable serves both names, so the font file must be handed to the
            // copy before the big font's name overwrites it.
            s.bigFontFileName(name);
            d.setBigFontFileName(name);
            d.setTextSize(s.textSize());
            d.setXScale(s.xScale());
            d.setObliquingAngle(s.obliquingAngle());
            d.setPriorSize(s.priorSize());
            d.setIsShapeFile(s.isShapeFile());
            d.setIsVertical(s.isVertical());
            d.setFlagBits(s.flagBits());
            CString typeface;
            bool bold = false, italic = false;
            int charset = 0, pitch = 0;
            s.font(typeface, bold, italic, charset, pitch);
            d.setFont(typeface, bold, italic, charset, pitch);
        });
}

// Every variable comes along; those naming records (the text style, arrow blocks) are re-pointed.
AcDbObjectId DeepClone::dimStyle(AcDbObjectId sourceId) {
    return record<AcDbDimStyleTableRecord>(
        sourceId, mDest.dimStyleTableId(),
        [this](const AcDbDimStyleTableRecord& s, AcDbDimStyleTableRecord& d) {
            // This is a local list, so rewriting handles in it leaves the source style as it was.
            // Values of other kinds pass through unchanged.
            std::vector<std::pair<int, std::string>> variables = s.variables();
            for (auto& [code, value] : variables)
                if (dxf::KindOfCode(code) == dxf::ValueKind::Handle)
                    value = translateHandle(value);
            d.setVariables(std::move(variables));
        });
}

// The copy joins the destination's image dictionary under the source's entry name. An entry of that
// name for the same picture file is shared; one for another file leaves the copy a free name
// ("name_2" ...), so that no image shows another picture.
AcDbObjectId DeepClone::imageDefinition(AcDbObjectId sourceId) {
    // Image definitions live in a dictionary, not a symbol table, so record() cannot serve them,
    // but the same map keeps a second request from making a second copy.
    if (const auto it = mMap.find(sourceId); it != mMap.end())
        return it->second;
    const auto* source = SourceOf<AcDbRasterImageDef>(sourceId);
    if (source == nullptr || sourceId.database() != &mSource)
        return AcDbObjectId();
    // The name "image" remains when the source has no image dictionary or no entry for this id,
    // because nameAt leaves its argument alone when it fails.
    CString name(L"image");
    if (const auto* sourceDictionary =
            SourceOf<AcDbDictionary>(AcDbRasterImageDef::imageDictionary(&mSource)))
        sourceDictionary->nameAt(sourceId, name);
    AcDbObjectId dictionaryId;
    if (AcDbRasterImageDef::createImageDictionary(&mDest, dictionaryId) != Acad::eOk)
        return AcDbObjectId();
    auto* dictionary = AcDbDictionary::cast(ObjectOf(dictionaryId));
    if (dictionary == nullptr)
        return AcDbObjectId();
    CString key = name;
    // If "plan" is taken by another picture, the next keys tried are "plan_2" and "plan_3". Each
    // is built from the original name, so suffixes do not pile up. The loop ends at the first key
    // getAt does not find, which includes a key whose object is erased.
    for (int n = 2;; ++n) {
        AcDbObjectId existing;
        if (dictionary->getAt(key.GetString(), existing) != Acad::eOk)
            break;
        const auto* present = SourceOf<AcDbRasterImageDef>(existing);
        // An entry that is not an image definition counts as taken. The file names are compared
        // exactly, so "A.png" and "a.png" are different files here.
        if (present != nullptr && std::wcscmp(present->sourceFileName(), source->sourceFileName()) == 0) {
            mMap[sourceId] = existing;
            return existing;
        }
        key.Format(L"%s_%d", name.GetString(), n);
    }
    // The clone stays with the unique_ptr until the dictionary has accepted it, so the early
    // return below frees it.
    std::unique_ptr<AcRxObject> raw(source->clone());
    auto* copy = AcDbRasterImageDef::cast(raw.get());
    AcDbObjectId id;
    if (copy == nullptr ||
        AsWriter(dictionary, [&] { return dictionary->setAt(key.GetString(), copy, id); }) != Acad::eOk)
        return AcDbObjectId();
    // The database owns the copy from here on; without the release, returning would delete an
    // object the dictionary still refers to.
    raw.release();
    remember(sourceId, id);
    // The extension dictionary is copied separately, once the copy has its place and id in the
    // destination.
    copyExtensionDictionary(*source, *copy);
    copy->close();
    return id;
}

} // namespace host
