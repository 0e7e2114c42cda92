/*
 * Finds the format and pixel size of a PNG, JPEG or BMP from its leading bytes, without decoding
 * the picture. Separately, it answers whether a file reads whole by asking an installed reader
 * function, and remembers the answers by path together with the file's size and modification time.
 * The reader and the remembered answers are shared by all callers, and installing a reader drops
 * the answers. Until one is installed, every file is taken to read whole.
 */
#include "host/db/entities/image_probe.h"

#include "host/os/read_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace host::ent {
namespace {

constexpr int kMaxDimension = 1 << 20;

// The most significant byte comes first: 0x01 0x02 gives 258. At most four bytes fit the result.
std::uint32_t BigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

std::int32_t LittleEndian32(const unsigned char* p) {
    // The bytes are widened to unsigned before the shift, since a high byte shifted by 24 would
    // overflow a signed int.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

// Also catches PNG sizes too large for an int, which have turned negative by the time they get
// here.
bool Usable(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxDimension && h <= kMaxDimension;
}

bool ProbePng(const std::vector<unsigned char>& d, ImageInfo& info) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The header chunk must come first: 8 signature bytes, 4 of length, 4 of type, then width at
    // 16 and height at 20, hence 24 bytes in all.
    if (d.size() < 24 || !std::equal(sig, sig + 8, d.begin()) || d[12] != 'I' || d[13] != 'H' ||
        d[14] != 'D' || d[15] != 'R')
        return false;
    info = {ImageFormat::kPng, static_cast<int>(BigEndian(&d[16], 4)),
            static_cast<int>(BigEndian(&d[20], 4))};
    return true;
}

// Walks the JPEG markers up to the first start-of-frame, which holds the size.
bool ProbeJpeg(const std::vector<unsigned char>& d, ImageInfo& info) {
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    size_t i = 2;
    while (i + 4 <= d.size()) {
        if (d[i] != 0xFF)
            return false;
        const unsigned char marker = d[i + 1];
        // A marker may be preceded by fill bytes of 0xFF; moving on by one byte finds the real
        // marker code.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone, with no length field after them.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const size_t length = BigEndian(&d[i + 2], 2);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2)
            return false;
        // The three codes left out lie in the same range but mark tables or extensions, not
        // frames.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the marker, the length and one precision byte come the height at i + 5 and the
            // width at i + 7.
            if (i + 9 > d.size())
                return false;
            info = {ImageFormat::kJpeg, static_cast<int>(BigEndian(&d[i + 7], 2)),
                    static_cast<int>(BigEndian(&d[i + 5], 2))};
            return true;
        }
        // May step past the data read so far; the loop then ends with false, and the caller can
        // try again with more.
        i += 2 + length;
    }
    return false;
}

bool ProbeBmp(const std::vector<unsigned char>& d, ImageInfo& info) {
    if (d.size() < 26 || d[0] != 'B' || d[1] != 'M')
        return false;
    const std::int32_t headerSize = LittleEndian32(&d[14]);
    if (headerSize == 12) { // the old core header: 16-bit sizes
        info = {ImageFormat::kBmp, d[18] | (d[19] << 8), d[20] | (d[21] << 8)};
        return true;
    }
    const std::int32_t w = LittleEndian32(&d[18]);
    const std::int32_t h = LittleEndian32(&d[22]);
    // This value has no positive counterpart in 32 bits, so taking its absolute value below would
    // overflow.
    if (h == INT32_MIN)
        return false;
    info = {ImageFormat::kBmp, w, std::abs(h)}; // a negative height marks a top-down picture
    return true;
}

} // namespace

bool ProbeImageFile(const std::string& utf8Path, ImageInfo& info) {
    info = {};
    const int fd = host::os::OpenFileForReading(utf8Path);
    if (fd < 0)
        return false;
    // A JPEG's frame header may follow large metadata blocks: read more when the first part lacks it.
    std::vector<unsigned char> data;
    ImageInfo found;
    bool known = false;
    // The second pass reads again from the start of the file and happens only if the first filled
    // its 64 KiB without a match.
    for (size_t limit : {size_t{64} * 1024, size_t{16} * 1024 * 1024}) {
        data.resize(limit);
        size_t got = 0;
        while (got < limit) {
            // A read may return less than asked for, so it is repeated; end of file and an error
            // both end the loop with what was read.
            const ssize_t n = pread(fd, data.data() + got, limit - got, static_cast<off_t>(got));
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        data.resize(got);
        known = ProbePng(data, found) || ProbeJpeg(data, found) || ProbeBmp(data, found);
        if (known || data.size() < limit)
            break;
    }
    close(fd);
    if (!known)
        return false;
    if (!Usable(found.width, found.height))
        return false;
    info = found;
    return true;
}

namespace {

ImageFileReader gReader = nullptr;

// Size and modification time tell whether the file is still the one the answer was given for.
struct ReadAnswer {
    long long size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;
    bool whole = false;
};

// The answers kept; cleared once it holds this many files.
constexpr std::size_t kMaxAnswers = 64;
std::map<std::string, ReadAnswer>& Answers() {
    static std::map<std::string, ReadAnswer> answers;
    return answers;
}

} // namespace

void SetImageFileReader(ImageFileReader reader) {
    gReader = reader;
    // The kept answers came from the previous reader and need not hold for the new one.
    Answers().clear();
}

bool ImageFileReadsWhole(const std::string& utf8Path) {
    if (gReader == nullptr)
        return true;
    struct stat info {};
    if (stat(utf8Path.c_str(), &info) != 0)
        return false;
    // Taken before the reader runs: if the file changes meanwhile, the stored stamp no longer
    // matches and the next call asks again.
    const ReadAnswer now{static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
                         static_cast<long long>(info.st_mtim.tv_nsec)};
    auto& answers = Answers();
    const auto kept = answers.find(utf8Path);
    if (kept != answers.end() &&
        std::tie(kept->second.size, kept->second.modifiedSeconds, kept->second.modifiedNanoseconds) ==
            std::tie(now.size, now.modifiedSeconds, now.modifiedNanoseconds))
        return kept->second.whole;
    if (answers.size() >= kMaxAnswers)
        answers.clear();
    ReadAnswer answer = now;
    // A false answer is kept as well, so a file that fails is not read again until its stamp
    // changes or the answers are cleared.
    answer.whole = gReader(utf8Path);
    answers[utf8Path] = answer;
    return answer.whole;
}

} // namespace host::ent
