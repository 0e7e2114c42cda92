// The output formats' generated plotter configurations.

#include "shell/output_format.h"

#include <gtest/gtest.h>

namespace {

// The kind is an index from 0 to 5. One beyond either end gives an empty name rather than a
// neighbour's.
TEST(OutputFormatTest, GeneratedConfigurationNames) {
    const char* names[] = {"Z_PDF.pc3", "Z_DWF.pc3", "Z_JPG.pc3", "Z_PNG.pc3", "Z_PLT.pc3", "Z_EPS.pc3"};
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_EQ(Pc3_File_Name(kind).ToUtf8(), names[kind]);
    EXPECT_TRUE(Pc3_File_Name(6).IsEmpty());
    EXPECT_TRUE(Pc3_File_Name(-1).IsEmpty());
}

} // namespace
