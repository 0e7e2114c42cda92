// HPGL/2: pens chosen per colour, lines as pen-down moves, fills and glyph outlines as polygons.
#include "host/os/safe_file.h"
#include "host/plot/backends/backend.h"
#include "host/plot/backends/cairo_page.h"
#include "host/plot/frontend/clip.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace host::plot {
namespace {

constexpr double kUnitsPerMm = 40.0; // plotter units of 0.025 mm
constexpr std::size_t kMaxPens = 256;
constexpr double kMaxCoordinate = 1 << 30;

using Loop = std::vector<PagePoint>;

void AppendNumber(std::string& out, long long value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

void AppendMm(std::string& out, double mm) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, mm, std::chars_format::fixed, 3).ptr;
    out.append(buffer, end);
}

long long Units(double mm) {
    return static_cast<long long>(
        std::llround(std::clamp(mm * kUnitsPerMm, -kMaxCoordinate, kMaxCoordinate)));
}

void AppendPoint(std::string& out, const PagePoint& p) {
    AppendNumber(out, Units(p.x));
    out += ',';
    AppendNumber(out, Units(p.y));
}

bool Finite(const PagePoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

class HpglWriter {
public:
    // Pens are numbered from 1 in order of first use; colours beyond the last pen share it.
    void selectPen(PageRgb color, double widthMm) {
        auto found = std::ranges::find(pens_, color);
        std::size_t index;
        if (found != pens_.end()) {
            index = static_cast<std::size_t>(found - pens_.begin());
        } else if (pens_.size() < kMaxPens) {
            pens_.push_back(color);
            index = pens_.size() - 1;
            body_ += "PC";
            AppendNumber(body_, static_cast<long long>(index + 1));
            for (int shift : {16, 8, 0}) {
                body_ += ',';
                AppendNumber(body_, (color >> shift) & 0xFF);
            }
            body_ += ';';
        } else {
            index = pens_.size() - 1;
        }
        if (index != currentPen_) {
            body_ += "SP";
            AppendNumber(body_, static_cast<long long>(index + 1));
            body_ += ';';
            currentPen_ = index;
            currentWidth_ = -1;
        }
        if (widthMm != currentWidth_) {
            body_ += "PW";
            AppendMm(body_, widthMm);
            body_ += ',';
            AppendNumber(body_, static_cast<long long>(index + 1));
            body_ += ';';
            currentWidth_ = widthMm;
        }
    }

    void polyline(const std::vector<PagePoint>& points, bool closed) {
        body_ += "PU";
        AppendPoint(body_, points.front());
        body_ += ";PD";
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (i > 1)
                body_ += ',';
            AppendPoint(body_, points[i]);
        }
        if (closed) {
            body_ += ',';
            AppendPoint(body_, points.front());
        }
        body_ += ";\n";
    }

    // Loops filled as one polygon: even-odd or non-zero winding.
    void polygon(const std::vector<Loop>& loops, bool evenOdd) {
        bool first = true;
        for (const Loop& loop : loops) {
            if (loop.size() < 3)
                continue;
            body_ += "PU";
            AppendPoint(body_, loop.front());
            body_ += first ? ";PM0;PD" : ";PD";
            for (std::size_t i = 1; i < loop.size(); ++i) {
                if (i > 1)
                    body_ += ',';
                AppendPoint(body_, loop[i]);
            }
            body_ += ";PM1;";
            first = false;
        }
        if (first)
            return;
        body_ += evenOdd ? "PM2;FP0;\n" : "PM2;FP1;\n";
    }

    // The commands written since the last call, handed over.
    std::string take() { return std::exchange(body_, {}); }
    std::size_t pending() const { return body_.size(); }
    // Drops the commands made since pending() was `size`: the last ones, which the file does not take.
    void dropFrom(std::size_t size) { body_.resize(std::min(size, body_.size())); }

private:
    std::vector<PageRgb> pens_;
    std::size_t currentPen_ = static_cast<std::size_t>(-1);
    double currentWidth_ = -1;
    std::string body_;
};

// Lines drawn with a pen: at least two points, all finite.
bool Plotted(const PagePolyline& line) {
    return line.points.size() >= 2 && std::ranges::all_of(line.points, Finite);
}

// The pens the page's items select (as HpglWriter picks them): one for each colour, at most kMaxPens.
std::size_t PensInUse(const Page& page) {
    std::set<PageRgb> colours;
    for (const PagePrimitive& item : page.items) {
        if (colours.size() == kMaxPens)
            break;
        if (const auto* line = std::get_if<PagePolyline>(&item)) {
            if (Plotted(*line))
                colours.insert(line->color);
        } else if (const auto* fill = std::get_if<PageFill>(&item)) {
            colours.insert(fill->mask ? 0xFFFFFF : fill->color);
        } else if (const auto* text = std::get_if<PageText>(&item)) {
            colours.insert(text->color);
        }
    }
    return colours.size();
}

// The commands that set up the plotter, before the body: they name how many pens it uses.
std::string Header(const Page& page, std::size_t pens) {
    std::string out = "IN;PS";
    AppendNumber(out, Units(std::max(page.widthMm, page.heightMm)));
    out += ',';
    AppendNumber(out, Units(std::min(page.widthMm, page.heightMm)));
    out += ";NP";
    AppendNumber(out, static_cast<long long>(std::max<std::size_t>(pens, 1)));
    out += ";WU0;PU0,0;\n";
    return out;
}

bool SameRegions(const std::vector<PageClipRegion>& a, const std::vector<PageClipRegion>& b) {
    return std::ranges::equal(a, b, [](const PageClipRegion& x, const PageClipRegion& y) {
        return x.inverted == y.inverted &&
               std::ranges::equal(x.polygon, y.polygon, [](const PagePoint& p, const PagePoint& q) {
                   return p.x == q.x && p.y == q.y;
               });
    });
}

// The work of a glyph outlined, about what an item's is; each point of its outline, and each edge
// of a region of many edges that cuts it (ClipLoop), is a unit more.
constexpr std::uint64_t kOutlineWork = 1024;

// A text's glyph outlines in page millimetres, cut to its clip regions as the frontend cuts areas: a
// glyph wholly outside them is passed over before it is outlined, one wholly inside is not cut.
// The work of each glyph (the edges judging it looked at, its outline, the edges cutting it)
// counts in the gate, which looks at the stop as it goes: false when it stopped the text.
bool TextLoops(cairo_t* cr, const PageText& text, const PageClips& clips, OutputGate& gate,
               std::vector<Loop>& loops) {
    const TextGlyphs glyphs(cr, text);
    std::uint64_t cutting = 0;
    for (const std::shared_ptr<const ClipArea>& area : clips.areas())
        cutting += area->countedEdges();
    std::vector<PagePoint> box;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        std::uint64_t work = 1;
        AreaLies lies = AreaLies::Within;
        if (!clips.empty())
            lies = glyphs.box(i, box) ? AreaAgainst(box, clips, work) : AreaLies::Without;
        if (lies != AreaLies::Without) {
            work += kOutlineWork;
            for (Loop& loop : glyphs.outline(i)) {
                work += loop.size();
                if (lies == AreaLies::Across) {
                    work += cutting;
                    loop = ClipLoop(loop, clips);
                }
                if (!loop.empty())
                    loops.push_back(std::move(loop));
            }
        }
        if (!gate.work(work))
            return false;
    }
    return true;
}

} // namespace

RenderResult WritePlt(const Page& page, const std::string& utf8Path, const RenderOptions& options) {
    if (!std::isfinite(page.widthMm) || !std::isfinite(page.heightMm) || page.widthMm <= 0 ||
        page.heightMm <= 0)
        return {false, PlotFailure(utf8Path, "页面尺寸不可用")};
    host::os::SafeFile file(utf8Path);
    if (!file.Open())
        return {false, file.Message()};

    const OutlineContext outlines;
    // The body goes to the file a piece at a time as it is made: the file's commands are not kept.
    // Each item's commands count against the bound of the file's bytes as they are made: at the
    // bound the body ends before the item that would pass it, and the file is ended as every
    // file is.
    constexpr std::size_t kPiece = 1 << 20;
    OutputGate gate(options.stopRequested, options.maxOutputBytes, 0);
    const std::string header = Header(page, PensInUse(page));
    // Counted; past a bound this small no command of the body follows.
    gate.write(header.size());
    bool written = file.Write(header);
    HpglWriter writer;
    std::size_t skippedImages = 0;
    std::vector<PageClipRegion> clipped;
    PageClips clips;
    for (const PagePrimitive& item : page.items) {
        if (!written || gate.bytesFull() || !gate.draw(0))
            break;
        if (writer.pending() >= kPiece)
            written = file.Write(writer.take());
        const std::size_t before = writer.pending();
        if (const auto* line = std::get_if<PagePolyline>(&item)) {
            if (!Plotted(*line))
                continue;
            const double width = std::isfinite(line->widthMm) ? line->widthMm : 0.0;
            writer.selectPen(line->color, std::max(width, kThinnestVectorLineMm));
            writer.polyline(line->points, line->closed);
        } else if (const auto* fill = std::get_if<PageFill>(&item)) {
            std::vector<Loop> loops;
            for (const Loop& loop : fill->loops)
                if (std::ranges::all_of(loop, Finite))
                    loops.push_back(loop);
            // A mask is filled with the white of the paper.
            writer.selectPen(fill->mask ? 0xFFFFFF : fill->color, kThinnestVectorLineMm);
            writer.polygon(loops, fill->evenOdd);
        } else if (const auto* text = std::get_if<PageText>(&item)) {
            // Texts clipped alike (a viewport's outline) share the regions' index.
            if (!SameRegions(text->clips, clipped)) {
                clipped = text->clips;
                clips = PageClips(clipped);
            }
            std::vector<Loop> loops;
            if (!TextLoops(outlines.get(), *text, clips, gate, loops))
                break;
            writer.selectPen(text->color, kThinnestVectorLineMm);
            writer.polygon(loops, false);
        } else {
            ++skippedImages;
        }
        if (!gate.write(writer.pending() - before))
            writer.dropFrom(before);
    }

    if (!gate.finish())
        return StoppedWriting();
    // The commands that end the plot, past the bound too: the file ends as every file does.
    if (!written || !file.Write(writer.take() + "PU;SP0;PG;\n") || !file.Commit())
        return {false, file.Message()};
    RenderResult result{true, {}};
    if (gate.bytesFull())
        result.message = gate.bytesNote() + "，其余内容未输出";
    if (skippedImages != 0)
        result.message += (result.message.empty() ? "" : "；") + std::string("有 ") +
                          std::to_string(skippedImages) + " 个图像未输出：HPGL/2 文件不能包含图像。";
    return result;
}

} // namespace host::plot
