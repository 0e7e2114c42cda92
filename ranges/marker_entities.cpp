#include "ranges/marker_entities.h"

ACRX_DXF_DEFINE_MEMBERS(Temp_PlotRec, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, TEMP_PLOTREC,
                        ZK_Soft_RudavUriz)
ACRX_DXF_DEFINE_MEMBERS(Temp_PlotRec2, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0,
                        TEMP_PLOTREC2, ZK_Soft_RudavUriz)
