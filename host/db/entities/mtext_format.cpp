/*
 * Reduces texts to plain characters by keeping the letters among the shared code reader's tokens
 * and passing over the format codes.
 */
#include "host/db/entities/mtext_format.h"

#include "host/db/entities/text_codes.h"

namespace host::ent {

std::u16string ExpandPercentCodes(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const TextToken& token : SingleLineTokens(text))
        if (token.code == TextCode::Text)
            out += token.text;
    return out;
}

std::vector<std::u16string> MTextPlainLines(std::u16string_view contents) {
    // Starting with one line keeps back() valid; "a\Pb" gives two.
    std::vector<std::u16string> lines(1);
    for (const TextToken& token : MTextTokens(contents)) {
        if (token.code == TextCode::Text || token.code == TextCode::Stacked)
            lines.back() += token.text;
        else if (token.code == TextCode::Break)
            lines.emplace_back();
    }
    return lines;
}

} // namespace host::ent
