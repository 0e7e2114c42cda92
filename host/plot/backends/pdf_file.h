#pragma once
// A small PDF file writer: numbered objects, Flate-compressed streams, the cross-reference table
// and the trailer. Objects are written as they come; numbers below the first one given out are
// left to objects copied in whole from another file (keeping their numbers keeps their references).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::plot {

// Appends a number the way PDF spells it: fixed point, at most `decimals` decimals, no trailing
// zeros. Magnitudes beyond ten million points (far off any page) are held there.
void AppendPdfNumber(std::string& out, double value, int decimals = 3);

// A PDF text string for UTF-8 text: UTF-16BE with its byte-order mark, in hex.
std::string PdfTextString(std::string_view utf8);

// The bytes compressed for /FlateDecode. `goOn`, when given, is asked before each megabyte: a no
// ends the compression with std::runtime_error.
std::string Deflate(std::string_view data, const std::function<bool()>& goOn = {});

class PdfFileWriter {
public:
    // Numbers from 1 up to `firstFree` - 1 are kept for copied objects.
    explicit PdfFileWriter(int firstFree = 1);

    int reserve();
    // "N 0 obj <body> endobj".
    void put(int number, std::string_view body);
    // A stream: its dictionary's entries (without /Length) and its data as stored.
    void putStream(int number, std::string_view entries, std::string_view data);
    // A whole object copied from another file ("N G obj ... endobj"), under its own number.
    void putCopied(int number, std::string_view object);
    // The file: header, objects, cross-reference table and trailer. Numbers given out or kept but
    // not written are free.
    std::string finish(int root, int info);

private:
    void begin(int number);

    std::string mBytes;
    std::vector<std::size_t> mOffsets; // by object number; 0: not written
    int mNext;
};

} // namespace host::plot
