#pragma once
// A canonical text of what a database holds, for comparing a database with its reloaded copy:
// tables with their records' properties, blocks with their entities in order, layouts, and the
// named objects dictionary with its xrecords. Handles are left out where a writer may renumber.

#include <string>

class AcDbDatabase;

std::string DescribeDatabase(AcDbDatabase& db);
