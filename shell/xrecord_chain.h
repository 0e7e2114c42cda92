#pragma once
// Building and reading the result-buffer chains that the plug-in's drawing records hold: code 90
// for 32-bit integers, 40 for reals, 1 for texts (any length) and 5 for handles. Readers check each
// item's code and the end of the chain, so a short or foreign record cannot be read past its data.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/db/resbuf.h"

// Each makes a new item, links it after `tail` (which must not be null) and makes it the tail.
void Resbuf_Append_Int(resbuf*& tail, int value);
void Resbuf_Append_Real(resbuf*& tail, double value);
void Resbuf_Append_Text(resbuf*& tail, const CString& text);
// False, and nothing appended, when the handle has no text form.
bool Resbuf_Append_Handle(resbuf*& tail, const AcDbHandle& handle);

// Each takes the value of the current item and moves on. When the chain has ended or the item has
// another code (or a handle whose text is not hexadecimal), the value and the position stay as
// they were and the answer is false.
bool Resbuf_Read_Int(const resbuf*& item, int& value);
bool Resbuf_Read_Real(const resbuf*& item, double& value);
bool Resbuf_Read_Text(const resbuf*& item, CString& text);
bool Resbuf_Read_Handle(const resbuf*& item, AcDbHandle& handle);

// A chain being built: owns its items until it is released.
class Resbuf_Chain {
public:
    Resbuf_Chain() = default;
    ~Resbuf_Chain() { acutRelRb(m_head); }
    Resbuf_Chain(const Resbuf_Chain&) = delete;
    Resbuf_Chain& operator=(const Resbuf_Chain&) = delete;

    void Append_Int(int value);
    void Append_Real(double value);
    void Append_Text(const CString& text);
    bool Append_Handle(const AcDbHandle& handle);
    // The first item, or null while the chain is empty.
    const resbuf* Head() const { return m_head; }

private:
    // Links a lone item as the head when the chain is empty, else after the tail.
    void Start_Or_Append(resbuf* item);

    resbuf* m_head = nullptr;
    resbuf* m_tail = nullptr;
};

class AcDbDatabase;

// A drawing record: the dictionary NAME in the named objects dictionary holding one xrecord NAME.
// The record's chain (the caller releases it with acutRelRb), or null when the dictionary or the
// xrecord is missing.
resbuf* Read_Drawing_Record(AcDbDatabase* db, const CString& name);
// Replaces the record's xrecord by a new one holding a copy of the chain, making the dictionary when
// missing. True when stored. A document's drawing needs its write lock.
bool Write_Drawing_Record(AcDbDatabase* db, const CString& name, const resbuf* chain);
