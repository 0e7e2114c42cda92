#pragma once
// Building blocks for the tests: a new block definition, and an entity appended to a block.

#include "host/db/object_id.h"

class AcDbDatabase;
class AcDbEntity;

// Adds an empty block definition of that name to the database's block table; answers its id.
AcDbObjectId NewBlock(AcDbDatabase& db, const wchar_t* name);

// Appends the entity to the block and closes it; answers its id.
AcDbObjectId AppendTo(AcDbObjectId block, AcDbEntity* entity);
