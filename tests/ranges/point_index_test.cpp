// The in-place sort of points by a coordinate and the point index built with it: the same order as a
// comparison sort, and window queries that find what trying every point finds.

#include "ranges/flag_sort.h"
#include "ranges/point_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Checks fast code against a slow but plain reference. Flag_Sort runs on generated keys of four
// patterns and is compared position by position with std::stable_sort, after which the ids show
// whether each record came through exactly once. Point_Index is built from 20000 random points,
// and its window queries are compared with a scan over a copy of the same points. The random seeds
// are fixed, so a failure repeats with the same data on the same standard library.
struct Keyed {
    double Key;
    int Id;
};

// Keys of the kinds drawings give: spread, clustered in a few values, both zeros, negatives,
// infinities, denormals, and runs already in order or reversed.
std::vector<double> Keys(int pattern, int count, std::mt19937& random) {
    std::uniform_real_distribution<double> spread(-1e5, 1e5);
    // The two zeros compare equal though their bits differ, so a sort working on bit patterns and
    // one working on < could order them differently.
    const double few[] = {0.0,
                          -0.0,
                          841.0,
                          594.0,
                          -420.5,
                          5e-324,
                          -5e-324,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    std::vector<double> keys;
    for (int i = 0; i < count; ++i) {
        switch (pattern) {
        case 0:
            keys.push_back(spread(random));
            break;
        case 1:
            keys.push_back(few[random() % std::size(few)]);
            break;
        case 2:
            keys.push_back(1000.0 + i * 0.25);
            break;
        default:
            // Strictly descending in spite of the added half: i = 6, 7, 8 give -5646, -6586.5,
            // -7528.
            keys.push_back(-static_cast<double>(i) * 941.0 + (i % 7 == 0 ? 0.5 : 0.0));
            break;
        }
    }
    return keys;
}

TEST(FlagSortTest, OrdersAsAComparisonSortKeepingEveryRecord) {
    std::mt19937 random(16);
    for (const int count : {0, 1, 2, 47, 48, 49, 300, 5000, 70000}) {
        for (int pattern = 0; pattern < 4; ++pattern) {
            SCOPED_TRACE(testing::Message() << count << " keys, pattern " << pattern);
            const std::vector<double> keys = Keys(pattern, count, random);
            std::vector<Keyed> records;
            for (int i = 0; i < count; ++i)
                records.push_back({keys[static_cast<std::size_t>(i)], i});
            std::vector<Keyed> expected = records;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Keyed& a, const Keyed& b) { return a.Key < b.Key; });
            // With count 0 this passes an empty range, which must be accepted.
            Flag_Sort(records.data(), records.data() + records.size(), [](const Keyed& r) { return r.Key; });
            std::vector<int> ids;
            for (std::size_t i = 0; i < records.size(); ++i) {
                // Only keys are compared by position, since records with equal keys may come out
                // in another order than the stable sort gives.
                EXPECT_EQ(records[i].Key, expected[i].Key) << "at " << i;
                ids.push_back(records[i].Id);
            }
            // Sorted ids must read 0, 1, 2 and so on; a lost record leaves a gap and a doubled one
            // repeats, which equal keys alone would not show.
            std::sort(ids.begin(), ids.end());
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(ids[static_cast<std::size_t>(i)], i);
        }
    }
}

TEST(PointIndexTest, FindsThePointsStrictlyInsideAWindow) {
    std::mt19937 random(941);
    std::uniform_real_distribution<double> at(0.0, 10000.0);
    Point_Index::Entries entries;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 20000; ++i) {
        // Every tenth point on a grid line, so that windows meet points on their edges.
        const double x = i % 10 == 0 ? std::floor(at(random) / 100.0) * 100.0 : at(random);
        const double y = i % 10 == 0 ? std::floor(at(random) / 100.0) * 100.0 : at(random);
        entries.push_back({x, y, i});
        points.emplace_back(x, y);
    }
    // The entries are moved away here, so the expected results below come from points, where a
    // point's position is its item number.
    const Point_Index index(std::move(entries));
    for (int q = 0; q < 200; ++q) {
        // Window edges are multiples of 100, as are the grid points, so exact hits on an edge
        // occur. The sides are 100 to 2000 long and may reach past the area holding points.
        double x0 = std::floor(at(random) / 100.0) * 100.0, x1 = x0 + 100.0 * (1 + random() % 20);
        double y0 = std::floor(at(random) / 100.0) * 100.0, y1 = y0 + 100.0 * (1 + random() % 20);
        std::vector<int> found;
        index.Query(x0, x1, y0, y1, [&](int item) { found.push_back(item); });
        // Sorting makes the comparison independent of the order in which Query reports items.
        std::sort(found.begin(), found.end());
        std::vector<int> expected;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            const auto [x, y] = points[static_cast<std::size_t>(i)];
            if (x > x0 && x < x1 && y > y0 && y < y1)
                expected.push_back(i);
        }
        EXPECT_EQ(found, expected);
    }
}

} // namespace
