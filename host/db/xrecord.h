#pragma once

#include "host/db/object.h"
#include "host/db/resbuf.h"

#include <string>
#include <vector>

// A record of typed values (group codes and values) kept in order, exactly.
class AcDbXrecord : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbXrecord);
    AcDbXrecord();
    ~AcDbXrecord() override;
    // A copy in no database with the same items.
    AcRxObject* clone() const override { return new AcDbXrecord(*this); }

    // A copy of the items the caller frees with acutRelRb (null when empty).
    Acad::ErrorStatus rbChain(resbuf** head, AcDbDatabase* auxDb = nullptr) const;
    // Copies the chain; eInvalidResBuf (and nothing changed) for a code whose kind is unknown or
    // a chain longer than kMaxItems.
    Acad::ErrorStatus setFromRbChain(const resbuf& head, AcDbDatabase* auxDb = nullptr);
    bool isXlateReferences() const { return mXlate; }
    void setXlateReferences(bool translate) { mXlate = translate; }
    // What a copy of the record does where the destination has one of its name (a file's 280):
    // kDrcIgnore unless set.
    AcDb::DuplicateRecordCloning mergeStyle() const { return mMergeStyle; }
    Acad::ErrorStatus setMergeStyle(AcDb::DuplicateRecordCloning style);

    static constexpr int kMaxItems = 1 << 20;

    // The stored items (for readers and writers of files). Object names (codes 330-369, 390-399,
    // 480-481, -1, -2) keep the id as AcDbObjectId::asOldId() in `integer`.
    struct Item {
        int code = 0;
        std::wstring text;
        double values[3] = {0.0, 0.0, 0.0};
        Adesk::Int64 integer = 0;
        std::vector<char> binary;
        // A real or point a file gave that is no finite number: the text of each value as read
        // (empty for a value that is one), written back so; its value above is an infinity, a NaN
        // or 0 as the text names one, else a NaN.
        std::vector<std::string> asRead;
    };
    const std::vector<Item>& items() const { return mItems; }
    void setItems(std::vector<Item> items);

private:
    std::vector<Item> mItems;
    bool mXlate = true;
    AcDb::DuplicateRecordCloning mMergeStyle = AcDb::kDrcIgnore;
};
