#pragma once
// Where the host's input comes from: a person or a script, one line at a time, and the answers a
// prompt receives.

#include "host/base/adesk.h"
#include "host/base/cstring.h"
#include "host/ge/point3d.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace host {

class InputSource {
public:
    virtual ~InputSource() = default;
    // The next line without its line break; nullopt when the input has ended.
    virtual std::optional<CString> ReadLine() = 0;
    // 1-based number of the line read last; 0 when the source does not count lines.
    virtual int LineNumber() const { return 0; }
};

// A script: the lines of a text (UTF-8 file, byte-order mark dropped), read in order.
class ScriptInput : public InputSource {
public:
    explicit ScriptInput(const CString& text);
    // Null with `error` set when the file cannot be read.
    static std::unique_ptr<ScriptInput> FromFile(const std::filesystem::path& file, CString& error);

    std::optional<CString> ReadLine() override;
    int LineNumber() const override { return static_cast<int>(m_next); }

private:
    std::vector<CString> m_lines;
    std::size_t m_next = 0;
};

// One answer to a prompt: typed text (empty for Enter), a cancel, or an item of acedCommandS.
struct InputToken {
    enum class Kind { Text, Cancel, Point, Entity, Selection, Move, End };
    InputToken() = default;
    explicit InputToken(Kind k, CString t = CString()) : kind(k), text(std::move(t)) {}
    Kind kind = Kind::End;
    CString text;
    AcGePoint3d point;
    Adesk::LongPtr name[2] = {0, 0};
};

} // namespace host
