#pragma once
// The preview entity of a frame being inserted. Its drawing comes with the frame insertion; for now
// the class exists so that the plug-in registers and removes it with its load and unload.

#include "host/db/entity.h"

class My_PLine : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(My_PLine);
    AcRxObject* clone() const override { return new My_PLine(*this); }
};
