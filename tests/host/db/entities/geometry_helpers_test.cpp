/*
 * Checks three sets of geometry and file helpers: boolean operations on region edges, hatch
 * patterns clipped to loops, and reading an image's format and size from its bytes. Polygons are
 * turned into edges before they are combined, and pattern lines are placed before they are
 * clipped, so the tests follow that order too. Expected areas and line counts come from simple
 * squares. The image tests write small files into a scratch folder that lasts for one test.
 */
#include "host/db/entities/hatch_pattern.h"
#include "host/db/entities/image_probe.h"
#include "host/db/entities/region_boundary.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using host::ent::Edge2d;

// Corners run counterclockwise from the lower left, and the loop is left open: the last corner is
// not a repeat of the first.
std::vector<AcGePoint2d> Square(double x0, double y0, double size) {
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

TEST(RegionBoundary, SubtractGivesTheRemainingArea) {
    struct Case {
        const char* name;
        std::vector<AcGePoint2d> hole;
        double area;
    };
    // The region is 10 by 10, so each result is 100 less the part of the hole that overlaps it.
    // The corner case, for instance, covers 8 to 12 both ways but shares only a 2 by 2 patch,
    // leaving 96. Touching, separate and covering squares are the cases where edges coincide or no
    // crossing exists.
    const Case cases[] = {
        {"hole inside", Square(2, 2, 2), 96.0}, {"overlapping corner", Square(8, 8, 4), 96.0},
        {"shared edge", Square(0, 0, 5), 75.0}, {"apart", Square(20, 20, 1), 100.0},
        {"covering", Square(-1, -1, 12), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Edge2d> region, hole;
        ASSERT_TRUE(host::ent::EdgesFromPolygon(Square(0, 0, 10), region));
        ASSERT_TRUE(host::ent::EdgesFromPolygon(c.hole, hole));
        // The result replaces the first argument, which is why the area is read from region
        // afterwards.
        host::ent::CombineEdges(region, hole, host::ent::BoolOp::kSubtract);
        EXPECT_NEAR(host::ent::EdgesArea(region), c.area, 1e-9);
    }
}

TEST(RegionBoundary, RefusesOpenAndSelfCrossingLoops) {
    std::vector<Edge2d> edges;
    // Two points cannot enclose anything, so the loop is refused before its shape matters.
    EXPECT_FALSE(host::ent::EdgesFromPolygon({{0, 0}, {1, 0}}, edges));
    EXPECT_FALSE(host::ent::EdgesFromPolygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, edges)); // a bow tie
    EXPECT_FALSE(host::ent::EdgesFromPolygon({{0, 0}, {1, 1}, {2, 2}}, edges));         // no area
}

TEST(HatchPattern, Ansi31OnASquareGivesParallelLines) {
    std::vector<host::ent::PatternLine> lines;
    ASSERT_TRUE(host::ent::PredefinedPattern("ansi31", true, lines));
    std::vector<host::ent::PatternSegment> segments;
    // The loops bound the pattern by parity, and here one square is the whole area. Half its
    // diagonal is about 70.71, and 70.71 / 3.175 is 22.27, so 22 lines fit on each side of the
    // diagonal.
    ASSERT_TRUE(host::ent::ClipPatternToLoops(host::ent::PlacePattern(lines, 0.0, 1.0), {Square(0, 0, 100)},
                                              segments));
    ASSERT_EQ(segments.size(), 45u); // the diagonal and 22 lines on each side of it
    std::vector<double> offsets;
    for (const auto& s : segments) {
        // Each segment has to run up and to the right: one with its ends swapped would give an
        // angle of -3/4 pi and fail.
        const AcGeVector2d d = s.end - s.start;
        EXPECT_NEAR(std::atan2(d.y, d.x), 3.14159265358979323846 / 4, 1e-9);
        for (const AcGePoint2d& p : {s.start, s.end}) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 100 + 1e-9);
            EXPECT_GE(p.y, -1e-9);
            EXPECT_LE(p.y, 100 + 1e-9);
        }
        offsets.push_back((s.start.y - s.start.x) / std::sqrt(2.0)); // distance across the lines
    }
    // Segments may come in any order, so the offsets are sorted before neighbours are compared. A
    // missing or doubled line would show as a gap other than 3.175.
    std::sort(offsets.begin(), offsets.end());
    for (size_t i = 1; i < offsets.size(); ++i)
        EXPECT_NEAR(offsets[i] - offsets[i - 1], 3.175, 1e-9);
    EXPECT_FALSE(host::ent::PredefinedPattern("NO_SUCH", true, lines));
}

TEST(HatchPattern, IslandsAreLeftEmpty) {
    std::vector<host::ent::PatternLine> lines;
    host::ent::PredefinedPattern("LINE", true, lines);
    std::vector<host::ent::PatternSegment> segments;
    // The second square lies inside the first and so becomes a hole.
    host::ent::ClipPatternToLoops(lines, {Square(0, 0, 100), Square(40, 40, 20)}, segments);
    for (const auto& s : segments) {
        // These lines are horizontal, so one y stands for the whole segment. A row crossing the
        // island must be split into 0 to 40 and 60 to 100, with middles at 20 and 80; left whole,
        // its middle would be 50 and the check would fail.
        const double midX = (s.start.x + s.end.x) / 2, y = s.start.y;
        EXPECT_FALSE(midX > 40 && midX < 60 && y > 40 && y < 60);
    }
}

// Gives each image test its own folder and removes it with its contents afterwards.
class ImageProbe : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = quorlin::test::New_Scratch_Folder("quorlin-probe");
        // A failure here skips the test body; with an empty path, write would put its files in the
        // working directory.
        ASSERT_FALSE(mDir.empty());
    }
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = (mDir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the probe can read the complete file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }
    std::filesystem::path mDir;
};

TEST_F(ImageProbe, RecognisesFormatsByContentNotName) {
    const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G',  0x0D, 0x0A, 0x1A, 0x0A, 0, 0,
                                            0,    13,  'I', 'H',  'D',  'R',  0,    0,    1, 0x2C,
                                            0,    0,   0,   0xC8, 8,    6,    0,    0,    0};
    const std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0,  4, 'J', 'F', 0xFF, 0xC0, 0, 11,
                                             8,    0,    50,   0,    80, 3, 0,   0,   0,    0,    0, 0};
    std::vector<unsigned char> bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;
    bmp[18] = 7;                                        // width 7
    // A negative height marks rows stored from the top down. The probe has to report the size
    // without the sign, so 3 is expected.
    bmp[22] = 0xFD, bmp[23] = bmp[24] = bmp[25] = 0xFF; // height -3: top-down
    struct Case {
        std::vector<unsigned char> bytes;
        host::ent::ImageFormat format;
        int width, height;
    };
    const Case cases[] = {{png, host::ent::ImageFormat::kPng, 300, 200},
                          {jpeg, host::ent::ImageFormat::kJpeg, 80, 50},
                          {bmp, host::ent::ImageFormat::kBmp, 7, 3}};
    int n = 0;
    for (const Case& c : cases) {
        host::ent::ImageInfo info;
        // The names carry a number and no extension, so the content is all there is to tell the
        // formats apart.
        ASSERT_TRUE(host::ent::ProbeImageFile(write("quorlin_probe_" + std::to_string(n++), c.bytes), info));
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
    }
}

TEST_F(ImageProbe, FailsForMissingTruncatedAndForeignFiles) {
    host::ent::ImageInfo info;
    EXPECT_FALSE(host::ent::ProbeImageFile("/nonexistent/quorlin/picture", info));
    // The opening bytes match the PNG case above, but the file ends before any size, so
    // recognising the start must not be enough.
    EXPECT_FALSE(host::ent::ProbeImageFile(write("quorlin_probe_short", {0x89, 'P', 'N', 'G'}), info));
    EXPECT_FALSE(host::ent::ProbeImageFile(write("quorlin_probe_text", {'h', 'e', 'l', 'l', 'o'}), info));
    // The same info went through all three failures and must still hold no format.
    EXPECT_EQ(info.format, host::ent::ImageFormat::kUnknown);
}

} // namespace
