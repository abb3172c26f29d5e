// The DWG reader on any bytes: it reads them or fails with OdError (a damaged file, a version it
// does not read, a drawing with a password); nothing else is allowed. The multileaders of a drawing
// read are exploded, which decodes their own data as the file gave it.
#include "FuzzDrawing.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbMLeader.h"
#include "kit/dwg/OdDwgReader.h"
#include "kit/runtime/OdError.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::readDrawing(&OdDwgReader::read, data, size, &ExplodeMultileaders);
    return 0;
}
