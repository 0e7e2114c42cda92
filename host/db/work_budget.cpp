#include "host/db/work_budget.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cwchar>
#include <limits>
#include <numbers>
#include <utility>

namespace host {

// Weighed by the processor time of each kind in the plot and the selections of drawings made of
// it (docs/BENCHMARKS.md): a unit is some 15 nanoseconds at most, so the bound is half a minute
// of a server's core and about a minute of a laptop's.
const std::uint64_t kVisitWork = 16;
const std::uint64_t kBlockWork = 16;
const std::uint64_t kPointWork = 12;
const std::uint64_t kLetterWork = 8;
const std::uint64_t kBoxWork = 1;
const std::uint64_t kSplinePointWork = 5;
const std::uint64_t kArcPointWork = 1;
const std::uint64_t kKnotWork = 1;
const std::uint64_t kDashWork = 8;
const std::uint64_t kClipEdgeWork = 1;
// A hatch's kinds by the time of each in drawings made of it (tests/bench/bench_hatch_work.cpp).
const std::uint64_t kEdgeWork = 1;
const std::uint64_t kEdgePlaceWork = 6;
const std::uint64_t kCrossingWork = 3;
const std::uint64_t kPatternLineWork = 4;
const std::uint64_t kPatternDashWork = 1;
// A copy made by an explode (about 340 nanoseconds, made and dropped: docs/BENCHMARKS.md).
const std::uint64_t kCopyWork = 24;
const std::uint64_t kWorkBound = 2'000'000'000;

namespace {

thread_local WorkBudget* tInnermost = nullptr;
thread_local std::uint64_t tSpent = 0;
thread_local const std::function<bool()>* tThreadLook = nullptr;
std::atomic<std::uint64_t> gLimit{0};

std::function<bool()>& TheStopLook() {
    static std::function<bool()> look;
    return look;
}

// The look that stands for the process's on this thread.
const std::function<bool()>& ProcessLook() {
    return tThreadLook != nullptr ? *tThreadLook : TheStopLook();
}

std::uint64_t Capped(std::uint64_t size) {
    const std::uint64_t limit = gLimit.load(std::memory_order_relaxed);
    return limit != 0 ? std::min(size, limit) : size;
}

} // namespace

WorkBudget::WorkBudget(std::uint64_t size) : WorkBudget(size, {}) {}

WorkBudget::WorkBudget(std::uint64_t size, std::function<bool()> stop)
    : m_size(Capped(size)), m_ownStop(static_cast<bool>(stop)),
      m_stop(stop ? std::move(stop) : ProcessLook()), m_outer(tInnermost) {
    tInnermost = this;
}

WorkBudget::WorkBudget(std::uint64_t size, std::function<bool()> stop, Apart)
    : WorkBudget(size, std::move(stop)) {
    m_apart = true;
}

WorkBudget::~WorkBudget() {
    // Budgets are opened and closed in turn, the innermost first.
    tInnermost = m_outer;
}

WorkBudget* WorkBudget::Current() {
    return tInnermost;
}

bool WorkBudget::Charge(std::uint64_t units) {
    if (m_exhausted || m_stopped)
        return false;
    if (units > m_size - m_spent) {
        m_spent = m_size;
        m_exhausted = true;
        return false;
    }
    m_spent += units;
    m_sinceLook += units;
    if (m_sinceLook >= kWorkBetweenLooks) {
        m_sinceLook %= kWorkBetweenLooks;
        if (m_stop && m_stop()) {
            m_stoppedHere = true;
            MarkStopped();
            return false;
        }
    }
    return true;
}

void WorkBudget::MarkStopped() {
    // The owner's stop ends its budget alone; the process's look took the press (Esc), and every
    // budget this one lies inside ends with it.
    for (WorkBudget* budget = this; budget != nullptr; budget = m_ownStop ? nullptr : budget->m_outer)
        budget->m_stopped = true;
}

bool WorkBudget::Spend(std::uint64_t units) {
    if (!Ended())
        tSpent += units;
    bool goes = true;
    const WorkBudget* last = this;
    for (WorkBudget* budget = this; budget != nullptr; budget = budget->SizedOuter()) {
        goes = budget->Charge(units) && goes;
        last = budget;
    }
    // A stop seen by a budget that one lying apart is inside ends it too.
    return goes && (last->m_outer == nullptr || !last->m_outer->Stopped());
}

bool WorkBudget::Ended() const {
    return Exhausted() || Stopped();
}

bool WorkBudget::Exhausted() const {
    return ExhaustedAt() != nullptr;
}

bool WorkBudget::Stopped() const {
    for (const WorkBudget* budget = this; budget != nullptr; budget = budget->m_outer)
        if (budget->m_stopped)
            return true;
    return false;
}

std::uint64_t WorkBudget::Left() const {
    std::uint64_t left = std::numeric_limits<std::uint64_t>::max();
    for (const WorkBudget* budget = this; budget != nullptr; budget = budget->SizedOuter())
        left = std::min(left, budget->m_size - budget->m_spent);
    return left;
}

const WorkBudget* WorkBudget::ExhaustedAt() const {
    for (const WorkBudget* budget = this; budget != nullptr; budget = budget->SizedOuter())
        if (budget->m_exhausted)
            return budget;
    return nullptr;
}

bool SpendCurrentWork(std::uint64_t units) {
    WorkBudget* budget = WorkBudget::Current();
    return budget == nullptr || budget->Spend(units);
}

void SetWorkStopLook(std::function<bool()> look) {
    TheStopLook() = std::move(look);
}

ThreadStopLook::ThreadStopLook(std::function<bool()> look) : m_look(std::move(look)), m_outer(tThreadLook) {
    tThreadLook = &m_look;
}

ThreadStopLook::~ThreadStopLook() {
    tThreadLook = m_outer;
}

void SetWorkLimit(std::uint64_t units) {
    gLimit.store(units, std::memory_order_relaxed);
}

std::uint64_t WorkLimit() {
    return gLimit.load(std::memory_order_relaxed);
}

std::uint64_t WorkSpent() {
    return tSpent;
}

std::uint64_t CurveWork(double radius, double sweep, double deviation) {
    constexpr double kTurn = 2 * std::numbers::pi;
    double chords = 64;
    const double r = std::abs(radius);
    if (deviation > 0 && std::isfinite(r) && std::isfinite(sweep)) {
        const double step = r > deviation ? 2 * std::acos(1 - deviation / r) : kTurn / 8;
        chords = step > 0 ? std::ceil(std::min(std::abs(sweep), kTurn) / step) : 1024;
    }
    return kPointWork * static_cast<std::uint64_t>(std::clamp(chords, 8.0, 1024.0));
}

bool CountedDraw::Handing(const Handed& handed) {
    switch (handed.kind) {
    case Handed::Kind::Line:
    case Handed::Kind::Area:
        return m_budget.Spend(kPointWork * handed.points);
    case Handed::Kind::Curve:
        return m_budget.Spend(CurveWork(handed.radius, handed.sweep, deviation()));
    case Handed::Kind::Text:
        return m_budget.Spend(LetterWork(handed.text != nullptr ? std::wcslen(handed.text) : 0));
    case Handed::Kind::Drawable:
        return m_budget.Spend(kVisitWork);
    }
    return false;
}

Adesk::Boolean CountedDraw::draw(AcGiDrawable* pDrawable) {
    return pDrawable != nullptr && Handing({.kind = Handed::Kind::Drawable}) && pDrawable->worldDraw(this);
}

} // namespace host
