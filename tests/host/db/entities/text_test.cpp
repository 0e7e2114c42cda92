#include "host/db/database.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/mtext_format.h"
#include "host/db/entities/text.h"
#include "host/db/entities/text_codes.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <tuple>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

AcGePoint3d Centre(const AcDbExtents& e) {
    return {(e.minPoint().x + e.maxPoint().x) / 2, (e.minPoint().y + e.maxPoint().y) / 2, 0};
}

AcDbExtents Extents(const AcDbEntity& entity) {
    AcDbExtents ext;
    EXPECT_EQ(entity.getGeomExtents(ext), Acad::eOk);
    return ext;
}

TEST(Text, JustificationPlacesTheBoxAroundTheAlignmentPoint) {
    struct Case {
        AcDb::TextHorzMode horz;
        AcDb::TextVertMode vert;
        double dxOfCentre; // centre minus alignment point, in box widths
        double dyOfCentre; // in box heights, relative to the box's own middle
    };
    const Case cases[] = {
        {AcDb::kTextCenter, AcDb::kTextVertMid, 0.0, 0.0},
        {AcDb::kTextRight, AcDb::kTextTop, -0.5, -0.5},
        {AcDb::kTextLeft, AcDb::kTextBottom, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.horz) * 10 + static_cast<int>(c.vert));
        AcDbText text({100, 50, 0}, L"HELLO", AcDbObjectId::kNull, 10.0);
        text.setHorizontalMode(c.horz);
        text.setVerticalMode(c.vert);
        text.setAlignmentPoint({100, 50, 0});
        const AcDbExtents ext = Extents(text);
        const double w = ext.maxPoint().x - ext.minPoint().x;
        const double h = ext.maxPoint().y - ext.minPoint().y;
        ASSERT_GT(w, 10.0);
        ASSERT_NEAR(h, 10.0, 2.0); // capitals are one text height tall
        EXPECT_NEAR(Centre(ext).x - 100, c.dxOfCentre * w, 0.05 * w);
        EXPECT_NEAR(Centre(ext).y - 50, c.dyOfCentre * h, 0.1 * h);
    }
}

TEST(Text, RotationAndWidthFactorTurnAndStretchTheBox) {
    AcDbText plain({0, 0, 0}, L"ABCDEF", AcDbObjectId::kNull, 5.0);
    AcDbText wide({0, 0, 0}, L"ABCDEF", AcDbObjectId::kNull, 5.0);
    wide.setWidthFactor(2.0);
    const double w = Extents(plain).maxPoint().x - Extents(plain).minPoint().x;
    EXPECT_NEAR(Extents(wide).maxPoint().x - Extents(wide).minPoint().x, 2 * w, 1e-9);

    AcDbText turned({0, 0, 0}, L"ABCDEF", AcDbObjectId::kNull, 5.0, kPi / 2);
    const AcDbExtents ext = Extents(turned);
    EXPECT_NEAR(ext.maxPoint().y - ext.minPoint().y, w, 1e-9);
    // A quarter turn counterclockwise puts the glyphs left of x = 0; only the font's descent below the
    // baseline comes out on the right.
    EXPECT_LE(ext.maxPoint().x, 0.3 * 5.0);
    EXPECT_LT(ext.minPoint().x, -0.5 * 5.0);
    EXPECT_EQ(plain.setWidthFactor(0.0), Acad::eInvalidInput);
}

// A style keeps the font its texts are measured with until one of its font fields changes: a text
// of a changed style measures as one of a style made with the new font from the start.
TEST(Text, AStylesNewFontMeasuresAsAStyleMadeWithIt) {
    AcDbDatabase db(true, true);
    const auto add_style = [&db](const wchar_t* name, const wchar_t* file, const wchar_t* typeface) {
        AcDbTextStyleTable* table = nullptr;
        EXPECT_EQ(db.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
        auto* style = new AcDbTextStyleTableRecord();
        style->setName(name);
        style->setFileName(file);
        style->setFont(typeface, false, false, 0, 0);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, style), Acad::eOk);
        style->close();
        table->close();
        return id;
    };
    const auto width = [](AcDbObjectId style) {
        AcDbText text({0, 0, 0}, L"Wide ABC 图号 %%c50", style, 10.0);
        const AcDbExtents box = Extents(text);
        return box.maxPoint().x - box.minPoint().x;
    };
    const AcDbObjectId changed = add_style(L"CHANGED", L"txt.shx", L"");
    const double before = width(changed);
    // One font field at a time: the typeface, then the font file, each there and back.
    struct Change {
        const wchar_t* file;
        const wchar_t* typeface;
        bool sets_file;
    };
    for (const Change& change : {Change{L"txt.shx", L"SimSun", false}, Change{L"txt.shx", L"", false},
                                 Change{L"simsun.ttf", L"", true}, Change{L"txt.shx", L"", true}}) {
        AcDbTextStyleTableRecord* style = nullptr;
        ASSERT_EQ(acdbOpenObject(style, changed, AcDb::kForWrite), Acad::eOk);
        if (change.sets_file)
            style->setFileName(change.file);
        else
            style->setFont(change.typeface, false, false, 0, 0);
        style->close();
        const AcDbObjectId fresh = add_style(L"FRESH", change.file, change.typeface);
        EXPECT_EQ(width(changed), width(fresh));
        AcDbObjectPointer<AcDbTextStyleTableRecord> made(fresh, AcDb::kForWrite);
        made->erase();
    }
    EXPECT_EQ(width(changed), before);
    EXPECT_NE(width(add_style(L"SERIF", L"txt.shx", L"SimSun")), before) << "the fonts differ";
}

// The bound a walk takes without measuring the characters holds the box measured, for texts of
// several fonts, lengths, justifications, turns, slants and width factors; it is refused where only
// measuring places a text.
TEST(Text, ItsBoundFromTheFontsWidestGlyphHoldsItsBox) {
    AcDbDatabase db(true, true);
    const auto add_style = [&db](const wchar_t* name, const wchar_t* file, const wchar_t* big,
                                 const wchar_t* face) {
        AcDbTextStyleTable* table = nullptr;
        EXPECT_EQ(db.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
        auto* style = new AcDbTextStyleTableRecord();
        style->setName(name);
        style->setFileName(file);
        style->setBigFontFileName(big);
        style->setFont(face, false, false, 0, 0);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, style), Acad::eOk);
        style->close();
        table->close();
        return id;
    };
    const AcDbObjectId styles[] = {AcDbObjectId::kNull, add_style(L"SHX", L"txt.shx", L"gbcbig.shx", L""),
                                   add_style(L"SONG", L"simsun.ttf", L"", L""),
                                   add_style(L"SERIF", L"txt.shx", L"", L"SimSun")};
    const wchar_t* strings[] = {
        L"", L" ", L"W", L"iiii", L"WMWMW@", L"图号：建施-001", L"Ég ḟ¿ 一二三", L"\t混合 mixed"};
    const AcDb::TextHorzMode modes[] = {AcDb::kTextLeft, AcDb::kTextCenter, AcDb::kTextRight, AcDb::kTextMid};
    int checked = 0;
    for (const AcDbObjectId& style : styles) {
        for (const wchar_t* string : strings) {
            for (const AcDb::TextHorzMode mode : modes) {
                AcDbText text({100, -40, 0}, string, style, 2.5 + checked % 3, (checked % 7) * kPi / 5);
                text.setWidthFactor(0.5 + checked % 4 * 0.4);
                text.setOblique((checked % 5 - 2) * 0.3);
                text.setHorizontalMode(mode);
                text.setAlignmentPoint({100, -40, 0});
                AcDbExtents bound;
                ASSERT_TRUE(text.getExtentsBound(bound)) << checked;
                const AcDbExtents box = Extents(text);
                EXPECT_LE(bound.minPoint().x, box.minPoint().x) << checked;
                EXPECT_LE(bound.minPoint().y, box.minPoint().y) << checked;
                EXPECT_GE(bound.maxPoint().x, box.maxPoint().x) << checked;
                EXPECT_GE(bound.maxPoint().y, box.maxPoint().y) << checked;
                ++checked;
            }
        }
    }
    AcDbExtents bound;
    AcDbText coded({0, 0, 0}, L"%%c50", AcDbObjectId::kNull, 5.0);
    EXPECT_FALSE(coded.getExtentsBound(bound));
    for (const AcDb::TextHorzMode mode : {AcDb::kTextAlign, AcDb::kTextFit}) {
        AcDbText between({0, 0, 0}, L"ABC", AcDbObjectId::kNull, 5.0);
        between.setHorizontalMode(mode);
        between.setAlignmentPoint({100, 0, 0});
        EXPECT_FALSE(between.getExtentsBound(bound));
    }
}

TEST(Text, TransformTurnsPositionRotationAndHeight) {
    AcDbText text({1, 0, 0}, L"X", AcDbObjectId::kNull, 2.0);
    AcGeMatrix3d xform = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(3.0);
    ASSERT_EQ(text.transformBy(xform), Acad::eOk);
    EXPECT_NEAR(text.position().x, 0.0, 1e-12);
    EXPECT_NEAR(text.position().y, 3.0, 1e-12);
    EXPECT_NEAR(text.rotation(), kPi / 2, 1e-12);
    EXPECT_NEAR(text.height(), 6.0, 1e-12);
}

TEST(Attribute, TagsAreUpperCaseAndMultilineContentsAreKept) {
    AcDbAttribute attribute({0, 0, 0}, L"value", L"dwg no");
    EXPECT_STREQ(attribute.tagConst(), L"DWGNO");
    EXPECT_TRUE(AcDbAttribute::desc()->isDerivedFrom(AcDbText::desc()));
    EXPECT_FALSE(attribute.isMTextAttribute());
    AcDbMText mtext;
    mtext.setContents(L"{\\fSimSun;A1}\\PB2");
    ASSERT_EQ(attribute.setMTextAttribute(&mtext), Acad::eOk);
    ASSERT_TRUE(attribute.isMTextAttribute());
    AcDbMText* copy = attribute.getMTextAttribute();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->contentsConst(), L"{\\fSimSun;A1}\\PB2");
    delete copy;
    AcDbEntity* clone = static_cast<AcDbEntity*>(attribute.clone());
    EXPECT_TRUE(static_cast<AcDbAttribute*>(clone)->isMTextAttribute());
    delete clone;
}

// A tag is upper-cased by the host's one case mapping, never by the process's locale (the console
// host runs under the user's, the drawing tools under C): letters with accents, Greek and Cyrillic
// take their capitals, a letter without a capital of its own stays.
TEST(Attribute, TagsAreUpperCasedByOneRuleWhateverTheLocale) {
    struct Case {
        const wchar_t* given;
        const wchar_t* tag;
    };
    const Case cases[] = {
        {L"dwg no", L"DWGNO"}, {L"désignation", L"DÉSIGNATION"}, {L"naïve", L"NAÏVE"}, {L"αρ", L"ΑΡ"},
        {L"дом", L"ДОМ"},      {L"straße", L"STRAßE"},           {L"图号 a", L"图号A"}};
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        for (const Case& c : cases) {
            const AcDbAttribute attribute({0, 0, 0}, L"value", c.given);
            EXPECT_STREQ(attribute.tagConst(), c.tag) << locale;
            const AcDbAttributeDefinition definition({0, 0, 0}, L"value", c.given, L"?");
            EXPECT_STREQ(definition.tagConst(), c.tag) << locale;
        }
    }
    std::setlocale(LC_ALL, before.c_str());
}

TEST(MTextFormat, CodesAreStrippedToPlainLines) {
    struct Case {
        const char16_t* contents;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"one\\Ptwo", {u"one", u"two"}},
        {u"{\\fArial|b1|i0;Bold} text", {u"Bold text"}},
        {u"\\A1;\\c255;\\C3;\\H2.5x;\\W0.8;body", {u"body"}},
        {u"\\Lunder\\l \\Oover\\o", {u"under over"}},
        {u"a\\~b \\\\ \\{x\\}", {u"a b \\ {x}"}},
        {u"%%c10 45%%d %%p1", {u"\u00D810 45\u00B0 \u00B11"}},
        {u"\\S1/2;\"", {u"1/2\""}},
        {u"\\U+4E2D\\U+6587", {u"\u4E2D\u6587"}},
        {u"unterminated \\f", {u"unterminated "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contents, c.contents + std::char_traits<char16_t>::length(c.contents)));
        EXPECT_EQ(host::ent::MTextPlainLines(c.contents), c.lines);
    }
}

TEST(TextCodes, SingleLineAndMultilineTextsReadThePercentCodesAlike) {
    using host::ent::TextCode;
    using host::ent::TextSwitch;
    // Code, text, switch of each token.
    using Tokens = std::vector<std::tuple<TextCode, std::u16string, TextSwitch>>;
    const auto read = [](const std::vector<host::ent::TextToken>& tokens) {
        Tokens out;
        for (const auto& t : tokens)
            out.emplace_back(t.code, t.text, t.toggle);
        return out;
    };
    const std::u16string percent = u"%%c5%%D%%p%%u1%%U%%o2%%O%%0657%%%%%x";
    const Tokens expected = {{TextCode::Text, u"\u00D85\u00B0\u00B1", TextSwitch::Toggle},
                             {TextCode::Underline, u"", TextSwitch::Toggle},
                             {TextCode::Text, u"1", TextSwitch::Toggle},
                             {TextCode::Underline, u"", TextSwitch::Toggle},
                             {TextCode::Overline, u"", TextSwitch::Toggle},
                             {TextCode::Text, u"2", TextSwitch::Toggle},
                             {TextCode::Overline, u"", TextSwitch::Toggle},
                             {TextCode::Text, u"A7%%%x", TextSwitch::Toggle}};
    EXPECT_EQ(read(host::ent::SingleLineTokens(percent)), expected);
    EXPECT_EQ(read(host::ent::MTextTokens(percent)), expected);
    // Multiline texts: explicit switches, groups, breaks and format arguments.
    EXPECT_EQ(read(host::ent::MTextTokens(u"{\\H2x;\\La\\l}\\Pb\\U+4E2D1")),
              (Tokens{{TextCode::GroupBegin, u"", TextSwitch::Toggle},
                      {TextCode::Height, u"2x", TextSwitch::Toggle},
                      {TextCode::Underline, u"", TextSwitch::On},
                      {TextCode::Text, u"a", TextSwitch::Toggle},
                      {TextCode::Underline, u"", TextSwitch::Off},
                      {TextCode::GroupEnd, u"", TextSwitch::Toggle},
                      {TextCode::Break, u"", TextSwitch::Toggle},
                      {TextCode::Text, u"b\u4E2D1", TextSwitch::Toggle}}));
    // Single-line texts keep backslashes and braces as characters.
    EXPECT_EQ(read(host::ent::SingleLineTokens(u"{\\P}")),
              (Tokens{{TextCode::Text, u"{\\P}", TextSwitch::Toggle}}));
}

TEST(MText, ExplodesIntoOneTextPerLineGoingDown) {
    AcDbMText mtext;
    mtext.setContents(L"FIRST\\P{\\LSECOND}");
    mtext.setLocation({10, 20, 0});
    mtext.setTextHeight(2.0);
    mtext.setLayer(L"Notes");
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(mtext.explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 2);
    auto* first = AcDbText::cast(static_cast<AcRxObject*>(pieces[0]));
    auto* second = AcDbText::cast(static_cast<AcRxObject*>(pieces[1]));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->textStringConst(), L"SECOND");
    EXPECT_NEAR(first->position().y, 18.0, 1e-9); // top-left attachment: first baseline one height down
    EXPECT_LT(second->position().y, first->position().y);
    EXPECT_EQ(second->height(), 2.0);
    EXPECT_EQ(second->layer(), CString("Notes"));
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<AcDbEntity*>(pieces[i]);
}

TEST(MText, ExtentsCoverTheColumnAndWrapAtItsWidth) {
    AcDbMText mtext;
    mtext.setContents(L"AB CD EF GH");
    mtext.setTextHeight(1.0);
    mtext.setAttachment(AcDbMText::kMiddleCenter);
    const double oneLine = mtext.actualWidth();
    ASSERT_EQ(mtext.setWidth(100.0), Acad::eOk);
    AcDbExtents ext;
    mtext.getGeomExtents(ext);
    EXPECT_NEAR(ext.maxPoint().x - ext.minPoint().x, 100.0, 1e-9);
    EXPECT_NEAR(ext.minPoint().x, -50.0, 1e-9);
    EXPECT_EQ(mtext.layoutLines().size(), 1u);
    mtext.setWidth(oneLine * 0.6);
    EXPECT_GE(mtext.layoutLines().size(), 2u);
    EXPECT_EQ(mtext.setAttachment(static_cast<AcDbMText::AttachmentPoint>(10)), Acad::eInvalidInput);
}

} // namespace
