// A multiline text's explode and its own drawing put each line where the shared layout
// (host/db/entities/mtext_layout.h) puts it: by its paragraph's alignment, else by the attachment,
// a justified or distributed line stretched to both edges of the column.

#include "host/db/entities/mtext.h"
#include "host/db/entities/mtext_layout.h"
#include "host/db/entities/text.h"
#include "host/db/entities/text_font.h"
#include "tests/host/db/entities/world_draw_stub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;
// The location is off the origin and the rotation is not a multiple of a right angle, so a
// position left in the text's own frame, or turned the wrong way, cannot match by chance.
const AcGePoint3d kLocation(10, 20, 0);
constexpr double kRotation = 30 * kDegree;

// A fragment of text as explode or worldDraw gives it: where it starts in the world, and its format.
struct Fragment {
    AcGePoint3d position;
    std::u16string text;
    double height = 0;
    double widthFactor = 0;
};

// Keeps the texts drawn.
class TextRecorder : public WorldDrawStub {
public:
    Adesk::Boolean text(const AcGePoint3d& position, const AcGeVector3d&, const AcGeVector3d&, double height,
                        double width, double, const ACHAR* text) override {
        // The characters are copied, so a fragment stays readable after the caller's buffer is
        // gone. The two vectors and the last number are not kept; the checks use position, height
        // and width alone.
        fragments.push_back({position, std::u16string(CString(text).View()), height, width});
        return true;
    }

    std::vector<Fragment> fragments;
};

// Uses EXPECT rather than ASSERT because a fatal assertion needs a function that returns void. A
// failure here is recorded and the fragments gathered so far are still returned.
std::vector<Fragment> Exploded(const AcDbMText& mtext) {
    AcDbVoidPtrArray entities;
    EXPECT_EQ(mtext.explode(entities), Acad::eOk);
    std::vector<Fragment> fragments;
    for (void* raw : entities) {
        // Explode hands over raw pointers that the caller must free. Ownership is taken before the
        // cast, so an entity that turns out not to be a text is freed as well.
        std::unique_ptr<AcDbEntity> entity(static_cast<AcDbEntity*>(raw));
        const auto* text = AcDbText::cast(entity.get());
        EXPECT_NE(text, nullptr);
        if (text != nullptr)
            fragments.push_back({text->position(), std::u16string(CString(text->textStringConst()).View()),
                                 text->height(), text->widthFactor()});
    }
    return fragments;
}

std::vector<Fragment> Drawn(AcDbMText& mtext) {
    TextRecorder recorder;
    EXPECT_TRUE(mtext.worldDraw(&recorder));
    return recorder.fragments;
}

// A line as its fragments make it, in the text's own frame: where it starts and ends along the text
// direction, and its characters.
struct FragmentLine {
    double start = 0;
    double end = 0;
    std::u16string text;
};

// Undoes the placement in the world: the offset from the location is projected on the text
// direction and on the axis across it. With the 30 degree rotation, a fragment offset by (5.830,
// -0.098) lies about 5 along the line and 3 below the location. The map's descending order puts
// the highest baseline, the top line, first.
std::vector<FragmentLine> LinesOf(const AcDbMText& mtext, const std::vector<Fragment>& fragments) {
    const AcGeVector3d x = mtext.direction().normal();
    const AcGeVector3d y = mtext.normal().crossProduct(x);
    std::map<double, FragmentLine, std::greater<>> byBaseline;
    for (const Fragment& fragment : fragments) {
        const AcGeVector3d offset = fragment.position - mtext.location();
        const double along = offset.dotProduct(x);
        // The measured advance is for a height of one, so it is scaled by the fragment's height
        // and width factor. The style's font serves for all fragments; a case that changes the
        // font inside its contents would need the font kept in Fragment.
        const double end =
            along +
            host::text::MeasureText(host::ent::FontOfStyle(mtext.textStyle()), fragment.text).advance *
                fragment.height * fragment.widthFactor;
        // Baselines are map keys and must compare equal. Turning into the world and back leaves
        // rounding errors, so -3.0000000004 and -2.9999999996 both become -3; without this, one
        // line could fall apart into two.
        const double baseline = std::round(offset.dotProduct(y) * 1e6) / 1e6;
        // An entry already there is left as it is, and a new one starts with empty text, so the
        // three updates below serve both cases. The characters are joined in the order the
        // fragments come, which must therefore run from left to right.
        const auto [it, first] = byBaseline.try_emplace(baseline, FragmentLine{along, end, {}});
        it->second.start = std::min(it->second.start, along);
        it->second.end = std::max(it->second.end, end);
        it->second.text += fragment.text;
    }
    std::vector<FragmentLine> lines;
    for (const auto& [baseline, line] : byBaseline)
        lines.push_back(line);
    return lines;
}

// Negative, so it cannot be confused with the shares 0, 1 and 2.
constexpr int kStretched = -1;

struct FragmentCase {
    const char* what;
    AcDbMText::AttachmentPoint attachment;
    const wchar_t* contents;
    const char16_t* column; // the text the column is a little wider than; null: 100 units
    std::vector<std::u16string> lines;
    // 0 is left, 1 centred, 2 right. It needs one entry for each entry of lines, as Check reads
    // both with the same index.
    std::vector<int> halves; // of each line's free width left of it; kStretched: from edge to edge
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FragmentCase. It makes a failing case show its description instead of its bytes.
void PrintTo(const FragmentCase& c, std::ostream* out) {
    *out << c.what;
}

class MTextFragments : public testing::TestWithParam<FragmentCase> {
protected:
    // Contents and height are set before the base format is taken, since the column is measured in
    // that format. A fatal failure here keeps the test body from running on a half prepared text.
    void SetUp() override {
        const FragmentCase& c = GetParam();
        mText.setContents(c.contents);
        mText.setTextHeight(2.5);
        mText.setLocation(kLocation);
        mText.setRotation(kRotation);
        ASSERT_EQ(mText.setAttachment(c.attachment), Acad::eOk);
        const host::ent::MTextFormat base = host::ent::MTextBaseFormat(mText);
        // The two percent over the sample keeps rounding from wrapping the sample itself, and
        // leaves a full line some free width for Check to see.
        mWidth = c.column == nullptr
                     ? 100
                     : host::text::MeasureText(base.font, c.column).advance * base.height * 1.02;
        ASSERT_EQ(mText.setWidth(mWidth), Acad::eOk);
    }

    // The lines sit in the column as the case says, and each fragment is where the shared layout
    // places its span, in the span's format.
    void Check(const std::vector<Fragment>& fragments) {
        const FragmentCase& c = GetParam();
        const std::vector<FragmentLine> lines = LinesOf(mText, fragments);
        ASSERT_EQ(lines.size(), c.lines.size());
        // Attachment points count from 1, row by row, three to a row, so the remainder is 0 for
        // left, 1 for centre and 2 for right. A centred text 100 wide has its column from -50 to
        // 50, a right one from -100 to 0.
        const double left = -mWidth * ((static_cast<int>(c.attachment) - 1) % 3) / 2.0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i]) << "line " << i;
            const double used = lines[i].end - lines[i].start;
            if (c.halves[i] == kStretched) {
                EXPECT_NEAR(lines[i].start, left, 1e-6) << "line " << i;
                EXPECT_NEAR(lines[i].end, left + mWidth, 1e-6) << "line " << i;
                continue;
            }
            EXPECT_GT(mWidth - used, 0.1) << "line " << i;
            EXPECT_NEAR(lines[i].start, left + (mWidth - used) * c.halves[i] / 2.0, 1e-6) << "line " << i;
        }
        const AcGeVector3d x = mText.direction().normal();
        const AcGeVector3d y = mText.normal().crossProduct(x);
        const std::vector<host::ent::PlacedSpan> placed =
            host::ent::LayOutMText(mText, host::ent::MTextBaseFormat(mText));
        // Fatal, because the loop indexes both lists together. Fragments are compared by position
        // in the list, so explode and worldDraw must also keep the layout's order.
        ASSERT_EQ(fragments.size(), placed.size());
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            EXPECT_EQ(fragments[i].text, placed[i].span.text) << "fragment " << i;
            // The inverse of the projection in LinesOf: the layout's x and y, relative to the
            // location, are carried along the text's axes into the world.
            EXPECT_TRUE(fragments[i].position.isEqualTo(kLocation + x * placed[i].x + y * placed[i].y))
                << "fragment " << i;
            EXPECT_DOUBLE_EQ(fragments[i].height, placed[i].span.format.height) << "fragment " << i;
            EXPECT_DOUBLE_EQ(fragments[i].widthFactor, placed[i].span.format.widthFactor) << "fragment " << i;
        }
    }

    AcDbMText mText;
    double mWidth = 0;
};

TEST_P(MTextFragments, ExplodeGivesTextsWhereTheLayoutPutsTheLines) {
    Check(Exploded(mText));
}

TEST_P(MTextFragments, WorldDrawDrawsTheLinesWhereTheLayoutPutsThem) {
    Check(Drawn(mText));
}

// Where a case aligns by a code, its attachment stands for another side, so a layout that ignored
// the code would fail. In the case of two heights, A stays at 2.5 and B is 5, and the line's width
// has to be summed from both before it can be set to the right.
INSTANTIATE_TEST_SUITE_P(Alignments, MTextFragments,
                         testing::Values(FragmentCase{"left paragraphs in a centred attachment",
                                                      AcDbMText::kTopCenter,
                                                      L"\\pql;AB\\PCD",
                                                      nullptr,
                                                      {u"AB", u"CD"},
                                                      {0, 0}},
                                         FragmentCase{"centred and right paragraphs in a left attachment",
                                                      AcDbMText::kTopLeft,
                                                      L"\\pqc;AB\\P\\pqr;CD",
                                                      nullptr,
                                                      {u"AB", u"CD"},
                                                      {1, 2}},
                                         FragmentCase{"a right paragraph of two heights",
                                                      AcDbMText::kBottomLeft,
                                                      L"\\pxqr;A{\\H2x;B}",
                                                      nullptr,
                                                      {u"AB"},
                                                      {2}},
                                         FragmentCase{"without a code the attachment decides",
                                                      AcDbMText::kMiddleRight,
                                                      L"AB\\PCD",
                                                      nullptr,
                                                      {u"AB", u"CD"},
                                                      {2, 2}},
                                         FragmentCase{"each wrapped line of a centred paragraph is centred",
                                                      AcDbMText::kTopLeft,
                                                      L"\\pqc;中文排版测",
                                                      u"中文排",
                                                      {u"中文排", u"版测"},
                                                      {1, 1}},
                                         FragmentCase{"justified: every line but the last from edge to edge",
                                                      AcDbMText::kTopRight,
                                                      L"\\pqj;AAA BB CC DDDD",
                                                      u"AAA BB CCX",
                                                      {u"AAA BB CC", u"DDDD"},
                                                      {kStretched, 0}},
                                         FragmentCase{"distributed: the last line too",
                                                      AcDbMText::kMiddleCenter,
                                                      L"\\pqd;中文排版\\P测试",
                                                      u"中文排版X",
                                                      {u"中文排版", u"测试"},
                                                      {kStretched, kStretched}}));

} // namespace
