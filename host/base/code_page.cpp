/*
 * Text is converted here between UTF-16 and UTF-8, UTF-32, wide strings, UTF-16 bytes and code
 * pages. What cannot be converted gives a replacement character and not an error: U+FFFD, or the
 * caller's default character when encoding to a code page. The Unicode forms are computed
 * directly, while code pages go through iconv, with a shortcut for pure ASCII. The ANSI functions
 * only add the process-wide code page, the one value here that threads share.
 */
#include "host/base/code_page.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Relaxed loads and stores are enough, because no other data is published along with this number.
std::atomic<int> g_ansiCodePage{936};

// Page 936 opens GB18030, a superset of GBK, so its output can hold four-byte characters. UTF-8
// needs no entry: the callers handle it before they ask for a converter.
const char* IconvName(int codePage) {
    switch (codePage) {
    case 932:
        return "CP932";
    case 936:
        return "GB18030";
    case 949:
        return "CP949";
    case 950:
        return "BIG5";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1252:
        return "CP1252";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 1258:
        return "CP1258";
    default:
        return nullptr;
    }
}

// The byte order is named outright because with plain "UTF-16" iconv may write a byte order mark
// into its output.
const char* NativeUtf16Name() {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// iconv descriptors are not shareable between threads: each thread keeps its own, opened on first
// use and closed when the thread ends.
class IconvCache {
public:
    IconvCache() = default;
    // A copy would hold the same descriptors and close them a second time.
    IconvCache(const IconvCache&) = delete;
    IconvCache& operator=(const IconvCache&) = delete;
    ~IconvCache() {
        for (auto& entry : m_open)
            iconv_close(entry.second);
    }

    // Null when the code page has no converter.
    iconv_t Get(int codePage, bool encode) {
        // A descriptor converts one way only, so the direction is part of the key.
        const auto key = std::make_pair(codePage, encode);
        if (auto found = m_open.find(key); found != m_open.end())
            return found->second;
        const char* name = IconvName(codePage);
        if (name == nullptr)
            return nullptr;
        iconv_t cd = encode ? iconv_open(name, NativeUtf16Name()) : iconv_open(NativeUtf16Name(), name);
        // iconv_open reports failure as -1, which is turned into null for the callers. A failure
        // is not cached, so the next call tries again.
        if (cd == reinterpret_cast<iconv_t>(-1))
            return nullptr;
        m_open.emplace(key, cd);
        return cd;
    }

private:
    std::map<std::pair<int, bool>, iconv_t> m_open;
};

iconv_t Converter(int codePage, bool encode) {
    thread_local IconvCache cache;
    return cache.Get(codePage, encode);
}

bool IsAscii(std::u16string_view text) {
    for (char16_t c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

bool IsAscii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
    // Surrogate values and values past U+10FFFF are no characters; each becomes a single U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out.push_back(kReplacement);
    } else if (cp >= 0x10000) {
        // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D and its low ten bits 0x200
        // give DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Encodes a run of well-formed UTF-16 (no lone surrogates) through iconv; characters the code
// page lacks become `defaultChar`.
void EncodeRun(iconv_t cd, std::u16string_view run, std::string& out, char defaultChar, bool& usedDefault) {
    // The descriptor is reused between calls, so it is put back into its initial state first; an
    // earlier conversion may have stopped midway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(run.data()));
    std::size_t inLeft = run.size() * sizeof(char16_t);
    char buffer[1024];
    // iconv moves `in` and `inLeft` past what it has converted, so each turn goes on where the
    // last one stopped.
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // The output is taken before the result is looked at: characters converted ahead of an
        // error are already in the buffer.
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc != static_cast<std::size_t>(-1))
            continue;
        // Only the buffer was full. It has just been emptied into `out`, so the next turn has room
        // again.
        if (errno == E2BIG)
            continue;
        // EILSEQ (unmappable) or EINVAL (cannot happen on well-formed input): skip one character.
        const char16_t unit = *reinterpret_cast<const char16_t*>(in);
        // A surrogate pair is skipped as a whole, four bytes, so that one character gives one
        // `defaultChar` and no half pair is left for iconv.
        const std::size_t skip = (IsHigh(unit) && inLeft >= 4 ? 2 : 1) * sizeof(char16_t);
        in += std::min(skip, inLeft);
        // `inLeft` is lowered after `in` has moved, because both steps compute their size from it.
        inLeft -= std::min(skip, inLeft);
        out.push_back(defaultChar);
        usedDefault = true;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // A call without input writes what a stateful encoding needs to return to its initial state.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
}

void AppendNativeUtf16(std::u16string& out, const char* bytes, std::size_t size) {
    // Sizes are in bytes here and in units in the string, hence the division.
    const std::size_t units = size / sizeof(char16_t);
    const std::size_t start = out.size();
    out.resize(start + units);
    std::copy(bytes, bytes + units * sizeof(char16_t), reinterpret_cast<char*>(out.data() + start));
}

// Shifts split each unit, so the result does not depend on the host's byte order: U+4E2D gives 2D
// 4E in little-endian order and 4E 2D in big-endian.
std::string Utf16ToBytes(std::u16string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t c : text) {
        const char hi = static_cast<char>(c >> 8);
        const char lo = static_cast<char>(c & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    }
    return out;
}

// Units are taken over as they stand, lone surrogates included. An odd byte at the end gives one
// U+FFFD.
std::u16string BytesToUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        out.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    if (bytes.size() % 2 != 0)
        out.push_back(kReplacement);
    return out;
}

} // namespace

int GetAnsiCodePage() {
    return g_ansiCodePage.load(std::memory_order_relaxed);
}

bool IsCodePageSupported(int codePage) {
    // Both directions must open. The check leaves the two descriptors in the calling thread's
    // cache; other threads open their own on first use.
    return codePage == kCodePageUtf8 ||
           (Converter(codePage, true) != nullptr && Converter(codePage, false) != nullptr);
}

bool SetAnsiCodePage(int codePage) {
    // A refused page leaves the current one in force.
    if (!IsCodePageSupported(codePage))
        return false;
    g_ansiCodePage.store(codePage, std::memory_order_relaxed);
    return true;
}

// Splits the text at lone surrogates, so that iconv sees well-formed runs only. For UTF-8
// `defaultChar` is not used: a lone surrogate becomes U+FFFD there, and `usedDefault` still
// reports false.
std::string Utf16ToCodePage(int codePage, std::u16string_view text, char defaultChar, bool* usedDefault) {
    bool replaced = false;
    std::string out;
    if (codePage == kCodePageUtf8) {
        out = Utf16ToUtf8(text);
    } else if (IsAscii(text)) {
        out.assign(text.begin(), text.end());
    } else if (iconv_t cd = Converter(codePage, true); cd == nullptr) {
        // No converter: keep ASCII, replace the rest.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] < 0x80) {
                out.push_back(static_cast<char>(text[i]));
                continue;
            }
            // The second half of a pair is stepped over, so the pair gives one `defaultChar`.
            if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1]))
                ++i;
            out.push_back(defaultChar);
            replaced = true;
        }
    } else {
        out.reserve(text.size() * 2);
        std::size_t runStart = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            // A valid pair stays inside the current run.
            if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
                ++i;
                continue;
            }
            if (IsHigh(c) || IsLow(c)) {
                // For `a b D800 c` the run `a b` is encoded, `defaultChar` stands for the
                // surrogate, and the next run starts at index 3. Two lone surrogates in a row give
                // an empty run, which adds no character.
                EncodeRun(cd, text.substr(runStart, i - runStart), out, defaultChar, replaced);
                out.push_back(defaultChar);
                replaced = true;
                runStart = i + 1;
            }
        }
        // What follows the last lone surrogate, or the whole text when there was none.
        EncodeRun(cd, text.substr(runStart), out, defaultChar, replaced);
    }
    if (usedDefault != nullptr)
        *usedDefault = replaced;
    return out;
}

std::u16string CodePageToUtf16(int codePage, std::string_view bytes) {
    if (codePage == kCodePageUtf8)
        return Utf8ToUtf16(bytes);
    // The shortcut needs the whole text to be ASCII: in double-byte pages such as 932 a byte under
    // 0x80 can be the second half of a character.
    if (IsAscii(bytes))
        return std::u16string(bytes.begin(), bytes.end());
    std::u16string out;
    iconv_t cd = Converter(codePage, false);
    if (cd == nullptr) {
        for (char c : bytes)
            out.push_back(static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : kReplacement);
        return out;
    }
    out.reserve(bytes.size());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    alignas(char16_t) char buffer[2048];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        AppendNativeUtf16(out, buffer, static_cast<std::size_t>(outPtr - buffer));
        // After success no input is left and the loop ends; after E2BIG the emptied buffer is
        // filled again.
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        out.push_back(kReplacement);
        if (errno == EINVAL)
            break; // a sequence cut off by the end of the input
        // Only one byte is dropped, so a valid character starting at the next byte is still
        // decoded.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text, char defaultChar, bool* usedDefault) {
    return Utf16ToCodePage(GetAnsiCodePage(), text, defaultChar, usedDefault);
}

std::u16string AnsiToUtf16(std::string_view bytes) {
    return CodePageToUtf16(GetAnsiCodePage(), bytes);
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // The reverse of splitting a pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsHigh(text[i]) || IsLow(text[i])) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+4E2D splits into 4, 0x38 and 0x2D, which gives the bytes E4 B8 AD.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
    // No byte gives more than one unit (a four-byte sequence gives two), so the units are written
    // into room of a unit per byte, then copied into a string of their exact size. Short texts
    // share the thread's room; a long one gets its own.
    constexpr std::size_t kSharedRoom = 4096;
    // Its content matters only during one call, since the result is copied out at the end.
    thread_local char16_t shared[kSharedRoom];
    std::unique_ptr<char16_t[]> own;
    char16_t* room = shared;
    if (bytes.size() > kSharedRoom) {
        // The room is left uninitialised, as only units already written are read back.
        own = std::make_unique_for_overwrite<char16_t[]>(bytes.size());
        room = own.get();
    }
    char16_t* out = room;
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80) {
            *out++ = b0;
            ++i;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        unsigned char lo = 0x80; // bounds of the second byte, which exclude overlong forms,
        unsigned char hi = 0xBF; // surrogates and values above U+10FFFF
        // C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF. They
        // end in the last branch, as does a continuation byte with no lead.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            more = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            more = 2;
            cp = b0 & 0x0F;
            // E0 A0 starts at U+0800, the first value that needs three bytes; ED 9F ends at
            // U+D7FF, just below the surrogates.
            lo = b0 == 0xE0 ? 0xA0 : 0x80;
            hi = b0 == 0xED ? 0x9F : 0xBF;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            more = 3;
            cp = b0 & 0x07;
            // F0 90 starts at U+10000 and F4 8F ends at U+10FFFF.
            lo = b0 == 0xF0 ? 0x90 : 0x80;
            hi = b0 == 0xF4 ? 0x8F : 0xBF;
        } else {
            *out++ = kReplacement;
            ++i;
            continue;
        }
        // A bad continuation ends the sequence: the bytes read so far give one U+FFFD and
        // decoding resumes at the bad byte.
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < more; ++k, ++j) {
            const auto b = j < n ? static_cast<unsigned char>(bytes[j]) : 0;
            // Only the second byte has narrowed bounds; later ones take the full continuation
            // range.
            const unsigned char min = k == 0 ? lo : 0x80;
            const unsigned char max = k == 0 ? hi : 0xBF;
            if (j >= n || b < min || b > max) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            *out++ = kReplacement;
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(cp);
        }
        // For E4 B8 41 the third byte fails, so one U+FFFD is written and `j` stays on 41, which
        // is then read as `A`. As `j` starts past the lead byte, each turn moves forward.
        i = j;
    }
    return std::u16string(room, out);
}

std::string Utf16ToUtf16LeBytes(std::u16string_view text) {
    return Utf16ToBytes(text, false);
}
std::string Utf16ToUtf16BeBytes(std::u16string_view text) {
    return Utf16ToBytes(text, true);
}
std::u16string Utf16LeBytesToUtf16(std::string_view bytes) {
    return BytesToUtf16(bytes, false);
}
std::u16string Utf16BeBytesToUtf16(std::string_view bytes) {
    return BytesToUtf16(bytes, true);
}

std::u16string Utf32ToUtf16(std::u32string_view text) {
    std::u16string out;
    // A first guess only: code points above U+FFFF take two units, and the string then grows.
    out.reserve(text.size());
    for (char32_t cp : text)
        AppendCodePoint(out, cp);
    return out;
}

std::u32string Utf16ToUtf32(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&out](char32_t cp) { out.push_back(cp); });
    return out;
}

// Each wchar_t is taken as a whole code point, which relies on its being 32 bits wide on this
// host.
std::u16string WideToUtf16(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        AppendCodePoint(out, static_cast<char32_t>(c));
    return out;
}

std::wstring Utf16ToWide(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&out](char32_t cp) { out.push_back(static_cast<wchar_t>(cp)); });
    return out;
}

// Works in place, one unit for one, so the length and the positions of other characters do not
// change.
void ReplaceLoneSurrogates(std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1]))
            ++i;
        else if (IsHigh(text[i]) || IsLow(text[i]))
            text[i] = kReplacement;
    }
}

// A mark found in the bytes outranks `fallback`. The length returned tells the caller how much to
// skip, and is 0 without a mark.
ByteOrderMark DetectByteOrderMark(std::string_view bytes, TextEncoding fallback) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (bytes.starts_with("\xFF\xFE"))
        return {TextEncoding::Utf16Le, 2};
    if (bytes.starts_with("\xFE\xFF"))
        return {TextEncoding::Utf16Be, 2};
    return {fallback, 0};
}

std::u16string DecodeText(std::string_view bytes, TextEncoding fallback) {
    const ByteOrderMark bom = DetectByteOrderMark(bytes, fallback);
    const std::string_view body = bytes.substr(bom.length);
    switch (bom.encoding) {
    case TextEncoding::Utf8:
        return Utf8ToUtf16(body);
    case TextEncoding::Utf16Le:
        return Utf16LeBytesToUtf16(body);
    case TextEncoding::Utf16Be:
        return Utf16BeBytesToUtf16(body);
    // No mark stands for ANSI, so this case is reached only through `fallback`.
    case TextEncoding::Ansi:
        break;
    }
    return AnsiToUtf16(body);
}
