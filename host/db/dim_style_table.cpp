/*
 * Stores a dimension style's variables as a list of group code and text pairs, searched from the
 * front, with assertWriteEnabled called before each change.
 */
#include "host/db/dim_style_table.h"

ACRX_HOST_DEFINE_MEMBERS(AcDbDimStyleTableRecord, AcDbSymbolTableRecord, L"DIMSTYLE")
HOST_SYMBOL_TABLE_DEFINE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator, nullptr)

AcDbDimStyleTableRecord::AcDbDimStyleTableRecord() = default;

void AcDbDimStyleTableRecord::setVariables(std::vector<std::pair<int, std::string>> variables) {
    assertWriteEnabled();
    mVariables = std::move(variables);
}

std::string AcDbDimStyleTableRecord::variable(int groupCode) const {
    for (const auto& [code, value] : mVariables)
        if (code == groupCode)
            return value;
    return {};
}

void AcDbDimStyleTableRecord::setVariable(int groupCode, const std::string& value) {
    assertWriteEnabled();
    // A code already in the list gets its new text in place, so the order stays; a new code goes
    // to the end.
    for (auto& [code, current] : mVariables)
        if (code == groupCode) {
            current = value;
            return;
        }
    mVariables.emplace_back(groupCode, value);
}

Acad::ErrorStatus AcDbDimStyleTableRecord::copyFrom(const AcRxObject* other) {
    const auto* style = AcDbDimStyleTableRecord::cast(other);
    if (style == nullptr)
        return Acad::eWrongObjectType;
    // The whole list is replaced, so codes that the other style does not set are gone from this
    // one afterwards.
    setVariables(style->mVariables);
    return Acad::eOk;
}
