/*
 * Small text helpers that change a CString in place or return a new value, with no state kept
 * between calls. Lookup compares the texts one by one, while removing and marking duplicates hash
 * a lower-cased key so that long lists stay cheap. Incrementing a name splits off its trailing
 * digits, which the digit reader converts, so that reader's overflow answer travels up through
 * both callers. Number formatting rounds first and then chooses the decimals from the rounded
 * value.
 */
#include "shell/string_utils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

bool Is_Digit(wchar_t ch) {
    return ch >= L'0' && ch <= L'9';
}

// Texts that CompareNoCase finds equal have equal keys: it compares unit by unit after the same
// lower-case mapping.
CString No_Case_Key(const CString& text) {
    CString key(text);
    key.MakeLower();
    return key;
}

} // namespace

int Find_In_String_Array(const CStringArray& list, const CString& text) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list.GetAt(i).CompareNoCase(text) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void Remove_Duplicate_Strings(CStringArray& list) {
    // From the end: a text whose key was seen later in the list goes.
    std::unordered_set<CString> later;
    std::vector<bool> drop(static_cast<std::size_t>(list.GetSize()), false);
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
        drop[static_cast<std::size_t>(i)] = !later.insert(No_Case_Key(list.GetAt(i))).second;
    // The marks are made from the back but the survivors are copied from the front, so their order
    // holds: "a", "B", "A" leaves "B", "A".
    CStringArray kept;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (!drop[static_cast<std::size_t>(i)])
            kept.Add(list.GetAt(i));
    list.Copy(kept);
}

std::vector<bool> Duplicate_Rows(const std::vector<CString>& texts) {
    std::vector<bool> marked(texts.size(), false);
    std::unordered_map<CString, std::size_t> first_row;
    first_row.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // When the key is already there, emplace changes nothing and hands back the existing
        // entry, so found->second is the first row of the group. For "x", "y", "X", row 2 finds
        // row 0 and both are marked.
        const auto [found, added] = first_row.emplace(No_Case_Key(texts[i]), i);
        if (!added)
            marked[found->second] = marked[i] = true;
    }
    return marked;
}

void Remove_Spaces(CString& text) {
    text.Remove(L' ');
}

void Trim_Right_Spaces(CString& text) {
    text.TrimRight(L' ');
}

void Trim_Left_Spaces(CString& text) {
    text.TrimLeft(L' ');
}

void Trim_Spaces(CString& text) {
    Trim_Left_Spaces(text);
    Trim_Right_Spaces(text);
}

int Digits_To_Int(const CString& text) {
    if (text.IsEmpty())
        return 0;
    int first = 0;
    const bool negative = text.GetAt(0) == L'-';
    if (negative)
        first = 1;
    double sum = 0.0;
    double place = 1.0;
    for (int i = text.GetLength() - 1; i >= first; --i) {
        const wchar_t ch = text.GetAt(i);
        // Zero is kept out of the sum: after some 308 places `place` is infinite, and zero times
        // infinity would make the sum NaN, spoiling a small number behind a very long run of
        // zeros.
        if (ch >= L'1' && ch <= L'9')
            sum += (ch - L'0') * place;
        place *= 10.0;
    }
    if (negative)
        sum = -sum;
    // The range is checked before the cast because converting a double outside the int range is
    // undefined.
    if (!std::isfinite(sum) || sum < static_cast<double>(INT_MIN) || sum > static_cast<double>(INT_MAX))
        return INT_MIN;
    return static_cast<int>(sum);
}

int Split_Trailing_Number(const CString& text, CString& rest) {
    rest = text;
    int start = text.GetLength();
    while (start > 0 && Is_Digit(text.GetAt(start - 1)))
        --start;
    if (start == text.GetLength())
        return -1;
    // `rest` must not be the same object as `text`, which is still read after `rest` has been cut.
    rest = text.Left(start);
    return Digits_To_Int(text.Mid(start));
}

void Increment_Trailing_Number(CString& text) {
    CString rest;
    const int number = Split_Trailing_Number(text, rest);
    // Covers both negative answers: -1 for no trailing digit and INT_MIN for digits beyond the int
    // range. Either way the text stays as it is.
    if (number < 0)
        return;
    const int width = text.GetLength() - rest.GetLength();
    CString digits;
    // The sum is made in long long, since 2147483647 plus one would overflow an int.
    digits.Format(L"%0*lld", width, static_cast<long long>(number) + 1);
    text = rest + digits;
}

void Round_Display_Number(double& value) {
    if (value == 0.0)
        return;
    double v = std::trunc(value * 100.0 + 0.5) / 100.0;
    // 150.44 becomes 150.4 here, as 0.4 / 150.44 is below 0.01, and 150 in the next step. A value
    // such as 0.004 is already 0, hence the zero tests before dividing.
    if (v != 0.0 && (v * 10.0 - std::trunc(v * 10.0)) / v < 0.01)
        v = std::trunc(v * 10.0 + 0.5) / 10.0;
    if (v != 0.0 && (v - std::trunc(v)) / v < 0.01)
        v = std::trunc(v + 0.5);
    value = v;
}

int Decimals_Needed(double value) {
    constexpr double tolerance = 1e-8;
    const double f = value - std::trunc(value);
    if (f <= tolerance || 1.0 - f <= tolerance)
        return 0;
    double scale = 1.0;
    for (int k = 1; k <= 5; ++k) {
        scale *= 10.0;
        const double up = f * scale;
        const double down = (1.0 - f) * scale;
        // Both directions are tested because a scaled fraction that falls a hair short of a whole
        // number has a remainder near 1; its complement then lies just above one. 0.25 gives 2.5
        // and 7.5, then 25, so two decimals.
        if (up - std::trunc(up) <= tolerance || down - std::trunc(down) <= tolerance)
            return k;
    }
    return 6;
}

void Format_Number(double value, CString& text) {
    Round_Display_Number(value);
    switch (Decimals_Needed(value)) {
    case 0:
        text.Format(L"%.0f", value);
        break;
    case 1:
        text.Format(L"%.1f", value);
        break;
    default:
        text.Format(L"%.2f", value);
        break;
    }
}

CString Cancel_String() {
    return CString(static_cast<wchar_t>(3));
}

CString Double_Cancel_String() {
    return CString(static_cast<wchar_t>(3), 2);
}

CString Concat_Literal_String(const wchar_t* literal, const CString& text) {
    return CString(literal) + text;
}

void Sanitize_File_Name(CString& text, bool remove_line_breaks) {
    // What a file name cannot hold goes (control characters, line breaks when asked), and a slash
    // becomes a division slash; a name with none of them is left as it is after one look.
    const auto changed = [remove_line_breaks](char16_t ch) {
        if (ch == u'\n' || ch == u'\r')
            return remove_line_breaks;
        // The slash counts as changed only to get past the early return; the loop below must test
        // for it before asking `changed`, or it would be dropped instead of replaced.
        return ch < 0x20 || std::u16string_view(u"<>\\|/*\"?:").find(ch) != std::u16string_view::npos;
    };
    const std::u16string_view units = text.View();
    if (std::none_of(units.begin(), units.end(), changed))
        return;
    std::u16string kept;
    kept.reserve(units.size());
    for (const char16_t ch : units) {
        if (ch == u'/')
            kept.push_back(u'\u2215');
        else if (!changed(ch))
            kept.push_back(ch);
    }
    text = CString(std::move(kept));
}

void Limit_Utf8_Length(CString& text, int max_bytes) {
    const std::u16string units = text.Utf16();
    int bytes = 0;
    std::size_t kept = 0;
    while (kept < units.size()) {
        const char16_t unit = units[kept];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && kept + 1 < units.size() &&
                          units[kept + 1] >= 0xDC00 && units[kept + 1] <= 0xDFFF;
        // A surrogate pair takes four bytes and is stepped over as one, so the cut never splits
        // it. With a limit of 3, "a中" needs 1 + 3 bytes and is cut to "a".
        const int size = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + size > max_bytes)
            break;
        bytes += size;
        kept += pair ? 2 : 1;
    }
    if (kept < units.size())
        text = CString(units.substr(0, kept));
}
