/*
 * Lets one call compare a whole vector, point or matrix in the geometry tests. The point overload
 * goes through the vector one, and the matrix overload checks all sixteen entries, bottom row
 * included. EXPECT_NEAR does not stop the test, so every differing coordinate is reported.
 */
#pragma once

#include "host/ge/matrix3d.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

#include <gtest/gtest.h>

// Coordinate-wise comparisons with a fixed absolute margin, printing both values on failure.
inline constexpr double kNear = 1e-9;

inline void expectNear(const AcGeVector3d& actual, const AcGeVector3d& expected, double margin = kNear) {
    EXPECT_NEAR(actual.x, expected.x, margin);
    EXPECT_NEAR(actual.y, expected.y, margin);
    EXPECT_NEAR(actual.z, expected.z, margin);
}

inline void expectNear(const AcGePoint3d& actual, const AcGePoint3d& expected, double margin = kNear) {
    expectNear(actual.asVector(), expected.asVector(), margin);
}

inline void expectNear(const AcGeMatrix3d& actual, const AcGeMatrix3d& expected, double margin = kNear) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual(r, c), expected(r, c), margin) << "entry " << r << "," << c;
        }
    }
}
