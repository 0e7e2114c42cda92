#include "describe_database.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/dxf/numbers.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/entities/spline.h"
#include "host/db/entities/table.h"
#include "host/db/entities/text.h"
#include "host/db/entities/viewport.h"
#include "host/db/layer_table.h"
#include "host/db/layout.h"
#include "host/db/sortents_table.h"
#include "host/db/text_style_table.h"
#include "host/db/xrecord.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace {

using host::dxf::FormatDouble17;

std::string U8(const wchar_t* text) {
    return text ? Utf16ToUtf8(WideToUtf16(text)) : std::string();
}
std::string U8(const CString& text) {
    return text.ToUtf8();
}
std::string N(double v) {
    return FormatDouble17(v);
}
std::string P(const AcGePoint3d& p) {
    return "(" + N(p.x) + "," + N(p.y) + "," + N(p.z) + ")";
}

std::string NameOf(AcDbObjectId id) {
    const auto* record = AcDbSymbolTableRecord::cast(host::ObjectOf(id));
    return record ? U8(record->nameText().c_str()) : "<none>";
}

void DescribeText(std::ostream& out, const AcDbText& t) {
    out << " '" << U8(t.textStringConst()) << "' at " << P(t.position()) << " h=" << N(t.height())
        << " w=" << N(t.widthFactor()) << " rot=" << N(t.rotation()) << " style=" << NameOf(t.textStyle())
        << " hm=" << t.horizontalMode() << " vm=" << t.verticalMode();
}

void DescribeDictionary(std::ostream& out, AcDbObjectId id, const std::string& indent);

void DescribeEntity(std::ostream& out, const AcDbEntity& e) {
    out << "  " << U8(e.isA()->name()) << " layer=" << U8(e.layer()) << " color=" << e.colorIndex()
        << " lw=" << e.lineWeight() << " vis=" << e.visibility();
    if (const auto* line = AcDbLine::cast(&e)) {
        out << " " << P(line->startPoint()) << "-" << P(line->endPoint());
    } else if (const auto* circle = AcDbCircle::cast(&e)) {
        out << " c=" << P(circle->center()) << " r=" << N(circle->radius());
    } else if (const auto* arc = AcDbArc::cast(&e)) {
        out << " c=" << P(arc->center()) << " r=" << N(arc->radius()) << " a=" << N(arc->startAngle()) << ","
            << N(arc->endAngle());
    } else if (const auto* pline = AcDbPolyline::cast(&e)) {
        out << " closed=" << pline->isClosed();
        for (unsigned i = 0; i < pline->numVerts(); ++i) {
            AcGePoint2d p;
            double s = 0, w = 0;
            pline->getPointAt(i, p);
            pline->getWidthsAt(i, s, w);
            out << " [" << N(p.x) << "," << N(p.y) << " b=" << N(pline->bulgeAt(i)) << " w=" << N(s) << "/"
                << N(w) << "]";
        }
    } else if (const auto* attdef = AcDbAttributeDefinition::cast(&e)) {
        DescribeText(out, *attdef);
        out << " tag=" << U8(attdef->tagConst()) << " prompt=" << U8(attdef->promptConst())
            << " inv=" << attdef->isInvisible();
    } else if (const auto* text = AcDbText::cast(&e)) {
        DescribeText(out, *text);
    } else if (const auto* mtext = AcDbMText::cast(&e)) {
        out << " '" << U8(mtext->contentsConst()) << "' at " << P(mtext->location())
            << " h=" << N(mtext->textHeight()) << " w=" << N(mtext->width()) << " att=" << mtext->attachment()
            << " style=" << NameOf(mtext->textStyle());
    } else if (const auto* pline2d = AcDb2dPolyline::cast(&e)) {
        out << " closed=" << pline2d->isClosed() << " elev=" << N(pline2d->elevation());
        std::unique_ptr<AcDbObjectIterator> it(pline2d->vertexIterator());
        for (it->start(); !it->done(); it->step())
            if (const auto* v = AcDb2dVertex::cast(host::ObjectOf(it->objectId())))
                out << " [" << P(v->position()) << " b=" << N(v->bulge()) << "]";
    } else if (const auto* pline3d = AcDb3dPolyline::cast(&e)) {
        out << " closed=" << pline3d->isClosed();
        std::unique_ptr<AcDbObjectIterator> it(pline3d->vertexIterator());
        for (it->start(); !it->done(); it->step())
            if (const auto* v = AcDb3dPolylineVertex::cast(host::ObjectOf(it->objectId())))
                out << " " << P(v->position());
    } else if (const auto* hatch = AcDbHatch::cast(&e)) {
        out << " pattern=" << U8(hatch->patternName()) << " scale=" << N(hatch->patternScale())
            << " angle=" << N(hatch->patternAngle());
        for (int i = 0; i < hatch->numLoops(); ++i) {
            Adesk::Int32 type = 0;
            AcGePoint2dArray vertices;
            AcGeDoubleArray bulges;
            hatch->getLoopAt(i, type, vertices, bulges);
            out << " loop" << type << ":";
            for (int v = 0; v < vertices.length(); ++v)
                out << " " << N(vertices[v].x) << "," << N(vertices[v].y) << "/"
                    << N(v < bulges.length() ? bulges[v] : 0.0);
        }
    } else if (const auto* spline = AcDbSpline::cast(&e)) {
        out << " degree=" << spline->degree() << " cps=" << spline->numControlPoints();
        AcGePoint3d p;
        for (int i = 0; i < spline->numControlPoints() && spline->getControlPointAt(i, p) == Acad::eOk; ++i)
            out << " " << P(p);
    } else if (const auto* viewport = AcDbViewport::cast(&e)) {
        out << " c=" << P(viewport->centerPoint()) << " " << N(viewport->width()) << "x"
            << N(viewport->height()) << " view=" << N(viewport->viewCenter().x) << ","
            << N(viewport->viewCenter().y) << " vh=" << N(viewport->viewHeight())
            << " on=" << viewport->isOn();
    } else if (const auto* image = AcDbRasterImage::cast(&e)) {
        AcGePoint3d origin;
        AcGeVector3d u, v;
        image->getOrientation(origin, u, v);
        const auto* definition = AcDbRasterImageDef::cast(host::ObjectOf(image->imageDefId()));
        out << " at " << P(origin) << " u=" << P(AcGePoint3d::kOrigin + u)
            << " v=" << P(AcGePoint3d::kOrigin + v)
            << " file=" << (definition ? U8(definition->sourceFileName()) : "<none>");
    } else if (const auto* dim = AcDbDimension::cast(&e)) {
        out << " type=" << dim->dimensionType() << " block=" << NameOf(dim->dimBlockId())
            << " style=" << NameOf(dim->dimensionStyle()) << " text='" << U8(dim->dimensionText()) << "' at "
            << P(dim->textPosition()) << " rot=" << N(dim->textRotation());
        for (int i = 0; i < AcDbDimension::kNumDefinitionPoints; ++i) {
            AcGePoint3d p;
            dim->getDefinitionPoint(i, p);
            out << " " << P(p);
        }
        if (double measured = 0.0; dim->measurement(measured) == Acad::eOk)
            out << " m=" << N(measured);
    } else if (const auto* table = AcDbTable::cast(&e)) {
        out << " at " << P(table->position()) << " dir=" << P(AcGePoint3d::kOrigin + table->direction())
            << " th=" << N(table->textHeight());
        for (Adesk::UInt32 row = 0; row < table->numRows(); ++row)
            out << " h" << row << "=" << N(table->rowHeight(row));
        for (Adesk::UInt32 column = 0; column < table->numColumns(); ++column)
            out << " w" << column << "=" << N(table->columnWidth(column));
        for (Adesk::UInt32 row = 0; row < table->numRows(); ++row)
            for (Adesk::UInt32 column = 0; column < table->numColumns(); ++column)
                out << " '" << U8(table->textString(row, column)) << "'";
    } else if (const auto* ref = AcDbBlockReference::cast(&e)) {
        out << " block=" << NameOf(ref->blockTableRecord()) << " at " << P(ref->position())
            << " rot=" << N(ref->rotation()) << " sx=" << N(ref->scaleFactors().sx);
        std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
        for (it->start(); !it->done(); it->step()) {
            const auto* attribute = AcDbAttribute::cast(host::ObjectOf(it->objectId()));
            if (attribute != nullptr) {
                out << "\n    ATTRIB tag=" << U8(attribute->tagConst())
                    << " inv=" << attribute->isInvisible();
                DescribeText(out, *attribute);
            }
        }
    }
    out << "\n";
    DescribeDictionary(out, e.extensionDictionary(), "    ");
}

void DescribeDictionary(std::ostream& out, AcDbObjectId id, const std::string& indent) {
    const auto* dictionary = AcDbDictionary::cast(host::ObjectOf(id));
    if (dictionary == nullptr)
        return;
    std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
    for (; !it->done(); it->next()) {
        const AcDbObject* member = host::ObjectOf(it->objectId());
        out << indent << U8(it->name()) << ": " << (member ? U8(member->isA()->name()) : "<null>") << "\n";
        if (const auto* xrecord = AcDbXrecord::cast(member)) {
            for (const auto& item : xrecord->items())
                out << indent << "  " << item.code << " '" << U8(item.text.c_str()) << "' "
                    << N(item.values[0]) << " " << item.integer << "\n";
        } else if (const auto* filter = AcDbSpatialFilter::cast(member)) {
            AcDbExtents box;
            filter->queryBounds(box);
            out << indent << "  enabled=" << filter->isEnabled() << " inverted=" << filter->isInverted()
                << " points=" << filter->boundary().length() << " box=" << P(box.minPoint())
                << P(box.maxPoint()) << "\n";
        } else if (const auto* layout = AcDbLayout::cast(member)) {
            out << indent << "  tab=" << layout->getTabOrder()
                << " block=" << NameOf(layout->getBlockTableRecordId()) << "\n";
        }
        if (it->name() != std::wstring(L"ACAD_LAYOUT"))
            DescribeDictionary(out, it->objectId(), indent + "  ");
    }
}

} // namespace

std::string DescribeDatabase(AcDbDatabase& db) {
    std::ostringstream out;
    out << "ltscale=" << N(db.ltscale()) << " tilemode=" << db.tilemode() << " clayer=" << NameOf(db.clayer())
        << " textstyle=" << NameOf(db.textstyle()) << " insunits=" << db.insunits() << "\n";
    const auto* layers = AcDbSymbolTable::cast(host::ObjectOf(db.layerTableId()));
    for (AcDbObjectId id : layers->recordIds()) {
        const auto* l = AcDbLayerTableRecord::cast(host::ObjectOf(id));
        out << "LAYER " << NameOf(id) << " color=" << l->color().colorIndex() << " off=" << l->isOff()
            << " frozen=" << l->isFrozen() << " locked=" << l->isLocked() << " plot=" << l->isPlottable()
            << " lw=" << l->lineWeight() << " lt=" << NameOf(l->linetypeObjectId())
            << " desc=" << U8(l->description()) << "\n";
    }
    const auto* styles = AcDbSymbolTable::cast(host::ObjectOf(db.textStyleTableId()));
    for (AcDbObjectId id : styles->recordIds()) {
        const auto* s = AcDbTextStyleTableRecord::cast(host::ObjectOf(id));
        const ACHAR *file = nullptr, *big = nullptr;
        s->fileName(file);
        s->bigFontFileName(big);
        out << "STYLE " << NameOf(id) << " file=" << U8(file) << " big=" << U8(big)
            << " h=" << N(s->textSize()) << " x=" << N(s->xScale()) << " obl=" << N(s->obliquingAngle())
            << "\n";
    }
    const auto* blocks = AcDbSymbolTable::cast(host::ObjectOf(db.blockTableId()));
    for (AcDbObjectId id : blocks->recordIds()) {
        const auto* b = AcDbBlockTableRecord::cast(host::ObjectOf(id));
        if (id.isErased())
            continue;
        const auto* layout = AcDbLayout::cast(host::ObjectOf(b->getLayoutId()));
        out << "BLOCK " << NameOf(id) << " origin=" << P(b->origin())
            << " layout=" << (layout ? U8(layout->layoutNameText().c_str()) : "-") << "\n";
        std::vector<AcDbObjectId> live;
        for (AcDbObjectId entityId : b->entityIds())
            if (const auto* e = AcDbEntity::cast(host::ObjectOf(entityId));
                e != nullptr && !entityId.isErased()) {
                DescribeEntity(out, *e);
                live.push_back(entityId);
            }
        // The draw order as places in the list above.
        out << "  drawn:";
        for (AcDbObjectId entityId : host::EntitiesInDrawOrder(id))
            out << " " << (std::find(live.begin(), live.end(), entityId) - live.begin());
        out << "\n";
    }
    DescribeDictionary(out, db.namedObjectsDictionaryId(), "");
    return out.str();
}
