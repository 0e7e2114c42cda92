#include "host/plot/plot_layout.h"

#include "host/base/cstring.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/sysvar_api.h"
#include "host/ed/user_break.h"
#include "host/plot/backends/backend.h"
#include "host/plot/device_lookup.h"
#include "host/plot/devices/plot_style_table.h"
#include "host/plot/frontend/frontend.h"
#include "host/plot/plot_settings_validator.h"
#include "host/plot/plot_stamp.h"

#include <cmath>
#include <memory>

namespace host::plot {

namespace {

// Raster media are given in pixels; the page is laid out at this many pixels per millimetre so
// lineweights keep a sensible pixel width.
constexpr double kRasterPixelsPerMm = 96.0 / 25.4;

PlotLayoutResult Fail(std::string message) {
    PlotLayoutResult result;
    result.message = std::move(message);
    return result;
}

LayoutPageResult NoPage(std::string message) {
    LayoutPageResult result;
    result.message = std::move(message);
    return result;
}

std::u16string DrawingName(const AcDbDatabase& db) {
    const ACHAR* path = nullptr;
    std::u16string name;
    if (db.getFilename(path) == Acad::eOk && path != nullptr)
        name = CString(path).Utf16();
    name = name.substr(name.find_last_of(u'/') + 1);
    return name.substr(0, name.find_last_of(u'.'));
}

// The view target of the current viewport in UCS, which the stored window is relative to.
AcGePoint3d ViewTarget() {
    resbuf value{};
    if (acedGetVar(L"TARGET", &value) == RTNORM && value.restype == RT3DPOINT)
        return {value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]};
    return AcGePoint3d::kOrigin;
}

// World to UCS of the space plotted.
AcGeMatrix3d WorldToUcs(AcDbDatabase& db, bool model) {
    const AcGePoint3d origin = model ? db.ucsorg() : db.pucsorg();
    const AcGeVector3d x = model ? db.ucsxdir() : db.pucsxdir();
    const AcGeVector3d y = model ? db.ucsydir() : db.pucsydir();
    if (x.length() == 0 || y.length() == 0)
        return AcGeMatrix3d();
    return AcGeMatrix3d::alignCoordSys(origin, x, y, x.crossProduct(y), AcGePoint3d::kOrigin,
                                       AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
}

} // namespace

LayoutPageResult BuildLayoutPage(AcDbDatabase& db, AcDbObjectId layoutId, const PlotSettingsData& settings) {
    AcDbLayout* layout = nullptr;
    if (acdbOpenObject(layout, layoutId, AcDb::kForRead) != Acad::eOk)
        return NoPage("不能出图：无法打开布局。");
    const AcDbObjectId spaceId = layout->getBlockTableRecordId();
    const std::u16string layoutName = CString(layout->layoutNameText().c_str()).Utf16();
    const bool model = spaceId == db.modelSpaceId();
    layout->close();

    const std::string deviceName = CString(settings.plotCfgName.c_str()).ToUtf8();
    if (IsNoDevice(deviceName) || deviceName.empty())
        return NoPage("不能出图：布局没有指定打印设备（无）。");
    const PlotFolders folders = CurrentPlotFolders();
    PlotDeviceResult found = FindPlotDevice(deviceName, folders);
    if (!found.device)
        return NoPage("不能出图：" + found.error);
    const PlotDevice& device = *found.device;
    if (!device.printer && !ResolveDriverFile(device.config.driverPath, folders.driverDirs))
        return NoPage("不能用“" + deviceName + "”出图：找不到驱动文件 " + device.config.driverPath);
    if (!device.config.kind)
        return NoPage("不能用“" + deviceName + "”出图：未知的输出类型 " + device.config.canonicalModelName);
    const OutputKind kind = *device.config.kind;
    const Medium* medium = FindMedium(device.media, CString(settings.canonicalMediaName.c_str()).Utf16());
    if (medium == nullptr)
        return NoPage("不能出图：“" + deviceName + "”没有图纸尺寸 " +
                      CString(settings.canonicalMediaName.c_str()).ToUtf8());

    const bool raster = IsRasterKind(kind);
    const double unit = raster ? 1.0 / kRasterPixelsPerMm : 1.0; // medium unit to page mm
    LayoutPage built;
    built.kind = kind;
    Page& page = built.page;
    page.widthMm = medium->width * unit;
    page.heightMm = medium->height * unit;
    if (raster) {
        page.background = device.config.backgroundRgb();
        page.transparentBackground = kind == OutputKind::Png && device.config.transparentBackground();
    }

    PlotWindow window{settings.windowMinX, settings.windowMinY, settings.windowMaxX, settings.windowMaxY};
    if (model) {
        const AcGePoint3d target = ViewTarget();
        window = {window.minX + target.x, window.minY + target.y, window.maxX + target.x,
                  window.maxY + target.y};
    }
    if (window.minX > window.maxX)
        std::swap(window.minX, window.maxX);
    if (window.minY > window.maxY)
        std::swap(window.minY, window.maxY);

    PlacementRequest request;
    request.window = window;
    request.printable = {medium->printableLlx * unit, medium->printableLly * unit,
                         medium->printableUrx * unit, medium->printableUry * unit};
    request.quarterTurns = settings.rotation;
    request.centered = settings.plotCentered;
    request.offsetX = settings.originX;
    request.offsetY = settings.originY;
    if (settings.useStandardScale && settings.stdScaleType != AcDbPlotSettings::kScaleToFit)
        request.mmPerUnit =
            StandardScaleValue(static_cast<AcDbPlotSettings::StdScaleType>(settings.stdScaleType));
    else if (!settings.useStandardScale && settings.customNumerator > 0 && settings.customDenominator > 0)
        request.mmPerUnit = settings.customNumerator / settings.customDenominator *
                            (settings.paperUnits == AcDbPlotSettings::kInches ? 25.4 : 1.0);

    FrontendOptions options;
    options.mapping = PageMapping::Place(request);
    if (!options.mapping.valid())
        return NoPage("不能出图：打印窗口为空。");
    options.worldToPlot = WorldToUcs(db, model);
    ClipRegion windowClip;
    for (const auto& [x, y] : {std::pair{window.minX, window.minY},
                               {window.maxX, window.minY},
                               {window.maxX, window.maxY},
                               {window.minX, window.maxY}})
        windowClip.polygon.push_back(options.mapping.map(x, y));
    options.windowClip.push_back(std::move(windowClip));
    options.printLineweights = settings.printLineweights;
    options.plotTransparency = settings.plotTransparency;
    options.stopRequested = [] { return acedUsrBrk() != 0; };
    // The page is written seeing Esc too.
    built.render.stopRequested = options.stopRequested;
    built.render.textAsGeometry = device.config.textAsGeometry();
    built.render.layersAsOptionalContent = device.config.includeLayers();
    if (raster) {
        built.render.raster = {static_cast<int>(std::lround(medium->width)),
                               static_cast<int>(std::lround(medium->height))};
        // The pixels are painted and held while the page is written: they count in its memory
        // from its start, and each item's painting counts against the page's painting bound.
        options.outputMemory = RasterOutputBytes(kind, built.render.raster);
        if (options.outputMemory >= options.maxPageBytes)
            return NoPage("不能出图：" + std::to_string(built.render.raster.width) + " x " +
                          std::to_string(built.render.raster.height) + " 像素的图像所占内存超出上限（" +
                          std::to_string(options.maxPageBytes >> 20) + " MB）。");
        options.paint.pixelsPerMm = kRasterPixelsPerMm;
    }
    // cairo's PostScript writer goes through a picture's pixels at each copy it shows.
    options.paint.picturePixelsEachCopy = kind == OutputKind::Eps && !device.printer;
    // A printer is sent a PDF of the page.
    options.output = PageOutputOf(device.printer ? OutputKind::Pdf : kind, built.render);
    options.textAsGeometry = built.render.textAsGeometry;

    std::shared_ptr<const PlotStyleTable> table;
    if (settings.plotPlotStyles && !settings.currentStyleSheet.empty()) {
        const std::string styleName = CString(settings.currentStyleSheet.c_str()).ToUtf8();
        const std::optional<std::string> path = FindFileInFolders(folders.styleDirs, styleName);
        if (!path)
            return NoPage("不能出图：找不到打印样式表 " + styleName);
        KeptPlotStyleTableResult loaded = LoadKeptPlotStyleTable(*path);
        if (!loaded.table)
            return NoPage("不能出图：" + loaded.error);
        table = std::move(loaded.table);
        options.styleTable = table.get();
    }

    built.notes = DrawSpace(db, spaceId, !model, options, page);
    if (built.notes.stopped) {
        LayoutPageResult stopped = NoPage(StoppedWriting().message);
        stopped.stopped = true;
        return stopped;
    }
    if (PlotStampOn())
        AddPlotStamp(page, request.printable,
                     PlotStampText({DrawingName(db), layoutName, CString(deviceName.c_str()).Utf16(),
                                    medium->localizedName}));

    LayoutPageResult result;
    result.page = std::move(built);
    return result;
}

PlotLayoutResult PlotLayoutWithSettings(AcDbDatabase& db, AcDbObjectId layoutId,
                                        const PlotSettingsData& settings, const std::string& utf8Path) {
    LayoutPageResult built = BuildLayoutPage(db, layoutId, settings);
    if (!built.page) {
        PlotLayoutResult failed = Fail(built.message);
        failed.stopped = built.stopped;
        return failed;
    }
    if (built.page->kind == OutputKind::Dwf)
        return Fail(PlotFailure(utf8Path, "本机不能输出 DWF 文件"));
    const RenderResult written = RenderPage(built.page->page, built.page->kind, utf8Path, built.page->render);
    if (!written.ok) {
        PlotLayoutResult failed = Fail(written.message);
        failed.stopped = written.stopped;
        return failed;
    }
    PlotLayoutResult result;
    result.ok = true;
    if (!written.message.empty())
        built.page->notes.leftOut.push_back(written.message);
    result.notes = built.page->notes.all();
    result.leftOut = std::move(built.page->notes.leftOut);
    return result;
}

PlotLayoutResult PlotLayout(AcDbDatabase& db, AcDbObjectId layoutId, const std::string& utf8Path) {
    AcDbLayout* layout = nullptr;
    if (acdbOpenObject(layout, layoutId, AcDb::kForRead) != Acad::eOk)
        return Fail("不能出图：无法打开布局。");
    const PlotSettingsData settings = layout->plotSettingsData();
    layout->close();
    return PlotLayoutWithSettings(db, layoutId, settings, utf8Path);
}

} // namespace host::plot
