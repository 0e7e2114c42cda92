#pragma once
// Input-point monitors: on every cursor move while a prompt, selection or jig waits (the script's
// "::move x,y"), each monitor of the current document is called with the raw point (world) and a
// draw context for transient graphics that records what it draws.

#include "host/base/status.h"
#include "host/db/gi.h"
#include "host/ge/point3d.h"

#include <vector>

class AcEdInputPoint {
public:
    AcEdInputPoint(AcGiWorldDraw* drawContext, const AcGePoint3d& raw) : m_draw(drawContext), m_raw(raw) {}
    AcGiWorldDraw* drawContext() const { return m_draw; }
    const AcGePoint3d& rawPoint() const { return m_raw; }
    const AcGePoint3d& computedPoint() const { return m_raw; }
    bool pointComputed() const { return true; }

private:
    AcGiWorldDraw* m_draw;
    AcGePoint3d m_raw;
};

class AcEdInputPointMonitorResult {
public:
    void setAdditionalTooltipString(const ACHAR*) {}
    void setAppendToTooltipStr(bool) {}
};

class AcEdInputPointMonitor {
public:
    virtual ~AcEdInputPointMonitor() = default;
    virtual Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input,
                                                AcEdInputPointMonitorResult& output) = 0;
};

class AcEdInputPointManager {
public:
    // Adding twice keeps one entry; removing an absent monitor does nothing (eOk either way).
    Acad::ErrorStatus addPointMonitor(AcEdInputPointMonitor* monitor);
    Acad::ErrorStatus removePointMonitor(AcEdInputPointMonitor* monitor);
    // Host side: calls every monitor with the point.
    void Notify(const AcGePoint3d& raw, AcGiWorldDraw* drawContext);

private:
    std::vector<AcEdInputPointMonitor*> m_monitors;
};
