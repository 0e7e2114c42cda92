/*
 * Converts handles between hexadecimal text and their 64-bit value, and finds the class of the
 * object behind an id. Wide text is narrowed first, so both text constructors share one strict
 * parser.
 */
#include "host/db/object_id.h"

#include "host/db/object.h"

#include <cstdio>

namespace {
// The cut at 32 characters lies above the parser's limit of 16, so overlong text is still refused
// and not shortened into a valid handle.
std::string ToAscii(const ACHAR* text) {
    std::string out;
    if (text == nullptr)
        return out;
    for (; *text != 0 && out.size() < 32; ++text)
        out.push_back(*text < 128 ? static_cast<char>(*text) : '?');
    return out;
}
} // namespace

AcDbHandle::AcDbHandle(const ACHAR* hexText) {
    fromHexText(ToAscii(hexText), *this);
}

AcDbHandle::AcDbHandle(const char* hexText) {
    if (hexText != nullptr)
        fromHexText(hexText, *this);
}

bool AcDbHandle::fromHexText(std::string_view text, AcDbHandle& handle) {
    if (text.empty() || text.size() > 16)
        return false;
    Adesk::UInt64 value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Each digit shifts in four bits: "1A2F" gives 1, 26, 418, then 6703. Sixteen digits fill
        // the 64 bits exactly.
        value = (value << 4) | static_cast<Adesk::UInt64>(digit);
    }
    handle = AcDbHandle(value);
    return true;
}

std::string AcDbHandle::hexText() const {
    // Sixteen digits and the terminator.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(mValue));
    return buffer;
}

bool AcDbHandle::getIntoAsciiBuffer(ACHAR* buffer, std::size_t bufferLength) const {
    const std::string text = hexText();
    if (buffer == nullptr || bufferLength < text.size() + 1)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        buffer[i] = static_cast<ACHAR>(text[i]);
    buffer[text.size()] = 0;
    return true;
}

AcRxClass* AcDbObjectId::objectClass() const {
    return isValid() ? mSlot->object->isA() : nullptr;
}
