#pragma once
// The marker entities of found plot ranges: a numbered range marker and a table-grid preview.
// Their drawing and data come with the range markers; for now the classes exist so that the
// plug-in registers and removes them with its load and unload.

#include "host/db/entity.h"

class Temp_PlotRec : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(Temp_PlotRec);
    AcRxObject* clone() const override { return new Temp_PlotRec(*this); }
};

class Temp_PlotRec2 : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(Temp_PlotRec2);
    AcRxObject* clone() const override { return new Temp_PlotRec2(*this); }
};
