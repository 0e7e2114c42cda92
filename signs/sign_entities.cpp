#include "signs/sign_entities.h"

ACRX_DXF_DEFINE_MEMBERS(Sign_Base, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, SIGN_BASE,
                        ZK_Soft_RudavUriz)
ACRX_DXF_DEFINE_MEMBERS(ZK_Sign_Class, Sign_Base, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0,
                        ZK_SIGN_CLASS, ZK_Soft_RudavUriz)
ACRX_DXF_DEFINE_MEMBERS(Temp_Sign, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, TEMP_SIGN,
                        ZK_Soft_RudavUriz)
