#pragma once
// AcEdJig: an entity dragged by the cursor. drag() takes the script's cursor moves ("::move x,y")
// and answers: for each move it calls sampler(), whose acquirePoint() gives the cursor point (world);
// unless the sampler answers kNoChange, update() follows, and entity() is drawn through worldDraw into
// the host's transient graphics (as it stands after kNoChange); then the point monitors run for the
// same point, so they see what the jig drew. A picked point ("x,y") is sampled the same way and drag()
// answers kNormal; Enter answers kNull, a cancel kCancel, a keyword of setKeywordList kKW1.. (the sampler
// sees the same status from acquirePoint). The jig prints no prompt of its own beyond setDispPrompt's.

#include "host/base/cstring.h"
#include "host/db/entity.h"
#include "host/ge/point3d.h"

#include <vector>

class AcEdJig {
public:
    enum DragStatus {
        kModeless = -17,
        kNoChange = -6,
        kCancel = -4,
        kOther = -3,
        kNull = -1,
        kNormal = 0,
        kKW1 = 1,
        kKW2,
        kKW3,
        kKW4,
        kKW5,
        kKW6,
        kKW7,
        kKW8,
        kKW9
    };
    enum UserInputControls {
        kGovernedByOrthoMode = 0x0001,
        kNullResponseAccepted = 0x0002,
        kDontEchoCancelForCtrlC = 0x0004,
        kDontUpdateLastPoint = 0x0008,
        kNoDwgLimitsChecking = 0x0010,
        kNoZeroResponseAccepted = 0x0020,
        kNoNegativeResponseAccepted = 0x0040,
        kAccept3dCoordinates = 0x0080,
        kAcceptMouseUpAsPoint = 0x0100,
        kAnyBlankTerminatesInput = 0x0200,
        kInitialBlankTerminatesInput = 0x0400,
        kAcceptOtherInputString = 0x0800
    };
    enum CursorType { kNoSpecialCursor = -1, kCrosshair = 0, kRectCursor, kRubberBand, kNotRotated };

    AcEdJig() = default;
    virtual ~AcEdJig() = default;

    DragStatus drag();
    virtual DragStatus sampler() { return kNormal; }
    virtual Adesk::Boolean update() { return true; }
    virtual AcDbEntity* entity() const { return nullptr; }
    // Appends entity() to the current space of the working drawing.
    AcDbObjectId append();

    DragStatus acquirePoint(AcGePoint3d& point);
    DragStatus acquirePoint(AcGePoint3d& point, const AcGePoint3d& basePoint);
    // The distance from basePoint / the angle of the line from basePoint to the cursor (in the xy plane).
    DragStatus acquireDist(double& distance, const AcGePoint3d& basePoint);
    DragStatus acquireAngle(double& angle, const AcGePoint3d& basePoint);

    const ACHAR* dispPrompt() const { return m_prompt.GetString(); }
    void setDispPrompt(const ACHAR* prompt) { m_prompt = CString(prompt != nullptr ? prompt : L""); }
    void setKeywordList(const ACHAR* keywords);
    UserInputControls userInputControls() const { return m_controls; }
    void setUserInputControls(UserInputControls controls) { m_controls = controls; }
    CursorType specialCursorType() const { return m_cursor; }
    void setSpecialCursorType(CursorType cursor) { m_cursor = cursor; }

private:
    DragStatus Sample(const AcGePoint3d& world, DragStatus status);

    CString m_prompt;
    std::vector<CString> m_keywords;
    UserInputControls m_controls = static_cast<UserInputControls>(0);
    CursorType m_cursor = kNoSpecialCursor;
    AcGePoint3d m_sample;
    DragStatus m_pending = kNormal;
};
