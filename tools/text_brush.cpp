/*
 * Reads text from one object and writes it into others, choosing the path by entity class in
 * Read_Source_Text and Write_Target. Callers hand the writers two forms of the source, and the
 * kind of target decides which is used: multiline targets take the one with paragraph breaks, the
 * others the single-line one. A block reference has no text of its own here, so its attributes are
 * found through the cursor, which takes one input event per call. When appending, a writer reads
 * the old value, adds a separator and then the source; otherwise it starts from an empty string.
 */
#include "tools/text_brush.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/ed/key_watcher.h"
#include "host/ed/prompts.h"
#include "ranges/field_texts.h"
#include "ranges/mtext_codes.h"
#include "shell/entity_texts.h"
#include "shell/extents.h"
#include "shell/string_utils.h"
#include "tools/attribute_brush.h"

#include <memory>

namespace {

const CString kParagraph(L"\\P");

// The comparison is case-sensitive, as it must be for "\P": in multiline text a lower-case "\p" is
// a different code.
bool Ends_With(const CString& text, const CString& ending) {
    return text.GetLength() >= ending.GetLength() && text.Right(ending.GetLength()) == ending;
}

// The raw contents of a multiline attribute's text.
CString Multiline_Attribute_Contents(const AcDbAttribute* attribute) {
    // getMTextAttribute hands over a new object, which the unique_ptr deletes once the contents
    // have been read.
    const std::unique_ptr<AcDbMText> mtext(attribute->getMTextAttribute());
    return Get_MText_Contents(mtext.get()).value_or(CString());
}

void Write_Attribute(AcDbAttribute* attribute, const CString& multi_line, const CString& single_line,
                     bool append) {
    if (attribute->isMTextAttribute()) {
        // The old contents are read raw, so their format codes survive an append.
        CString contents = append ? Multiline_Attribute_Contents(attribute) : CString();
        if (append)
            Add_Paragraph_Separator(contents);
        attribute->setTextString(contents + multi_line);
        // Comes after setTextString so that the update works with the new string.
        attribute->updateMTextAttribute();
        return;
    }
    CString text = append ? Get_Text_String(attribute).value_or(CString()) : CString();
    if (append)
        Add_Blank_Separator(text);
    attribute->setTextString(text + single_line);
}

} // namespace

// An empty text stays empty, so the first append gets no leading blank: "" and "B2" give "B2",
// while "A1" and "A1 " both give "A1 B2".
void Add_Blank_Separator(CString& text) {
    if (!text.IsEmpty() && text.GetAt(text.GetLength() - 1) != L' ')
        text += L' ';
}

void Add_Paragraph_Separator(CString& contents) {
    if (!contents.IsEmpty() && !Ends_With(contents, kParagraph) &&
        contents.GetAt(contents.GetLength() - 1) != L'\n')
        contents += kParagraph;
}

CString Single_Line_Form(const CString& source) {
    CString single = source;
    single.Replace(kParagraph, CString(L" "));
    single.Replace(L'\n', L' ');
    // Trimming comes last so that breaks at either end vanish too. Breaks in a row inside the text
    // each leave a blank: "Room\P\P12\P" becomes "Room  12" with two blanks.
    Trim_Spaces(single);
    return single;
}

CString Source_Preview(const CString& single_line) {
    return single_line.GetLength() > 4 ? single_line.Left(4) + L"..." : single_line;
}

bool Is_Usable_Source(const CString& text) {
    // The blanks are removed from a copy; the caller's source keeps its own.
    CString without_blanks = text;
    Remove_Spaces(without_blanks);
    return !without_blanks.IsEmpty();
}

std::optional<CString> Attdef_Tag(const AcDbAttributeDefinition* definition) {
    // A null tag pointer counts as no tag. Both callers in this file turn that into an empty
    // string.
    if (definition == nullptr || definition->tagConst() == nullptr)
        return std::nullopt;
    return CString(definition->tagConst());
}

std::optional<AcGePoint2d> Cursor_Position() {
    int type = 0;
    resbuf event{};
    // With tracking on, type 3 is a picked point and type 5 a cursor movement. The restype test
    // guards the read of the union below, which holds a point only for RT3DPOINT. The event is
    // used up, so a second call waits for another one.
    if (acedGrRead(1, &type, &event) != RTNORM || (type != 3 && type != 5) || event.restype != RT3DPOINT)
        return std::nullopt;
    return AcGePoint2d(event.resval.rpoint[0], event.resval.rpoint[1]);
}

bool Attribute_Under(const AcDbAttribute* attribute, const AcGePoint2d& position) {
    AcDbExtents extents;
    // The order matters: the extents are filled by the second test and may be read by the third
    // only when that one succeeded.
    return Is_Attribute_Usable(attribute) && Attribute_Extents(attribute, extents) &&
           Point_In_Extents(position, extents);
}

CString Attribute_Source_Text(const AcDbAttribute* attribute) {
    if (!attribute->isMTextAttribute())
        return Get_Text_String(attribute).value_or(CString());
    CString contents = Multiline_Attribute_Contents(attribute);
    // Codes are stripped because the text may end up in a single-line target, which would show
    // them as plain characters.
    Strip_MText_Codes(contents);
    return contents;
}

CString Attribute_Text_Under(const AcDbBlockReference* reference, const AcGePoint2d& position) {
    const std::unique_ptr<AcDbObjectIterator> walk(reference->attributeIterator());
    for (walk->start(); !walk->done(); walk->step()) {
        // The pointer object closes the attribute at the end of each pass, also on `continue` and
        // on return.
        AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForRead);
        if (attribute.openStatus() != Acad::eOk || !Attribute_Under(attribute.object(), position))
            continue;
        const CString text = Attribute_Source_Text(attribute.object());
        // An attribute with an empty text does not hide another one at the same spot, as the walk
        // goes on. One that holds only blanks does end it.
        if (!text.IsEmpty())
            return text;
    }
    return CString();
}

CString Attribute_Text_Under_Cursor(const AcDbBlockReference* reference) {
    const std::optional<AcGePoint2d> cursor = Cursor_Position();
    return cursor ? Attribute_Text_Under(reference, *cursor) : CString();
}

CString Read_Source_Text(const AcDbEntity* entity) {
    // Has to come before the general text reading: an attribute definition is also an AcDbText,
    // and here its tag is wanted, not its text string.
    if (const auto* definition = AcDbAttributeDefinition::cast(entity))
        return Attdef_Tag(definition).value_or(CString());
    if (const auto* reference = AcDbBlockReference::cast(entity))
        return Attribute_Text_Under_Cursor(reference);
    CString text;
    CString second;
    const int kind = Toolkit_Entity_Texts::Read_Entity_Text(entity, text, second);
    // Only these two kinds have format codes stripped; the text of other kinds is returned as it
    // was read.
    if (kind == kText_Multiline || kind == kText_Custom_Multiline)
        Strip_MText_Codes(text);
    return text;
}

void Write_Attributes_Under(const AcDbBlockReference* reference, const AcGePoint2d& position,
                            const CString& multi_line, const CString& single_line, bool append) {
    const std::unique_ptr<AcDbObjectIterator> walk(reference->attributeIterator());
    for (walk->start(); !walk->done(); walk->step()) {
        // Attributes are objects of their own, opened one by one, which is why a const reference
        // is enough. Unlike reading, writing does not stop at the first match.
        AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForWrite);
        if (attribute.openStatus() == Acad::eOk && Attribute_Under(attribute.object(), position))
            Write_Attribute(attribute.object(), multi_line, single_line, append);
    }
}

void Write_Attributes_Under_Cursor(const AcDbBlockReference* reference, const CString& multi_line,
                                   const CString& single_line, bool append) {
    // The position is read once and used for all attributes; without a point nothing is written.
    if (const std::optional<AcGePoint2d> cursor = Cursor_Position())
        Write_Attributes_Under(reference, *cursor, multi_line, single_line, append);
}

void Write_Attdef_Tag(AcDbAttributeDefinition* definition, const CString& text, bool append) {
    // The old tag is read only for an append, since setTag replaces the whole tag.
    CString tag = append ? Attdef_Tag(definition).value_or(CString()) : CString();
    if (append)
        Add_Blank_Separator(tag);
    definition->setTag(tag + text);
}

void Write_Text_Target(AcDbText* text, const CString& source, bool append) {
    CString value = append ? Get_Text_String(text).value_or(CString()) : CString();
    if (append)
        Add_Blank_Separator(value);
    text->setTextString(value + source);
}

// The separator is a paragraph break, so appended text starts on a new line: "A" and "B" give
// "A\PB".
void Write_MText_Target(AcDbMText* mtext, const CString& source, bool append) {
    CString contents = append ? Get_MText_Contents(mtext).value_or(CString()) : CString();
    if (append)
        Add_Paragraph_Separator(contents);
    mtext->setContents(contents + source);
}

void Write_Target(AcDbEntity* entity, const CString& multi_line, const CString& single_line, bool append) {
    // The attribute definition is tested before AcDbText, its base class; the other way round its
    // text string would be overwritten instead of its tag.
    if (auto* definition = AcDbAttributeDefinition::cast(entity))
        Write_Attdef_Tag(definition, single_line, append);
    else if (const auto* reference = AcDbBlockReference::cast(entity))
        Write_Attributes_Under_Cursor(reference, multi_line, single_line, append);
    else if (auto* text = AcDbText::cast(entity))
        Write_Text_Target(text, single_line, append);
    else if (auto* mtext = AcDbMText::cast(entity))
        Write_MText_Target(mtext, multi_line, append);
}

bool Tab_Key_Down() {
    // The top bit of the result tells that the key is down; the low bit, which an earlier press
    // can leave set, is masked out.
    return (GetAsyncKeyState(VK_TAB) & 0x8000) != 0;
}
