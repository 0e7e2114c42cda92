#pragma once
// Joining the page files of a merged PDF run (page k is "k.pdf" in the run's page folder) into the
// target the batch dialog asked for. The work is done by one of two outside components: the PDF
// add-in's command "Z_PDF_Merge" (job in the drawing record "Merge_Infor"), or the fallback program
// Kolder.exe in the plug-in folder (job in the list files plot2.tm and plot3.tm in the user-data
// folder, which the sessions of the user take in turns: merge_list_lock.h). They write a new file in the page
// folder, and success is judged by that file existing afterwards; only then is the target replaced, so an
// earlier merged file is never lost to a merge that failed, nor taken for a new one.

#include "host/base/cstring.h"

#include <vector>

class AcDbXrecord;
class Batch_Run;

// Set while the add-in's commands are seen to start.
extern bool g_Pdf_Merge_Seen;
extern bool g_Pdf_Rotate_Seen;

// One merge: the page files with their titles, in order, and the file the components write.
struct Merge_Page {
    CString Path;
    CString Title;
};
struct Merge_Job {
    std::vector<Merge_Page> Pages;
    CString Output;
};

// Merges the pages of the run's sheets that were plotted (none of those its retry left failed)
// into its target and opens it when the run asks; true when the target holds the merged pages. A
// run without pages, or a merge that wrote nothing, is reported.
bool Merge_Plotted_Pdfs(const Batch_Run& run);
// Runs the job (the add-in, else the fallback program) and copies its output over the target; a
// merge that wrote nothing, or a target that cannot be written, is told. True when the target holds
// the merged pages.
bool Merge_Into(const Merge_Job& job, const CString& target);
// 1 done, 0 failed for good, -1 try the fallback program.
int Merge_Pdfs_By_Helper(const Merge_Job& job);
bool Write_Merge_Infor(const Merge_Job& job);
bool Find_Pdf_Helper_Assembly(CString& name, CString& path, bool warn);
bool Write_Merge_List_File(const Merge_Job& job);
bool Run_Merge_Program(const Merge_Job& job);
bool Run_And_Wait_For_File(const CString& program, const CString& folder, const CString& expected);

// The record "PDF_Rotate_Flag": angle and file path for the add-in's "Z_PDF_Rotate".
bool Write_Rotate_Flag(const CString& path, int angle);
// Runs the add-in's command; loads the add-in with "_NetLoad" first when the host does not know the
// command yet, and when the command is not seen to start. True when the command ran.
bool Run_Pdf_Addin_Command(const CString& command, const CString& assembly);

// A new empty xrecord `name` in the dictionary `name` of the named objects dictionary, open for
// write; null when the dictionary cannot be opened.
AcDbXrecord* Get_Named_Xrecord(const CString& name);
