#include "host/db/dxf/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace host::dxf {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimPlus(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}

} // namespace

bool ParseInt(std::string_view text, std::int64_t& value) {
    text = TrimPlus(text);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseIntClamped(std::string_view text, std::int64_t& value) {
    text = TrimPlus(text);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size())
        return false;
    if (ec == std::errc::result_out_of_range) {
        value = text.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                    : std::numeric_limits<std::int64_t>::max();
        return true;
    }
    return ec == std::errc();
}

bool ParseDouble(std::string_view text, double& value) {
    text = TrimPlus(text);
    if (text.empty())
        return false;
    double parsed = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ParseNumberBeyondDoubles(std::string_view text, double& value) {
    text = TrimPlus(text);
    if (text.empty())
        return false;
    const char* const last = text.data() + text.size();
    double parsed = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), last, parsed);
    const bool negative = text.front() == '-';
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    if (end == last && ec == std::errc::result_out_of_range) {
        const std::size_t exponent = text.find_first_of("eE");
        const bool tiny =
            exponent != std::string_view::npos && exponent + 1 < text.size() && text[exponent + 1] == '-';
        value = tiny ? (negative ? -0.0 : 0.0) : (negative ? -kInfinity : kInfinity);
        return true;
    }
    if (end == last) {
        if (ec != std::errc() || std::isfinite(parsed))
            return false;
        value = parsed;
        return true;
    }
    // A number, then "#" and the kind of value (the forms of one runtime's printf): "#INF" an
    // infinity, "#IND", "#QNAN" and "#SNAN" a NaN, each followed by nothing but zeros.
    if (ec != std::errc() || *end != '#')
        return false;
    std::string_view kind(end + 1, static_cast<std::size_t>(last - end - 1));
    while (!kind.empty() && kind.back() == '0')
        kind.remove_suffix(1);
    const auto is = [kind](std::string_view name) {
        return kind.size() == name.size() &&
               std::equal(kind.begin(), kind.end(), name.begin(), [](char a, char b) {
                   return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
               });
    };
    if (is("INF"))
        value = negative ? -kInfinity : kInfinity;
    else if (is("IND") || is("QNAN") || is("SNAN"))
        value = std::numeric_limits<double>::quiet_NaN();
    else
        return false;
    return true;
}

bool ParseHex(std::string_view text, std::uint64_t& value) {
    text = Trim(text);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string FormatDouble(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatDouble17(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

std::string FormatInt(std::int64_t value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatHex(std::uint64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    for (char* c = buffer; c != result.ptr; ++c)
        if (*c >= 'a' && *c <= 'f')
            *c = static_cast<char>(*c - 'a' + 'A');
    return std::string(buffer, result.ptr);
}

} // namespace host::dxf
