/*
 * Builds a PDF file in one growing string and spells the numbers, text strings and compressed data
 * that go into it. Each object's offset is noted just before its bytes are appended, and finish()
 * turns those offsets into the cross-reference table. A number may be reserved and referred to
 * long before its object is written, and objects may come in any order. finish() comes last, as it
 * moves the bytes out of the writer.
 */
#include "host/plot/backends/pdf_file.h"

#include "host/base/code_page.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace host::plot {
namespace {

constexpr double kLargestCoordinate = 1e7;

void AppendInteger(std::string& out, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// "0000001234 00000 n \n": one cross-reference entry of exactly 20 bytes.
void AppendEntry(std::string& out, std::size_t offset, bool used) {
    char entry[21];
    const std::string_view generation = used ? " 00000 n \n" : " 65535 f \n";
    std::size_t value = offset;
    // Filled from the right, so short offsets get leading zeros and the entry keeps the fixed
    // width by which readers find an object's entry.
    for (int i = 9; i >= 0; --i) {
        entry[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    std::copy(generation.begin(), generation.end(), entry + 10);
    out.append(entry, 20);
}

} // namespace

void AppendPdfNumber(std::string& out, double value, int decimals) {
    // PDF has no spelling for NaN or infinity, which to_chars would write as words.
    if (!std::isfinite(value))
        value = 0;
    value = std::clamp(value, -kLargestCoordinate, kLargestCoordinate);
    char digits[48];
    char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
    if (decimals > 0) {
        // "12.500" becomes "12.5" and "12.000" becomes "12". The loop stops at the point, so the
        // zeros of "100.000" before it stay; without decimals there is no point to stop at, hence
        // the test above.
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    // A small negative value can round to nothing: -0.0001 at three decimals is trimmed from
    // "-0.000" to "-0".
    if (end - digits == 2 && digits[0] == '-' && digits[1] == '0') {
        out += '0';
        return;
    }
    out.append(digits, end);
}

std::string PdfTextString(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (const char16_t unit : Utf8ToUtf16(utf8)) {
        out += kHex[(unit >> 12) & 0xF];
        out += kHex[(unit >> 8) & 0xF];
        out += kHex[(unit >> 4) & 0xF];
        out += kHex[unit & 0xF];
    }
    out += '>';
    return out;
}

std::string Deflate(std::string_view data, const std::function<bool()>& goOn) {
    // Compressed a piece at a time into a string that grows as it fills: the content of a page of
    // millions of lines takes no second buffer of its own size.
    constexpr std::size_t kPiece = 1 << 20;
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("deflate failed");
    std::string out;
    std::size_t at = 0;
    int flush = Z_NO_FLUSH;
    int status = Z_OK;
    do {
        if (goOn && !goOn()) {
            deflateEnd(&stream);
            throw std::runtime_error("deflate stopped");
        }
        // Empty data gives a piece of 0 bytes and Z_FINISH on the first turn, which still makes a
        // complete, empty stream.
        const std::size_t input = std::min(kPiece, data.size() - at);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + at));
        stream.avail_in = static_cast<uInt>(input);
        at += input;
        flush = at == data.size() ? Z_FINISH : Z_NO_FLUSH;
        // Until deflate leaves room in what it was given: then it has taken all of the piece.
        do {
            const std::size_t used = out.size();
            out.resize(used + kPiece);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
            stream.avail_out = static_cast<uInt>(kPiece);
            status = deflate(&stream, flush);
            // Cuts the string back to what deflate wrote, so the next turn appends right behind
            // it.
            out.resize(used + kPiece - stream.avail_out);
        } while (status != Z_STREAM_ERROR && stream.avail_out == 0);
    } while (status != Z_STREAM_ERROR && flush != Z_FINISH);
    deflateEnd(&stream);
    // Z_BUF_ERROR on the way means just that a call had nothing to do, so the loops pass over it;
    // the last status tells whether the stream was completed.
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

PdfFileWriter::PdfFileWriter(int firstFree) : mNext(std::max(firstFree, 1)) {
    // The binary comment tells transfer programs the file is binary.
    mBytes = "%PDF-1.5\n%\xB5\xED\xAE\xFB\n";
}

int PdfFileWriter::reserve() {
    return mNext++;
}

void PdfFileWriter::begin(int number) {
    if (number <= 0)
        throw std::logic_error("PDF object number");
    if (static_cast<std::size_t>(number) >= mOffsets.size())
        mOffsets.resize(static_cast<std::size_t>(number) + 1, 0);
    // The header is already in the string, so no object starts at 0 and that value can stand for
    // "not written".
    mOffsets[static_cast<std::size_t>(number)] = mBytes.size();
}

void PdfFileWriter::put(int number, std::string_view body) {
    begin(number);
    AppendInteger(mBytes, number);
    mBytes += " 0 obj\n";
    mBytes += body;
    mBytes += "\nendobj\n";
}

void PdfFileWriter::putStream(int number, std::string_view entries, std::string_view data) {
    begin(number);
    AppendInteger(mBytes, number);
    mBytes += " 0 obj\n<< ";
    mBytes += entries;
    mBytes += " /Length ";
    // Counts the data alone, not the line break put before "endstream".
    AppendInteger(mBytes, static_cast<long long>(data.size()));
    mBytes += " >>\nstream\n";
    mBytes += data;
    mBytes += "\nendstream\nendobj\n";
}

void PdfFileWriter::putCopied(int number, std::string_view object) {
    begin(number);
    mBytes += object;
    if (mBytes.back() != '\n')
        mBytes += '\n';
}

std::string PdfFileWriter::finish(int root, int info) {
    // Covers numbers reserved but not written as well: with ten offsets held and 12 as the next
    // number, the table gets entries 0 to 11.
    const std::size_t size = std::max(mOffsets.size(), static_cast<std::size_t>(mNext));
    mOffsets.resize(size, 0);
    // Noted before "xref" is appended, because startxref must give the position of that word.
    const std::size_t table = mBytes.size();
    mBytes += "xref\n0 ";
    AppendInteger(mBytes, static_cast<long long>(size));
    mBytes += '\n';
    for (std::size_t n = 0; n < size; ++n)
        AppendEntry(mBytes, mOffsets[n], n > 0 && mOffsets[n] != 0);
    mBytes += "trailer\n<< /Size ";
    AppendInteger(mBytes, static_cast<long long>(size));
    mBytes += " /Root ";
    AppendInteger(mBytes, root);
    mBytes += " 0 R /Info ";
    AppendInteger(mBytes, info);
    mBytes += " 0 R >>\nstartxref\n";
    AppendInteger(mBytes, static_cast<long long>(table));
    mBytes += "\n%%EOF\n";
    return std::move(mBytes);
}

} // namespace host::plot
