#pragma once
// Raster images: AcDbRasterImageDef (the picture file, an object of the image dictionary),
// AcDbRasterImage (a placement of a definition: a parallelogram given by its origin and two edge
// vectors) and AcDbWipeout (a masking area with a polygonal boundary).

#include "host/base/cstring.h"
#include "host/db/entity.h"
#include "host/ge/point_arrays.h"
#include "host/ge/vector2d.h"

#include <string>
#include <vector>

class AcDbRasterImageDef : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbRasterImageDef);
    AcDbRasterImageDef() = default;
    AcRxObject* clone() const override { return new AcDbRasterImageDef(*this); }

    // The image dictionary of the database ("ACAD_IMAGE_DICT" in the named objects dictionary), made
    // when missing. eNullObjectPointer without a database.
    static Acad::ErrorStatus createImageDictionary(AcDbDatabase* db, AcDbObjectId& dictionaryId);
    // The image dictionary's id, null when there is none.
    static AcDbObjectId imageDictionary(AcDbDatabase* db);

    // Names the picture file (unloads a loaded picture).
    Acad::ErrorStatus setSourceFileName(const ACHAR* path);
    const ACHAR* sourceFileName() const { return mSource.GetString(); }
    const ACHAR* activeFileName() const { return mSource.GetString(); }
    // Reads the picture's kind and size from its content: eFileNotFound for a missing file,
    // eFileAccessErr for an unreadable one, eInvalidInput for content that is not PNG, JPEG or BMP
    // or (with the plot library's reader installed) whose pixels cannot be decoded.
    Acad::ErrorStatus load();
    Acad::ErrorStatus unload(Adesk::Boolean modifyDatabase = true);
    Adesk::Boolean isLoaded() const { return mLoaded; }
    // Width and height in pixels (the loaded picture's, or the stored ones).
    AcGeVector2d size() const { return mSize; }
    // "PNG", "JPG", "BMP", or empty before a load.
    const ACHAR* fileType() const { return mFileType.c_str(); }
    // The size kept in a drawing, for a definition whose file is not loaded (the DXF reader's hook).
    Acad::ErrorStatus setStoredSize(const AcGeVector2d& pixels);
    // Drawing units per pixel (the platform's default: 1 unit per pixel).
    AcGeVector2d resolutionMMPerPixel() const { return {1.0, 1.0}; }

protected:
    AcDbRasterImageDef(const AcDbRasterImageDef&) = default;

private:
    CString mSource;
    AcGeVector2d mSize;
    std::wstring mFileType;
    bool mLoaded = false;
};

class AcDbRasterImage : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbRasterImage);
    enum ImageDisplayOpt { kShow = 1, kShowUnAligned = 2, kClip = 4, kTransparent = 8 };
    enum ClipBoundaryType { kInvalid = 0, kRect = 1, kPoly = 2 };

    AcDbRasterImage() = default;
    AcRxObject* clone() const override { return new AcDbRasterImage(*this); }

    AcDbObjectId imageDefId() const { return mDefId; }
    Acad::ErrorStatus setImageDefId(AcDbObjectId imageDefId);

    // Places the picture: u runs along its bottom edge, v up its left edge (full lengths). Refused
    // (false) for a zero or non-finite edge or parallel edges.
    Adesk::Boolean setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v);
    void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const;
    // The four corners: origin, origin + u, origin + u + v, origin + v.
    void getVertices(AcGePoint3dArray& vertices) const;

    Acad::ErrorStatus setDisplayOpt(ImageDisplayOpt option, Adesk::Boolean value);
    Adesk::Boolean isSetDisplayOpt(ImageDisplayOpt option) const;
    // Clip boundary in pixel coordinates of the picture (origin at its lower left): a rectangle by two
    // opposite corners, or a polygon. eInvalidInput for too few or non-finite points.
    Acad::ErrorStatus setClipBoundary(ClipBoundaryType type, const AcGePoint2dArray& points);
    ClipBoundaryType clipBoundaryType() const { return mClipType; }
    const AcGePoint2dArray& clipBoundary() const { return mClip; }
    Adesk::Boolean isClipped() const { return isSetDisplayOpt(kClip) && mClipType != kInvalid; }
    // An inverted clip shows what lies outside the boundary (kept for the file; drawn as a plain clip).
    bool isClipInverted() const { return mClipInverted; }
    Acad::ErrorStatus setClipInverted(bool inverted);

    Adesk::Int8 brightness() const { return mBrightness; }
    Acad::ErrorStatus setBrightness(Adesk::Int8 value);
    Adesk::Int8 contrast() const { return mContrast; }
    Acad::ErrorStatus setContrast(Adesk::Int8 value);
    Adesk::Int8 fade() const { return mFade; }
    Acad::ErrorStatus setFade(Adesk::Int8 value);
    // The definition's size in pixels; zero when it does not open.
    AcGeVector2d imageSize(Adesk::Boolean cachedValue = false) const;

protected:
    AcDbRasterImage(const AcDbRasterImage&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The parallelogram, or the clip boundary when the picture is clipped.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;
    // The outline in world coordinates (the clip boundary when clipped).
    std::vector<AcGePoint3d> outline() const;
    // The size the clip coordinates are measured in (the picture's pixels).
    virtual AcGeVector2d clipFrameSize() const;

private:
    AcDbObjectId mDefId;
    AcGePoint3d mOrigin;
    AcGeVector3d mU = AcGeVector3d::kXAxis;
    AcGeVector3d mV = AcGeVector3d::kYAxis;
    int mDisplay = kShow;
    ClipBoundaryType mClipType = kInvalid;
    AcGePoint2dArray mClip;
    Adesk::Int8 mBrightness = 50;
    bool mClipInverted = false;
    Adesk::Int8 mContrast = 50;
    Adesk::Int8 mFade = 0;
};

// A masking area: its boundary is a closed polygon in a plane.
class AcDbWipeout : public AcDbRasterImage {
public:
    ACRX_DECLARE_MEMBERS(AcDbWipeout);
    AcDbWipeout() = default;
    AcRxObject* clone() const override { return new AcDbWipeout(*this); }

    // Boundary points in the plane of normal (world x and y for the z normal); a repeated first point
    // closes it. eInvalidInput for fewer than three distinct points or a zero-area boundary.
    Acad::ErrorStatus setFrom(const AcGePoint2dArray& points, const AcGeVector3d& normal);
    // The boundary in world coordinates, closed (first point repeated).
    void getVertices(AcGePoint3dArray& vertices) const;

protected:
    AcDbWipeout(const AcDbWipeout&) = default;
    // A wipeout's boundary is kept in fractions of its frame.
    AcGeVector2d clipFrameSize() const override { return {1.0, 1.0}; }
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;
};
