/*
 * Compares the sheets set out with those delivered and, at the first end only, marks the running
 * command failed when some are missing.
 */
#include "plot/batch_outcome.h"

#include "host/ed/command_stack.h"

Batch_Outcome::~Batch_Outcome() {
    End();
}

void Batch_Outcome::Set_Out(int sheets) {
    m_set_out = sheets;
    Go_On();
}

void Batch_Outcome::Go_On() {
    host::JudgeNestedCommands();
}

void Batch_Outcome::Note_Delivered(int sheets) {
    m_delivered += sheets;
}

void Batch_Outcome::End() {
    if (m_ended)
        return;
    m_ended = true;
    if (m_delivered < m_set_out)
        host::MarkCommandFailed();
}
