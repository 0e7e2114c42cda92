/*
 * Decides whether a placed signature is authorised, by its person's library entry, its code hash
 * and its dates, and asks this of the signatures in the working drawing. The check stores its
 * verdict in the signature and Days_Left reads it, so the check has to run first. Both scans share
 * one visitor, which closes each entity after the callback; one scan stops at the first failure,
 * the other runs to the end.
 */
#include "signs/sign_authorisation.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/open.h"
#include "signs/calendar_days.h"
#include "signs/sign_code_hash.h"
#include "signs/sign_entities.h"
#include "signs/sign_library.h"

#include <functional>

bool ZK_Sign_Class::Check_Authorisation() {
    m_generation = g_Sign_Library_Generation;
    const ZK_Sign* entry = g_Sign_Library.Find_By_Person(m_person_number);
    // An entry with a code below 1 needs no authorisation, so the dates are not looked at.
    if (entry != nullptr && entry->code < 1) {
        m_code_ok = true;
        m_period_ok = true;
        return true;
    }
    if (entry != nullptr && Has_Code() &&
        Sign_Code_Matches(m_code_hash, m_person_number, entry->code, m_start_date, m_end_date)) {
        // Set before Days_Left is called, which answers 0 while m_code_ok is false.
        m_code_ok = true;
        const int days = Days_Left();
        m_period_ok = days > 0;
        return days > 0;
    }
    // m_period_ok keeps its earlier value here, so it means something only together with
    // m_code_ok.
    m_code_ok = false;
    return false;
}

int ZK_Sign_Class::Days_Left() const {
    if (!m_code_ok || !Is_Calendar_Date(m_start_date) || !Is_Calendar_Date(m_end_date))
        return 0;
    const int today = Today_Yyyymmdd();
    if (today < m_start_date || today > m_end_date)
        return 0;
    // Dates written as yyyymmdd compare in calendar order but cannot be subtracted, hence the day
    // numbers. Today counts too: from 20240130 to 20240202 gives 3 + 1 = 4, and the last day
    // itself gives 1.
    return static_cast<int>(Day_Number(m_end_date) - Day_Number(today) + 1);
}

namespace {

// Runs the visitor on every signature entity of the working drawing, opened for read, until it
// returns false.
void Visit_Drawing_Signatures(const std::function<bool(ZK_Sign_Class&, AcDbObjectId)>& visit) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbBlockTableIterator* records = nullptr;
    if (table->newIterator(records) != Acad::eOk) {
        table->close();
        return;
    }
    bool going = true;
    for (records->start(); going && !records->done(); records->step()) {
        AcDbBlockTableRecord* record = nullptr;
        if (records->getRecord(record, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbBlockTableRecordIterator* entities = nullptr;
        if (record->newIterator(entities) == Acad::eOk) {
            for (entities->start(); going && !entities->done(); entities->step()) {
                AcDbObjectId id;
                if (entities->getEntityId(id) != Acad::eOk)
                    continue;
                AcDbEntity* entity = nullptr;
                if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
                    continue;
                if (ZK_Sign_Class* sign = ZK_Sign_Class::cast(entity))
                    going = visit(*sign, id);
                entity->close();
            }
            // The iterator belongs to the caller and goes before its record is closed.
            delete entities;
        }
        record->close();
    }
    delete records;
    table->close();
}

} // namespace

bool Drawing_Has_Unauthorised_Signature() {
    bool found = false;
    Visit_Drawing_Signatures([&found](ZK_Sign_Class& sign, AcDbObjectId) {
        sign.Check_Authorisation();
        found = !sign.Code_Ok() || !sign.Period_Ok();
        return !found;
    });
    return found;
}

bool Collect_Drawing_Signatures(AcDbObjectIdArray& ids, AcArray<int>& persons, CStringArray& names,
                                AcArray<int>& days) {
    ids.removeAll();
    persons.removeAll();
    names.RemoveAll();
    days.removeAll();
    Visit_Drawing_Signatures([&](ZK_Sign_Class& sign, AcDbObjectId id) {
        sign.Check_Authorisation();
        ids.append(id);
        const int left = sign.Days_Left();
        const int at = persons.find(sign.Person_Number());
        // Persons, names and days grow together, so one index serves all three.
        if (at < 0) {
            persons.append(sign.Person_Number());
            names.Add(sign.Name());
            days.append(left);
        } else if (left < days[at]) {
            days[at] = left;
        }
        return true;
    });
    return !ids.isEmpty();
}
