#pragma once
// The HEADER section: variables the database has setters for go there; the others are kept in
// file order and written back unchanged.

namespace host::dxf {

struct ReadContext;
struct Record;
struct WriteContext;

// Sets the codec from $ACADVER and $DWGCODEPAGE first, then the variables. `section` holds every
// group of the section (9 $NAME, then its values).
bool ReadHeader(ReadContext& ctx, const Record& section);
void WriteHeader(WriteContext& ctx);

} // namespace host::dxf
