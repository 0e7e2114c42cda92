#pragma once
// Turning the page of a one-page PDF that the plot of one sheet wrote. A "/Rotate" entry goes in
// front of the first page dictionary's /Type name; spaces before the next names of that dictionary
// are dropped so the file keeps its length and the cross-reference table stays right. When the
// dictionary holds too few such spaces, the page is turned by the PDF add-in instead, so a file is
// never left with offsets that no longer fit.

#include "host/base/cstring.h"

#include <string>

// Turns the first page by 90 degrees, or by 270 for any other angle. Returns true when the file
// was turned; a file that cannot be read, has no page marker or cannot be written stays as it was.
bool Rotate_Pdf_Pages(const CString& path, int angle);

// The whole file, or an empty text when it cannot be read, holds 20 bytes or fewer or more than 2 GiB.
std::string Read_Whole_File(const CString& path);

// The patched bytes when the first page dictionary holds enough droppable spaces to keep the
// length; empty when there is no page marker or too few spaces.
std::string Patch_Pdf_Rotation(const std::string& bytes, int angle);

// Turns the file through the PDF add-in's command "Z_PDF_Rotate" (record "PDF_Rotate_Flag").
bool Rotate_Pdf_By_Helper(const CString& path, int angle);
