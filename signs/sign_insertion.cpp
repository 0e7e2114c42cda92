/*
 * Places a library signature in the drawing by letting the user drag a box that the signature is
 * fitted into. Insert_Signature takes the loops from the library, asks for the first corner and
 * runs the jig, whose preview entity redraws the fitted loops as the cursor moves. Preview and
 * final placement both go through Fit_Loops_In_Box with the shared g_Sign_Direction, so the result
 * follows the direction last shown. Fitting is done in UCS coordinates and the results are
 * converted to world coordinates for drawing and storing.
 */
#include "signs/sign_insertion.h"

#include "host/db/gi.h"
#include "host/ed/command_line.h"
#include "host/ed/prompts.h"
#include "shell/db_toolkit.h"
#include "shell/jig_sampler.h"
#include "shell/ucs_transform.h"
#include "shell/watch_flags.h"
#include "signs/sign_entities.h"
#include "signs/sign_library.h"

#include <cmath>
#include <numbers>

namespace {

// The signature's layer and the colour it gets when the insertion creates it.
constexpr const wchar_t* Sign_Layer = L"ZK_Sign";
constexpr int Sign_Layer_Colour = 118;

// Sets the flag while the second corner is dragged, and clears it on every way out.
class Direction_Picking {
public:
    Direction_Picking() { g_Sign_Direction_Picking = 1; }
    ~Direction_Picking() { g_Sign_Direction_Picking = 0; }
    // A copy would clear the flag when destroyed, while the drag it was copied from still runs.
    Direction_Picking(const Direction_Picking&) = delete;
    Direction_Picking& operator=(const Direction_Picking&) = delete;
};

} // namespace

// The base must be the centre of the vertices' box, and width and height the sides of that box
// before any turn. Direction 1 turns the loops a quarter anticlockwise, 2 a quarter clockwise;
// other values leave them upright.
void Fit_Loops_In_Box(AcGePoint3dArray& vertices, const AcGePoint3d& first_corner,
                      const AcGePoint3d& second_corner, double width, double height, const AcGePoint3d& base,
                      int direction) {
    double x_divisor = width;
    double y_divisor = height;
    if (direction == 1 || direction == 2) {
        const double angle = direction == 1 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
        for (int i = 0; i < vertices.length(); ++i)
            vertices[i].rotateBy(angle, AcGeVector3d::kZAxis, base);
        // After a quarter turn the old height lies along x, so the divisors change places.
        x_divisor = height;
        y_divisor = width;
    }
    // The absolute differences allow the corners in any order. A side of zero length gets the
    // ratio 1 instead of a division by zero.
    const double fx = x_divisor > 0.0 ? std::fabs(second_corner.x - first_corner.x) / x_divisor : 1.0;
    const double fy = y_divisor > 0.0 ? std::fabs(second_corner.y - first_corner.y) / y_divisor : 1.0;
    // The smaller ratio keeps the proportions and stays inside the box. A 200 x 100 signature in a
    // 50 x 50 box has ratios 0.25 and 0.5, so it becomes 50 x 25, centred; turned, it becomes 25 x
    // 50.
    const double scale = std::min(fx, fy);
    const AcGePoint3d centre((first_corner.x + second_corner.x) / 2.0,
                             (first_corner.y + second_corner.y) / 2.0, 0.0);
    const AcGeVector3d move(centre.x - base.x, centre.y - base.y, 0.0);
    for (int i = 0; i < vertices.length(); ++i) {
        // Moving the base onto the box centre first makes that centre the fixed point of the
        // scaling.
        const AcGePoint3d moved = vertices[i] + move;
        vertices[i] = centre + (moved - centre) * scale;
    }
}

Adesk::Boolean Temp_Sign::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return true;
    // Copies are converted and fitted on each redraw, so the stored corner stays in world
    // coordinates and the scaling does not build up from one redraw to the next.
    AcGePoint3d second = Second_Corner;
    Ucs_Point_From_Wcs(g_Ucs_Transform, second);
    AcGePoint3dArray fitted = Vertices;
    Fit_Loops_In_Box(fitted, First_Corner, second, Width, Height, Centre, g_Sign_Direction);
    int first = 0;
    for (int k = 0; k < Sizes.length(); ++k) {
        const int count = std::abs(Sizes[k]);
        for (int j = first; j < first + count - 1 && j + 1 < fitted.length(); ++j) {
            AcGePoint3d edge[2] = {fitted[j], fitted[j + 1]};
            Wcs_Point_From_Ucs(g_Ucs_Transform, edge[0]);
            Wcs_Point_From_Ucs(g_Ucs_Transform, edge[1]);
            wd->geometry().polyline(2, edge, nullptr, -1);
        }
        first += count;
    }
    return true;
}

Jig_Sign::Jig_Sign(const AcGePoint3d& first_corner, const AcGePoint3dArray& vertices,
                   const AcArray<int>& sizes)
    : First_Corner(first_corner), Vertices(vertices), Sizes(sizes) {}

Jig_Sign::~Jig_Sign() = default;

AcEdJig::DragStatus Jig_Sign::sampler() {
    return Sample_Jig_Point(*this, Cursor_Point);
}

Adesk::Boolean Jig_Sign::update() {
    if (Preview != nullptr)
        Preview->Second_Corner = Cursor_Point;
    return Adesk::kTrue;
}

// The jig keeps ownership; the pointer is valid only as long as Preview holds the entity.
AcDbEntity* Jig_Sign::entity() const {
    return Preview.get();
}

AcEdJig::DragStatus Run_Signature_Jig(Jig_Sign& jig) {
    jig.Preview = std::make_unique<Temp_Sign>();
    jig.Preview->First_Corner = jig.First_Corner;
    jig.Preview->Second_Corner = jig.Cursor_Point;
    jig.Preview->Vertices = jig.Vertices;
    jig.Preview->Sizes = jig.Sizes;
    // The box is measured from the vertices here, while Insert_Signature passes the signature's
    // own width and height and the origin. Preview and placement agree as long as the library
    // loops are centred on the origin and those sizes match.
    Db_Toolkit::Point_Array_Box(jig.Vertices, jig.Preview->Width, jig.Preview->Height, jig.Preview->Centre);
    return jig.drag();
}

// The second corner comes back in world coordinates and is left unchanged when the drag does not
// end normally.
bool Drag_Signature_Box(const AcArray<int>& sizes, const AcGePoint3dArray& vertices,
                        const AcGePoint3d& first_corner, AcGePoint3d& second_corner) {
    acutPrintf(L"\n选择第二点 [按Tab键-->改变签名方向] :");
    const Direction_Picking picking;
    Jig_Sign jig(first_corner, vertices, sizes);
    if (Run_Signature_Jig(jig) != AcEdJig::kNormal)
        return false;
    second_corner = jig.Cursor_Point;
    return true;
}

AcDbObjectId Insert_Signature(const ZK_Sign& sign) {
    if (sign.loops.IsEmpty())
        return AcDbObjectId::kNull;
    AcArray<int> sizes;
    AcGePoint3dArray vertices;
    sign.Get_Entity_Geometry(sizes, vertices);
    // Tested before any prompt, so the user does not pick points for a signature that the entity
    // would refuse.
    if (!Sign_Base::Geometry_Fits(sizes, vertices)) {
        acutPrintf(L"\n签名的环数或顶点数超过 32767，不能放置该签名。\n");
        return AcDbObjectId::kNull;
    }
    ads_point picked = {0.0, 0.0, 0.0};
    if (acedGetPoint(nullptr, L"\n选择第一点:", picked) != RTNORM)
        return AcDbObjectId::kNull;
    // acedGetPoint returns UCS coordinates, so only the dragged corner needs converting before the
    // fit.
    const AcGePoint3d first_corner(picked[0], picked[1], picked[2]);
    AcGePoint3d second_corner;
    if (!Drag_Signature_Box(sizes, vertices, first_corner, second_corner))
        return AcDbObjectId::kNull;
    Ucs_Point_From_Wcs(g_Ucs_Transform, second_corner);
    Fit_Loops_In_Box(vertices, first_corner, second_corner, sign.width, sign.height, AcGePoint3d::kOrigin,
                     g_Sign_Direction);
    for (int i = 0; i < vertices.length(); ++i)
        Wcs_Point_From_Ucs(g_Ucs_Transform, vertices[i]);
    int existed = 0;
    const AcDbObjectId layer = Db_Toolkit::Find_Or_Create_Layer(CString(Sign_Layer), existed);
    if (existed == 0)
        Db_Toolkit::Set_Layer_Colour(layer, Sign_Layer_Colour);
    auto entity = std::make_unique<ZK_Sign_Class>(sign.person_number, sign.name, sizes, vertices);
    // Runs before the entity is appended, so that its first draw already uses checked flags.
    entity->Check_Authorisation();
    return Db_Toolkit::Append_Entity(entity, static_cast<Adesk::UInt32>(-1), true, layer);
}
