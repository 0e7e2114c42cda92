// Block definitions measured once and kept: a reference's extents from the kept boxes are those of
// walking every level again, to the bit, and a change anywhere below is seen.

#include "host/db/block_geometry.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"
#include "host/db/undo_record.h"
#include "host/db/work_budget.h"
#include "tests/host/db/dxf/round_trip_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dxf_test::AddBlock;
using dxf_test::Append;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

std::string Bits(const AcDbExtents& box) {
    std::ostringstream out;
    out.precision(17);
    out << "(" << box.minPoint().x << ", " << box.minPoint().y << ", " << box.minPoint().z << ") - ("
        << box.maxPoint().x << ", " << box.maxPoint().y << ", " << box.maxPoint().z << ")";
    return out.str();
}

bool SameBits(const AcDbExtents& a, const AcDbExtents& b) {
    const double first[] = {a.minPoint().x, a.minPoint().y, a.minPoint().z,
                            a.maxPoint().x, a.maxPoint().y, a.maxPoint().z};
    const double second[] = {b.minPoint().x, b.minPoint().y, b.minPoint().z,
                             b.maxPoint().x, b.maxPoint().y, b.maxPoint().z};
    for (int i = 0; i < 6; ++i)
        if (std::bit_cast<std::uint64_t>(first[i]) != std::bit_cast<std::uint64_t>(second[i]))
            return false;
    return true;
}

// While one lives, nothing is kept: every level is walked again, as before definitions were kept.
struct WalkEverything {
    WalkEverything() { host::SetDefinitionGeometryKept(false); }
    ~WalkEverything() { host::SetDefinitionGeometryKept(true); }
};

AcDbExtents ExtentsOf(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    AcDbExtents box;
    EXPECT_EQ(entity->getGeomExtents(box), Acad::eOk);
    entity->close();
    return box;
}

AcDbExtents WalkedExtentsOf(AcDbObjectId id) {
    const WalkEverything walk;
    return ExtentsOf(id);
}

struct Placement {
    const char* what;
    double degrees;
    AcGeScale3d scale;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

// LEAF: lines (one reaching up in z), a circle, a text of the style's height and a line to change.
// MID: LEAF turned and mirrored, LEAF unevenly scaled and turned (with an attribute), a line, an
// attribute definition and an invisible circle (neither counts). TOP: MID turned and scaled, MID
// mirrored and unevenly scaled, LEAF directly.
class BlockGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        mLeaf = AddBlock(mDb, L"LEAF");
        Append(mLeaf, new AcDbLine({0, 0, 0}, {4, 1, 0}));
        Append(mLeaf, new AcDbLine({1, 3, -1}, {2, 0.5, 2}));
        Append(mLeaf, new AcDbCircle({3, 2, 0}, AcGeVector3d::kZAxis, 0.75));
        Append(mLeaf, new AcDbText({0, -2, 0}, L"标高A", mDb.textstyle(), 0.0, 12 * kDegree));
        mLeafLine = Append(mLeaf, new AcDbLine({0, 0, 0}, {5, 5, 0}));

        mMid = AddBlock(mDb, L"MID");
        Append(mMid, reference({10, 0, 0}, mLeaf, {"", 30, AcGeScale3d(-1, 1, 1)}));
        const AcDbObjectId attributed =
            Append(mMid, reference({-6, 4, 0}, mLeaf, {"", 120, AcGeScale3d(2, 0.5, 1)}));
        {
            AcDbBlockReference* ref = nullptr;
            ASSERT_EQ(acdbOpenObject(ref, attributed, AcDb::kForWrite), Acad::eOk);
            auto* attribute = new AcDbAttribute({-6, 8, 0}, L"甲-1", L"NO");
            ASSERT_EQ(ref->appendAttribute(mAttribute, attribute), Acad::eOk);
            attribute->close();
            ref->close();
        }
        mMidLine = Append(mMid, new AcDbLine({-3, -3, 0}, {150, -2, 0}));
        Append(mMid, new AcDbAttributeDefinition({40, 40, 0}, L"", L"TAG", L"?"));
        auto* hidden = new AcDbCircle({-50, -50, 0}, AcGeVector3d::kZAxis, 1.0);
        hidden->setVisibility(AcDb::kInvisible);
        Append(mMid, hidden);

        mTop = AddBlock(mDb, L"TOP");
        Append(mTop, reference({0, 0, 0}, mMid, {"", 45, AcGeScale3d(1.5)}));
        Append(mTop, reference({30, -10, 0}, mMid, {"", 200, AcGeScale3d(-0.75, 1.25, 1)}));
        Append(mTop, reference({-20, 15, 0}, mLeaf, {"", 0, AcGeScale3d(1)}));
    }

    static AcDbBlockReference* reference(const AcGePoint3d& at, AcDbObjectId block,
                                         const Placement& placement) {
        auto* ref = new AcDbBlockReference(at, block);
        EXPECT_EQ(ref->setNormal(placement.normal), Acad::eOk);
        EXPECT_EQ(ref->setRotation(placement.degrees * kDegree), Acad::eOk);
        EXPECT_EQ(ref->setScaleFactors(placement.scale), Acad::eOk);
        return ref;
    }

    // Opens the object for write, changes it and closes it.
    template <class T> void change(AcDbObjectId id, const std::function<void(T&)>& how) {
        T* object = nullptr;
        ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
        how(*object);
        object->close();
    }

    // The model space's extents as updateExt takes them (through the space's index), and as the
    // visible entities measure when every level is walked.
    std::pair<AcDbExtents, AcDbExtents> spaceExtents() {
        EXPECT_EQ(mDb.updateExt(), Acad::eOk);
        const AcDbExtents indexed(mDb.extmin(), mDb.extmax());
        AcDbExtents walked;
        const WalkEverything walk;
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, mDb.modelSpaceId(), AcDb::kForRead), Acad::eOk);
        for (const AcDbObjectId& id : space->entityIds())
            if (!id.isErased())
                walked.addExt(ExtentsOf(id));
        space->close();
        return {indexed, walked};
    }

    AcDbDatabase mDb{true, true};
    AcDbObjectId mLeaf, mMid, mTop, mLeafLine, mMidLine, mAttribute;
};

TEST_F(BlockGeometryTest, KeptExtentsAreTheWalkedOnesToTheBitUnderEveryPlacement) {
    const Placement placements[] = {
        {"as drawn", 0, AcGeScale3d(1)},
        {"turned 30 degrees", 30, AcGeScale3d(1)},
        {"turned a quarter", 90, AcGeScale3d(1)},
        {"turned 200 degrees, twice the size", 200, AcGeScale3d(2)},
        {"mirrored", 0, AcGeScale3d(-1, 1, 1)},
        {"mirrored and turned", 45, AcGeScale3d(-1, 1, 1)},
        {"mirrored in y", 0, AcGeScale3d(1, -1, 1)},
        {"scaled unevenly", 0, AcGeScale3d(3, 0.5, 1)},
        {"scaled unevenly and turned", 17, AcGeScale3d(1, 0.25, 1)},
        {"mirrored both ways, unevenly, turned", 301.5, AcGeScale3d(-1.25, -0.8, 1)},
        {"in a tilted plane, scaled in z", 60, AcGeScale3d(1, 2, 3), AcGeVector3d(0.3, 0.2, 0.93)},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.what);
        const AcDbObjectId id = Append(mDb.modelSpaceId(), reference({100, 50, 0}, mTop, placement));
        const AcDbExtents kept = ExtentsOf(id);
        const AcDbExtents walked = WalkedExtentsOf(id);
        EXPECT_TRUE(kept.isValid());
        EXPECT_TRUE(SameBits(kept, walked)) << Bits(kept) << " kept, walked " << Bits(walked);
        EXPECT_TRUE(SameBits(ExtentsOf(id), kept)) << "measured again";
    }
    // The same for an array of them, and for the contents of a definition under a transform.
    auto* array = new AcDbMInsertBlock({0, 0, 0}, mTop, 3, 2, 75.0, -40.0);
    array->setRotation(33 * kDegree);
    array->setScaleFactors(AcGeScale3d(-1, 0.5, 1));
    const AcDbObjectId arrayId = Append(mDb.modelSpaceId(), array);
    EXPECT_TRUE(SameBits(ExtentsOf(arrayId), WalkedExtentsOf(arrayId)));
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, arrayId, AcDb::kForRead), Acad::eOk);
    const AcGeMatrix3d xform = ref->blockTransform();
    ref->close();
    AcDbExtents contents, walkedContents;
    ASSERT_EQ(host::DefinitionExtents(mTop, xform, contents), Acad::eOk);
    {
        const WalkEverything walk;
        ASSERT_EQ(host::DefinitionExtents(mTop, xform, walkedContents), Acad::eOk);
    }
    EXPECT_TRUE(SameBits(contents, walkedContents))
        << Bits(contents) << " kept, walked " << Bits(walkedContents);
    const auto [indexed, walkedSpace] = spaceExtents();
    EXPECT_TRUE(SameBits(indexed, walkedSpace)) << Bits(indexed) << " indexed, walked " << Bits(walkedSpace);
}

TEST_F(BlockGeometryTest, EachDefinitionIsMeasuredOnceForAllItsReferences) {
    const std::uint64_t before = host::DefinitionMeasurements();
    for (int i = 0; i < 20; ++i) {
        const AcDbObjectId id =
            Append(mDb.modelSpaceId(),
                   reference({i * 100.0, 0, 0}, mTop, {"", i * 17.0, AcGeScale3d(1 + i % 3, 1, 1)}));
        ExtentsOf(id);
    }
    EXPECT_EQ(mDb.updateExt(), Acad::eOk);
    AcDbExtents contents;
    EXPECT_EQ(host::DefinitionExtents(mMid, AcGeMatrix3d::kIdentity, contents), Acad::eOk);
    // TOP, MID and LEAF.
    EXPECT_EQ(host::DefinitionMeasurements() - before, 3u);
}

TEST_F(BlockGeometryTest, AChangeBelowAReferenceIsSeenAndMeasuredOnceMore) {
    const AcDbObjectId id =
        Append(mDb.modelSpaceId(), reference({0, 0, 0}, mTop, {"", 10, AcGeScale3d(1, 0.5, 1)}));
    AcDbObjectId textStyle = mDb.textstyle();
    struct Change {
        const char* what;
        std::function<void()> make;
        int measured;      // the definitions measured again: those from the changed one up to TOP
        bool back = false; // the change was taken back: the extents are those before it
    };
    const Change changes[] = {
        {"a line of the innermost block moved",
         [&] { change<AcDbLine>(mLeafLine, [](AcDbLine& line) {
                   line.setEndPoint({25, -30, 0});
               }); }, 3},
        {"an entity appended to the innermost block",
         [&] {
             Append(mLeaf, new AcDbLine({0, 0, 0}, {-40, 2, 0}));
         },
         3},
        {"an entity of the middle block erased",
         [&] { change<AcDbEntity>(mMidLine, [](AcDbEntity& entity) { entity.erase(); }); }, 2},
        {"the innermost block's origin moved",
         [&] {
             change<AcDbBlockTableRecord>(mLeaf, [](AcDbBlockTableRecord& leaf) {
                 leaf.setOrigin({2, 7, 0});
             });
         },
         3},
        {"a nested reference's attribute moved",
         [&] { change<AcDbAttribute>(mAttribute, [](AcDbAttribute& a) {
                   a.setPosition({-90, 60, 0});
               }); },
         2},
        {"the text style's height changed",
         [&] {
             change<AcDbTextStyleTableRecord>(textStyle,
                                              [](AcDbTextStyleTableRecord& s) { s.setTextSize(30); });
         },
         3},
        {"a change taken back",
         [&] {
             const AcDbExtents before = ExtentsOf(id);
             host::UndoRecord record;
             ASSERT_TRUE(host::BeginUndoRecord(mDb, record));
             change<AcDbLine>(mLeafLine, [](AcDbLine& line) { line.setStartPoint({-70, 0, 0}); });
             host::EndUndoRecord(mDb);
             const AcDbExtents changed = ExtentsOf(id);
             EXPECT_FALSE(SameBits(changed, before));
             EXPECT_TRUE(SameBits(changed, WalkedExtentsOf(id)));
             record.TakeBack();
         },
         3, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const AcDbExtents before = ExtentsOf(id);
        const auto [indexedBefore, walkedBefore] = spaceExtents();
        EXPECT_TRUE(SameBits(indexedBefore, walkedBefore));
        c.make();
        const std::uint64_t measured = host::DefinitionMeasurements();
        const AcDbExtents after = ExtentsOf(id);
        EXPECT_EQ(host::DefinitionMeasurements() - measured, static_cast<std::uint64_t>(c.measured));
        EXPECT_EQ(SameBits(after, before), c.back) << Bits(after);
        EXPECT_TRUE(SameBits(after, WalkedExtentsOf(id)))
            << Bits(after) << " kept, walked " << Bits(WalkedExtentsOf(id));
        const auto [indexed, walked] = spaceExtents();
        EXPECT_TRUE(SameBits(indexed, walked)) << Bits(indexed) << " indexed, walked " << Bits(walked);
        EXPECT_TRUE(SameBits(indexed, after));
    }
}

TEST_F(BlockGeometryTest, AnEntityOpenForWriteIsLeftOutAsAWalkLeavesItOutAndNothingIsKeptMeanwhile) {
    const AcDbObjectId id = Append(mDb.modelSpaceId(), reference({0, 0, 0}, mTop, {"", 0, AcGeScale3d(1)}));
    const AcDbExtents closed = ExtentsOf(id);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, mLeafLine, AcDb::kForWrite), Acad::eOk);
    const AcDbExtents open = ExtentsOf(id);
    EXPECT_TRUE(SameBits(open, WalkedExtentsOf(id)));
    const std::uint64_t measured = host::DefinitionMeasurements();
    ExtentsOf(id);
    // Every level is walked again, for every reference, as before definitions were kept: TOP, its
    // two MID references, their two LEAF references each and its own LEAF reference.
    EXPECT_EQ(host::DefinitionMeasurements() - measured, 8u);
    line->close();
    EXPECT_TRUE(SameBits(ExtentsOf(id), closed));
}

TEST_F(BlockGeometryTest, EachBlockOfACycleIsMeasuredOnceAsItsFirstMeasuringFoundIt) {
    // LEAF comes to hold TOP, which holds LEAF: a reference that closes the cycle measures
    // nothing, and what each block of the cycle measured is kept, so the first measuring, from TOP,
    // measures TOP, MID and LEAF once, as a walk from TOP finds them.
    Append(mLeaf, reference({50, 50, 0}, mTop, {"", 90, AcGeScale3d(0.5)}));
    const AcDbObjectId top = Append(mDb.modelSpaceId(), reference({0, 0, 0}, mTop, {"", 0, AcGeScale3d(1)}));
    const AcDbObjectId mid = Append(mDb.modelSpaceId(), reference({0, 0, 0}, mMid, {"", 0, AcGeScale3d(1)}));
    const std::uint64_t measured = host::DefinitionMeasurements();
    const AcDbExtents first = ExtentsOf(top);
    EXPECT_EQ(host::DefinitionMeasurements() - measured, 3u);
    EXPECT_TRUE(SameBits(first, WalkedExtentsOf(top)));
    const std::uint64_t kept = host::DefinitionMeasurements();
    for (const AcDbObjectId id : {top, mid, top})
        ExtentsOf(id);
    EXPECT_EQ(mDb.updateExt(), Acad::eOk);
    EXPECT_EQ(host::DefinitionMeasurements(), kept);
    EXPECT_TRUE(SameBits(ExtentsOf(top), first));
}

// A caller's rule: lines and circles by their boxes, a nested reference by its block's box under
// the rule through the reference's transform; texts and attribute definitions left out.
struct LinesRule {
    explicit LinesRule(std::uint64_t variant) {
        rule.kind = &kind;
        rule.variant = variant;
        rule.measure = [this](const AcDbEntity& entity, AcDbExtents& box) {
            ++asked;
            if (const auto* reference = AcDbBlockReference::cast(&entity)) {
                AcDbExtents inner;
                if (host::RuleExtents(reference->blockTableRecord(), rule, inner) == Acad::eOk &&
                    inner.isValid()) {
                    inner.transformBy(reference->blockTransform());
                    box.addExt(inner);
                }
            } else if (AcDbLine::cast(&entity) != nullptr || AcDbCircle::cast(&entity) != nullptr) {
                AcDbExtents part;
                if (entity.getGeomExtents(part) == Acad::eOk)
                    box.addExt(part);
            }
        };
    }
    AcDbExtents measure(AcDbObjectId block) const {
        AcDbExtents box;
        EXPECT_EQ(host::RuleExtents(block, rule, box), Acad::eOk);
        return box;
    }
    static inline const char kind = 0;
    host::ContentsRule rule;
    int asked = 0;
};

// What a definition measures under a caller's rule is kept as its boxes are: each definition is
// walked once for all, the answer is the walk's to the bit, a change below is seen, and a rule of
// another variant is measured apart.
TEST_F(BlockGeometryTest, ACallersRuleIsMeasuredOnceADefinitionAndDroppedByAChangeBelow) {
    LinesRule lines(1);
    const std::uint64_t before = host::DefinitionMeasurements();
    const AcDbExtents kept = lines.measure(mTop);
    EXPECT_EQ(host::DefinitionMeasurements() - before, 3u);
    const int asked = lines.asked;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(SameBits(lines.measure(mTop), kept));
    EXPECT_TRUE(SameBits(lines.measure(mMid), lines.measure(mMid)));
    EXPECT_EQ(lines.asked, asked);
    EXPECT_EQ(host::DefinitionMeasurements() - before, 3u);
    {
        const WalkEverything walk;
        EXPECT_TRUE(SameBits(lines.measure(mTop), kept)) << Bits(kept);
    }
    LinesRule other(2);
    const std::uint64_t apart = host::DefinitionMeasurements();
    EXPECT_TRUE(SameBits(other.measure(mTop), kept));
    EXPECT_EQ(host::DefinitionMeasurements() - apart, 3u);

    change<AcDbLine>(mLeafLine, [](AcDbLine& line) { line.setEndPoint({400, -300, 0}); });
    const std::uint64_t changed = host::DefinitionMeasurements();
    const AcDbExtents after = lines.measure(mTop);
    EXPECT_EQ(host::DefinitionMeasurements() - changed, 3u);
    EXPECT_FALSE(SameBits(after, kept));
    const WalkEverything walk;
    EXPECT_TRUE(SameBits(lines.measure(mTop), after));
}

// Blocks T0 to T25, each holding a line, two references to the next and one back to T0: every
// measuring of a reference to T0 met the cycle, and none was kept, so one measured 2^26 blocks.
// Each is now measured once.
TEST(CyclicTreeGeometryTest, ATreeOfBlocksEachReferringBackToTheFirstIsMeasuredOnceABlock) {
    AcDbDatabase db(true, true);
    std::vector<AcDbObjectId> blocks;
    for (int level = 0; level < 26; ++level)
        blocks.push_back(AddBlock(db, (L"T" + std::to_wstring(level)).c_str()));
    for (int level = 0; level < 26; ++level) {
        Append(blocks[level], new AcDbLine({0, 0, 0}, {0.5, 0.5, 0}));
        if (level + 1 < 26)
            for (const double x : {0.0, 0.5}) {
                auto* next = new AcDbBlockReference({x, 0.6, 0}, blocks[level + 1]);
                next->setScaleFactors(AcGeScale3d(0.5, 0.5, 1));
                Append(blocks[level], next);
            }
        auto* back = new AcDbBlockReference({0.2, -0.2, 0}, blocks[0]);
        back->setScaleFactors(AcGeScale3d(0.1, 0.1, 1));
        Append(blocks[level], back);
    }
    const AcDbObjectId tree = Append(db.modelSpaceId(), new AcDbBlockReference({500, 100, 0}, blocks[0]));
    const std::uint64_t measured = host::DefinitionMeasurements();
    const AcDbExtents box = ExtentsOf(tree);
    EXPECT_EQ(host::DefinitionMeasurements() - measured, 26u);
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(db.updateExt(), Acad::eOk);
    EXPECT_EQ(host::DefinitionMeasurements() - measured, 26u);
}

// Blocks of ten references to the next, eight deep (10^7 references), measured with nothing kept:
// the measuring ends at the work budget it lies inside, keeps nothing of what it cut short, and a
// stop seen by that budget (Esc) ends it at once.
TEST(CyclicTreeGeometryTest, AMeasuringEndsAtItsBudgetAndAtAStop) {
    AcDbDatabase db(true, true);
    AcDbObjectId block = AddBlock(db, L"L0");
    Append(block, new AcDbLine({0, 0, 0}, {1, 1, 0}));
    for (int level = 1; level < 8; ++level) {
        const AcDbObjectId next = AddBlock(db, (L"L" + std::to_wstring(level)).c_str());
        for (int k = 0; k < 10; ++k)
            Append(next, new AcDbBlockReference({2.0 * k, 0, 0}, block));
        block = next;
    }
    const AcDbObjectId top = Append(db.modelSpaceId(), new AcDbBlockReference({0, 0, 0}, block));
    {
        const WalkEverything walk;
        constexpr std::uint64_t kBound = 100'000;
        host::WorkBudget budget(kBound, {});
        const std::uint64_t measured = host::DefinitionMeasurements();
        ExtentsOf(top);
        EXPECT_TRUE(budget.Exhausted());
        EXPECT_LE(host::DefinitionMeasurements() - measured, kBound / host::kVisitWork);
    }
    {
        int looks = 0;
        host::WorkBudget budget(host::kWorkBound, [&looks] { return ++looks > 0; });
        // The next unit spent looks at the stop.
        budget.Spend(host::kWorkBetweenLooks - 1);
        const std::uint64_t measured = host::DefinitionMeasurements();
        ExtentsOf(top);
        EXPECT_TRUE(budget.Stopped());
        EXPECT_EQ(looks, 1);
        EXPECT_LE(host::DefinitionMeasurements() - measured, 8u);
    }
    // What was cut short was not kept: measured whole now, each block once.
    const std::uint64_t measured = host::DefinitionMeasurements();
    EXPECT_TRUE(ExtentsOf(top).isValid());
    EXPECT_EQ(host::DefinitionMeasurements() - measured, 8u);
}

} // namespace
