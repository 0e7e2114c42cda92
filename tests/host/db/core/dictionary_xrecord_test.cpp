/*
 * Checks the containers for application data: resbuf chains, the xrecords that store them, the
 * handles written in them as text, and the dictionaries that hold objects by name. A chain is
 * built from single items or by acutBuildList, copied into a record, and copied out again as a new
 * chain; whoever holds a chain frees it with acutRelRb. Objects given to a dictionary stay open
 * after setAt, so the tests go on using them and close them themselves.
 */
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/open.h"
#include "host/db/xrecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Links the item after `tail`, which must not be null, and moves the caller's `tail` to it. The
// item is returned so that its value can be set in the same statement.
resbuf* Append(resbuf*& tail, resbuf* item) {
    tail->rbnext = item;
    tail = item;
    return item;
}

TEST(Xrecord, ChainRoundTripsExactlyAndCopies) {
    const double values[] = {0.1, 1.0 / 3.0, -1e-300, std::numeric_limits<double>::max(),
                             123456.789012345678};
    resbuf* head = acutNewRb(90);
    head->resval.rlong = 2;
    resbuf* tail = head;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus sign
    // would apply only after the literal was read.
    Append(tail, acutNewRb(90))->resval.rlong = -2147483647 - 1;
    for (const double v : values)
        Append(tail, acutNewRb(40))->resval.rreal = v;
    // The string is allocated because acutRelRb frees the strings of a chain along with its items;
    // a plain literal must not be put here.
    Append(tail, acutNewRb(1))->resval.rstring = acutNewString(L"D:/图纸/plan*?*a.dwg");
    Append(tail, acutNewRb(5))->resval.rstring = acutNewString(L"2F1A");

    AcDbXrecord record;
    ASSERT_EQ(record.setFromRbChain(*head), Acad::eOk);
    // The record copied the chain: changing and freeing it changes nothing stored.
    head->resval.rlong = 99;
    acutRelRb(head);

    resbuf* chain = nullptr;
    ASSERT_EQ(record.rbChain(&chain), Acad::eOk);
    std::vector<int> codes;
    for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
        codes.push_back(rb->restype);
    EXPECT_EQ(codes, (std::vector<int>{90, 90, 40, 40, 40, 40, 40, 1, 5}));
    resbuf* rb = chain;
    EXPECT_EQ(rb->resval.rlong, 2);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rlong, std::numeric_limits<Adesk::Int32>::min());
    // `rb` stands on the second 90 here, so each turn steps forward before it reads.
    for (const double v : values) {
        rb = rb->rbnext;
        EXPECT_EQ(std::memcmp(&rb->resval.rreal, &v, sizeof v), 0);
    }
    rb = rb->rbnext;
    EXPECT_STREQ(rb->resval.rstring, L"D:/图纸/plan*?*a.dwg");
    rb = rb->rbnext;
    // Compared as handles, so the value 0x2F1A counts and not the spelling of its text.
    EXPECT_EQ(AcDbHandle(rb->resval.rstring), AcDbHandle(0x2F1A));
    acutRelRb(chain);
}

TEST(Xrecord, RefusesAnUnknownCodeAndKeepsItsItems) {
    AcDbXrecord record;
    resbuf* good = acutNewRb(70);
    good->resval.rint = 7;
    ASSERT_EQ(record.setFromRbChain(*good), Acad::eOk);
    resbuf* bad = acutNewRb(-100);
    // The bad item follows a valid one, so the refusal has to come from looking past the head.
    // Linking it also means that releasing `good` frees both.
    good->rbnext = bad;
    EXPECT_EQ(record.setFromRbChain(*good), Acad::eInvalidResBuf);
    acutRelRb(good);
    ASSERT_EQ(record.items().size(), 1u);
    EXPECT_EQ(record.items()[0].integer, 7);
}

TEST(Handle, HexTextBothWays) {
    struct Case {
        const char* text;
        Adesk::UInt64 value;
        bool valid;
    };
    // Both letter cases are read, and sixteen F's give the largest 64-bit value. Refused are empty
    // text, a character that is no hex digit, and seventeen digits, since 1 followed by sixteen
    // zeros is 2^64.
    for (const Case& c :
         {Case{"0", 0, true}, Case{"1a2F", 0x1A2F, true}, Case{"FFFFFFFFFFFFFFFF", ~0ull, true},
          Case{"", 0, false}, Case{"12G", 0, false}, Case{"10000000000000000", 0, false}}) {
        // Starts at 7 to show that a refused text leaves the handle as it was.
        AcDbHandle handle(7);
        EXPECT_EQ(AcDbHandle::fromHexText(c.text, handle), c.valid) << c.text;
        EXPECT_EQ(handle.value(), c.valid ? c.value : 7) << c.text;
    }
    // Sixteen digits and the closing null. By the same count 0x100 needs four characters, so a
    // size of 3 is refused below.
    ACHAR buffer[17];
    EXPECT_TRUE(AcDbHandle(0xABCDEF0123456789ull).getIntoAsciiBuffer(buffer, 17));
    EXPECT_STREQ(buffer, L"ABCDEF0123456789");
    EXPECT_FALSE(AcDbHandle(0x100).getIntoAsciiBuffer(buffer, 3));
}

TEST(Dictionary, EntriesByNameInInsertionOrder) {
    AcDbDatabase db;
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* records = new AcDbDictionary();
    AcDbObjectId recordsId;
    ASSERT_EQ(nod->setAt(L"PAPER_INFOR", records, recordsId), Acad::eOk);
    nod->close();

    std::vector<AcDbObjectId> ids;
    for (const ACHAR* name : {L"zeta", L"alpha", L"mid"}) {
        auto* xrec = new AcDbXrecord();
        AcDbObjectId id;
        ASSERT_EQ(records->setAt(name, xrec, id), Acad::eOk);
        EXPECT_EQ(xrec->ownerId(), recordsId);
        xrec->close();
        ids.push_back(id);
    }
    EXPECT_EQ(records->numEntries(), 3u);
    EXPECT_TRUE(records->has(L"ALPHA"));
    // Names are compared without regard to case, so ZETA collides with the entry zeta.
    EXPECT_EQ(records->setName(L"alpha", L"ZETA"), Acad::eDuplicateKey);
    EXPECT_EQ(records->setName(L"nope", L"x"), Acad::eKeyNotFound);
    EXPECT_EQ(records->setName(L"alpha", L"beta"), Acad::eOk);

    AcDbObjectId removed;
    ASSERT_EQ(records->remove(L"MID", removed), Acad::eOk);
    EXPECT_EQ(removed, ids[2]);
    // Removing takes away the entry only: the object is not erased and still belongs to the
    // database.
    EXPECT_FALSE(removed.isErased());
    EXPECT_TRUE(removed.database() == &db);
    EXPECT_EQ(records->remove(L"mid"), Acad::eKeyNotFound);

    std::vector<std::wstring> names;
    // The caller owns the iterator, hence the unique_ptr.
    std::unique_ptr<AcDbDictionaryIterator> it(records->newIterator());
    for (; !it->done(); it->next())
        names.push_back(it->name());
    // From zeta, alpha, mid, the rename turned alpha into beta in its place and mid was removed.
    // Sorted by name, beta would come first.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"zeta", L"beta"}));

    // Replacing an entry erases what it held.
    auto* replacement = new AcDbXrecord();
    AcDbObjectId replacementId;
    ASSERT_EQ(records->setAt(L"Zeta", replacement, replacementId), Acad::eOk);
    replacement->close();
    EXPECT_TRUE(ids[0].isErased());
    records->close();
}

TEST(Dictionary, ExtensionDictionaryAndImageDictionaryOnDemand) {
    AcDbDatabase db;
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod), Acad::eOk);
    EXPECT_FALSE(nod->has(L"ACAD_IMAGE_DICT"));
    nod->close();
    const AcDbObjectId images = host::NamedDictionary(db, L"ACAD_IMAGE_DICT");
    EXPECT_FALSE(images.isNull());
    // The first call made the dictionary; this one finds it under another letter case and makes no
    // second.
    EXPECT_EQ(host::NamedDictionary(db, L"acad_image_dict"), images);

    AcDbDictionary* dict = nullptr;
    ASSERT_EQ(acdbOpenObject(dict, images, AcDb::kForWrite), Acad::eOk);
    auto* xrec = new AcDbXrecord();
    AcDbObjectId xrecId;
    ASSERT_EQ(dict->setAt(L"Temp_Pic1", xrec, xrecId), Acad::eOk);
    dict->close();
    EXPECT_EQ(xrec->createExtensionDictionary(), Acad::eOk);
    EXPECT_EQ(xrec->createExtensionDictionary(), Acad::eAlreadyInDb);
    // Taken before the release, so that the erased dictionary can still be asked about afterwards.
    const AcDbObjectId ext = xrec->extensionDictionary();
    EXPECT_EQ(AcDbDictionary::cast(host::ObjectOf(ext))->ownerId(), xrecId);
    EXPECT_EQ(xrec->releaseExtensionDictionary(), Acad::eOk);
    EXPECT_TRUE(ext.isErased());
    xrec->close();
}

TEST(Resbuf, BuildListMakesTheChain) {
    const double point[3] = {1.5, 2.5, 3.5};
    // Each code decides how the argument after it is read, so 40 needs a double (2 in place of
    // 2.25 would be misread) and 10 a pointer to three doubles. The final 0 ends the list and adds
    // no item.
    resbuf* list = acutBuildList(1, L"text", 40, 2.25, 10, point, 70, 3, 90, 123456, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->resval.rstring, L"text");
    EXPECT_EQ(list->rbnext->resval.rreal, 2.25);
    EXPECT_EQ(list->rbnext->rbnext->resval.rpoint[2], 3.5);
    EXPECT_EQ(list->rbnext->rbnext->rbnext->resval.rint, 3);
    EXPECT_EQ(list->rbnext->rbnext->rbnext->rbnext->resval.rlong, 123456);
    EXPECT_EQ(list->rbnext->rbnext->rbnext->rbnext->rbnext, nullptr);
    acutRelRb(list);
}

TEST(Resbuf, BuildListTakesSelectionFilterItems) {
    // A bare 0 would end the list, so code 0 is passed as RTDXF0 and comes out as restype 0;
    // RTNONE closes the list.
    resbuf* list = acutBuildList(-4, L"<or", RTDXF0, L"LINE", RTDXF0, L"insert", -4, L"or>", 8, L"0", RTNONE);
    ASSERT_NE(list, nullptr);
    const struct {
        int code;
        const wchar_t* text;
    } expected[] = {{-4, L"<or"}, {0, L"LINE"}, {0, L"insert"}, {-4, L"or>"}, {8, L"0"}};
    const resbuf* item = list;
    for (const auto& want : expected) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->restype, want.code);
        EXPECT_STREQ(item->resval.rstring, want.text);
        item = item->rbnext;
    }
    // The loop catches a chain that is too short, this check one that is too long.
    EXPECT_EQ(item, nullptr);
    acutRelRb(list);
}

} // namespace
