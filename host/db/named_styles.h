/*
 * Generates three classes of the same shape from one macro, each an AcDbObject with a name and a
 * description. The getters hand out pointers into the object's own strings, so a returned pointer
 * must not be used after the matching setter has run or the object is gone.
 */
#pragma once

#include "host/db/object.h"

#include <string>

// Style objects of the named objects dictionary that the host carries by name and description
// (their other data is kept by the file layer).
#define HOST_NAMED_STYLE_CLASS(CLASS_NAME)                                                                   \
    class CLASS_NAME : public AcDbObject {                                                                   \
    public:                                                                                                  \
        ACRX_DECLARE_MEMBERS(CLASS_NAME);                                                                    \
        CLASS_NAME() = default;                                                                              \
        const ACHAR* name() const { return mName.c_str(); }                                                  \
        Acad::ErrorStatus setName(const ACHAR* name);                                                        \
        const ACHAR* description() const { return mDescription.c_str(); }                                    \
        Acad::ErrorStatus setDescription(const ACHAR* description);                                          \
                                                                                                             \
    private:                                                                                                 \
        std::wstring mName;                                                                                  \
        std::wstring mDescription;                                                                           \
    }

// The macro stops at the closing brace, so the semicolon here completes the class. A further style
// also needs its HOST_NAMED_STYLE_DEFINE line, which supplies the setters.
HOST_NAMED_STYLE_CLASS(AcDbTableStyle);
HOST_NAMED_STYLE_CLASS(AcDbMLeaderStyle);
// The three share no base below AcDbObject, so code that handles them together must cast to each
// one.
HOST_NAMED_STYLE_CLASS(AcDbMlineStyle);
