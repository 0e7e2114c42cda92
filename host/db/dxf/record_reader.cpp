/*
 * Cuts the stream of tags into records and mends their 102 groups, so that later code can rely on
 * each "{NAME" having its "}". Each call of next() takes one code 0 group and what follows it,
 * then runs closeOpenGroups over the result. An error set here stays, and every later call then
 * fails.
 */
#include "host/db/dxf/record_reader.h"

#include "host/db/dxf/dxf_file.h"
#include "host/db/work_budget.h"

#include <algorithm>
#include <string>

namespace host::dxf {

// A group that is there with an empty value gives that empty value, not the fallback.
std::string_view Record::value(int code, std::string_view fallback) const {
    for (const Tag& tag : tags)
        if (tag.code == code)
            return tag.value;
    return fallback;
}

bool Record::has(int code) const {
    for (const Tag& tag : tags)
        if (tag.code == code)
            return true;
    return false;
}

std::size_t Record::embeddedObjectAt() const {
    return static_cast<std::size_t>(std::find_if(tags.begin(), tags.end(), IsEmbeddedObjectMarker) -
                                    tags.begin());
}

bool RecordReader::next(Record& record) {
    record.tags.clear();
    Tag tag;
    if (!error_.empty() || !tags_.next(tag)) {
        // The messages of a record missing at the end name the file's last line.
        record.line = std::max(tags_.line(), 1);
        return false;
    }
    if (tag.code != 0) {
        error_ = "第 " + std::to_string(tag.line) + " 行：此处应为记录（组码 0），却是组码 " +
                 std::to_string(tag.code) + "，文件已损坏";
        return false;
    }
    if (CountedReading::Active() && !SpendCurrentWork(kVisitWork)) {
        error_ = "第 " + std::to_string(tag.line) + " 行：读入已中止";
        return false;
    }
    record.type = tag.value;
    record.line = tag.line;
    // Peeking first leaves the next record's code 0 group unread, for the following call to start
    // on.
    while (tags_.peek(tag) && tag.code != 0) {
        tags_.next(tag);
        record.tags.push_back(tag);
    }
    closeOpenGroups(record);
    return !tags_.failed();
}

void RecordReader::closeOpenGroups(Record& record) {
    std::vector<Tag>& tags = record.tags;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t open = kNone;
    // The extra turn at tags.size() closes a group still open at the record's end.
    for (std::size_t i = 0; i <= tags.size(); ++i) {
        const bool end = i == tags.size();
        const bool opens = !end && tags[i].code == 102 && tags[i].value.starts_with('{');
        if (!end && tags[i].code == 102 && !opens) {
            // Any other 102 group ends an open group, as the writers of kept groups take it.
            if (open != kNone && tags[i].value != "}") {
                tags[i].value = "}";
                if (openGroupNote_)
                    openGroupNote_(record, tags[open].value, tags[i].line);
            }
            open = kNone;
            continue;
        }
        if (open != kNone && (end || opens || tags[i].code == 100 || tags[i].code == 1001)) {
            const int line = end ? tags.back().line + 2 : tags[i].line;
            // With "{A", 330, 100 the "}" goes in at place 2 and the 100 moves to 3. `open` stays
            // right because insertions come after it.
            tags.insert(tags.begin() + static_cast<std::ptrdiff_t>(i), Tag{102, "}", line});
            if (openGroupNote_)
                openGroupNote_(record, tags[open].value, line);
            open = kNone;
            continue; // `i` names the closing group: the next turn takes the group that ended it
        }
        if (opens)
            open = i;
    }
}

std::string_view RecordReader::peekType() {
    Tag tag;
    if (!error_.empty() || !tags_.peek(tag) || tag.code != 0)
        return {};
    return tag.value;
}

} // namespace host::dxf
