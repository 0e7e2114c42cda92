#pragma once
// A white image with a device context drawing into it, and pixel queries for the tests.

#include "host/gui/dc/cdc.h"

#include <QImage>
#include <QRect>

struct Canvas {
    explicit Canvas(int width = 160, int height = 100, QColor fill = Qt::white);

    QImage image; // declared first: the context drawing into it goes first
    CDC dc;

    COLORREF At(int x, int y) const;
    // The bounding box of the pixels in area that differ from colour (null when there are none).
    QRect Ink(COLORREF colour, QRect area = {}) const;
    // How many pixels in area differ from colour.
    int CountOther(COLORREF colour, QRect area = {}) const;
    // How many pixels in area have the colour.
    int Count(COLORREF colour, QRect area = {}) const;
};

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
