#pragma once
// Layers, line types, text styles and colours of the working drawing: part of the toolkit object.

#include "host/base/cstring.h"
#include "host/db/acdb.h"
#include "host/db/object_id.h"

// Kinds of layer state the layer operations take.
enum Layer_State_Kind { kLayer_Off = 1, kLayer_Frozen = 2, kLayer_Locked = 3, kLayer_Plottable = 4 };

class Toolkit_Layers {
public:
    // The layer of that name (compared without regard to case), created with the host's defaults
    // when missing; existed is 1 when it was there, 0 when it was made. Null without a drawing.
    static AcDbObjectId Find_Or_Create_Layer(const CString& name, int& existed);
    static AcDbObjectId Get_Layer(const CString& name);
    // Erases the layer of that name when no entity of any block or space lies on it and it is not
    // the current layer; true when it was erased.
    static bool Erase_Layer_If_Unused(const CString& name);
    // Get_Layer, then its colour set to the index, also on a layer that existed.
    static AcDbObjectId Get_Layer_With_Colour(const CString& name, int colour);
    static void Set_Layer_Colour(AcDbObjectId layer, int colour);
    // Loads the line type from "acad.lin" and "acadiso.lin" when the drawing lacks it; a line
    // type found nowhere leaves the layer's line type as it was.
    static void Set_Layer_Linetype(AcDbObjectId layer, const CString& linetype);
    static void Set_Layer_Linetype_Id(AcDbObjectId layer, AcDbObjectId linetype);
    static void Set_Layer_Lineweight(AcDbObjectId layer, AcDb::LineWeight weight);
    // Off (1), frozen (2) or locked (3); any other kind answers true. A layer that cannot be
    // opened answers false.
    static bool Get_Layer_State(AcDbObjectId layer, int kind);
    // True when no such layer exists.
    static bool Get_Layer_State_By_Name(const CString& name, int kind);
    // The working drawing's layers that are off (1), frozen (2) or locked (3) now, in table order.
    static AcDbObjectIdArray Layers_In_State(int kind);
    // Off (1), frozen (2), locked (3) or plottable (4); other kinds change nothing.
    static void Set_Layer_State(AcDbObjectId layer, int kind, bool value);
    static void Set_Layer_State_By_Name(const CString& name, int kind, bool value);
    static AcDbObjectId Linetype_Id(const CString& name);
    static bool Linetype_Name(AcDbObjectId linetype, CString& name);
    static AcDbObjectId Text_Style_Id(const CString& name);
    static bool Text_Style_Name(AcDbObjectId style, CString& name);
    // The line type "VX_CenterLine", defined once when missing.
    static AcDbObjectId Ensure_Center_Linetype();
    // The host's colour of the index split into red, green and blue.
    static void Colour_Index_To_Rgb(int colour, int& red, int& green, int& blue);
};
