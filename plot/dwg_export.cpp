/*
 * Writes rectangular windows of the current space into new DWG files, one at a time or for a whole
 * batch. Export_Batch_To_Dwg takes each sheet through Collect_Window_Entities, which picks the
 * entities, and Write_Window_Dwg, which copies them into a fresh database, rebuilds the sheet
 * viewports and saves. A sheet's layout must be current before its window is collected, and the
 * Standard styles stay renamed from before the loop until after it. Two file-level variables tell
 * the batch loop how the last collection ended.
 */
#include "plot/dwg_export.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/dim_style_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/viewport.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/layout.h"
#include "host/db/named_styles.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"
#include "host/ed/aced.h"
#include "host/gui/message_box.h"
#include "host/os/files.h"
#include "host/os/path.h"
#include "plot/batch_run.h"
#include "plot/left_out_report.h"
#include "plot/output_paths.h"
#include "plot/stopped_batch_report.h"
#include "ranges/marker_entities.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "shell/extents.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/text_style_copy.h"
#include "shell/ucs_transform.h"
#include "shell/viewport_zoom.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// What must be known of a sheet viewport to build it again in another database. The frozen layers
// are kept by name because a layer's id is valid only in the database it came from.
struct ViewPort_Infor {
    AcDbObjectId Viewport;
    AcDbObjectId Clip;
    std::vector<CString> Frozen_Layers;
};

AcDbDatabase* Working() {
    return acdbHostApplicationServices()->workingDatabase();
}

bool Paper_Space_Current() {
    // CVPORT is 1 while paper space itself is active. The starting value 2 makes a reading that
    // sets nothing count as not being in paper space.
    short cvport = 2;
    g_Db_Toolkit.Get_Int_Sysvar(CString(L"CVPORT"), cvport);
    return cvport == 1;
}

// The point is taken by value, so the caller's own point stays in world coordinates; with no user
// coordinate system active it comes back unchanged.
AcGePoint3d To_Ucs(AcGePoint3d point) {
    if (g_Ucs_Transform.Active)
        point.transformBy(g_Ucs_Transform.World_To_Ucs);
    return point;
}

// Renames the entry `from` of a named-objects style dictionary to `to`.
void Rename_Dictionary_Entry(const wchar_t* dictionary_name, const CString& from, const CString& to) {
    AcDbDictionary* named = nullptr;
    if (Working() == nullptr || Working()->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbObjectId id;
    const bool found = named->getAt(dictionary_name, id) == Acad::eOk;
    // The outer dictionary is closed once the id is known, before the style dictionary is opened
    // for writing. A missing dictionary ends the renaming quietly.
    named->close();
    AcDbDictionary* dictionary = nullptr;
    if (!found || acdbOpenObject(dictionary, id, AcDb::kForWrite) != Acad::eOk)
        return;
    dictionary->setName(from.GetString(), to.GetString());
    dictionary->close();
}

void Rename_Dim_Style(const CString& from, const CString& to) {
    AcDbDimStyleTable* table = nullptr;
    if (Working() == nullptr || Working()->getDimStyleTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbObjectId id;
    const bool found = table->getAt(from.GetString(), id) == Acad::eOk;
    table->close();
    AcDbSymbolTableRecord* record = nullptr;
    if (found && acdbOpenObject(record, id, AcDb::kForWrite) == Acad::eOk) {
        record->setName(to.GetString());
        record->close();
    }
}

void Rename_Styles(const CString& from, const CString& to) {
    // Dimension styles live in a symbol table, multileader and multiline styles in named
    // dictionaries, so they are renamed in two different ways.
    Rename_Dim_Style(from, to);
    Rename_Dictionary_Entry(L"ACAD_MLEADERSTYLE", from, to);
    Rename_Dictionary_Entry(L"ACAD_MLINESTYLE", from, to);
}

AcDbObjectId Find_Layer_By_Name(AcDbDatabase* db, const CString& name) {
    AcDbLayerTable* table = nullptr;
    // The id stays null when the table or the layer is missing; Rebuild_Viewports relies on that
    // to skip the layer.
    AcDbObjectId id;
    if (db->getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
        table->getAt(name.GetString(), id);
        table->close();
    }
    return id;
}

// The paper itself: the layout's overall viewport, which the new drawing's layout has of its own.
AcDbObjectIdArray Active_Viewport_Ids() {
    AcDbObjectIdArray ids;
    AcDbBlockTableRecord* space =
        Toolkit_Spaces_Entities::Open_Current_Space(acdbHostApplicationServices()->workingDatabase(), false);
    if (space == nullptr)
        return ids;
    const AcDbObjectId layout_id = space->getLayoutId();
    space->close();
    AcDbLayout* layout = nullptr;
    if (!layout_id.isNull() && acdbOpenObject(layout, layout_id, AcDb::kForRead) == Acad::eOk) {
        const AcDbObjectIdArray viewports = layout->getViewportArray();
        // Only the first viewport is taken, so the sheet viewports after it can still be exported.
        // A layout without viewports excludes nothing.
        if (viewports.length() > 0)
            ids.append(viewports[0]);
        layout->close();
    }
    return ids;
}

bool Contains(const AcDbObjectIdArray& ids, AcDbObjectId id) {
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i] == id)
            return true;
    }
    return false;
}

// Reduces a line or polyline to a chain of points and tests each pair of neighbours against the
// window. An entity of another type gives no points and so returns false, as does one that cannot
// be opened.
bool Curve_Crosses_Window(AcDbObjectId id, const AcGePoint3d& w_min, const AcGePoint3d& w_max) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    std::vector<AcGePoint3d> points;
    if (const auto* line = AcDbLine::cast(entity)) {
        points = {To_Ucs(line->startPoint()), To_Ucs(line->endPoint())};
    } else if (const auto* polyline = AcDbPolyline::cast(entity)) {
        for (unsigned i = 0; i < polyline->numVerts(); ++i) {
            AcGePoint3d point;
            polyline->getPointAt(i, point);
            points.push_back(To_Ucs(point));
        }
        // Repeating the first point makes the closing side a segment like the others.
        if (polyline->isClosed() && !points.empty())
            points.push_back(points.front());
    }
    entity->close();
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (Line_Crosses_Box(points[i - 1], points[i], w_min, w_max))
            return true;
    }
    return false;
}

// The model space of the working drawing as the block "temp_block", referenced at the origin.
bool Copy_Model_Space_As_Block(AcDbDatabase* target) {
    // The copy keeps the model's own origin, unlike the sheet entities, which are shifted to the
    // window's centre: the viewports look at model coordinates, and a shift here would move the
    // model out of their view.
    AcDbObjectIdArray ids;
    Toolkit_Spaces_Entities::Collect_Block_Entity_Ids(ids, Working()->modelSpaceId());
    AcDbDatabase* raw = nullptr;
    if (Working()->wblock(raw, ids, AcGePoint3d::kOrigin) != Acad::eOk || raw == nullptr) {
        delete raw;
        return false;
    }
    // The database made by wblock belongs to the caller. The insert is told to preserve its
    // source, so the side database is still owned here and is freed on return.
    std::unique_ptr<AcDbDatabase> side(raw);
    AcDbObjectId block;
    if (target->insert(block, L"temp_block", side.get(), true) != Acad::eOk)
        return false;
    AcDbBlockTableRecord* model = nullptr;
    if (acdbOpenObject(model, target->modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return false;
    auto* reference = new AcDbBlockReference(AcGePoint3d::kOrigin, block);
    // An appended entity belongs to its database and is only closed; one that was refused still
    // belongs to this function and must be deleted.
    if (model->appendAcDbEntity(reference) != Acad::eOk)
        delete reference;
    else
        reference->close();
    model->close();
    return true;
}

// Carries each viewport over on its own, together with its clip curve, through wblock, insert and
// explode, so that a curve cannot end up with another viewport. Base must be the point used for
// the other sheet entities, or the viewports would stand apart from them. A viewport that fails on
// the way is skipped and the rest go on.
void Rebuild_Viewports(AcDbDatabase* target, AcDbBlockTableRecord* space, const AcGePoint3d& base,
                       const std::vector<ViewPort_Infor>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ViewPort_Infor& info = list[i];
        AcDbObjectIdArray ids;
        ids.append(info.Viewport);
        if (!info.Clip.isNull())
            ids.append(info.Clip);
        AcDbDatabase* raw = nullptr;
        if (Working()->wblock(raw, ids, base) != Acad::eOk || raw == nullptr) {
            delete raw;
            continue;
        }
        std::unique_ptr<AcDbDatabase> side(raw);
        CString name;
        // The index gives each temporary block a name of its own; a repeated name would collide
        // with the block inserted before it.
        name.Format(L"Zenkor_TempViewPort_%d", static_cast<int>(i));
        AcDbObjectId block;
        if (target->insert(block, name.GetString(), side.get(), true) != Acad::eOk)
            continue;
        // This reference never enters a database and serves only to be exploded. The pieces are
        // new objects owned here, so each must be appended or deleted.
        AcDbBlockReference reference(AcGePoint3d::kOrigin, block);
        AcDbVoidPtrArray pieces;
        if (reference.explode(pieces) != Acad::eOk)
            continue;
        AcDbObjectId clip_id;
        std::vector<AcDbViewport*> viewports;
        for (int k = 0; k < pieces.length(); ++k) {
            auto* piece = static_cast<AcDbEntity*>(pieces[k]);
            if (auto* viewport = AcDbViewport::cast(piece)) {
                // Viewports wait until all other pieces are in the space, because the clip curve
                // must be in the database and have an id before a viewport can refer to it.
                viewports.push_back(viewport);
                continue;
            }
            if (space->appendAcDbEntity(clip_id, piece) == Acad::eOk)
                piece->close();
            else
                delete piece;
        }
        AcDbObjectIdArray frozen;
        // The names are turned into layer ids of the target; a layer that did not come over is
        // left out.
        for (const CString& layer : info.Frozen_Layers) {
            const AcDbObjectId id = Find_Layer_By_Name(target, layer);
            if (!id.isNull())
                frozen.append(id);
        }
        for (AcDbViewport* viewport : viewports) {
            if (!clip_id.isNull()) {
                // The clip entity is set before clipping is switched on, as the switch needs an
                // entity to clip by.
                viewport->setNonRectClipEntityId(clip_id);
                viewport->setNonRectClipOn();
            } else {
                viewport->setNonRectClipOff();
            }
            if (frozen.length() > 0)
                viewport->freezeLayersInViewport(frozen);
            if (space->appendAcDbEntity(viewport) == Acad::eOk)
                viewport->close();
            else
                delete viewport;
        }
    }
}

// The host's save writes beside the target and renames over it: a failed write leaves the earlier
// file as it was.
// The last error names the cause of a failed save (the host's write sets it).
bool Save_Drawing(AcDbDatabase* db, const CString& path) {
    // Clearing the last error first keeps one left by an earlier call from being taken for the
    // cause of this save's failure.
    SetLastError(ERROR_SUCCESS);
    return db->saveAs(path.GetString(), false, AcDb::kDHL_1800) == Acad::eOk;
}

void Report_Export_Error() {
    Show_Message(CString(L"导出dwg出错，可能文件内含有代理对象等不可操作对象 !"), CString(L"错误提醒"),
                 MB_OK | MB_ICONINFORMATION);
}

} // namespace

// True when the common part reaches the share f of one and the same box in both width and height.
// With f 0.01, a window 100 wide and a box from 99.5 to 109.5 share 0.5: too little for the
// window, which asks 1, but enough for the box, which asks 0.1. A flat box, such as that of a
// horizontal line, asks for a height of 0 and can still pass.
bool Boxes_Overlap_Enough(const AcGePoint3d& a_min, const AcGePoint3d& a_max, const AcGePoint3d& b_min,
                          const AcGePoint3d& b_max, double f) {
    const double ax0 = std::min(a_min.x, a_max.x), ax1 = std::max(a_min.x, a_max.x);
    const double ay0 = std::min(a_min.y, a_max.y), ay1 = std::max(a_min.y, a_max.y);
    const double bx0 = std::min(b_min.x, b_max.x), bx1 = std::max(b_min.x, b_max.x);
    const double by0 = std::min(b_min.y, b_max.y), by1 = std::max(b_min.y, b_max.y);
    const double x0 = std::max(ax0, bx0), x1 = std::min(ax1, bx1);
    const double y0 = std::max(ay0, by0), y1 = std::min(ay1, by1);
    // Boxes that merely touch get past this test, with a common width or height of 0, and the
    // shares below decide.
    if (x0 > x1 || y0 > y1)
        return false;
    const double ox = x1 - x0, oy = y1 - y0;
    const bool of_a = ox >= f * (ax1 - ax0) && oy >= f * (ay1 - ay0);
    const bool of_b = ox >= f * (bx1 - bx0) && oy >= f * (by1 - by0);
    return of_a || of_b;
}

bool Box_Inside_Box(const AcGePoint3d& outer_min, const AcGePoint3d& outer_max, const AcGePoint3d& inner_min,
                    const AcGePoint3d& inner_max) {
    const auto inside = [](double o0, double o1, double i0, double i1) {
        // Taking the smaller and larger value makes the order of the corners irrelevant. The
        // tolerance lets an inner box share an edge with the outer one: 0 against 0 passes, since
        // 0 is greater than -0.000001.
        return std::min(i0, i1) > std::min(o0, o1) - 1e-6 && std::max(o0, o1) + 1e-6 > std::max(i0, i1);
    };
    return inside(outer_min.x, outer_max.x, inner_min.x, inner_max.x) &&
           inside(outer_min.y, outer_max.y, inner_min.y, inner_max.y);
}

// Tells whether the four corners lie on both sides of the endless line through p1 and p2; where
// the segment ends is not looked at, so the caller compares the extents as well. For a box from 0
// to 10, the line y = 5 gives two corners above and two below, a sum of 0, and crosses. The line y
// = 20 gives four of one sign and does not.
bool Line_Crosses_Box(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& box_min,
                      const AcGePoint3d& box_max) {
    const double x0 = std::min(box_min.x, box_max.x), x1 = std::max(box_min.x, box_max.x);
    const double y0 = std::min(box_min.y, box_max.y), y1 = std::max(box_min.y, box_max.y);
    const double corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    int on_line = 0, sign_sum = 0;
    for (const auto& c : corners) {
        double value;
        // A vertical line has no slope, so the corner's side is read from its distance in x. Two
        // equal points also come this way, which avoids a division by zero.
        if (std::abs(p2.x - p1.x) < 1e-6) {
            value = c[0] - (p1.x + p2.x) / 2;
        } else {
            const double k = (p2.y - p1.y) / (p2.x - p1.x);
            // The corner's height above the line at the corner's own x, positive above and
            // negative below.
            value = c[1] - k * c[0] - (p1.y - k * p1.x);
        }
        if (std::abs(value) <= 1e-8)
            ++on_line;
        else
            sign_sum += value > 0 ? 1 : -1;
    }
    // A total of 4 means that no two corners lie on opposite sides. Touching one corner gives 1 +
    // 3 and running along an edge gives 2 + 2, so neither counts as crossing, while a diagonal
    // gives 2 + 0 and does.
    return on_line + std::abs(sign_sum) != 4;
}

void Rename_Standard_Styles(CString& saved_name) {
    // An insert keeps the target's definition where names clash, so the working drawing's styles
    // need a name that the new drawing does not have. The caller must hand this same name to
    // Restore_Standard_Styles, or the working drawing stays renamed.
    saved_name = g_File_Helper.Unique_Name(CString(L"ZK"));
    Rename_Styles(CString(L"Standard"), saved_name);
}

void Restore_Standard_Styles(const CString& saved_name) {
    Rename_Styles(saved_name, CString(L"Standard"));
}

void Copy_Standard_Table_Style(AcDbDatabase* target) {
    // Returns the style open in the mode asked for, with both dictionaries closed again, or null
    // when a step fails. Whoever receives a style must close it.
    const auto standard = [](AcDbDatabase* db, AcDb::OpenMode mode) -> AcDbTableStyle* {
        AcDbDictionary* named = nullptr;
        if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
            return nullptr;
        AcDbObjectId dictionary_id;
        const bool found = named->getAt(L"ACAD_TABLESTYLE", dictionary_id) == Acad::eOk;
        named->close();
        AcDbDictionary* dictionary = nullptr;
        if (!found || acdbOpenObject(dictionary, dictionary_id, AcDb::kForRead) != Acad::eOk)
            return nullptr;
        AcDbObjectId style_id;
        const bool has_style = dictionary->getAt(L"Standard", style_id) == Acad::eOk;
        dictionary->close();
        AcDbTableStyle* style = nullptr;
        if (!has_style || acdbOpenObject(style, style_id, mode) != Acad::eOk)
            return nullptr;
        return style;
    };
    AcDbTableStyle* source = standard(Working(), AcDb::kForRead);
    if (source == nullptr)
        return;
    if (AcDbTableStyle* destination = standard(target, AcDb::kForWrite)) {
        destination->setDescription(source->description());
        destination->close();
    }
    source->close();
}

// Builds the new drawing from entities already chosen. The list is taken by value because in paper
// space it is replaced by one without viewports and clip curves. Failures in copying or inserting
// are shown to the user; a failed save only returns false and leaves its cause in the last error.
bool Write_Window_Dwg(const AcGePoint3d& min_corner, const AcGePoint3d& max_corner, AcDbObjectIdArray ids,
                      const CString& path, bool open, bool rename) {
    AcDbDatabase* working = Working();
    if (working == nullptr)
        return false;
    const bool paper = Paper_Space_Current();
    // The database starts with the default tables and layouts and belongs to no document.
    const auto target = std::make_unique<AcDbDatabase>(true, true);
    // The window's centre becomes the origin of the new drawing. A window from 0,0 to 420,297 has
    // its base at 210,148.5, so its lower left corner ends up at -210,-148.5.
    const AcGePoint3d base((min_corner.x + max_corner.x) / 2, (min_corner.y + max_corner.y) / 2, 0);
    std::vector<ViewPort_Infor> viewports;
    if (paper) {
        AcDbObjectIdArray kept;
        for (int i = 0; i < ids.length(); ++i) {
            AcDbViewport* viewport = nullptr;
            // The typed open doubles as the type test: it fails for anything that is not a
            // viewport, and that entity then goes the ordinary way.
            if (acdbOpenObject(viewport, ids[i], AcDb::kForRead) != Acad::eOk) {
                kept.append(ids[i]);
                continue;
            }
            ViewPort_Infor info;
            info.Viewport = ids[i];
            info.Clip = viewport->nonRectClipEntityId();
            AcDbObjectIdArray frozen;
            viewport->getFrozenLayerList(frozen);
            viewport->close();
            for (int k = 0; k < frozen.length(); ++k) {
                AcDbSymbolTableRecord* layer = nullptr;
                if (acdbOpenObject(layer, frozen[k], AcDb::kForRead) == Acad::eOk) {
                    const ACHAR* name = nullptr;
                    layer->getName(name);
                    // The name is copied while the layer is open, as the pointer belongs to the
                    // record.
                    info.Frozen_Layers.push_back(CString(name));
                    layer->close();
                }
            }
            viewports.push_back(info);
        }
        AcDbObjectIdArray without_clips;
        for (int i = 0; i < kept.length(); ++i) {
            bool clip = false;
            // A clip curve travels with its viewport in Rebuild_Viewports; left in this list as
            // well, it would be drawn twice.
            for (const ViewPort_Infor& info : viewports)
                clip = clip || info.Clip == kept[i];
            if (!clip)
                without_clips.append(kept[i]);
        }
        ids = without_clips;
    }
    // Both linetype scales are taken over so that dashed lines keep the pattern they have in the
    // working drawing.
    target->setLtscale(working->ltscale());
    target->setCeltscale(working->celtscale());
    Copy_Standard_Text_Style(target.get());
    Copy_Standard_Table_Style(target.get());
    // Model space is copied only when a viewport needs something to show. Without viewports the
    // sheet's own entities are the whole drawing.
    if (!viewports.empty() && !Copy_Model_Space_As_Block(target.get())) {
        Report_Export_Error();
        return false;
    }
    AcDbDatabase* raw = nullptr;
    if (working->wblock(raw, ids, base) != Acad::eOk || raw == nullptr) {
        delete raw;
        Report_Export_Error();
        return false;
    }
    std::unique_ptr<AcDbDatabase> side(raw);
    AcDbObjectId block;
    if (target->insert(block, g_File_Helper.Unique_Name(CString(L"BK")).GetString(), side.get(), true) !=
        Acad::eOk) {
        Report_Export_Error();
        return false;
    }
    // The insert has copied the contents, so the side database can be freed before the rest is
    // built.
    side.reset();
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, paper ? target->paperSpaceId() : target->modelSpaceId(), AcDb::kForWrite) !=
        Acad::eOk)
        return false;
    // The new layout's own overall viewport comes first, as on a layout that has been shown, so
    // that the view is set on it and not on a rebuilt sheet viewport.
    AcDbObjectIdArray existing;
    if (paper && (target->getViewportArray(existing, true) != Acad::eOk || existing.isEmpty())) {
        auto* overall = new AcDbViewport();
        if (space->appendAcDbEntity(overall) == Acad::eOk)
            overall->close();
        else
            delete overall;
    }
    if (paper && rename) {
        AcDbLayout* layout = nullptr;
        if (acdbOpenObject(layout, space->getLayoutId(), AcDb::kForWrite) == Acad::eOk) {
            CString file = host::os::FileNameOf(path);
            const int dot = file.ReverseFind(L'.');
            // The layout is named after the file without its extension: A-01.dwg gives A-01. A
            // name whose only dot comes first is kept whole.
            layout->setLayoutName((dot > 0 ? file.Left(dot) : file).GetString());
            layout->close();
        }
    }
    auto* reference = new AcDbBlockReference(AcGePoint3d::kOrigin, block);
    AcDbVoidPtrArray pieces;
    // The setting is tested first, so a drawing to be saved as a block is never exploded. If the
    // explode fails, the branch below appends the whole reference and the contents still arrive.
    if (g_BPlot_Config.Dwg_Save_As_Block == 0 && reference->explode(pieces) == Acad::eOk) {
        // The reference was never appended, so it is simply deleted; its pieces are separate
        // objects and stay valid.
        delete reference;
        for (int k = 0; k < pieces.length(); ++k) {
            auto* piece = static_cast<AcDbEntity*>(pieces[k]);
            if (space->appendAcDbEntity(piece) == Acad::eOk)
                piece->close();
            else
                delete piece;
        }
    } else if (space->appendAcDbEntity(reference) == Acad::eOk) {
        reference->close();
    } else {
        delete reference;
    }
    // The space must still be open for writing here, as the rebuilt viewports are appended to it.
    Rebuild_Viewports(target.get(), space, base, viewports);
    space->close();
    // The view is 5 percent larger than the window, 441 for a width of 420, and is centred on 0,0
    // because the window's centre was moved there.
    Set_View_To_Window(target.get(), std::abs(max_corner.x - min_corner.x) * 1.05,
                       std::abs(max_corner.y - min_corner.y) * 1.05, 0, 0, paper);
    if (!Save_Drawing(target.get(), path))
        return false;
    if (open)
        acDocManager->appContextOpenDocument(path.GetString());
    return true;
}

namespace {

// Whether Esc ended the last collection of a window's entities, and what it left out.
bool g_Collection_Stopped = false;
// The next collection empties this list, so it must be read before another window is exported.
std::vector<CString> g_Collection_Left_Out;

} // namespace

// Gathers the current space's entities that belong to the window and passes them on to be written.
// Both results of the previous collection are reset first, so an early return cannot leave old
// ones standing.
bool Collect_Window_Entities(const AcGePoint3d& min_corner, const AcGePoint3d& max_corner,
                             const CString& path, bool open, bool rename) {
    g_Collection_Stopped = false;
    g_Collection_Left_Out.clear();
    // Only paper space has an overall viewport to leave out; in model space nothing is excluded
    // this way.
    const AcDbObjectIdArray excluded = Paper_Space_Current() ? Active_Viewport_Ids() : AcDbObjectIdArray();
    AcDbBlockTableRecord* space =
        Toolkit_Spaces_Entities::Open_Current_Space(acdbHostApplicationServices()->workingDatabase(), false);
    if (space == nullptr)
        return false;
    AcDbBlockTableRecordIterator* it = nullptr;
    AcDbObjectIdArray kept;
    // Every entity looked at and every reference's contents measured spend from one budget of the
    // window's, which Esc ends; where its size ends it, the entities not looked at are left out.
    host::WorkBudget work(host::kWorkBound, {});
    if (space->newIterator(it) == Acad::eOk) {
        for (; !it->done() && work.Spend(host::kVisitWork); it->step()) {
            AcDbEntity* entity = nullptr;
            if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            const AcDbObjectId id = entity->objectId();
            // Left out are the paper's own viewport, the two Temp_PlotRec kinds, invisible
            // entities and those on frozen layers. The list of frozen layers is shared and only
            // read here, so it must be up to date beforehand.
            const bool skipped = Contains(excluded, id) || Temp_PlotRec::cast(entity) != nullptr ||
                                 Temp_PlotRec2::cast(entity) != nullptr ||
                                 entity->visibility() == AcDb::kInvisible ||
                                 Contains(Toolkit_Spaces_Entities::Frozen_Layer_Ids, entity->layerId());
            const bool curve = AcDbLine::cast(entity) != nullptr || AcDbPolyline::cast(entity) != nullptr;
            // Type and extents are taken while the entity is open. It is closed right after,
            // because Curve_Crosses_Window opens it again by its id; skipped entities are not
            // measured at all.
            const AcDbExtents box = skipped ? AcDbExtents() : Entity_Extents(entity);
            entity->close();
            // Esc may arrive while an entity is being measured. Leaving only after the close keeps
            // no entity open.
            if (work.Stopped())
                break;
            if (skipped ||
                !Boxes_Overlap_Enough(min_corner, max_corner, box.minPoint(), box.maxPoint(), 0.01))
                continue;
            // A slanted line can miss the window although its box overlaps it: from 0,30 to 30,0
            // it passes well outside a window from 0 to 10. The inside test keeps curves along the
            // window's edge, which the crossing test turns down.
            if (curve && !Curve_Crosses_Window(id, min_corner, max_corner) &&
                !Box_Inside_Box(min_corner, max_corner, box.minPoint(), box.maxPoint()))
                continue;
            kept.append(id);
        }
        delete it;
    }
    space->close();
    // After Esc no file is written at all, and the flag lets the batch tell this from a failure.
    if (work.Stopped()) {
        g_Collection_Stopped = true;
        Print_Failure_Line(CString(L"\n*取消*"));
        return false;
    }
    // A spent budget, unlike Esc, still writes the entities gathered so far. The note goes to the
    // batch, which lists the sheet as incomplete at its end.
    if (work.Exhausted()) {
        const auto size = static_cast<unsigned long long>(work.Size());
        acutPrintf(L"\n输出DWG文件“%s”的工作量已达上限（%llu 个单位），其余图元未写出。",
                   host::os::FileNameOf(path).GetString(), size);
        CString note;
        note.Format(L"输出DWG文件的工作量已达上限（%llu 个单位），其余图元未写出", size);
        g_Collection_Left_Out.push_back(note);
    }
    return Write_Window_Dwg(min_corner, max_corner, kept, path, open, rename);
}

bool Last_Window_Collection_Stopped() {
    return g_Collection_Stopped;
}

const std::vector<CString>& Last_Window_Collection_Left_Out() {
    return g_Collection_Left_Out;
}

bool Export_Window_To_Dwg(const AcGePoint3d& min_corner, const AcGePoint3d& max_corner, const CString& path,
                          bool open, bool rename) {
    return Collect_Window_Entities(min_corner, max_corner, path, open, rename);
}

namespace {

// Exports the run's sheets, noting each file written in the run's outcome and each sheet written
// without part of its entities, which a run not stopped names at its end; false when a sheet's file
// could not be written.
bool Export_Sheets(Batch_Run& run) {
    Options_In_Force_Scope in_force(run.Options);
    run.Failed.clear();
    // The count is set before the folder is made, so a folder that fails leaves 0 delivered and
    // the batch ends as failed.
    run.Outcome.Set_Out(static_cast<int>(run.Sheets.size()));
    run.Folder = Output_Folder_Path(run.Options.Output_Folder_Mode, static_cast<int>(Plot_Format::Dwg),
                                    run.Options.Other_Output_Folder, CString());
    if (!g_File_Helper.Create_Folder(run.Folder)) {
        for (int i = 0; i < static_cast<int>(run.Sheets.size()); ++i)
            run.Failed.push_back(i);
        return false;
    }
    CString saved;
    // From here on the loop must be left by break and not by return, or the styles, the active
    // layout and the progress bar would not be put back.
    Rename_Standard_Styles(saved);
    const AcDbObjectId remembered = Current_Space_Id();
    if (run.Progress != nullptr)
        run.Progress->Show_Progress(0, static_cast<int>(run.Sheets.size()));
    bool run_stopped = false;
    for (int i = 0; i < static_cast<int>(run.Sheets.size()); ++i) {
        const Batch_Sheet& sheet = run.Sheets[static_cast<std::size_t>(i)];
        // A sheet without a space of its own is taken from whatever layout is current at that
        // moment.
        if (!sheet.Space.isNull())
            Toolkit_Spaces_Entities::Activate_Block_Layout(sheet.Space);
        const CString path =
            host::os::PathJoin(run.Folder, Sheet_File_Name(sheet.Output_Name, CString(L"_")) +
                                               Format_Extension(Plot_Format::Dwg));
        // The user is told at once, the sheet is counted as failed, and the run goes on with the
        // next one.
        if (g_File_Helper.Path_Kind(path) == 2) {
            CString text;
            text.Format(L"文件 < %s >\n\n可能处于打开状态，无法覆盖 ！", path.GetString());
            Show_Message(text, CString(L"Zenkor打印"), MB_OK | MB_ICONQUESTION);
            run.Failed.push_back(i);
            continue;
        }
        if (run.Progress != nullptr)
            run.Progress->Step_Progress();
        const bool written = Export_Window_To_Dwg(sheet.Min_Corner, sheet.Max_Corner, path, false, true);
        // A sheet the user stopped with Esc asks, as the abort button does, whether to stop; going on,
        // it is one not written.
        const bool stopped = !written && Last_Window_Collection_Stopped();
        // A written sheet is counted even when part of it was left out. One that failed goes to
        // Failed here, and so does one stopped with Esc when there is no window; with a window, a
        // stopped sheet waits for the answer to the question below.
        if (written) {
            run.Outcome.Note_Delivered();
            run.Left_Out.Note(sheet.Title, Last_Window_Collection_Left_Out());
        } else if (!stopped || run.Progress == nullptr)
            run.Failed.push_back(i);
        if (stopped && run.Progress != nullptr)
            run.Progress->Abort_Requested = true;
        if (run.Progress != nullptr && run.Progress->Abort_Requested) {
            // The request is cleared before asking, so that after a No the next sheet does not
            // raise the same question again.
            run.Progress->Abort_Requested = false;
            if (Show_Message(CString(L"是否中断 ？"), CString(L"Zenkor"), MB_YESNO | MB_ICONINFORMATION) ==
                IDYES) {
                Report_Stopped_Batch(run.Outcome, Stopped_Output::Files);
                run_stopped = true;
                break;
            }
            // The branch above passed over this sheet, so it enters Failed once only, after the
            // user chose to go on.
            if (stopped)
                run.Failed.push_back(i);
        }
    }
    // Both a finished and a stopped run come through here, which brings back the layout that was
    // current at the start.
    Toolkit_Spaces_Entities::Activate_Block_Layout(remembered);
    if (run.Progress != nullptr)
        run.Progress->Hide_Progress();
    Restore_Standard_Styles(saved);
    if (!run_stopped)
        Report_Left_Out_Sheets(run.Left_Out, CString(L"Zenkor打印"));
    return run.Failed.empty();
}

} // namespace

bool Export_Batch_To_Dwg(Batch_Run& run) {
    // With 9 of 10 files written, End finds 9 below 10 and marks the command failed, while the
    // returned value says whether Failed stayed empty.
    const bool written = Export_Sheets(run);
    // The export is the whole batch: its end is the batch's.
    run.Outcome.End();
    return written;
}

// Reads titles and folder from the run itself, so it must be called before End_Batch destroys a
// pending run. The numbers in Failed are positions in run.Sheets, which must not have changed
// since the export.
void Report_Unwritten_Dwg_Sheets(const Batch_Run& run) {
    if (run.Failed.empty())
        return;
    CString text = CString(L"DWG文件输出失败，以下图纸未能写出 !\n");
    for (const int index : run.Failed)
        text += CString(L"\n") + run.Sheets[static_cast<std::size_t>(index)].Title;
    text += CString(L"\n\n输出文件夹：") + run.Folder;
    Show_Message(text, CString(L"Zenkor打印"), MB_OK | MB_ICONEXCLAMATION);
}
