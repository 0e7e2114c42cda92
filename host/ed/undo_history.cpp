#include "host/ed/undo_history.h"

#include "host/db/undo_record.h"
#include "host/ed/editor_host.h"

namespace host {

namespace {
// Steps kept per document: older ones are dropped.
constexpr std::size_t kMaxSteps = 200;
} // namespace

UndoHistory::UndoHistory(EditorHost& host) : m_host(host) {}

UndoHistory::~UndoHistory() = default;

void UndoHistory::CommandStarted(const CString& name, bool byCode) {
    OpenRecord(m_host.documents().curDocument(), name, byCode, false);
}

void UndoHistory::CommandEnded() {
    if (m_underLock)
        return;
    // U and UNDO closed their own record, so the command whose step they took back stays the one
    // a modeless dialog works for.
    if (m_record != nullptr && m_enteredByPerson)
        m_lastEntered[m_document] = m_command;
    CloseRecord(true);
}

void UndoHistory::DocumentLocked(const AcApDocument* document) {
    const auto last = m_lastEntered.find(document);
    if (m_record == nullptr && last != m_lastEntered.end())
        OpenRecord(document, last->second, true, true);
}

void UndoHistory::DocumentUnlocked(const AcApDocument* document) {
    if (m_underLock && document == m_document)
        CloseRecord(true);
}

void UndoHistory::OpenRecord(const AcApDocument* doc, const CString& name, bool byCode, bool underLock) {
    if (m_record != nullptr || doc == nullptr || doc->database() == nullptr)
        return;
    auto record = std::make_unique<UndoRecord>();
    if (!BeginUndoRecord(*doc->database(), *record))
        return;
    const auto entered = m_entered.find(doc);
    if (!byCode || entered == m_entered.end())
        m_entered[doc] = Entered{name, ++m_groups};
    m_record = std::move(record);
    m_document = doc;
    m_db = doc->database();
    m_command = m_entered[doc].command;
    m_group = m_entered[doc].group;
    m_underLock = underLock;
    m_enteredByPerson = !byCode;
}

void UndoHistory::CloseRecord(bool keep) {
    if (m_record == nullptr)
        return;
    // A command that closed its own document took its drawing and the record's hook with it.
    const bool open = m_host.documents().IsOpen(m_document);
    if (open)
        EndUndoRecord(*m_db);
    if (open && keep && !m_record->Empty()) {
        std::vector<Step>& steps = m_steps[m_document];
        if (steps.empty() || steps.back().group != m_group)
            steps.push_back(Step{m_command, m_group, {}});
        steps.back().records.push_back(std::move(m_record));
        if (steps.size() > kMaxSteps)
            steps.erase(steps.begin());
    }
    m_record.reset();
    m_document = nullptr;
    m_db = nullptr;
    m_underLock = false;
    m_enteredByPerson = false;
}

std::optional<UndoHistory::TakenBack> UndoHistory::TakeBackLast() {
    // What is taken back now is not a change of the running command.
    CloseRecord(false);
    const auto found = m_steps.find(m_host.documents().curDocument());
    if (found == m_steps.end() || found->second.empty())
        return std::nullopt;
    Step step = std::move(found->second.back());
    found->second.pop_back();
    // What code starts after this belongs to no step taken back.
    m_entered.erase(found->first);
    TakenBack taken{step.command, 0, {}};
    for (auto it = step.records.rbegin(); it != step.records.rend(); ++it) {
        UndoRecord::Result result = (*it)->TakeBack();
        taken.notRestored += result.notRestored;
        taken.kept.insert(taken.kept.end(), result.kept.begin(), result.kept.end());
    }
    return taken;
}

std::size_t UndoHistory::Depth() const {
    const auto found = m_steps.find(m_host.documents().curDocument());
    return found == m_steps.end() ? 0 : found->second.size();
}

void UndoHistory::ForgetDocument(const void* document) {
    m_steps.erase(document);
    m_entered.erase(document);
    m_lastEntered.erase(document);
    if (document == m_document && m_record != nullptr) {
        EndUndoRecord(*m_db); // the drawing goes after this
        m_record.reset();
        m_document = nullptr;
        m_db = nullptr;
        m_underLock = false;
    }
}

} // namespace host
