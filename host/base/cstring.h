#pragma once
// CString: the platform's text type, held as UTF-16 code units.
//
// Positions and lengths count UTF-16 units, as on the platform; a character outside the BMP takes
// two. Built from UTF-8 (`const char*`), UTF-16 (`const char16_t*`, std::u16string) or wide text
// (`const wchar_t*`, which is UTF-32 here and is converted). A null pointer builds an empty string.

#include "host/base/win_types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

namespace host::detail {

// One argument of CString::Format, captured with its kind so that formatting can check it.
struct FormatArg {
    enum class Kind { Signed, Unsigned, Double, Text16, Text8, Text32 };
    Kind kind;
    int bytes = 0; // width of an integer argument: 32-bit values wrap like the platform's
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0.0;
    const char16_t* s16 = nullptr;
    std::size_t len = 0;
    const char* s8 = nullptr;
    const wchar_t* s32 = nullptr;

    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) FormatArg(T v) {
        using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                              std::type_identity<T>>::type;
        bytes = static_cast<int>(sizeof(U));
        if constexpr (std::is_signed_v<U>) {
            kind = Kind::Signed;
            i = static_cast<std::int64_t>(v);
        } else {
            kind = Kind::Unsigned;
            u = static_cast<std::uint64_t>(v);
        }
    }
    FormatArg(double v) : kind(Kind::Double), d(v) {}
    FormatArg(float v) : kind(Kind::Double), d(v) {}
    FormatArg(long double v) : kind(Kind::Double), d(static_cast<double>(v)) {}
    FormatArg(const CString& v);
    FormatArg(const std::u16string& v) : kind(Kind::Text16), s16(v.data()), len(v.size()) {}
    FormatArg(std::u16string_view v) : kind(Kind::Text16), s16(v.data()), len(v.size()) {}
    FormatArg(const char16_t* v);
    FormatArg(const char* v) : kind(Kind::Text8), s8(v) {}
    FormatArg(const std::string& v) : kind(Kind::Text8), s8(v.c_str()) {}
    FormatArg(const wchar_t* v) : kind(Kind::Text32), s32(v) {}
    FormatArg(const std::wstring& v) : kind(Kind::Text32), s32(v.c_str()) {}
};

} // namespace host::detail

class CString {
public:
    CString() = default;
    CString(const char* utf8);
    CString(const char16_t* text);
    CString(const wchar_t* text);
    CString(const char16_t* text, int length);
    CString(const wchar_t* text, int length);
    CString(std::u16string text) : m_text(std::move(text)) {}
    explicit CString(std::u16string_view text) : m_text(text) {}
    // `count` copies of one UTF-16 unit (a code point above U+FFFF is stored as its surrogate pair).
    explicit CString(wchar_t ch, int count = 1);
    CString(const CString& other) : m_text(other.m_text) {}
    CString(CString&& other) noexcept : m_text(std::move(other.m_text)) { other.Changed(); }
    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* utf8) { return *this = CString(utf8); }
    CString& operator=(const char16_t* text) { return *this = CString(text); }
    CString& operator=(const wchar_t* text) { return *this = CString(text); }
    CString& operator=(wchar_t ch) { return *this = CString(ch); }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty();

    // A UTF-16 unit; an index outside the string answers 0 (and SetAt ignores it).
    wchar_t GetAt(int index) const;
    void SetAt(int index, wchar_t ch);
    wchar_t operator[](int index) const { return GetAt(index); }

    // Searches answer a unit index, or -1.
    int Find(wchar_t ch, int start = 0) const;
    int Find(const CString& sub, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const { return Find(CString(sub), start); }
    int Find(const char* sub, int start = 0) const { return Find(CString(sub), start); }
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const CString& chars) const;

    // Substrings clamp their arguments: a start past the end gives an empty string, negative
    // starts and counts count as 0.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const CString& chars) const;
    CString SpanExcluding(const CString& chars) const;

    // Without argument these trim white space (space, tab, CR, LF, VT, FF, U+3000 ideographic space).
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const CString& chars);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const CString& chars);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const CString& chars);

    // Case mapping covers ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and full-width Latin;
    // other characters (Chinese among them) are unchanged.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Replacements answer how many were made; an empty `oldText` replaces nothing.
    int Replace(const CString& oldText, const CString& newText);
    int Replace(const wchar_t* oldText, const wchar_t* newText) {
        return Replace(CString(oldText), CString(newText));
    }
    int Replace(const char* oldText, const char* newText) {
        return Replace(CString(oldText), CString(newText));
    }
    int Replace(wchar_t oldCh, wchar_t newCh);
    int Remove(wchar_t ch);
    // Insert clamps the index into [0, length] and answers the new length; Delete answers it too.
    int Insert(int index, wchar_t ch);
    int Insert(int index, const CString& text);
    int Delete(int index, int count = 1);

    // Ordinal comparisons by UTF-16 unit: <0, 0 or >0. CompareNoCase folds with MakeLower's mapping.
    int Compare(const CString& other) const;
    int CompareNoCase(const CString& other) const;
    // Collation as the Simplified Chinese locale orders names: the texts are compared by the bytes
    // of their GB18030 form, which puts Latin before Chinese and common Chinese characters (GB2312
    // level 1) in pinyin order. Collate breaks ties of CollateNoCase with that order of the
    // original case, then ordinally.
    int Collate(const CString& other) const;
    int CollateNoCase(const CString& other) const;

    // printf-style formatting in the C locale. Conversions: d i u o x X c s S e E f F g G and %%,
    // with flags (-+ #0), width and precision (also `*`), length modifiers h l ll I64 (ignored
    // except that 64-bit arguments keep their width). %s takes CString, wide, UTF-16 or UTF-8
    // text; %c a character code. A missing argument formats as nothing and a number given to %s
    // as its decimal text, so a wrong call never reads past its arguments.
    template <class... Args> void Format(const CString& format, const Args&... args) {
        const host::detail::FormatArg list[] = {host::detail::FormatArg(args)..., host::detail::FormatArg(0)};
        m_text = FormatList(format.m_text, list, sizeof...(Args));
        Changed();
    }
    template <class... Args> void AppendFormat(const CString& format, const Args&... args) {
        const host::detail::FormatArg list[] = {host::detail::FormatArg(args)..., host::detail::FormatArg(0)};
        m_text += FormatList(format.m_text, list, sizeof...(Args));
        Changed();
    }

    CString& operator+=(const CString& other);
    CString& operator+=(const char* utf8) { return *this += CString(utf8); }
    CString& operator+=(const char16_t* text) { return *this += CString(text); }
    CString& operator+=(const wchar_t* text) { return *this += CString(text); }
    CString& operator+=(wchar_t ch);
    CString& operator+=(char ch) { return *this += static_cast<wchar_t>(static_cast<unsigned char>(ch)); }

    // Wide (UTF-32) copy of the text. The pointer stays valid until the string is next changed,
    // assigned, moved from or destroyed.
    operator LPCTSTR() const { return GetString(); }
    LPCTSTR GetString() const;

    std::u16string_view View() const { return m_text; }
    const std::u16string& Utf16() const { return m_text; }
    std::string ToUtf8() const;
    static CString FromUtf8(std::string_view utf8);
    // The system ANSI code page (code_page.h); unmappable characters become '?'.
    std::string ToAnsi() const;
    static CString FromAnsi(std::string_view bytes);

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a == CString(b); }
    friend bool operator==(const CString& a, const char* b) { return a == CString(b); }
    friend bool operator==(const CString& a, const char16_t* b) { return a == CString(b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator>(const CString& a, const CString& b) { return b.m_text < a.m_text; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b < a); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a < b); }

private:
    static std::u16string FormatList(const std::u16string& format, const host::detail::FormatArg* args,
                                     std::size_t count);
    void Changed() { m_wideValid = false; }

    std::u16string m_text;
    mutable std::wstring m_wide;
    mutable bool m_wideValid = false;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const wchar_t* b);
CString operator+(const wchar_t* a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, const char16_t* b);
CString operator+(const char16_t* a, const CString& b);
CString operator+(const CString& a, wchar_t b);
CString operator+(wchar_t a, const CString& b);

template <> struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept {
        return std::hash<std::u16string_view>()(s.View());
    }
};
