// The DWG reader on any bytes: it reads them or fails with OdError (a damaged file, a version it
// does not read, a drawing with a password); nothing else is allowed. The multileaders of a drawing
// read are exploded, which decodes their own data as the file gave it.
#include "FuzzDrawing.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbMLeader.h"
#include "kit/dwg/OdDwgReader.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdStreamBuf.h"

#include <cstring>
#include <memory>

namespace {

void ExplodeMultileaders(OdDbDatabase& database)
{
    try {
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(database.getModelSpaceId().openObject().get());
        if (model.isNull())
            return;
        for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
            OdDbMLeaderPtr mleader = OdDbMLeader::cast(it->entity().get());
            OdRxObjectPtrArray pieces;
            if (!mleader.isNull())
                mleader->explode(pieces);
        }
    } catch (const OdError&) {
        // An explosion may refuse what it cannot make; it must not do anything worse.
    }
}

// The read as the converter runs it: the file held whole, which the read lets go once the objects
// are read, so that a look at the file's bytes after that is caught as a use after free.
void ReadHeld(OdDbDatabase& database, const char* data, std::size_t size)
{
    OdStreamBytes held;
    held.length = size;
    held.bytes = std::make_unique<char[]>(size + 1);
    if (size != 0)
        std::memcpy(held.bytes.get(), data, size);
    OdDwgReader::read(database, held);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::readDrawing(&ReadHeld, data, size, &ExplodeMultileaders);
    return 0;
}
