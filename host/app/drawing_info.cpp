/*
 * Writes a text report of an open database to a stream, section by section. The layouts are read
 * once into a sorted list, which serves both the layout lines and the later counts of each
 * layout's entities and attributes; blocks, layers and text styles come from their tables, and the
 * named objects by recursion through dictionaries. The version alone is read from the file at the
 * given path, so path and database must belong together. Objects are held by scoped pointers, and
 * one that cannot be opened is passed over without ending the report.
 */
#include "host/app/drawing_info.h"

#include "host/base/cstring.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/dxf/unknown_object.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/db/prefetch.h"
#include "host/db/resbuf.h"
#include "host/db/text_style_table.h"
#include "host/db/xrecord.h"
#include "host/os/read_file.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace host::app {
namespace {

std::string Quoted(const ACHAR* text) {
    return '"' + CString(text).ToUtf8() + '"';
}

// 17 significant digits (as %.17g: enough to read back the same double), in the C locale.
std::string Number(double value) {
    // The longest result has a sign, 17 digits, a point and an exponent such as "e-308", 24
    // characters in all, so the buffer suffices and the error code is not looked at.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17).ptr;
    return std::string(buffer, end);
}

// The carriage return counts as blank because getline splits at the line feed alone and leaves it
// on each line of a CRLF file.
std::string Trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// The bytes of a drawing's start searched for its version: far more than its first 2000 lines take.
constexpr std::size_t kVersionSearchBytes = std::size_t{4} << 20;

// The $ACADVER value of the file's header ("AC1018"), looked for in its first lines; the database
// does not keep the version it was read from.
std::string FileVersion(const std::string& path) {
    std::string start;
    host::os::ReadFileStart(path, kVersionSearchBytes, start);
    std::istringstream in(std::move(start));
    std::string line;
    // A DXF header variable takes three lines here: "$ACADVER", the group code "1", then the
    // value. When nothing could be read the loop ends at once and the answer is "unknown".
    for (int lines = 0; lines < 2000 && std::getline(in, line); ++lines) {
        if (Trimmed(line) != "$ACADVER")
            continue;
        std::string code, value;
        if (std::getline(in, code) && Trimmed(code) == "1" && std::getline(in, value))
            return Trimmed(value);
        // The variable was found but is not followed by a text value; the search ends rather than
        // take a later match.
        break;
    }
    return "unknown";
}

// Holds no open object: the block is kept as an id, which BlockName and DescribeSpace open when
// they need it.
struct Layout {
    std::string name; // quoted
    int tabOrder = 0;
    AcDbObjectId block;
};

// The layouts in tab order.
std::vector<Layout> Layouts(AcDbDatabase& db) {
    std::vector<Layout> layouts;
    AcDbObjectPointer<AcDbDictionary> dictionary(db.layoutDictionaryId());
    if (dictionary.openStatus() != Acad::eOk)
        return layouts;
    std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
    for (; !it->done(); it->next()) {
        AcDbObjectPointer<AcDbLayout> layout(it->objectId());
        if (layout.openStatus() != Acad::eOk)
            continue;
        const ACHAR* name = nullptr;
        layout->getLayoutName(name);
        // The name is copied into a string of its own while the layout is still open, as the
        // pointer comes from the layout.
        layouts.push_back({Quoted(name), layout->getTabOrder(), layout->getBlockTableRecordId()});
    }
    // Layouts with the same tab order stay in the order the dictionary gave them, so the report
    // does not vary between runs.
    std::stable_sort(layouts.begin(), layouts.end(),
                     [](const Layout& a, const Layout& b) { return a.tabOrder < b.tabOrder; });
    return layouts;
}

std::string BlockName(AcDbObjectId id) {
    AcDbObjectPointer<AcDbBlockTableRecord> block(id);
    const ACHAR* name = nullptr;
    // Empty quotes stand in for a block that cannot be opened or named, so that the layout's line
    // keeps all its fields.
    if (block.openStatus() != Acad::eOk || block->getName(name) != Acad::eOk)
        return "\"\"";
    return Quoted(name);
}

void DescribeLayouts(const std::vector<Layout>& layouts, std::ostream& out) {
    for (const Layout& layout : layouts)
        out << "layout " << layout.name << " tab " << layout.tabOrder << " block " << BlockName(layout.block)
            << "\n";
}

void DescribeBlocks(AcDbDatabase& db, std::ostream& out) {
    AcDbObjectPointer<AcDbBlockTable> table(db.blockTableId());
    if (table.openStatus() != Acad::eOk)
        return;
    for (const AcDbObjectId id : table->recordIds()) {
        AcDbObjectPointer<AcDbBlockTableRecord> block(id);
        if (block.openStatus() != Acad::eOk)
            continue;
        AcDbBlockTableRecordIterator* raw = nullptr;
        block->newIterator(raw);
        // newIterator hands out a raw pointer; it is owned from here on, so the iterator is freed
        // on each pass of the loop.
        std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
        int count = 0;
        for (; !it->done(); it->step())
            ++count;
        const ACHAR* name = nullptr;
        block->getName(name);
        out << "block " << Quoted(name) << " entities " << count << (block->isLayout() ? " layout" : "")
            << (block->isAnonymous() ? " anonymous" : "") << "\n";
    }
}

void DescribeLayers(AcDbDatabase& db, std::ostream& out) {
    AcDbObjectPointer<AcDbLayerTable> table(db.layerTableId());
    if (table.openStatus() != Acad::eOk)
        return;
    for (const AcDbObjectId id : table->recordIds()) {
        AcDbObjectPointer<AcDbLayerTableRecord> layer(id);
        if (layer.openStatus() != Acad::eOk)
            continue;
        const ACHAR* name = nullptr;
        layer->getName(name);
        // Each state is written either way, "on" as well as "off", so a layer's line has the same
        // fields whatever its state; the block lines add their marks only when they apply.
        out << "layer " << Quoted(name) << " colour " << layer->color().colorIndex()
            << (layer->isOff() ? " off" : " on") << (layer->isFrozen() ? " frozen" : " thawed")
            << (layer->isLocked() ? " locked" : " unlocked") << "\n";
    }
}

void DescribeTextStyles(AcDbDatabase& db, std::ostream& out) {
    AcDbObjectPointer<AcDbTextStyleTable> table(db.textStyleTableId());
    if (table.openStatus() != Acad::eOk)
        return;
    for (const AcDbObjectId id : table->recordIds()) {
        AcDbObjectPointer<AcDbTextStyleTableRecord> style(id);
        if (style.openStatus() != Acad::eOk)
            continue;
        const ACHAR* name = nullptr;
        const ACHAR* font = nullptr;
        const ACHAR* bigFont = nullptr;
        style->getName(name);
        style->fileName(font);
        style->bigFontFileName(bigFont);
        out << "style " << Quoted(name) << " font " << Quoted(font) << " bigfont " << Quoted(bigFont) << "\n";
    }
}

// A count of zero means the entry was just made by the map's operator[] and has no first value
// yet; both CountAttributes and the merge in DescribeSpace rely on it.
struct TagCount {
    int count = 0;
    std::size_t firstSeen = 0; // the place of its first attribute among all counted
    std::string firstValue;    // quoted
};

// Counts by tag as the attributes keep it: no text is converted for an attribute but the first of
// its tag.
using TagCounts = std::unordered_map<std::u16string, TagCount>;

// Adds the attributes of a block reference to the counts by tag.
void CountAttributes(const AcDbBlockReference& reference, TagCounts& tags, std::size_t& seen) {
    std::unique_ptr<AcDbObjectIterator> it(reference.attributeIterator());
    for (; !it->done(); it->step()) {
        AcDbObjectPointer<AcDbAttribute> attribute(it->objectId());
        if (attribute.openStatus() != Acad::eOk)
            continue;
        TagCount& tag = tags[attribute->tagString().Utf16()];
        // The old count is tested, so only a tag's first attribute sets the value. With tags A, B,
        // A from zero, A ends with count 2 and place 0, B with count 1 and place 1, and seen is 3.
        if (tag.count++ == 0) {
            tag.firstSeen = seen;
            tag.firstValue = Quoted(attribute->textStringConst());
        }
        // The caller keeps this number across all block references of a layout, so places do not
        // repeat and can be compared between tags.
        ++seen;
    }
}

// Entities of a layout's block by DXF name, then the attributes of its block references by tag.
void DescribeSpace(const Layout& layout, std::ostream& out) {
    AcDbObjectPointer<AcDbBlockTableRecord> block(layout.block);
    if (block.openStatus() != Acad::eOk)
        return;
    // Counted by class, then named: a name is made once per class, not once per entity.
    std::unordered_map<const AcRxClass*, int> classes;
    TagCounts counts;
    std::size_t seen = 0;
    // Looked at in place: nothing else has the entities open.
    const std::vector<AcDbObjectId>& ids = block->entityIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        host::PrefetchAhead(ids, i);
        // Erased ids are ruled out before their object is looked up; objects that are not entities
        // drop out through the cast.
        const AcDbEntity* entity = ids[i].isErased() ? nullptr : AcDbEntity::cast(host::ObjectOf(ids[i]));
        if (entity == nullptr)
            continue;
        ++classes[entity->isA()];
        if (const AcDbBlockReference* reference = AcDbBlockReference::cast(entity))
            CountAttributes(*reference, counts, seen);
    }
    std::map<std::string, int> kinds;
    // Added, not assigned, because two classes may share a DXF name: counts of 3 and 2 under one
    // name make 5. The ordered map also sorts the lines by name, which the hash map would not.
    for (const auto& [type, count] : classes)
        kinds[CString(type->dxfName()).ToUtf8()] += count;
    // Tags that read the same in UTF-8 (a lone surrogate) count as one, with the first value seen.
    std::map<std::string, TagCount> tags;
    for (const auto& [tag, counted] : counts) {
        TagCount& named = tags[Quoted(CString(tag).GetString())];
        // The hash map's order is arbitrary, so the lowest place decides which first value stays.
        // If a tag with count 2 and place 7 is met before its twin with count 1 and place 3, the
        // twin's value wins and the count is 3. The zero test is needed because a new entry's
        // place 0 would otherwise beat any other.
        if (named.count == 0 || counted.firstSeen < named.firstSeen) {
            named.firstSeen = counted.firstSeen;
            named.firstValue = counted.firstValue;
        }
        // Added after the test above, which needs to see the count as it was before this tag.
        named.count += counted.count;
    }
    for (const auto& [kind, count] : kinds)
        out << "entities " << layout.name << " " << kind << " " << count << "\n";
    for (const auto& [tag, counted] : tags)
        out << "attributes " << layout.name << " " << tag << " " << counted.count << " " << counted.firstValue
            << "\n";
}

// The DXF record name of an object; objects of types the host does not model keep the file's.
std::string DxfName(const AcDbObject& object) {
    if (const auto* unknown = host::dxf::UnknownObject::cast(&object))
        return unknown->dxfName();
    return CString(object.isA()->dxfName()).ToUtf8();
}

// The value is a union, so the kind derived from restype decides which member may be read. A new
// kind needs its own case here, or it is written as "?".
std::string ResbufValue(const resbuf& rb) {
    switch (host::RbKindOf(rb.restype)) {
    case RbKind::kText:
        return Quoted(rb.resval.rstring);
    case RbKind::kReal:
        return Number(rb.resval.rreal);
    case RbKind::kPoint:
        // The coordinates are joined by commas without blanks, so that a point stays one field of
        // the xrecord's line.
        return Number(rb.resval.rpoint[0]) + "," + Number(rb.resval.rpoint[1]) + "," +
               Number(rb.resval.rpoint[2]);
    case RbKind::kShort:
        return std::to_string(rb.resval.rint);
    case RbKind::kLong:
        return std::to_string(rb.resval.rlong);
    case RbKind::kInt64:
        return std::to_string(rb.resval.mnInt64);
    case RbKind::kBinary:
        // Binary data is given by its length alone; the bytes are not written.
        return "(" + std::to_string(rb.resval.rbinary.clen) + " bytes)";
    default:
        return "?";
    }
}

// Writes one line, such as xrecord "A/B" 1:"x" 70:3, each value after its group code. The path
// arrives already quoted. A record whose chain cannot be had leaves no line.
void DescribeXrecord(const AcDbXrecord& record, const std::string& path, std::ostream& out) {
    resbuf* chain = nullptr;
    if (record.rbChain(&chain) != Acad::eOk)
        return;
    out << "xrecord " << path;
    // Walks with a pointer of its own, because chain must still be the head when the whole list is
    // released below.
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        out << " " << rb->restype << ":" << ResbufValue(*rb);
    out << "\n";
    acutRelRb(chain);
}

// The entries of a dictionary, `depth` levels deep, with their class's DXF name; xrecords with data.
void DescribeDictionary(AcDbObjectId id, const std::string& prefix, int depth, std::ostream& out) {
    AcDbObjectPointer<AcDbDictionary> dictionary(id);
    if (dictionary.openStatus() != Acad::eOk)
        return;
    std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
    for (; !it->done(); it->next()) {
        const std::string name = prefix + CString(it->name()).ToUtf8();
        // The quoted path is for output only; the unquoted name is what the recursion extends,
        // giving "A/B" in one pair of quotes.
        const std::string path = '"' + name + '"';
        AcDbObjectPointer<AcDbObject> entry(it->objectId());
        if (entry.openStatus() != Acad::eOk)
            continue;
        out << "dictionary " << path << " " << DxfName(*entry) << "\n";
        if (const AcDbXrecord* record = AcDbXrecord::cast(entry.object()))
            DescribeXrecord(*record, path, out);
        else if (depth > 1 && AcDbDictionary::cast(entry.object()) != nullptr)
            DescribeDictionary(it->objectId(), name + "/", depth - 1, out);
    }
}

} // namespace

void DescribeDrawing(AcDbDatabase& db, const std::string& path, std::ostream& out) {
    out << "drawing \"" << path << "\"\n";
    out << "version " << FileVersion(path) << "\n";
    const std::vector<Layout> layouts = Layouts(db);
    DescribeLayouts(layouts, out);
    DescribeBlocks(db, out);
    DescribeLayers(db, out);
    DescribeTextStyles(db, out);
    for (const Layout& layout : layouts)
        DescribeSpace(layout, out);
    // With depth 2 the entries "A" and "A/B" are listed; a dictionary found at "A/B" gets its line
    // but is not entered.
    DescribeDictionary(db.namedObjectsDictionaryId(), "", 2, out);
}

} // namespace host::app
