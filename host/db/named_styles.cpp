/*
 * Defines the class registration and the two setters of three style classes through one macro.
 * Both setters call assertWriteEnabled before they touch a field, because the undo record must
 * copy the old value. A name must not be empty, while a description may be cleared.
 */
#include "host/db/named_styles.h"

// Setters of the carried name and description.
#define HOST_NAMED_STYLE_DEFINE(CLASS_NAME, DXF_NAME)                                                        \
    ACRX_HOST_DEFINE_MEMBERS(CLASS_NAME, AcDbObject, DXF_NAME)                                               \
    Acad::ErrorStatus CLASS_NAME::setName(const ACHAR* name) {                                               \
        if (name == nullptr || *name == 0)                                                                   \
            return Acad::eInvalidInput;                                                                      \
        assertWriteEnabled();                                                                                \
        mName = name;                                                                                        \
        return Acad::eOk;                                                                                    \
    }                                                                                                        \
    Acad::ErrorStatus CLASS_NAME::setDescription(const ACHAR* description) {                                 \
        assertWriteEnabled();                                                                                \
        mDescription = description ? description : L"";                                                      \
        return Acad::eOk;                                                                                    \
    }

// The name is checked before assertWriteEnabled, so a refused name leaves the object unmarked and
// unrecorded. A null description becomes empty text, since a std::wstring must not be assigned a
// null pointer.
HOST_NAMED_STYLE_DEFINE(AcDbTableStyle, L"TABLESTYLE")
HOST_NAMED_STYLE_DEFINE(AcDbMLeaderStyle, L"MLEADERSTYLE")
HOST_NAMED_STYLE_DEFINE(AcDbMlineStyle, L"MLINESTYLE")
