// The attribute brush's rows: collected from a block reference's usable attributes (whole texts,
// multiline contents with their codes), sorted, and the ticked values written by tag.

#include "host/db/block_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "shell/layers_styles.h"
#include "tests/shell/toolkit/toolkit_test_host.h"
#include "tools/attribute_brush.h"

#include <memory>
#include <vector>

namespace {

// Checks the attribute brush both on a drawing database and on lists of records made by hand. The
// fixture prepares a frozen layer, a layer that is off and an empty block. Database tests build
// references to that block from a list of wanted attributes, let the brush collect or write, and
// compare the outcome as "tag=value" strings. Collecting needs the frozen and off layers recorded
// beforehand, while sorting needs no drawing at all.
struct Wanted_Attribute {
    const char* tag;
    std::string text;
    const char* layer = "0";
    bool invisible = false;
    bool multiline = false;
};

class AttributeBrushTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        New_Drawing();
        int existed = 0;
        Toolkit_Layers::Set_Layer_State(Toolkit_Layers::Find_Or_Create_Layer(CString("COLD"), existed),
                                        kLayer_Frozen, true);
        Toolkit_Layers::Set_Layer_State(Toolkit_Layers::Find_Or_Create_Layer(CString("DARK"), existed),
                                        kLayer_Off, true);
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord;
        block->setName(L"TB");
        // The block gets no attribute definitions, so a reference carries just the attributes that
        // Reference appends to it.
        table->add(m_block, block);
        block->close();
        table->close();
    }

    AcDbObjectId Reference(const std::vector<Wanted_Attribute>& attributes) {
        auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(0, 0, 0), m_block);
        AcDbObjectId id;
        AcDbBlockTableRecord* space = Toolkit_Spaces_Entities::Open_Model_Space(Db(), true);
        EXPECT_EQ(space->appendAcDbEntity(id, reference.get()), Acad::eOk);
        space->close();
        for (const Wanted_Attribute& wanted : attributes) {
            auto* attribute =
                new AcDbAttribute(AcGePoint3d(0, 0, 0), CString::FromUtf8(wanted.text), CString(wanted.tag));
            attribute->setLayer(Layer(wanted.layer));
            attribute->setInvisible(wanted.invisible);
            if (wanted.multiline) {
                // The text is set again after the conversion and the update comes last, so the
                // update works on the final string with its formatting codes.
                attribute->convertIntoMTextAttribute();
                attribute->setTextString(CString::FromUtf8(wanted.text));
                attribute->updateMTextAttribute();
            }
            reference->appendAttribute(attribute);
            attribute->close();
        }
        // The database owns the reference once it is appended, so the pointer is given up and the
        // object closed instead of deleted. It stays open until here because the attributes are
        // appended to it.
        reference.release()->close();
        return id;
    }

    // Walks the reference directly, without the brush's own selection, so invisible attributes and
    // those on frozen layers show up too, in the order in which they were appended.
    static std::vector<std::string> Values_Of(AcDbObjectId id) {
        std::vector<std::string> rows;
        AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
        std::unique_ptr<AcDbObjectIterator> walk(reference->attributeIterator());
        for (walk->start(); !walk->done(); walk->step()) {
            AcDbObjectPointer<AcDbAttribute> attribute(walk->objectId(), AcDb::kForRead);
            rows.push_back(CString(attribute->tagConst()).ToUtf8() + "=" +
                           CString(attribute->textStringConst()).ToUtf8());
        }
        return rows;
    }

    // The suffix appears only when Ticked is 0, so a plain "tag=value" in an expected list also
    // states that the row is ticked.
    static std::vector<std::string> Rows_Of(const Attribute_Records& records) {
        std::vector<std::string> rows;
        for (int i = 0; i < records.length(); ++i)
            rows.push_back(records[i].Tag.ToUtf8() + "=" + records[i].Value.ToUtf8() +
                           (records[i].Ticked != 0 ? "" : " (unticked)"));
        return rows;
    }

    AcDbObjectId m_block;
};

TEST_F(AttributeBrushTest, UsableAttributesGiveRowsWithWholeTexts) {
    // At 350 characters, a value cut at 255, for instance, would no longer match.
    const std::string long_value(350, 'x');
    // Six attributes go in and three rows come out: HIDDEN is invisible, FROZEN and OFF lie on
    // hidden layers. NOTE must keep its codes and not be reduced to plain text.
    const AcDbObjectId id = Reference({{"NO", "A-01"},
                                       {"HIDDEN", "h", "0", true},
                                       {"FROZEN", "f", "COLD"},
                                       {"OFF", "o", "DARK"},
                                       {"LONG", long_value},
                                       {"NOTE", "{\\C1;红}\\P二", "0", false, true}});
    // Collect_Block_Attributes is given no layer information, so the layer states must be recorded
    // after SetUp has set them and before collecting starts.
    Toolkit_Spaces_Entities::Record_Frozen_And_Off_Layers();
    Attribute_Records records;
    // A row left from an earlier collection: it must be gone afterwards, which shows that
    // collecting replaces the list and does not add to it.
    records.append(Attribute_Record{CString("OLD"), CString("stale"), 0});
    AcDbObjectPointer<AcDbBlockReference> reference(id, AcDb::kForRead);
    Collect_Block_Attributes(reference.object(), records);
    const std::vector<std::string> expected = {"NO=A-01", "LONG=" + long_value, "NOTE={\\C1;红}\\P二"};
    EXPECT_EQ(Rows_Of(records), expected);
}

TEST(AttributeRecordsTest, SortsByTagOrValueBothWaysKeepingEqualKeysInOrder) {
    Attribute_Records records;
    for (const auto& [tag, value] : {std::pair{"b", "2"}, {"A", "9"}, {"a", "1"}, {"b", "0"}})
        records.append(Attribute_Record{CString(tag), CString(value), 1});
    struct Case {
        bool by_value;
        bool ascending;
        std::vector<std::string> rows;
    };
    // Capitals count in the tag order: "A" comes before "a" ascending and after it descending. The
    // two "b" rows are the equal keys and stay 2 then 0 in both directions, where simply reversing
    // the ascending list would give 0 then 2.
    const Case cases[] = {
        {false, true, {"A=9", "a=1", "b=2", "b=0"}},
        {false, false, {"b=2", "b=0", "a=1", "A=9"}},
        {true, true, {"b=0", "a=1", "b=2", "A=9"}},
        {true, false, {"A=9", "b=2", "a=1", "b=0"}},
    };
    for (const Case& c : cases) {
        // The list is sorted in place and not reset, so each case starts from the order the
        // previous one left; moving a case can change what is expected for equal keys.
        Sort_Attribute_Records(records, c.by_value, c.ascending);
        std::vector<std::string> rows;
        for (int i = 0; i < records.length(); ++i)
            rows.push_back(records[i].Tag.ToUtf8() + "=" + records[i].Value.ToUtf8());
        EXPECT_EQ(rows, c.rows) << c.by_value << c.ascending;
    }
}

TEST_F(AttributeBrushTest, TickedValuesGoToEveryAttributeOfTheSameTag) {
    const std::string long_value(350, 'y');
    // The tag occurs twice in different case, the second time invisible and on the frozen layer.
    // Writing must reach both, although collecting would pass the second one over.
    const AcDbObjectId both = Reference({{"title", "old 1"}, {"no", "1"}, {"TITLE", "old 2", "COLD", true}});
    const AcDbObjectId without = Reference({{"DATE", "2024"}});
    Attribute_Records records;
    records.append(Attribute_Record{CString("TITLE"), CString::FromUtf8(long_value), 1});
    records.append(Attribute_Record{CString("NO"), CString("2"), 0});
    // A ticked empty value is a real value: it clears the 2024 in DATE, whereas the unticked NO
    // leaves its attribute at 1.
    records.append(Attribute_Record{CString("DATE"), CString(""), 1});
    AcDbObjectIdArray picked;
    picked.append(both);
    picked.append(without);
    Write_Attribute_Records(records, picked);
    // Tags read back in capitals even though they were given as "title" and "no". DATE has no
    // match in this reference and adds nothing to it.
    EXPECT_EQ(Values_Of(both),
              (std::vector<std::string>{"TITLE=" + long_value, "NO=1", "TITLE=" + long_value}));
    EXPECT_EQ(Values_Of(without), std::vector<std::string>{"DATE="});
    EXPECT_EQ(Ticked_Count(records), 2);
}

} // namespace
