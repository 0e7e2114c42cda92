/*
 * Defines the runtime class members of UnknownObject, with AcDbObject as parent.
 */
#include "host/db/dxf/unknown_object.h"

namespace host::dxf {

ACRX_HOST_DEFINE_MEMBERS(UnknownObject, AcDbObject, nullptr)

} // namespace host::dxf
