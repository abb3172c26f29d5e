#include "kit/db/OdDbLoading.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbObject.h"

bool odDbIsLoading(const OdDbObject* object)
{
    return object->database() != nullptr && object->database()->isDatabaseLoading();
}
