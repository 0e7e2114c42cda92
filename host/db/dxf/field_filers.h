#pragma once
// Carries an object's dwgOutFields sequence through DXF as typed groups, and feeds such groups back
// to dwgInFields. This is how classes without DXF filing of their own (custom classes registered at
// run time) persist: after a "100 <class name>" marker, one group per filed item:
//   70 Int8/UInt8/Int16/UInt16   90 Int32/UInt32   160 Int64   290 bool   40 double
//   10/20 2D point   10/20/30 3D point   11/21/31 vector   41/42/43 scale
//   320 handle   1 text   360 hard owner, 350 soft owner, 340 hard pointer, 331 soft pointer id
// Text values are UTF-8; ids are written as their handles and resolved when read.

#include "host/db/dwg_filer.h"
#include "host/db/dxf_tag.h"

#include <cstddef>
#include <functional>
#include <initializer_list>

namespace host::dxf {

class FieldOutFiler : public AcDbDwgFiler {
public:
    explicit FieldOutFiler(DxfTagList& out) : out_(out) {}

    AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }

    Acad::ErrorStatus readItem(Adesk::Int8*) override { return refuse(); }
    Acad::ErrorStatus readItem(Adesk::UInt8*) override { return refuse(); }
    Acad::ErrorStatus readItem(Adesk::Int16*) override { return refuse(); }
    Acad::ErrorStatus readItem(Adesk::UInt16*) override { return refuse(); }
    Acad::ErrorStatus readItem(Adesk::Int32*) override { return refuse(); }
    Acad::ErrorStatus readItem(Adesk::UInt32*) override { return refuse(); }
    Acad::ErrorStatus readItem(Adesk::Int64*) override { return refuse(); }
    Acad::ErrorStatus readItem(bool*) override { return refuse(); }
    Acad::ErrorStatus readItem(double*) override { return refuse(); }
    Acad::ErrorStatus readItem(AcGePoint2d*) override { return refuse(); }
    Acad::ErrorStatus readItem(AcGePoint3d*) override { return refuse(); }
    Acad::ErrorStatus readItem(AcGeVector3d*) override { return refuse(); }
    Acad::ErrorStatus readItem(AcGeScale3d*) override { return refuse(); }
    Acad::ErrorStatus readItem(AcDbHandle*) override { return refuse(); }
    Acad::ErrorStatus readItem(ACHAR**) override { return refuse(); }
    Acad::ErrorStatus readString(CString&) override { return refuse(); }
    Acad::ErrorStatus readHardOwnershipId(AcDbObjectId*) override { return refuse(); }

    Acad::ErrorStatus writeItem(Adesk::Int8 value) override;
    Acad::ErrorStatus writeItem(Adesk::UInt8 value) override;
    Acad::ErrorStatus writeItem(Adesk::Int16 value) override;
    Acad::ErrorStatus writeItem(Adesk::UInt16 value) override;
    Acad::ErrorStatus writeItem(Adesk::Int32 value) override;
    Acad::ErrorStatus writeItem(Adesk::UInt32 value) override;
    Acad::ErrorStatus writeItem(Adesk::Int64 value) override;
    Acad::ErrorStatus writeItem(bool value) override;
    Acad::ErrorStatus writeItem(double value) override;
    Acad::ErrorStatus writeItem(const AcGePoint2d& value) override;
    Acad::ErrorStatus writeItem(const AcGePoint3d& value) override;
    Acad::ErrorStatus writeItem(const AcGeVector3d& value) override;
    Acad::ErrorStatus writeItem(const AcGeScale3d& value) override;
    Acad::ErrorStatus writeItem(const AcDbHandle& value) override;
    Acad::ErrorStatus writeItem(const ACHAR* value) override;
    Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& id) override;
    Acad::ErrorStatus writeSoftOwnershipId(const AcDbObjectId& id) override;
    Acad::ErrorStatus writeHardPointerId(const AcDbObjectId& id) override;
    Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& id) override;

private:
    Acad::ErrorStatus refuse();
    Acad::ErrorStatus add(int code, std::string value);
    // One group of each code, the values in the same order.
    Acad::ErrorStatus addReals(std::initializer_list<int> codes, std::initializer_list<double> values);

    DxfTagList& out_;
};

class FieldInFiler : public AcDbDwgFiler {
public:
    using Resolver = std::function<AcDbObjectId(AcDbHandle)>;
    // Reads tags[begin, end).
    FieldInFiler(const DxfTagList& tags, std::size_t begin, std::size_t end, Resolver resolve)
        : tags_(tags), pos_(begin), end_(end), resolve_(std::move(resolve)) {}

    AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }

    Acad::ErrorStatus readItem(Adesk::Int8* value) override;
    Acad::ErrorStatus readItem(Adesk::UInt8* value) override;
    Acad::ErrorStatus readItem(Adesk::Int16* value) override;
    Acad::ErrorStatus readItem(Adesk::UInt16* value) override;
    Acad::ErrorStatus readItem(Adesk::Int32* value) override;
    Acad::ErrorStatus readItem(Adesk::UInt32* value) override;
    Acad::ErrorStatus readItem(Adesk::Int64* value) override;
    Acad::ErrorStatus readItem(bool* value) override;
    Acad::ErrorStatus readItem(double* value) override;
    Acad::ErrorStatus readItem(AcGePoint2d* value) override;
    Acad::ErrorStatus readItem(AcGePoint3d* value) override;
    Acad::ErrorStatus readItem(AcGeVector3d* value) override;
    Acad::ErrorStatus readItem(AcGeScale3d* value) override;
    Acad::ErrorStatus readItem(AcDbHandle* value) override;
    Acad::ErrorStatus readItem(ACHAR** value) override;
    Acad::ErrorStatus readString(CString& value) override;
    Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* id) override;

    Acad::ErrorStatus writeItem(Adesk::Int8) override { return refuse(); }
    Acad::ErrorStatus writeItem(Adesk::UInt8) override { return refuse(); }
    Acad::ErrorStatus writeItem(Adesk::Int16) override { return refuse(); }
    Acad::ErrorStatus writeItem(Adesk::UInt16) override { return refuse(); }
    Acad::ErrorStatus writeItem(Adesk::Int32) override { return refuse(); }
    Acad::ErrorStatus writeItem(Adesk::UInt32) override { return refuse(); }
    Acad::ErrorStatus writeItem(Adesk::Int64) override { return refuse(); }
    Acad::ErrorStatus writeItem(bool) override { return refuse(); }
    Acad::ErrorStatus writeItem(double) override { return refuse(); }
    Acad::ErrorStatus writeItem(const AcGePoint2d&) override { return refuse(); }
    Acad::ErrorStatus writeItem(const AcGePoint3d&) override { return refuse(); }
    Acad::ErrorStatus writeItem(const AcGeVector3d&) override { return refuse(); }
    Acad::ErrorStatus writeItem(const AcGeScale3d&) override { return refuse(); }
    Acad::ErrorStatus writeItem(const AcDbHandle&) override { return refuse(); }
    Acad::ErrorStatus writeItem(const ACHAR*) override { return refuse(); }
    Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId&) override { return refuse(); }

private:
    Acad::ErrorStatus refuse();
    // The next group's value when its code is one of `codes`; else the filer fails.
    const std::string* take(std::initializer_list<int> codes);
    bool integer(int code, std::int64_t low, std::int64_t high, std::int64_t& value);
    // An integer group of `code` within the range of T.
    template <typename T> Acad::ErrorStatus readInteger(int code, T* value);
    bool real(int code, double& value);
    // One real of each code in turn, into values[0], values[1] ...
    bool reals(std::initializer_list<int> codes, double* values);

    const DxfTagList& tags_;
    std::size_t pos_;
    std::size_t end_;
    Resolver resolve_;
};

} // namespace host::dxf
