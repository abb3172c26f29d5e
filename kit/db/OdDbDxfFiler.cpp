#include "kit/db/OdDbDxfFiler.h"

bool OdDbDxfFiler::atSubclassData(const OdString& className)
{
    if (atEOF())
        return false;
    if (nextItem() == 100 && rdString() == className)
        return true;
    pushBackItem();
    return false;
}

bool OdDbDxfFiler::atEndOfSubclass()
{
    if (atEOF())
        return true;
    const bool marker = nextItem() == 100;
    pushBackItem();
    return marker;
}
