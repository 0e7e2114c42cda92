#pragma once
// The authorisation code of a placed signature is never kept in the drawing: the entity keeps a
// salted, slow one-way hash (libsodium's password hashing) of the code bound to the person number
// and the validity period. A code is checked by hashing it the same way, so a changed person
// number or date in the file no longer matches.

#include <string>

// The hash of a code above 0 for the person and period; empty when hashing failed.
std::string Hash_Sign_Code(int person_number, int code, int start_date, int end_date);
// True when the hash was made from exactly this code, person and period. A hash that would cost
// more to check than the ones made here never matches.
bool Sign_Code_Matches(const std::string& hash, int person_number, int code, int start_date, int end_date);
