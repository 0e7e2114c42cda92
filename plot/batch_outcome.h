#pragma once
// A batch's outcome, decided in one place. The batch counts the sheets it set out to deliver and
// those that reached the user (files written, copies printed, pages joined into the merged file);
// when it ends, fewer sheets delivered than set out ends the command running then as failed
// (host::MarkCommandFailed: the console host's exit status shows it), whichever road the batch
// left by: its whole run, a stop by the user, sheets that failed again after their retry, a merge
// or a folder that could not be made. What the user is told stays each road's own word. The
// commands the batch runs on its way (a "-plot" that fails and is retried, the PDF add-in's merge
// that gives way to the fallback program) are judged by it alone (host::JudgeNestedCommands): a
// batch whose every sheet reached the user has not failed.

class Batch_Outcome {
public:
    Batch_Outcome() = default;
    Batch_Outcome(const Batch_Outcome&) = delete;
    Batch_Outcome& operator=(const Batch_Outcome&) = delete;
    // A batch that has not ended yet ends with its owner.
    ~Batch_Outcome();

    // The batch begins with this many sheets to deliver, in the command running now, which judges
    // the commands it runs.
    void Set_Out(int sheets);
    // The batch goes on in the command running now (the retry of its failed sheets), which judges
    // the commands it runs too.
    void Go_On();
    // Sheets that reached the user.
    void Note_Delivered(int sheets = 1);

    int Sheets_Set_Out() const { return m_set_out; }
    int Sheets_Delivered() const { return m_delivered; }

    // The batch ends: an incomplete one ends the running command (or, outside a command, the work
    // the script's line started) as failed. Only the first call counts.
    void End();

private:
    int m_set_out = 0;
    int m_delivered = 0;
    bool m_ended = false;
};
