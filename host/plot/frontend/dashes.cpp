#include "host/plot/frontend/dashes.h"

#include "host/db/work_budget.h"

#include <cmath>

namespace host::plot {

namespace {

constexpr double kDotMm = 0.05; // a dot is drawn as a dash this long
// A dash shorter than this is rounding where a dash starts or ends at the end of a piece (a line a
// whole number of patterns long): not drawn, as its caps would show it as a dot.
constexpr double kNegligibleMm = 1e-9;
// Steps of the pattern between two spends of their work.
constexpr std::size_t kStepsBetweenSpends = 256;

double StepMm(double dash) {
    return dash == 0 ? kDotMm : std::abs(dash);
}

// The walk of a pattern along the pieces of one line.
class DashWalk {
public:
    explicit DashWalk(const std::vector<double>& pattern) : mPattern(pattern) {
        for (double d : pattern)
            mPeriod += StepMm(d);
    }

    enum class Walked {
        On,     // the next piece takes the pattern up
        Capped, // the line has its most dashes: the rest of it is drawn solid
        Ended,  // the work budget ended: nothing more is drawn
    };

    // Appends the dashes of the piece.
    Walked walk(const LinePiece& piece, std::vector<std::vector<PagePoint>>& pieces) {
        const std::vector<PagePoint>& line = piece.points;
        start(piece.along);
        std::vector<PagePoint> current;
        if (mDrawing)
            current.push_back(line[0]);
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            PagePoint a = line[i];
            const PagePoint b = line[i + 1];
            double segment = std::hypot(b.x - a.x, b.y - a.y);
            while (segment > mLeft) {
                if (!step())
                    return Walked::Ended;
                if (++mMade > kMaxDashesPerLine) {
                    if (current.empty())
                        current.push_back(a);
                    current.insert(current.end(), line.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                   line.end());
                    pieces.push_back(std::move(current));
                    return Walked::Capped;
                }
                const double t = mLeft / segment;
                const PagePoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                if (mDrawing) {
                    current.push_back(p);
                    keep(std::move(current), pieces);
                }
                segment -= mLeft;
                a = p;
                mIndex = (mIndex + 1) % mPattern.size();
                mDrawing = mPattern[mIndex] >= 0;
                mLeft = StepMm(mPattern[mIndex]);
                current.clear();
                if (mDrawing)
                    current.push_back(p);
            }
            mLeft -= segment;
            if (mDrawing)
                current.push_back(b);
        }
        if (mDrawing && current.size() >= 2)
            keep(std::move(current), pieces);
        return Walked::On;
    }

    // Spends the steps not yet spent.
    void finish() { host::SpendCurrentWork(kDashWork * mUnspent); }

private:
    static void keep(std::vector<PagePoint> dash, std::vector<std::vector<PagePoint>>& pieces) {
        double length = 0;
        for (std::size_t i = 1; i < dash.size() && length <= kNegligibleMm; ++i)
            length += std::hypot(dash[i].x - dash[i - 1].x, dash[i].y - dash[i - 1].y);
        if (length > kNegligibleMm)
            pieces.push_back(std::move(dash));
    }
    // Where the pattern stands `along` millimetres from the start of the line.
    void start(double along) {
        double into = along > 0 ? std::fmod(along, mPeriod) : 0;
        mIndex = 0;
        while (mIndex + 1 < mPattern.size() && into >= StepMm(mPattern[mIndex]))
            into -= StepMm(mPattern[mIndex++]);
        mLeft = std::max(0.0, StepMm(mPattern[mIndex]) - into);
        mDrawing = mPattern[mIndex] >= 0;
    }
    // Counts a step of the pattern; false once the work budget has ended.
    bool step() {
        if (++mUnspent < kStepsBetweenSpends)
            return true;
        mUnspent = 0;
        return host::SpendCurrentWork(kDashWork * kStepsBetweenSpends);
    }

    const std::vector<double>& mPattern;
    double mPeriod = 0;
    std::size_t mIndex = 0;
    double mLeft = 0;
    bool mDrawing = true;
    std::size_t mMade = 0;
    std::size_t mUnspent = 0;
};

} // namespace

std::vector<std::vector<PagePoint>> ApplyDashes(std::vector<LinePiece> pieces,
                                                const std::vector<double>& patternMm) {
    double total = 0;
    bool hasGap = false, hasDash = false;
    for (double d : patternMm) {
        total += std::abs(d);
        hasGap = hasGap || d < 0;
        hasDash = hasDash || d >= 0;
    }
    std::vector<std::vector<PagePoint>> dashes;
    if (!hasGap || !(total >= 0.01) || !std::isfinite(total)) {
        for (LinePiece& piece : pieces)
            dashes.push_back(std::move(piece.points));
        return dashes;
    }
    if (!hasDash)
        return dashes;
    DashWalk walk(patternMm);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const DashWalk::Walked walked = walk.walk(pieces[i], dashes);
        if (walked == DashWalk::Walked::Ended)
            return dashes;
        if (walked == DashWalk::Walked::Capped) {
            for (++i; i < pieces.size(); ++i)
                dashes.push_back(std::move(pieces[i].points));
            break;
        }
    }
    walk.finish();
    return dashes;
}

} // namespace host::plot
