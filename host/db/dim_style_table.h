#pragma once

#include "host/db/symbol_table.h"

#include <string>
#include <utility>
#include <vector>

// A dimension style. Its variables are kept as DXF group codes with their values as text, in order,
// so that copying a style copies every variable.
class AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbDimStyleTableRecord);
    AcDbDimStyleTableRecord();

    const std::vector<std::pair<int, std::string>>& variables() const { return mVariables; }
    void setVariables(std::vector<std::pair<int, std::string>> variables);
    // The value of a group code, or "" when the style does not set it.
    std::string variable(int groupCode) const;
    void setVariable(int groupCode, const std::string& value);
    // Copies every variable of another style (not its name).
    Acad::ErrorStatus copyFrom(const AcRxObject* other) override;

private:
    std::vector<std::pair<int, std::string>> mVariables;
};

HOST_SYMBOL_TABLE_TYPES(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator);
