/*
 * Reads the vertices of three polyline classes into one point array, then thins and flattens them
 * for callers that need a plan outline. Collect_Polyline_Vertices builds on Polyline_World_Points
 * and asks it to repeat the first point, so a closed outline ends where it starts.
 */
#include "ranges/polyline_points.h"

#include "host/db/entities/old_polyline.h"
#include "host/db/entities/polyline.h"

#include <memory>

bool Polyline_World_Points(const AcDbEntity* entity, AcGePoint3dArray& points,
                           bool repeat_first_when_closed) {
    points.removeAll();
    bool closed = false;
    if (const AcDbPolyline* light = AcDbPolyline::cast(entity)) {
        for (unsigned int i = 0; i < light->numVerts(); ++i) {
            AcGePoint3d point;
            if (light->getPointAt(i, point) == Acad::eOk)
                points.append(point);
        }
        closed = light->isClosed();
    } else if (const AcDb2dPolyline* old = AcDb2dPolyline::cast(entity)) {
        std::unique_ptr<AcDbObjectIterator> walk(old->vertexIterator());
        for (walk->start(); !walk->done(); walk->step()) {
            AcDb2dVertex* vertex = nullptr;
            // A vertex that cannot be opened is left out and the walk goes on, so the result may
            // hold fewer points than the polyline.
            if (old->openVertex(vertex, walk->objectId(), AcDb::kForRead) != Acad::eOk)
                continue;
            // A 2D vertex stores its position in the polyline's own plane; vertexPosition converts
            // it to world coordinates.
            points.append(old->vertexPosition(*vertex));
            vertex->close();
        }
        closed = old->isClosed();
    } else if (const AcDb3dPolyline* three = AcDb3dPolyline::cast(entity)) {
        std::unique_ptr<AcDbObjectIterator> walk(three->vertexIterator());
        for (walk->start(); !walk->done(); walk->step()) {
            AcDb3dPolylineVertex* vertex = nullptr;
            if (three->openVertex(vertex, walk->objectId(), AcDb::kForRead) != Acad::eOk)
                continue;
            points.append(vertex->position());
            vertex->close();
        }
        closed = three->isClosed();
    } else {
        return false;
    }
    if (repeat_first_when_closed && closed && points.length() > 0)
        points.append(points[0]);
    return true;
}

bool Collect_Polyline_Vertices(AcGePoint3dArray& vertices, const AcDbEntity* polyline) {
    vertices.removeAll();
    AcGePoint3dArray points;
    if (!Polyline_World_Points(polyline, points, true))
        return false;
    for (int i = 0; i < points.length(); ++i) {
        // The distance includes z, so two points that differ just in height both stay. Of a run of
        // close points the last survives: a closed square drawn with its fifth vertex on the first
        // gives six points here and five vertices.
        if (i + 1 < points.length() && points[i].distanceTo(points[i + 1]) < 1e-5)
            continue;
        vertices.append(AcGePoint3d(points[i].x, points[i].y, 0.0));
    }
    return vertices.length() > 1;
}
