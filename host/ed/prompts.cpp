/*
 * Answers input prompts from the host's command processor and, in the other direction, feeds a
 * list of ready-made answers to commands run through that same processor. acedInitGet parks flags
 * and keywords in a global that a later prompt takes and clears, so it has to be called before
 * each prompt that needs them. Point, keyword and number prompts share one loop, Ask, and differ
 * only in the callback that accepts or refuses an answer. A matched keyword is left in a second
 * global, which acedGetInput reads afterwards.
 */
#include "host/ed/prompts.h"

#include "host/ed/editor_host.h"

#include <charconv>
#include <cstdarg>
#include <deque>
#include <string>
#include <vector>

namespace {

// One choice of a prompt: local is matched against plain typing, global against typing that starts
// with "_", and global is what callers get back in both cases.
struct Keyword {
    CString local;
    CString global;
    int abbreviation; // characters needed
};

// The default state, no flags and no keywords, makes Enter an acceptable answer and matches
// nothing.
struct InitGet {
    int flags = 0;
    std::vector<Keyword> keywords;
};

InitGet g_initGet;
// Written by Ask on each keyword match and not cleared by later prompts, so it keeps the latest
// match even after a prompt that ended in another way.
CString g_lastKeyword;

std::vector<CString> Split(const CString& text) {
    std::vector<CString> words;
    CString word;
    // Runs one step past the last character so that the end of the text closes the final word like
    // a separator does. Runs of separators give no empty words: "Yes,  No" becomes "Yes" and "No".
    for (int i = 0; i <= text.GetLength(); ++i) {
        const wchar_t ch = text.GetAt(i);
        if (i == text.GetLength() || ch == L' ' || ch == L',') {
            if (!word.IsEmpty())
                words.push_back(word);
            word.Empty();
        } else {
            word += ch;
        }
    }
    return words;
}

// Counts only the capitals at the start: "LType" needs 2 characters and "Yes" needs 1. A word with
// no leading capital, such as "eXit", has to be typed whole, here 4 characters.
int Abbreviation(const CString& keyword) {
    int capitals = 0;
    while (capitals < keyword.GetLength() && keyword.GetAt(capitals) >= L'A' &&
           keyword.GetAt(capitals) <= L'Z')
        ++capitals;
    return capitals > 0 ? capitals : keyword.GetLength();
}

// The keyword list of the next prompt, consumed by it.
InitGet TakeInitGet() {
    InitGet taken = std::move(g_initGet);
    // Moving from the struct leaves its int flags as they were and its vector unspecified, so the
    // explicit reset is what stops the settings from reaching a second prompt.
    g_initGet = InitGet{};
    return taken;
}

// A keyword by its local name or abbreviation, or by its global name after a leading "_".
const Keyword* MatchKeyword(const InitGet& init, const CString& typed) {
    const bool global = typed.GetAt(0) == L'_';
    const CString answer = global ? typed.Mid(1) : typed;
    // A lone "_" or an empty text names no keyword.
    if (answer.IsEmpty())
        return nullptr;
    for (const Keyword& keyword : init.keywords) {
        const CString& name = global ? keyword.global : keyword.local;
        // Global names get no abbreviation. With the local name "Yes", the answers "y", "YE" and
        // "yes" match, while "_y" does not match the global "Yes". The first fitting keyword in
        // list order wins.
        const int needed = global ? name.GetLength() : std::min(keyword.abbreviation, name.GetLength());
        if (answer.GetLength() >= needed && answer.GetLength() <= name.GetLength() &&
            name.Left(answer.GetLength()).CompareNoCase(answer) == 0)
            return &keyword;
    }
    return nullptr;
}

bool ParseReal(const CString& text, double& value) {
    const std::string utf8 = CString(text).Trim().ToUtf8();
    if (utf8.empty())
        return false;
    // std::from_chars refuses a leading plus sign, so it is stepped over here.
    const char* begin = utf8.c_str() + (utf8[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, utf8.c_str() + utf8.size(), value);
    // The number must use up the whole trimmed text, so "12abc" is refused rather than read as 12.
    return ec == std::errc() && end == utf8.c_str() + utf8.size();
}

// "1,2" gives (1, 2, 0) and "1,2,3" gives (1, 2, 3); a fourth part fails because the last piece
// "3,4" is not a number. On false, some coordinates may already have been written, so callers use
// the array only after true.
bool ParsePoint(const CString& text, double point[3]) {
    const int first = text.Find(L',');
    if (first < 0)
        return false;
    const int second = text.Find(L',', first + 1);
    point[2] = 0.0;
    if (second < 0)
        return ParseReal(text.Left(first), point[0]) && ParseReal(text.Mid(first + 1), point[1]);
    return ParseReal(text.Left(first), point[0]) &&
           ParseReal(text.Mid(first + 1, second - first - 1), point[1]) &&
           ParseReal(text.Mid(second + 1), point[2]);
}

// Cuts the text to bufsize - 1 characters and always terminates it; a null or zero-sized buffer is
// left alone.
void CopyOut(const CString& text, ACHAR* result, size_t bufsize) {
    if (result == nullptr || bufsize == 0)
        return;
    const std::wstring wide = text.GetString();
    const size_t count = std::min(wide.size(), bufsize - 1);
    wide.copy(result, count);
    result[count] = 0;
}

// Null when there is no current host, which the prompts report as RTERROR.
host::CommandProcessor* Processor() {
    host::EditorHost* current = host::EditorHost::Current();
    return current != nullptr ? &current->processor() : nullptr;
}

void Complain(const char* text) {
    host::TheCommandLine().Write(CString(text));
}

// Asks until the answer is accepted. `accept` answers an RT code, or 0 to ask again.
template <class Accept>
int Ask(const ACHAR* prompt, bool spacesEnd, const host::InputRequest& request, Accept accept) {
    host::CommandProcessor* processor = Processor();
    if (processor == nullptr)
        return RTERROR;
    const host::CommandProcessor::RequestScope scope(*processor, request);
    // Taken once, ahead of the loop, so the same flags and keywords hold each time this prompt is
    // repeated, yet are gone for the next one.
    const InitGet init = TakeInitGet();
    const CString shown(prompt != nullptr ? prompt : L"");
    for (;;) {
        host::InputToken answer;
        const int status = processor->GetAnswer(shown, spacesEnd, answer);
        if (status != RTNORM)
            return status;
        if (answer.kind == host::InputToken::Kind::Text) {
            if (answer.text.IsEmpty()) {
                // Enter gives RTNONE unless RSG_NONULL is set; in that case the prompt is repeated
                // without a complaint and without consulting accept.
                if ((init.flags & RSG_NONULL) == 0)
                    return RTNONE;
                continue;
            }
            // Keywords are tried before accept, so a keyword that looks like a number wins over
            // the number.
            if (const Keyword* keyword = MatchKeyword(init, answer.text)) {
                g_lastKeyword = keyword->global;
                return RTKWORD;
            }
        }
        if (const int result = accept(answer, init.flags); result != 0)
            return result;
    }
}

} // namespace

namespace host {
// The output point is changed only when the whole text parses.
bool ParsePointText(const CString& text, AcGePoint3d& point) {
    double xyz[3];
    if (!ParsePoint(text, xyz))
        return false;
    point.set(xyz[0], xyz[1], xyz[2]);
    return true;
}
} // namespace host

int acedInitGet(int val, const ACHAR* kwl) {
    // Replaces whatever an earlier call left, even when kwl is null and only the flags matter.
    g_initGet = InitGet{val, {}};
    const std::vector<CString> words = Split(CString(kwl != nullptr ? kwl : L""));
    std::vector<CString> locals;
    std::vector<CString> globals;
    bool inGlobal = false;
    for (const CString& word : words) {
        // The global part may start with a "_" standing alone or joined to its first word: "Ja
        // Nein _ Yes No" and "Ja Nein _Yes No" give the same two lists.
        if (word == CString("_")) {
            inGlobal = true;
            continue;
        }
        CString clean = word;
        if (!inGlobal && clean.GetAt(0) == L'_') {
            inGlobal = true;
            clean = clean.Mid(1);
        }
        (inGlobal ? globals : locals).push_back(clean);
    }
    // Local and global names pair up by position. A local name without a partner serves as its own
    // global name, and surplus global names are dropped.
    for (std::size_t i = 0; i < locals.size(); ++i)
        g_initGet.keywords.push_back(
            Keyword{locals[i], i < globals.size() ? globals[i] : locals[i], Abbreviation(locals[i])});
    return RTNORM;
}

namespace {

// A point prompt; with a base point the cursor drags a line (Point) or a rectangle (Corner) from it.
int AskPoint(const ads_point basePoint, const ACHAR* prompt, ads_point result,
             host::InputRequest::Kind kind) {
    host::InputRequest request{kind, std::nullopt};
    if (basePoint != nullptr)
        request.base = AcGePoint3d(basePoint[0], basePoint[1], basePoint[2]);
    // The callback ignores the flags, so RSG_NOZERO and RSG_NONEG have no effect on points. Picked
    // points are taken as they come, and typed ones go through ParsePoint.
    return Ask(prompt, true, request, [&](const host::InputToken& answer, int) {
        if (answer.kind == host::InputToken::Kind::Point) {
            for (int i = 0; i < 3; ++i)
                result[i] = answer.point[i];
            return RTNORM;
        }
        double point[3];
        if (answer.kind == host::InputToken::Kind::Text && ParsePoint(answer.text, point)) {
            for (int i = 0; i < 3; ++i)
                result[i] = point[i];
            return RTNORM;
        }
        Complain("\n需要点或选项关键字。");
        return 0;
    });
}

} // namespace

int acedGetPoint(const ads_point basePoint, const ACHAR* prompt, ads_point result) {
    return AskPoint(basePoint, prompt, result, host::InputRequest::Kind::Point);
}

// Reads a single event without Ask, so nothing is asked again and keywords set by acedInitGet stay
// pending for a later prompt.
int acedGrRead(int track, int* type, resbuf* result) {
    host::CommandProcessor* processor = Processor();
    if (type == nullptr || result == nullptr || processor == nullptr)
        return RTERROR;
    const host::CommandProcessor::RequestScope scope(
        *processor, host::InputRequest{(track & 1) != 0 ? host::InputRequest::Kind::Drag
                                                        : host::InputRequest::Kind::Point,
                                       std::nullopt});
    host::InputToken answer;
    const int status = processor->GetAnswer(CString(), true, answer, (track & 1) != 0);
    if (status != RTNORM)
        return status;
    if (answer.kind == host::InputToken::Kind::Move)
        host::EditorHost::Current()->CursorMoved(answer.point);
    // Starts from the token's own coordinates, which serve for picks and moves; typed text
    // overwrites them if it parses as a point.
    double point[3] = {answer.point.x, answer.point.y, answer.point.z};
    const bool isPoint = answer.kind == host::InputToken::Kind::Point ||
                         answer.kind == host::InputToken::Kind::Move ||
                         (answer.kind == host::InputToken::Kind::Text && ParsePoint(answer.text, point));
    if (isPoint) {
        *type = answer.kind == host::InputToken::Kind::Move ? 5 : 3;
        result->restype = RT3DPOINT;
        for (int i = 0; i < 3; ++i)
            result->resval.rpoint[i] = point[i];
        return RTNORM;
    }
    // Entity and selection tokens have no form in this result.
    if (answer.kind != host::InputToken::Kind::Text)
        return RTERROR;
    *type = 2;
    result->restype = RTSHORT;
    // Only the first character is reported, so "line" gives 108, the code of "l".
    result->resval.rint = answer.text.IsEmpty() ? 13 : static_cast<short>(answer.text.GetAt(0));
    return RTNORM;
}

// Without a base point there is nothing to stretch a rectangle from, so an ordinary point is
// requested.
int acedGetCorner(const ads_point basePoint, const ACHAR* prompt, ads_point result) {
    return AskPoint(basePoint, prompt, result,
                    basePoint != nullptr ? host::InputRequest::Kind::Corner
                                         : host::InputRequest::Kind::Point);
}

int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufsize) {
    // Cleared first so that any outcome other than a keyword leaves the caller an empty string.
    CopyOut(CString(), result, bufsize);
    // The callback refuses everything, because Ask has already tried the keywords; the loop
    // therefore ends only on a keyword, on a permitted Enter or on a status from the processor.
    const int status = Ask(prompt, true, host::InputRequest{}, [](const host::InputToken&, int) {
        Complain("\n无效选项关键字。");
        return 0;
    });
    if (status == RTKWORD) {
        CopyOut(g_lastKeyword, result, bufsize);
        return RTNORM;
    }
    return status;
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufsize) {
    CopyOut(CString(), result, bufsize);
    host::CommandProcessor* processor = Processor();
    if (processor == nullptr)
        return RTERROR;
    // Keywords and flags are not applied to strings, but they are discarded here so that they do
    // not carry over to the prompt after this one.
    TakeInitGet();
    const host::CommandProcessor::RequestScope scope(*processor, host::InputRequest{});
    host::InputToken answer;
    const int status = processor->GetAnswer(CString(prompt != nullptr ? prompt : L""), cronly == 0, answer);
    if (status != RTNORM)
        return status;
    if (answer.kind != host::InputToken::Kind::Text)
        return RTERROR;
    // An answer that does not fit with its terminator is not cut: with bufsize 4, "abc" is copied,
    // while "abcd" returns RTINPUTTRUNCATED and leaves the buffer empty.
    if (result != nullptr && static_cast<size_t>(answer.text.GetLength()) >= bufsize)
        return RTINPUTTRUNCATED;
    CopyOut(answer.text, result, bufsize);
    return RTNORM;
}

int acedGetInt(const ACHAR* prompt, int* result) {
    return Ask(prompt, true, host::InputRequest{}, [&](const host::InputToken& answer, int flags) {
        double value = 0.0;
        // The text is parsed as a real and must equal its integer part, so "3.0" gives 3 and "2.5"
        // is asked again. *result is written only on success.
        if (answer.kind == host::InputToken::Kind::Text && ParseReal(answer.text, value) &&
            value == static_cast<int>(value) && !((flags & RSG_NOZERO) && value == 0.0) &&
            !((flags & RSG_NONEG) && value < 0.0)) {
            *result = static_cast<int>(value);
            return RTNORM;
        }
        Complain("\n需要整数值。");
        return 0;
    });
}

int acedGetReal(const ACHAR* prompt, ads_real* result) {
    return Ask(prompt, true, host::InputRequest{}, [&](const host::InputToken& answer, int flags) {
        double value = 0.0;
        // With both flags set, only values above zero pass.
        if (answer.kind == host::InputToken::Kind::Text && ParseReal(answer.text, value) &&
            !((flags & RSG_NOZERO) && value == 0.0) && !((flags & RSG_NONEG) && value < 0.0)) {
            *result = value;
            return RTNORM;
        }
        Complain("\n需要数值。");
        return 0;
    });
}

// Gives RTERROR and an empty string as long as no prompt has matched a keyword.
int acedGetInput(ACHAR* str, size_t bufsize) {
    CopyOut(g_lastKeyword, str, bufsize);
    return g_lastKeyword.IsEmpty() ? RTERROR : RTNORM;
}

int acedCommandS(int rtype, ...) {
    host::EditorHost* current = host::EditorHost::Current();
    if (current == nullptr)
        return RTERROR;
    // The whole list is read before anything runs, so a bad item means that no command has
    // started.
    std::deque<host::InputToken> items;
    va_list args;
    va_start(args, rtype);
    bool valid = true;
    for (int type = rtype; type != 0 && type != RTNONE && valid; type = va_arg(args, int)) {
        host::InputToken item(host::InputToken::Kind::Text);
        switch (type) {
        case RTSTR: {
            const ACHAR* text = va_arg(args, const ACHAR*);
            item.text = CString(text != nullptr ? text : L"");
            break;
        }
        case RTPOINT:
        case RT3DPOINT: {
            const double* p = va_arg(args, const double*);
            item.kind = host::InputToken::Kind::Point;
            // For RTPOINT only two doubles are read, since the caller's array may hold no third
            // one.
            item.point.set(p[0], p[1], type == RTPOINT ? 0.0 : p[2]);
            break;
        }
        // A short passed through "..." is promoted to int, so both types are fetched as int.
        // Numbers become text, to be parsed by the prompts like typed input.
        case RTSHORT:
        case RTLONG:
            item.text.Format(CString("%d"), va_arg(args, int));
            break;
        case RTREAL:
            item.text.Format(CString("%.16g"), va_arg(args, double));
            break;
        case RTENAME:
        case RTPICKS: {
            const Adesk::IntPtr* name = va_arg(args, const Adesk::IntPtr*);
            item.kind = type == RTENAME ? host::InputToken::Kind::Entity : host::InputToken::Kind::Selection;
            item.name[0] = name[0];
            item.name[1] = name[1];
            break;
        }
        // The size of an unknown type's argument is not known, so the rest of the list cannot be
        // read.
        default:
            valid = false;
            break;
        }
        if (valid)
            items.push_back(item);
    }
    va_end(args);
    if (!valid)
        return RTERROR;
    const std::optional<host::SysVarValue> echo = current->sysVars().Get(CString("CMDECHO"));
    host::CommandLine& line = current->commandLine();
    // The earlier setting is put back after the run instead of plain true, so a nested call does
    // not switch echo on for an outer one that had it off.
    const bool previousEcho = line.PromptEcho();
    if (echo && std::get<int>(*echo) == 0)
        line.SetPromptEcho(false);
    const int result = current->processor().RunItems(std::move(items));
    line.SetPromptEcho(previousEcho);
    return result;
}
