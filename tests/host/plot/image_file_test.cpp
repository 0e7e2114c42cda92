/*
 * Checks that the image loader tells a picture's format from its bytes and refuses input it cannot
 * decode. Pictures come from the fixtures folder or from a tiny BMP built in memory, which is
 * written to a scratch folder because the loader takes a path. The refusal test patches single
 * header fields of that same BMP, so each damaged variant differs from a loadable file in one
 * respect.
 */
#include "host/plot/frontend/image_file.h"

#include "plot_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

using host::plot::LoadImagePixels;
using host::plot::PagePixels;

namespace {

std::string Fixtures() {
    return QUORLIN_FIXTURES;
}

// Stores v least significant byte first, as BMP headers need, whatever the host's byte order. The
// string must already hold at + 4 bytes, since nothing here grows it.
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A bottom-up 8-bit BMP of 2 x 2 pixels with a two-colour table: red (index 0) and green (1);
// its top row is red, green and its bottom row green, red.
std::string IndexedBmp() {
    std::string b(14 + 40 + 8 + 8, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, 14 + 40 + 8);
    Put32(b, 14, 40);
    Put32(b, 18, 2);
    Put32(b, 22, 2);
    b[26] = 1;
    b[28] = 8;
    Put32(b, 46, 2);
    Put32(b, 54, 0x00FF0000); // blue-green-red-reserved bytes: red
    Put32(b, 58, 0x0000FF00); // green
    const std::size_t pixels = 62;
    // Rows are padded to four bytes, so the top row starts at 62 + 4 = 66 and the file is 70 bytes
    // long.
    b[pixels] = 1; // bottom row first
    b[pixels + 1] = 0;
    b[pixels + 4] = 0;
    b[pixels + 5] = 1;
    return b;
}

// The temporary stream is closed at the end of its statement, so the bytes are on disk before the
// path is returned. An existing file of that name is replaced.
std::string Write(const plot_test::ScratchDir& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(ImageFile, PicturesAreReadByTheirContent) {
    plot_test::ScratchDir dir;
    struct Case {
        const char* what;
        std::string path;
        int width, height;
        std::uint32_t topLeft, topRight;
        std::uint32_t tolerance; // per channel, for JPEG's rounding
    };
    const Case cases[] = {
        {"JPEG without an extension", Fixtures() + "/render_photo", 16, 16, 0xFFFF0000, 0xFFFF0000, 3},
        {"24-bit BMP", Fixtures() + "/render_photo.bmp", 16, 16, 0xFF0000FF, 0xFF0000FF, 0},
        {"8-bit BMP with a colour table, named .png", Write(dir, "indexed.png", IndexedBmp()), 2, 2,
         0xFFFF0000, 0xFF00FF00, 0},
    };
    for (const Case& c : cases) {
        PagePixels image;
        ASSERT_TRUE(LoadImagePixels(c.path, image)) << c.what;
        EXPECT_EQ(image.width, c.width) << c.what;
        EXPECT_EQ(image.height, c.height) << c.what;
        ASSERT_EQ(image.argb.size(), static_cast<std::size_t>(c.width * c.height)) << c.what;
        // The two ends of the top row show a missed row flip: the BMP stores green, red first, but
        // red, green is expected. Alpha must be 0xFF although the colour table's fourth byte is 0.
        for (const auto& [got, want] : {std::pair{image.argb.front(), c.topLeft},
                                        {image.argb[static_cast<std::size_t>(c.width - 1)], c.topRight}})
            for (int shift : {0, 8, 16, 24})
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF),
                            static_cast<int>(c.tolerance))
                    << c.what << std::hex << " got " << got;
    }
}

TEST(ImageFile, DamagedAndForeignFilesAreRefusedWithoutReadingPastTheirData) {
    plot_test::ScratchDir dir;
    const std::string jpeg = plot_test::ReadBytes(Fixtures() + "/render_photo");
    const std::string bmp = IndexedBmp();
    std::string huge = bmp;
    // 100000 x 100000 does not fit 32 bits; a wrapped product would be 1410065408.
    Put32(huge, 18, 100000);
    Put32(huge, 22, 100000);
    std::string dataBeyondEnd = bmp;
    Put32(dataBeyondEnd, 10, 1u << 30);
    std::string tableBeyondEnd = bmp;
    // Adding the 14 bytes before this header to its size overflows a signed 32-bit integer.
    Put32(tableBeyondEnd, 14, 0x7FFFFFFF);
    std::string compressed = bmp;
    Put32(compressed, 30, 1);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "just some text"},
        {"PNG signature only", "\x89PNG\r\n\x1a\n"},
        {"JPEG header cut short", jpeg.substr(0, 40)},
        {"JPEG signature and noise", "\xFF\xD8\xFF" + std::string(200, '\x55')},
        {"BMP header cut short", bmp.substr(0, 30)},
        {"BMP of ten billion pixels", huge},
        {"BMP pixels beyond the end", dataBeyondEnd},
        {"BMP header beyond the end", tableBeyondEnd},
        {"run-length BMP", compressed},
        {"BMP rows cut short", bmp.substr(0, bmp.size() - 3)},
    };
    // Cutting three bytes from the BMP leaves 67, which loses the last pixel at offset 67; cutting
    // two would remove only padding.
    for (const auto& c : cases) {
        PagePixels image;
        EXPECT_FALSE(LoadImagePixels(Write(dir, "damaged", c.bytes), image)) << c.what;
        EXPECT_TRUE(image.argb.empty()) << c.what;
    }
    PagePixels missing;
    EXPECT_FALSE(LoadImagePixels(dir.file("no such picture"), missing));
}

} // namespace
