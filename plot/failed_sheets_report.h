#pragma once
// The last word of a batch to paper whose sheets did not all print: the sheets that failed, each
// once however many copies or passes it had, by the number the batch shows them with.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

#include <vector>

// Tells the user which sheets failed ("以下图纸打印失败：第 1, 3 张"), numbers from 1 in ascending
// order, with the causes when files could not be written (else the printer and its papers are named);
// nothing when none failed.
void Report_Failed_Sheets(const std::vector<int>& numbers, const CString& caption,
                          const CStringArray& causes = CStringArray());
