#pragma once

// Tolerances for comparing points (a distance) and vectors (a length of a difference of unit vectors).
class AcGeTol {
public:
    constexpr AcGeTol() = default;

    constexpr double equalPoint() const { return mEqualPoint; }
    constexpr double equalVector() const { return mEqualVector; }
    constexpr void setEqualPoint(double value) { mEqualPoint = value; }
    constexpr void setEqualVector(double value) { mEqualVector = value; }

private:
    double mEqualPoint = 1e-10;
    double mEqualVector = 1e-12;
};

// The process-wide geometry settings; gTol is the default tolerance of every comparison.
struct AcGeContext {
    static inline AcGeTol gTol{};
};
