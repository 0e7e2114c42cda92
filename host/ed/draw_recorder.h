#pragma once
// A world-draw context that records what is drawn: regenerations, jig previews, point-monitor
// overlays and transient graphics go through it, so tests (and selection) can read the geometry back.

#include "host/base/cstring.h"
#include "host/db/gi.h"
#include "host/db/text/text_metrics.h"
#include "host/ge/matrix3d.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

struct DrawnPrimitive {
    enum class Kind { Polyline, Polygon, Circle, Arc, Text };
    Kind kind = Kind::Polyline;
    std::vector<AcGePoint3d> points; // polyline and polygon vertices
    AcGePoint3d center;              // circle and arc centre, text position
    double radius = 0.0;
    AcGeVector3d normal{0.0, 0.0, 1.0};
    AcGeVector3d startVector{1.0, 0.0, 0.0}; // arc start, text direction
    double sweep = 0.0;
    CString text;
    double height = 0.0; // text height; width factor in widthFactor
    double widthFactor = 1.0;
    double oblique = 0.0; // radians the glyphs lean forward
    // The font a text is drawn in; null: the default font, as the plot draws texts of no style.
    std::shared_ptr<const host::text::FontSpec> font;
    bool percentCodes = true; // the text still holds %% codes (a multiline text's spans do not)
    Adesk::UInt16 colorIndex = 256;
    AcCmEntityColor trueColor;
    AcDbObjectId layerId;
    // Where the primitive's own coordinates land in the world (an entity of a block, drawn in the
    // block's coordinates); none: they are world coordinates.
    std::optional<AcGeMatrix3d> toWorld;
};

using Segment = std::pair<AcGePoint3d, AcGePoint3d>;

// A primitive as straight segments in the world (x and y are what tests look at): curves in short
// chords, a text as the four sides of its box (TextBox).
std::vector<Segment> PrimitiveSegments(const DrawnPrimitive& primitive);

// A text primitive's box as the plot and the view draw it: the ink of its characters measured in its
// font, at its height, width factor and slant (the pen's way along the baseline for a text without
// ink); corners counterclockwise from the start of the baseline, in the world.
std::array<AcGePoint3d, 4> TextBox(const DrawnPrimitive& text);

class RecordingWorldDraw : public AcGiWorldDraw, AcGiWorldGeometry, AcGiSubEntityTraits {
public:
    explicit RecordingWorldDraw(bool dragging = false) : m_dragging(dragging) {}

    AcGiWorldGeometry& geometry() const override { return const_cast<RecordingWorldDraw&>(*this); }
    AcGiSubEntityTraits& subEntityTraits() const override { return const_cast<RecordingWorldDraw&>(*this); }
    Adesk::Boolean isDragging() const override { return m_dragging; }
    double deviation() const override { return 0.01; }

    const std::vector<DrawnPrimitive>& Primitives() const { return m_primitives; }
    void Clear() { m_primitives.clear(); }
    // The font the texts drawn next are in (null: the default font), set per entity as the plot
    // sets it.
    void SetTextFont(std::shared_ptr<const host::text::FontSpec> font) { m_font = std::move(font); }
    // Where the coordinates of what is drawn next land in the world (an entity of a block drawn in
    // the block's coordinates); none: they are world coordinates.
    void SetPlacement(std::optional<AcGeMatrix3d> toWorld) { m_toWorld = std::move(toWorld); }
    // A text free of codes in a font of its own: a multiline text's span.
    virtual void Span(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                      double height, double widthFactor, double oblique, std::u16string_view text,
                      std::shared_ptr<const host::text::FontSpec> font);
    // The drawn geometry as straight segments (PrimitiveSegments of each primitive).
    std::vector<Segment> Segments() const;

    // Geometry.
    Adesk::Boolean polyline(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList,
                            const AcGeVector3d* pNormal, Adesk::LongPtr baseSubEntMarker) override;
    Adesk::Boolean polygon(Adesk::UInt32 nbPoints, const AcGePoint3d* pVertexList) override;
    Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override;
    Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                               const AcGeVector3d& startVector, double sweepAngle,
                               AcGiArcType arcType) override;
    Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d& normal,
                        const AcGeVector3d& direction, double height, double width, double oblique,
                        const ACHAR* pMsg) override;
    Adesk::Boolean draw(AcGiDrawable* pDrawable) override;

    // Traits.
    void setColor(Adesk::UInt16 colorIndex) override;
    void setTrueColor(const AcCmEntityColor& color) override;
    void setLayer(AcDbObjectId layerId) override { m_layer = layerId; }
    void setLineType(AcDbObjectId linetypeId) override { m_linetype = linetypeId; }
    void setLineWeight(AcDb::LineWeight lineWeight) override { m_lineWeight = lineWeight; }
    void setFillType(AcGiFillType fillType) override { m_fill = fillType; }
    Adesk::UInt16 color() const override { return m_colorIndex; }
    AcCmEntityColor trueColor() const override { return m_trueColor; }
    AcDbObjectId layerId() const override { return m_layer; }
    AcDbObjectId lineTypeId() const override { return m_linetype; }
    AcDb::LineWeight lineWeight() const override { return m_lineWeight; }
    AcGiFillType fillType() const override { return m_fill; }

protected:
    // Called once a primitive is recorded: a recorder that streams looks at Primitives() and
    // clears them.
    virtual void Recorded() {}

private:
    DrawnPrimitive& Add(DrawnPrimitive::Kind kind);

    std::vector<DrawnPrimitive> m_primitives;
    bool m_dragging;
    Adesk::UInt16 m_colorIndex = 256;
    AcCmEntityColor m_trueColor;
    AcDbObjectId m_layer;
    AcDbObjectId m_linetype;
    AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLayer;
    AcGiFillType m_fill = kAcGiFillNever;
    std::shared_ptr<const host::text::FontSpec> m_font;
    std::optional<AcGeMatrix3d> m_toWorld;
};

} // namespace host
