/*
 * Builds, edits, searches and compares text held as UTF-16 units in m_text. Wide, UTF-8 and ANSI
 * input is converted on the way in, so the rest works on units alone. Searches, trims,
 * replacements and inserts given a single character first turn it into a string of one or two
 * units through UnitText(). Methods that alter an existing m_text call Changed(), which marks the
 * cached wide copy stale; GetString() rebuilds that copy when next asked.
 */
#include "host/base/cstring.h"

#include "host/base/case_map.h"
#include "host/base/code_page.h"

#include <algorithm>
#include <cwchar>

namespace {

std::u16string FromWide(const wchar_t* text, std::size_t length) {
    return WideToUtf16(std::wstring_view(text, length));
}

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x3000;
}

// A value up to 0xFFFF is stored unconverted, so a surrogate half obtained from GetAt() remains
// the same unit when searched for or appended. A larger one becomes a pair: U+1F600 gives D83D
// DE00.
std::u16string UnitText(wchar_t ch) {
    std::u16string out;
    if (static_cast<char32_t>(ch) > 0xFFFF)
        return WideToUtf16(std::wstring_view(&ch, 1));
    out.push_back(static_cast<char16_t>(ch));
    return out;
}

// Reduces a comparison result to -1, 0 or 1, since the standard compare() promises only its sign.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Fixed to 936 instead of the ANSI setting, so that changing the system code page does not change
// the sort order.
std::string ToGb18030(std::u16string_view text) {
    return Utf16ToCodePage(936, text);
}

} // namespace

namespace host::detail {

// Borrows the string's units without copying them, so the CString must outlive this argument and
// stay unchanged meanwhile.
FormatArg::FormatArg(const CString& v) : kind(Kind::Text16), s16(v.View().data()), len(v.View().size()) {}

// A null pointer gives length 0, because char_traits::length must not be called on null.
FormatArg::FormatArg(const char16_t* v)
    : kind(Kind::Text16), s16(v), len(v ? std::char_traits<char16_t>::length(v) : 0) {}

} // namespace host::detail

CString::CString(const char* utf8) {
    if (utf8 != nullptr)
        m_text = Utf8ToUtf16(utf8);
}

CString::CString(const char16_t* text) {
    if (text != nullptr)
        m_text = text;
}

CString::CString(const wchar_t* text) {
    if (text != nullptr)
        m_text = FromWide(text, std::wcslen(text));
}

CString::CString(const char16_t* text, int length) {
    if (text != nullptr && length > 0)
        m_text.assign(text, static_cast<std::size_t>(length));
}

// `length` counts wchar_t elements, and the result can be longer: one element holding U+1F600
// gives GetLength() 2.
CString::CString(const wchar_t* text, int length) {
    if (text != nullptr && length > 0)
        m_text = FromWide(text, static_cast<std::size_t>(length));
}

// A count of 0 or less leaves the string empty.
CString::CString(wchar_t ch, int count) {
    const std::u16string unit = UnitText(ch);
    for (int i = 0; i < count; ++i)
        m_text += unit;
}

CString& CString::operator=(const CString& other) {
    if (this != &other) {
        m_text = other.m_text;
        Changed();
    }
    return *this;
}

// A moved-from std::u16string has an unspecified value, so the source is cleared explicitly. Both
// objects then drop their wide copies, as both texts changed.
CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        m_text = std::move(other.m_text);
        other.m_text.clear();
        other.Changed();
        Changed();
    }
    return *this;
}

void CString::Empty() {
    m_text.clear();
    Changed();
}

wchar_t CString::GetAt(int index) const {
    if (index < 0 || index >= GetLength())
        return 0;
    return static_cast<wchar_t>(m_text[static_cast<std::size_t>(index)]);
}

void CString::SetAt(int index, wchar_t ch) {
    if (index < 0 || index >= GetLength())
        return;
    m_text[static_cast<std::size_t>(index)] = static_cast<char16_t>(ch);
    Changed();
}

int CString::Find(wchar_t ch, int start) const {
    const std::u16string unit = UnitText(ch);
    return Find(CString(unit), start);
}

// A negative start counts as 0. A start equal to the length is allowed, and there an empty `sub`
// is found at the end; beyond it the answer is -1.
int CString::Find(const CString& sub, int start) const {
    start = std::max(start, 0);
    if (start > GetLength())
        return -1;
    const std::size_t at = m_text.find(sub.m_text, static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const {
    const std::size_t at = m_text.rfind(UnitText(ch));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const CString& chars) const {
    const std::size_t at = m_text.find_first_of(chars.m_text);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    // `first` must be clamped before `count`, whose upper bound depends on it and would otherwise
    // go negative. With 5 units, Mid(3, 10) takes 2 and Mid(9, 1) takes none.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

// Takes the leading run made only of units in `chars`: "123ab" with the ten digits stops at index
// 3 and gives "123". When no unit stops the run, the whole text is returned.
CString CString::SpanIncluding(const CString& chars) const {
    const std::size_t end = m_text.find_first_not_of(chars.m_text);
    return Left(end == std::u16string::npos ? GetLength() : static_cast<int>(end));
}

CString CString::SpanExcluding(const CString& chars) const {
    const std::size_t end = m_text.find_first_of(chars.m_text);
    return Left(end == std::u16string::npos ? GetLength() : static_cast<int>(end));
}

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}
CString& CString::Trim(wchar_t ch) {
    return TrimRight(ch).TrimLeft(ch);
}
CString& CString::Trim(const CString& chars) {
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft() {
    const auto first = std::find_if_not(m_text.begin(), m_text.end(), IsBlank);
    m_text.erase(m_text.begin(), first);
    Changed();
    return *this;
}

CString& CString::TrimLeft(wchar_t ch) {
    return TrimLeft(CString(UnitText(ch)));
}

CString& CString::TrimLeft(const CString& chars) {
    const std::size_t first = m_text.find_first_not_of(chars.m_text);
    // If every unit is in `chars`, `first` is npos, and erasing npos units from 0 empties the
    // string.
    m_text.erase(0, first);
    Changed();
    return *this;
}

CString& CString::TrimRight() {
    const auto last = std::find_if_not(m_text.rbegin(), m_text.rend(), IsBlank);
    // base() of the reverse iterator points just after the last non-blank unit. In an all-blank
    // text it equals begin(), so everything goes.
    m_text.erase(last.base(), m_text.end());
    Changed();
    return *this;
}

CString& CString::TrimRight(wchar_t ch) {
    return TrimRight(CString(UnitText(ch)));
}

CString& CString::TrimRight(const CString& chars) {
    const std::size_t last = m_text.find_last_not_of(chars.m_text);
    m_text.erase(last == std::u16string::npos ? 0 : last + 1);
    Changed();
    return *this;
}

CString& CString::MakeUpper() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), host::UpperCaseUnit);
    Changed();
    return *this;
}

CString& CString::MakeLower() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), host::LowerCaseUnit);
    Changed();
    return *this;
}

CString& CString::MakeReverse() {
    // Reverses characters, keeping each surrogate pair in order.
    std::reverse(m_text.begin(), m_text.end());
    // Plain reversal leaves a pair as low, high: D83D DE00 becomes DE00 D83D. Each such couple is
    // swapped back, and the extra ++i steps over it so its units are not examined again.
    for (std::size_t i = 0; i + 1 < m_text.size(); ++i) {
        if (m_text[i] >= 0xDC00 && m_text[i] <= 0xDFFF && m_text[i + 1] >= 0xD800 &&
            m_text[i + 1] <= 0xDBFF) {
            std::swap(m_text[i], m_text[i + 1]);
            ++i;
        }
    }
    Changed();
    return *this;
}

int CString::Replace(const CString& oldText, const CString& newText) {
    // An empty pattern would match at `pos` without advancing it, and the loop below would not
    // end.
    if (oldText.IsEmpty())
        return 0;
    std::u16string out;
    int count = 0;
    std::size_t pos = 0;
    // The search runs over the untouched m_text while the result grows in `out`, so inserted text
    // is never searched again: replacing "aa" with "a" in "aaaa" gives "aa" and answers 2. It also
    // lets either argument be this same string.
    for (std::size_t at; (at = m_text.find(oldText.m_text, pos)) != std::u16string::npos;) {
        out.append(m_text, pos, at - pos);
        out += newText.m_text;
        pos = at + oldText.m_text.size();
        ++count;
    }
    // With no match the text is left alone and Changed() is not called, so a pointer from
    // GetString() remains valid.
    if (count == 0)
        return 0;
    out.append(m_text, pos);
    m_text = std::move(out);
    Changed();
    return count;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
    return Replace(CString(UnitText(oldCh)), CString(UnitText(newCh)));
}

int CString::Remove(wchar_t ch) {
    return Replace(CString(UnitText(ch)), CString());
}

int CString::Insert(int index, wchar_t ch) {
    return Insert(index, CString(UnitText(ch)));
}

int CString::Insert(int index, const CString& text) {
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), text.m_text);
    Changed();
    return GetLength();
}

// A negative index becomes 0 without shortening the count: Delete(-2, 3) removes the first three
// units.
int CString::Delete(int index, int count) {
    index = std::max(index, 0);
    if (index < GetLength() && count > 0) {
        m_text.erase(static_cast<std::size_t>(index),
                     static_cast<std::size_t>(std::min(count, GetLength() - index)));
        Changed();
    }
    return GetLength();
}

int CString::Compare(const CString& other) const {
    return Sign(m_text.compare(other.m_text));
}

int CString::CompareNoCase(const CString& other) const {
    const std::size_t n = std::min(m_text.size(), other.m_text.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t a = host::LowerCaseUnit(m_text[i]);
        const char16_t b = host::LowerCaseUnit(other.m_text[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // After an equal common part, at most one text is longer than `n`: "ab" against "abc" gives 0
    // - 1, so -1.
    return Sign(static_cast<int>(m_text.size() > n) - static_cast<int>(other.m_text.size() > n));
}

// Folds copies to upper case, whereas CompareNoCase folds to lower, so the two can disagree on '_'
// (0x5F): it sorts after 'A' (0x41) here but before 'a' (0x61) there. std::string compares bytes
// as unsigned, which puts multi-byte characters after ASCII.
int CString::CollateNoCase(const CString& other) const {
    CString a(*this);
    CString b(other);
    return Sign(ToGb18030(a.MakeUpper().m_text).compare(ToGb18030(b.MakeUpper().m_text)));
}

// "a" and "A" tie when folded, then 0x61 against 0x41 answers 1. The last step separates different
// texts with equal bytes, such as a lone surrogate, encoded as '?', and a real '?'. Only identical
// texts therefore answer 0.
int CString::Collate(const CString& other) const {
    if (const int byFolded = CollateNoCase(other); byFolded != 0)
        return byFolded;
    if (const int byCase = Sign(ToGb18030(m_text).compare(ToGb18030(other.m_text))); byCase != 0)
        return byCase;
    return Compare(other);
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    Changed();
    return *this;
}

CString& CString::operator+=(wchar_t ch) {
    return *this += CString(UnitText(ch));
}

// Converts on the first call after a change and reuses m_wide until the next one. Any new method
// that alters m_text must call Changed(), or this returns the old text. Though const, it writes
// the mutable cache, so threads sharing one object must synchronize their calls.
LPCTSTR CString::GetString() const {
    if (!m_wideValid) {
        m_wide = Utf16ToWide(m_text);
        m_wideValid = true;
    }
    return m_wide.c_str();
}

std::string CString::ToUtf8() const {
    return Utf16ToUtf8(m_text);
}

CString CString::FromUtf8(std::string_view utf8) {
    return CString(Utf8ToUtf16(utf8));
}

std::string CString::ToAnsi() const {
    return Utf16ToAnsi(m_text);
}

CString CString::FromAnsi(std::string_view bytes) {
    return CString(AnsiToUtf16(bytes));
}

// The mixed overloads below convert their other operand to CString and end up here, so a null
// pointer adds nothing.
CString operator+(const CString& a, const CString& b) {
    CString out(a);
    out += b;
    return out;
}
CString operator+(const CString& a, const wchar_t* b) {
    return a + CString(b);
}
CString operator+(const wchar_t* a, const CString& b) {
    return CString(a) + b;
}
CString operator+(const CString& a, const char* b) {
    return a + CString(b);
}
CString operator+(const char* a, const CString& b) {
    return CString(a) + b;
}
CString operator+(const CString& a, const char16_t* b) {
    return a + CString(b);
}
CString operator+(const char16_t* a, const CString& b) {
    return CString(a) + b;
}
CString operator+(const CString& a, wchar_t b) {
    return a + CString(b);
}
CString operator+(wchar_t a, const CString& b) {
    return CString(a) + b;
}
