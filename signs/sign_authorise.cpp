/*
 * Prepares and carries out the authorisation of a drawing's signatures. Grouping looks up each
 * person's library entry and leaves the days left in it; writing later takes code and days from
 * the entries the caller accepts, so the days field of an entry carries the period between the two
 * steps.
 */
#include "signs/sign_authorise.h"

#include "host/db/open.h"
#include "signs/calendar_days.h"
#include "signs/library_entries.h"
#include "signs/sign_entities.h"
#include "signs/sign_library.h"

void Group_Signature_Persons(const AcArray<int>& persons, const CStringArray& names, const AcArray<int>& days,
                             const Sign_Library& library, Signature_Persons& groups) {
    groups.Needs_Code.RemoveAll();
    groups.No_Code.RemoveAll();
    groups.Missing.RemoveAll();
    for (int i = 0; i < persons.length(); ++i) {
        ZK_Sign* entry = library.Find_By_Person(persons[i]);
        if (entry == nullptr) {
            groups.Missing.Add(i < names.GetSize() ? names.GetAt(i) : CString());
        } else if (entry->code > 0) {
            // This changes the library's own entry, although the library is passed as const: the
            // list holds pointers, not copies.
            entry->days = i < days.length() ? days[i] : 0;
            groups.Needs_Code.Add(entry);
        } else {
            groups.No_Code.Add(entry);
        }
    }
    Sort_Entries_By_Name(groups.Needs_Code);
    Sort_Entries_By_Name(groups.No_Code);
}

bool Write_Sign_Authorisations(const AcDbObjectIdArray& ids,
                               const std::function<const ZK_Sign*(int person)>& accepted_entry) {
    // Read once, so that all signatures of one run get the same period even across midnight.
    const int today = Today_Yyyymmdd();
    bool all_opened = true;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, ids[i], AcDb::kForWrite) != Acad::eOk) {
            all_opened = false;
            continue;
        }
        if (ZK_Sign_Class* sign = ZK_Sign_Class::cast(entity)) {
            if (const ZK_Sign* entry = accepted_entry(sign->Person_Number())) {
                // The first day counts: 30 days from 20240101 end 29 days later, on 20240130, and
                // Days_Left then answers 30.
                if (entry->days < 1)
                    sign->Set_Authorisation(0, 0, 0);
                else
                    sign->Set_Authorisation(entry->code, today, Date_After_Days(today, entry->days - 1));
                sign->Check_Authorisation();
            }
        }
        entity->close();
    }
    return all_opened;
}
