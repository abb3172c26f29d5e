#include "database/core/CKvDeepCloneHelp.h"

#include "database/core/KvIdListDirectWriteObject.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDeepCloneFiler.h"
#include "database/core/TbDbIdMapping.h"
#include "database/core/TbDbObject.h"
#include "database/tables/TbDbSymbolTable.h"
#include "database/tables/TbDbSymbolTableIterator.h"
#include "database/tables/TbDbSymbolTableRecord.h"

#include <memory>

void CKvDeepCloneHelp::DeepCloneSymbolTable(
    TbDbSymbolTable* source, TbDbSymbolTable* target, TbDbIdMapping& mapping, const std::set<TbDbObjectId>* only)
{
    if (source == nullptr || target == nullptr)
        return;
    TbDbSymbolTableIterator* made = nullptr;
    if (source->newIterator(made, true, true) != Kcad::eOk)
        return;
    const std::unique_ptr<TbDbSymbolTableIterator> records(made);
    for (; !records->done(); records->step(true, true)) {
        TbDbObjectId id;
        records->getRecordId(id);
        if (only != nullptr && only->count(id) == 0)
            continue;
        TbDbSymbolTableRecord* record = nullptr;
        if (records->getRecord(record, TbDb::kForRead, false) != Kcad::eOk)
            continue;
        TbDbObject* clone = nullptr;
        record->deepClone(target, clone, mapping, false);
        if (clone != nullptr)
            clone->close();
        record->close();
    }
}

void CKvDeepCloneHelp::DeepCloneReplaceId(TbDbIdMapping& mapping)
{
    TbDbDatabase* destination = nullptr;
    mapping.destDb(destination);
    if (destination == nullptr)
        return;
    CNoRecordUndoManager noUndo(destination->undoController(), false);
    for (TbDbIdMappingIter pairs(mapping); !pairs.done(); pairs.next()) {
        TbDbIdPair pair;
        pairs.getMap(pair);
        if (pair.value.isNull())
            continue;
        KvIdListDirectWriteObject writer(pair.value);
        TbDbObject* clone = writer.GetObject();
        if (clone == nullptr)
            continue;
        TbDbDeepCloneFiler filer;
        clone->dwgOut(&filer);
        if (filer.replaceId(mapping)) {
            filer.seek(0, 0);
            clone->dwgIn(&filer);
        }
    }
}
