#include "host/app/script_lines.h"

#include <string>

namespace host::app {
namespace {

// Lines of a stream, UTF-8, without their line break ("\r\n" too).
class StreamInput : public InputSource {
public:
    explicit StreamInput(std::istream& in) : m_in(in) {}
    std::optional<CString> ReadLine() override {
        std::string line;
        if (!std::getline(m_in, line))
            return std::nullopt;
        if (m_first && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        m_first = false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return CString::FromUtf8(line);
    }

private:
    std::istream& m_in;
    bool m_first = true;
};

// Hands the shared lines to the command processor.
class SharedInput : public InputSource {
public:
    SharedInput(ScriptLines& lines, std::function<bool()> beforeRead)
        : m_lines(lines), m_beforeRead(std::move(beforeRead)) {}
    std::optional<CString> ReadLine() override {
        if (m_beforeRead && m_beforeRead())
            return std::nullopt;
        return m_lines.Next();
    }
    int LineNumber() const override { return m_lines.LineNumber(); }

private:
    ScriptLines& m_lines;
    std::function<bool()> m_beforeRead;
};

} // namespace

std::unique_ptr<ScriptLines> ScriptLines::FromFile(const std::filesystem::path& file, std::string& error) {
    CString reason;
    std::unique_ptr<ScriptInput> input = ScriptInput::FromFile(file, reason);
    if (!input) {
        error = reason.ToUtf8();
        return nullptr;
    }
    return std::make_unique<ScriptLines>(std::move(input));
}

std::unique_ptr<ScriptLines> ScriptLines::FromStream(std::istream& in, bool readAhead) {
    auto lines = std::make_unique<ScriptLines>(std::make_unique<StreamInput>(in));
    lines->m_readAhead = readAhead;
    return lines;
}

std::optional<CString> ScriptLines::Peek() {
    if (m_stopped || !m_readAhead)
        return std::nullopt;
    if (!m_peeked) {
        const int before = m_lineNumber;
        m_peeked = Next();
        m_peekedNumber = m_lineNumber;
        m_lineNumber = before;
    }
    return m_peeked;
}

std::optional<CString> ScriptLines::Next() {
    if (m_peeked) {
        std::optional<CString> line = std::move(m_peeked);
        m_peeked.reset();
        m_lineNumber = m_peekedNumber;
        return m_stopped ? std::nullopt : line;
    }
    while (!m_stopped) {
        std::optional<CString> line = m_source->ReadLine();
        if (!line)
            return std::nullopt;
        ++m_lineNumber;
        if (line->GetAt(0) != L'#')
            return line;
    }
    return std::nullopt;
}

std::unique_ptr<InputSource> ScriptLines::AsInput(std::function<bool()> beforeRead) {
    return std::make_unique<SharedInput>(*this, std::move(beforeRead));
}

} // namespace host::app
