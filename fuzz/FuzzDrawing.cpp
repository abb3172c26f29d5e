#include "FuzzDrawing.h"

#include "FuzzKitServices.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdStaticRxObject.h"

namespace kvfuzz {

void readDrawing(DrawingReader read, const std::uint8_t* data, std::size_t size, DrawingCheck check)
{
    static OdStaticRxObject<QuietServices> services;
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->setAppServices(&services);
    db->setDatabaseLoading(true);
    bool readOk = false;
    try {
        read(*db, reinterpret_cast<const char*>(data), size);
        readOk = true;
    } catch (const OdError&) {
        // A malformed file: the expected answer to most inputs.
    }
    db->setDatabaseLoading(false);
    if (readOk && check != nullptr)
        check(*db);
}

} // namespace kvfuzz
