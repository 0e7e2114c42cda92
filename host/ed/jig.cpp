#include "host/ed/jig.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/ed/prompts.h"

#include <cmath>

AcEdJig::DragStatus AcEdJig::Sample(const AcGePoint3d& world, DragStatus status) {
    host::EditorHost* current = host::EditorHost::Current();
    m_sample = world;
    m_pending = status;
    const DragStatus answer = sampler();
    m_pending = kNormal;
    // Unchanged, the entity is drawn again as it stands: the drawing of the last point is gone.
    if (status == kNormal && (answer == kNoChange || (answer == kNormal && update()))) {
        if (AcDbEntity* dragged = entity())
            dragged->worldDraw(&current->transientGraphics());
    }
    return answer;
}

AcEdJig::DragStatus AcEdJig::drag() {
    host::EditorHost* current = host::EditorHost::Current();
    if (current == nullptr)
        return kCancel;
    const AcGeMatrix3d ucsToWorld = current->views().UcsToWorld();
    const host::CommandProcessor::RequestScope scope(current->processor(),
                                                     host::InputRequest{host::InputRequest::Kind::Drag, {}});
    CString prompt = m_prompt;
    for (;;) {
        host::InputToken answer;
        const int status = current->processor().GetAnswer(prompt, true, answer, true);
        prompt.Empty();
        if (status != RTNORM) {
            Sample(m_sample, kCancel);
            return kCancel;
        }
        if (answer.kind == host::InputToken::Kind::Move) {
            // The jig draws for the point first: the point monitors then see what it drew.
            current->CursorMoved(answer.point, [&] { Sample(ucsToWorld * answer.point, kNormal); });
            continue;
        }
        AcGePoint3d picked = answer.point;
        if (answer.kind == host::InputToken::Kind::Point || host::ParsePointText(answer.text, picked)) {
            current->transientGraphics().Clear();
            Sample(ucsToWorld * picked, kNormal);
            return kNormal;
        }
        if (answer.kind == host::InputToken::Kind::Text) {
            if (answer.text.IsEmpty()) {
                Sample(m_sample, kNull);
                return kNull;
            }
            for (std::size_t i = 0; i < m_keywords.size() && i < 9; ++i) {
                if (m_keywords[i].CompareNoCase(answer.text) == 0) {
                    const auto keyword = static_cast<DragStatus>(kKW1 + static_cast<int>(i));
                    Sample(m_sample, keyword);
                    return keyword;
                }
            }
        }
        current->commandLine().Write(CString("\n需要点或选项关键字。"));
    }
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point) {
    if (m_pending == kNormal)
        point = m_sample;
    return m_pending;
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point, const AcGePoint3d&) {
    return acquirePoint(point);
}

AcEdJig::DragStatus AcEdJig::acquireDist(double& distance, const AcGePoint3d& basePoint) {
    if (m_pending == kNormal)
        distance = m_sample.distanceTo(basePoint);
    return m_pending;
}

AcEdJig::DragStatus AcEdJig::acquireAngle(double& angle, const AcGePoint3d& basePoint) {
    if (m_pending == kNormal)
        angle = std::atan2(m_sample.y - basePoint.y, m_sample.x - basePoint.x);
    return m_pending;
}

void AcEdJig::setKeywordList(const ACHAR* keywords) {
    m_keywords.clear();
    const CString all(keywords != nullptr ? keywords : L"");
    int start = 0;
    while (start < all.GetLength()) {
        int space = all.Find(L' ', start);
        if (space < 0)
            space = all.GetLength();
        if (space > start)
            m_keywords.push_back(all.Mid(start, space - start));
        start = space + 1;
    }
}

AcDbObjectId AcEdJig::append() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbEntity* dragged = entity();
    AcDbBlockTableRecord* space = nullptr;
    AcDbObjectId id;
    if (db == nullptr || dragged == nullptr ||
        acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return id;
    if (space->appendAcDbEntity(id, dragged) == Acad::eOk)
        dragged->close();
    space->close();
    return id;
}
