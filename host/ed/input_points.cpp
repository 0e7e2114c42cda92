#include "host/ed/input_points.h"

#include <algorithm>

Acad::ErrorStatus AcEdInputPointManager::addPointMonitor(AcEdInputPointMonitor* monitor) {
    if (monitor == nullptr)
        return Acad::eInvalidInput;
    if (std::find(m_monitors.begin(), m_monitors.end(), monitor) == m_monitors.end())
        m_monitors.push_back(monitor);
    return Acad::eOk;
}

Acad::ErrorStatus AcEdInputPointManager::removePointMonitor(AcEdInputPointMonitor* monitor) {
    std::erase(m_monitors, monitor);
    return Acad::eOk;
}

void AcEdInputPointManager::Notify(const AcGePoint3d& raw, AcGiWorldDraw* drawContext) {
    const std::vector<AcEdInputPointMonitor*> snapshot = m_monitors;
    const AcEdInputPoint input(drawContext, raw);
    for (AcEdInputPointMonitor* monitor : snapshot) {
        if (std::find(m_monitors.begin(), m_monitors.end(), monitor) == m_monitors.end())
            continue;
        AcEdInputPointMonitorResult output;
        monitor->monitorInputPoint(input, output);
    }
}
