#pragma once
// The last word of a batch the user stopped part-way (the abort question answered Yes, or a stop
// chosen before the first sheet): how many of its sheets were written or printed, told on the
// command line from the batch's outcome, which then ends the batch as failed.

class Batch_Outcome;

// What the stopped batch made: files, paper, or pages to be merged (a merged run that stops is not
// merged, and its pages go with its run, so none of its sheets reaches the user).
enum class Stopped_Output { Files, Paper, Merged_Pages };

// "打印已中断：共 11 张图纸，已写出 1 张。": the sheets the outcome set out and those delivered
// (已打印 for paper; 0 written for merged pages, saying that no merged PDF file was written).
void Report_Stopped_Batch(const Batch_Outcome& outcome, Stopped_Output output);
