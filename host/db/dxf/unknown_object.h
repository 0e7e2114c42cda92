#pragma once
// An object of the OBJECTS section whose type this host does not model (VISUALSTYLE, SCALE,
// MLINESTYLE ...): kept with its DXF name and its groups and written back unchanged, so that the
// dictionaries naming it stay whole.

#include "host/db/dxf_tag.h"
#include "host/db/object.h"

#include <string>

namespace host::dxf {

class UnknownObject : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(UnknownObject);
    UnknownObject() = default;
    AcRxObject* clone() const override { return new UnknownObject(*this); }

    const std::string& dxfName() const { return mDxfName; }
    void setDxfName(std::string name) { mDxfName = std::move(name); }
    // Every group of the record (text values in UTF-8).
    const DxfTagList& tags() const { return mTags; }
    void setTags(DxfTagList tags) { mTags = std::move(tags); }

protected:
    UnknownObject(const UnknownObject&) = default;

private:
    std::string mDxfName;
    DxfTagList mTags;
};

} // namespace host::dxf
