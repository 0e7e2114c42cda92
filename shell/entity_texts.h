#pragma once
// Reading the text of any kind of text entity, and writing attribute values by tag: part of the
// toolkit object.

#include "host/base/cstring.h"
#include "host/db/object_id.h"

#include <optional>

class AcDbBlockReference;
class AcDbEntity;
class AcDbText;

// Kinds of text entity that Read_Entity_Text answers.
enum Entity_Text_Kind {
    kText_None = 0,
    kText_Single = 1,
    kText_Multiline = 2,
    kText_Custom_Single = 3,
    kText_Custom_Multiline = 4
};

// A copy of a single-line text's (or attribute's) text string; none for no entity.
std::optional<CString> Get_Text_String(const AcDbText* text);
// The characters a text shows: its percent codes read by the host's one reader of text codes
// (%%c Ø, %%d °, %%p ±, %%% %, %%nnn the character of that number), the underline and overline
// switches %%u and %%o left out.
CString Shown_Text(const CString& text);

class Toolkit_Entity_Texts {
public:
    // The text of an open entity and its kind. Single-line texts and attributes give their text
    // string, multiline texts their contents with format codes; the custom texts "TCH_TEXT",
    // "IAEC_TEXT", "TCH_MTEXT" and "IAEC_MTEXT" the joined texts of their pieces without "^C"
    // (second output: the joined text before that removal, empty for the other kinds).
    static int Read_Entity_Text(const AcDbEntity* entity, CString& text, CString& second);
    static int Entity_Text(const AcDbEntity* entity, CString& text);
    // Joins the texts of the pieces the entity explodes into; the multiline kinds start a
    // paragraph ("\P") where a piece leaves the line of the previous one.
    static void Read_Exploded_Text(const AcDbEntity* entity, const CString& kind_name, CString& text,
                                   CString& second);
    // Sets the value of every attribute whose tag matches (without regard to case).
    static void Set_Attributes_By_Tag(const AcDbObjectIdArray& references, const CString& tag,
                                      const CString& value);
    static void Set_Block_Attributes(AcDbObjectId reference, const CString& tag, const CString& value);
    static void Set_Reference_Attributes(const AcDbBlockReference* reference, const CString& tag,
                                         const CString& value);
};
