#pragma once

#include "kit/db/OdDbFilter.h"

class OdDbEntity;
class OdRxClass;

// The filters of block references: each kept in the reference's extension dictionary, in its
// dictionary "ACAD_FILTER" under the filter's key ("SPATIAL").
namespace OdDbIndexFilterManager {

// Stores the filter on the reference (which must be in a database), replacing one of the same key.
void addFilter(OdDbEntity* reference, OdDbFilter* filter);
// The filter of that class on the reference, or null.
OdDbFilterPtr getFilter(
    const OdDbEntity* reference, const OdRxClass* filterClass, OdDb::OpenMode mode = OdDb::kForRead);
// Removes (erases) the filter of that class; false when there is none.
bool removeFilter(OdDbEntity* reference, const OdRxClass* filterClass);
int numFilters(const OdDbEntity* reference);

} // namespace OdDbIndexFilterManager
