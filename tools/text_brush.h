#pragma once
// The text brush's work: the text of a source object (a text, a multiline text, an attribute
// definition's tag, or the attribute of a block reference under the cursor), its single-line form
// and cursor preview, and writing it into a target, replacing the target's text or appending to it
// with a separator. "\P" below is the two characters backslash and P, the paragraph break of
// multiline texts.

#include "host/base/cstring.h"
#include "host/ge/point2d.h"

#include <optional>

class AcDbAttribute;
class AcDbAttributeDefinition;
class AcDbBlockReference;
class AcDbEntity;
class AcDbMText;
class AcDbText;

// One blank at the end of a text that is not empty and does not end with one.
void Add_Blank_Separator(CString& text);
// "\P" at the end of contents that are not empty and end neither with "\P" nor with a line feed.
void Add_Paragraph_Separator(CString& contents);

// The source with every "\P" and line feed turned into one blank, trimmed of blanks.
CString Single_Line_Form(const CString& source);
// The first 4 characters of the single-line form followed by "..." when it is longer, else all of it.
CString Source_Preview(const CString& single_line);
// A source counts when it holds more than blanks.
bool Is_Usable_Source(const CString& text);

// A copy of the definition's tag; none without a definition.
std::optional<CString> Attdef_Tag(const AcDbAttributeDefinition* definition);

// The cursor position (current UCS) of the next tracked input event; none when the next event is
// not a point (a key, a cancel, the end of the input).
std::optional<AcGePoint2d> Cursor_Position();
// Whether an attribute of a block reference takes part: usable (visible, on a layer neither off
// nor frozen when the command began) and its extents (UCS) hold the position.
bool Attribute_Under(const AcDbAttribute* attribute, const AcGePoint2d& position);
// The text an attribute gives: a multiline attribute its contents without format codes (paragraph
// breaks kept), a single-line attribute its text string.
CString Attribute_Source_Text(const AcDbAttribute* attribute);

// The text of the first attribute of the reference under the position whose text is not empty;
// empty for none.
CString Attribute_Text_Under(const AcDbBlockReference* reference, const AcGePoint2d& position);
// Attribute_Text_Under at the cursor position of the next tracked input event.
CString Attribute_Text_Under_Cursor(const AcDbBlockReference* reference);
// The source text of an object opened for read: an attribute definition's tag, the attribute under
// the cursor of a block reference, the text of a text, the contents of a multiline text without
// format codes (paragraph breaks kept), the joined texts of the custom texts; empty otherwise.
CString Read_Source_Text(const AcDbEntity* entity);

// Writes every attribute of the reference under the position that takes part: multiline
// attributes get the multi-line form, single-line ones the single-line form.
void Write_Attributes_Under(const AcDbBlockReference* reference, const AcGePoint2d& position,
                            const CString& multi_line, const CString& single_line, bool append);
void Write_Attributes_Under_Cursor(const AcDbBlockReference* reference, const CString& multi_line,
                                   const CString& single_line, bool append);
void Write_Attdef_Tag(AcDbAttributeDefinition* definition, const CString& text, bool append);
void Write_Text_Target(AcDbText* text, const CString& source, bool append);
void Write_MText_Target(AcDbMText* mtext, const CString& source, bool append);
// Writes an object opened for write by its kind (attribute definition, block reference, text,
// multiline text); other kinds are left alone.
void Write_Target(AcDbEntity* entity, const CString& multi_line, const CString& single_line, bool append);

// Whether the Tab key is held down now (a press released earlier does not count).
bool Tab_Key_Down();
