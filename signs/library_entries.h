#pragma once
// What the signature and stamp libraries do alike with their owning lists of named entries.

#include "host/base/obarray.h"

// The exchange sort of both library files: for j from the last index down to 1 and k from 0 to
// j - 1, entries k and j change places when the name of k is greater (UTF-16 code units, case
// counts); equal names stay.
template <class Entry> void Sort_Entries_By_Name(CTypedPtrArray<CObArray, Entry*>& entries) {
    for (INT_PTR j = entries.GetSize() - 1; j >= 1; --j) {
        for (INT_PTR k = 0; k < j; ++k) {
            if (entries.GetAt(j)->name.Compare(entries.GetAt(k)->name) < 0) {
                Entry* held = entries.GetAt(k);
                entries.SetAt(k, entries.GetAt(j));
                entries.SetAt(j, held);
            }
        }
    }
}

// Deletes the entry at the index and closes the gap; nothing for an index outside the list.
template <class Entry> void Delete_Entry_At(CTypedPtrArray<CObArray, Entry*>& entries, INT_PTR index) {
    if (index < 0 || index >= entries.GetSize())
        return;
    delete entries.GetAt(index);
    entries.RemoveAt(index);
}
