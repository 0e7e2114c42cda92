#pragma once
// How every custom entity class of the plug-in is registered with the host, in one place: the
// class name is also its DXF record name, the parent is AcDbEntity, the host's current drawing and
// maintenance versions, every proxy operation allowed, and the command group's name in double
// quotes as application name. These values go into the CLASSES section of every drawing saved
// with such an entity.

#include "host/db/acdb.h"
#include "host/db/rx.h"

// Every proxy operation allowed: erase, transform, colour, layer, line type and weight, plot
// style, visibility, cloning and more.
inline constexpr int Custom_Class_Proxy_Flags = 3071;
inline constexpr int Custom_Class_Dwg_Version = AcDb::kDHL_CURRENT;
inline constexpr int Custom_Class_Maintenance_Version = AcDb::kMReleaseCurrent;
static_assert(Custom_Class_Dwg_Version == 33 && Custom_Class_Maintenance_Version == 427);

// The run-time class members (desc, isA, rxInit, pseudoConstructor) of one custom entity class.
// The application name is written out here because the registration turns it into text as it
// stands, quotes and all: "\"ZK_Soft_RudavUriz\"".
#define QUORLIN_DEFINE_ENTITY_CLASS(CLASS_NAME)                                                              \
    ACRX_DXF_DEFINE_MEMBERS(CLASS_NAME, AcDbEntity, Custom_Class_Dwg_Version,                                \
                            Custom_Class_Maintenance_Version, Custom_Class_Proxy_Flags, CLASS_NAME,          \
                            "ZK_Soft_RudavUriz")
