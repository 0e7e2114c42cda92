/*
 * Checks the reader of .lin linetype files at three levels: parsing text, reading a file by path,
 * and finding a file by name in the data folder. Small samples pin down the parsing rules, while
 * the shipped inch and millimetre files are checked for their contents and against each other.
 * FindLinetypeFile gives a path that ReadLinetypeFile takes, and both answer an empty optional
 * when there is nothing to read.
 */
#include "host/db/text/linetype_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

using host::text::LinetypeDef;

// Sorts by name and loses the file's order, so a test of that order must use the vector itself.
// emplace keeps the first of two definitions with the same name.
std::map<std::string, LinetypeDef> ByName(const std::vector<LinetypeDef>& defs) {
    std::map<std::string, LinetypeDef> out;
    for (const auto& d : defs) {
        out.emplace(d.name, d);
    }
    return out;
}

TEST(LinetypeFile, ReadsSimpleAndComplexDefinitionsAndSkipsDamagedOnes) {
    const auto defs = host::text::ReadLinetypeFile(QUORLIN_TEXT_TEST_DATA "/sample.lin");
    ASSERT_TRUE(defs.has_value());
    std::vector<std::string> names;
    for (const auto& d : *defs) {
        names.push_back(d.name);
    }
    // The order is that of the file, and a damaged definition that slipped through would show up
    // here as an extra name.
    EXPECT_EQ(names, (std::vector<std::string>{"SIMPLE", "COMPLEX", "SHAPED", "DOTS"}));
    const auto byName = ByName(*defs);
    EXPECT_EQ(byName.at("SIMPLE").description, "Simple __ __ __");
    EXPECT_EQ(byName.at("SIMPLE").dashes, (std::vector<double>{0.5, -0.25}));
    EXPECT_EQ(byName.at("COMPLEX").dashes, (std::vector<double>{0.5, -0.2, -0.25}));
    EXPECT_EQ(byName.at("SHAPED").dashes, (std::vector<double>{0.25, -0.1, 1}));
    // Gaps are stored as negative numbers but add their size to the length: 0.25 + 0.1 + 1 = 1.35.
    EXPECT_DOUBLE_EQ(byName.at("SHAPED").patternLength(), 1.35);
    // A dot is a dash of length zero, so zero entries must be kept.
    EXPECT_EQ(byName.at("DOTS").dashes, (std::vector<double>{0, -0.1}));
}

TEST(LinetypeFile, MissingFileIsAnEmptyResult) {
    EXPECT_FALSE(host::text::ReadLinetypeFile("/nonexistent/none.lin").has_value());
    // This path is the test data folder itself: it exists but is not a file, and gives the same
    // empty result.
    EXPECT_FALSE(host::text::ReadLinetypeFile(QUORLIN_TEXT_TEST_DATA).has_value());
    EXPECT_FALSE(host::text::FindLinetypeFile("none.lin").has_value());
    EXPECT_FALSE(host::text::FindLinetypeFile("").has_value());
}

TEST(LinetypeFile, UnusualTextIsReadWithoutFailing) {
    EXPECT_TRUE(host::text::ParseLinetypes("").empty());
    // In turn: a pattern with no header, a header with no name, a number too large for a double,
    // and brackets that hold no valid element. None may leave a definition behind.
    EXPECT_TRUE(host::text::ParseLinetypes("A,1,-1\n*\nA,1\n*X,\nA,1e999,-1\n*Y\nA,[[,]]\n").empty());
    // A UTF-8 byte order mark, CRLF line ends, blanks around the numbers and a leading plus sign
    // must all be tolerated.
    const auto defs = host::text::ParseLinetypes("\xEF\xBB\xBF*Z\r\nA, +1 , -0.5 \r\n");
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].name, "Z");
    EXPECT_EQ(defs[0].description, "");
    EXPECT_EQ(defs[0].dashes, (std::vector<double>{1, -0.5}));
}

class ShippedFile : public testing::TestWithParam<const char*> {};

TEST_P(ShippedFile, HoldsTheStandardLineTypesAndTheirVariants) {
    const auto path = host::text::FindLinetypeFile(GetParam());
    ASSERT_TRUE(path.has_value());
    const auto defs = host::text::ReadLinetypeFile(*path);
    ASSERT_TRUE(defs.has_value());
    const auto byName = ByName(*defs);
    for (const char* base : {"CENTER", "DASHED", "HIDDEN", "DASHDOT", "PHANTOM", "DOT", "DIVIDE", "BORDER"}) {
        for (const char* suffix : {"", "2", "X2"}) {
            const std::string name = std::string(base) + suffix;
            ASSERT_TRUE(byName.contains(name)) << GetParam() << " " << name;
            EXPECT_GT(byName.at(name).patternLength(), 0.0) << name;
        }
        const double length = byName.at(base).patternLength();
        // The tolerance is one percent of the base length, which leaves room for rounded figures
        // in the file. A base of 2.0 needs a half-size variant between 0.98 and 1.02.
        EXPECT_NEAR(byName.at(std::string(base) + "2").patternLength(), length / 2, 0.01 * length) << base;
        EXPECT_NEAR(byName.at(std::string(base) + "X2").patternLength(), length * 2, 0.01 * length) << base;
    }
}

// The second name is in capitals on purpose: the lookup must find the file whatever the case.
INSTANTIATE_TEST_SUITE_P(Files, ShippedFile, testing::Values("acad.lin", "ACADISO.LIN"));

TEST(LinetypeFile, IsoFileIsTheInchFileInMillimetres) {
    const auto inch = ByName(*host::text::ReadLinetypeFile(*host::text::FindLinetypeFile("acad.lin")));
    const auto iso = ByName(*host::text::ReadLinetypeFile(*host::text::FindLinetypeFile("acadiso.lin")));
    // Equal sizes, together with the search for each inch name below, prove that both files hold
    // the same set of names.
    ASSERT_EQ(inch.size(), iso.size());
    for (const auto& [name, def] : inch) {
        ASSERT_TRUE(iso.contains(name)) << name;
        ASSERT_EQ(iso.at(name).dashes.size(), def.dashes.size()) << name;
        for (std::size_t i = 0; i < def.dashes.size(); ++i) {
            // A dash of 0.5 inch must be 12.7 here. Signs have to agree too, so a gap cannot turn
            // into a dash.
            EXPECT_NEAR(iso.at(name).dashes[i], def.dashes[i] * 25.4, 0.01) << name;
        }
    }
}

TEST(LinetypeFile, DataFolderComesFromTheEnvironmentFirst) {
    ASSERT_EQ(setenv("QUORLIN_HOST_DATA_DIR", QUORLIN_TEXT_TEST_DATA, 1), 0);
    const auto sample = host::text::FindLinetypeFile("SAMPLE.LIN");
    const auto shipped = host::text::FindLinetypeFile("acad.lin");
    // The variable belongs to the whole process. It is removed before the assertions, because a
    // failing ASSERT returns at once and would leave it set for later tests.
    unsetenv("QUORLIN_HOST_DATA_DIR");
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(*sample, QUORLIN_TEXT_TEST_DATA "/sample.lin");
    // The folder from the variable replaces the usual one and is not merely searched before it, so
    // the shipped file is out of reach.
    EXPECT_FALSE(shipped.has_value());
    // Without the variable, the folder "data" beside the program (the build copies it there).
    EXPECT_TRUE(host::text::FindLinetypeFile("acad.lin").has_value());
}

} // namespace
