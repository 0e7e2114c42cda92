#include "tklib/frame_preview_entity.h"

ACRX_DXF_DEFINE_MEMBERS(My_PLine, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, MY_PLINE,
                        ZK_Soft_RudavUriz)
