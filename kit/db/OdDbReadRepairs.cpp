#include "kit/db/OdDbReadRepairs.h"

#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDimension.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLog.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/db/OdDbStub.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <cstdio>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

std::string Narrow(const OdString& text)
{
    return OdAnsiString(text, CP_UTF_8).c_str();
}

unsigned long long HandleOf(const OdDbObjectId& id)
{
    return static_cast<unsigned long long>(id.getHandle());
}

std::string HexOf(const OdDbObjectId& id)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%llX", HandleOf(id));
    return text;
}

// What the entities of the drawing need mended.
struct Found {
    OdDbObjectIdArray dimensions;
    OdDbObjectIdArray images;
};

bool IsBlockRecord(const OdDbObjectId& id)
{
    if (id.isNull() || id.isErased())
        return false;
    OdDbObjectPtr object = id.openObject();
    return !object.isNull() && object->isKindOf(OdDbBlockTableRecord::desc());
}

// Whether objects of a class may need mending (dimensions and raster images), once for each class.
class MendableClasses {
public:
    bool mayNeedMending(const OdRxClass* objectClass)
    {
        for (const auto& [known, mendable] : m_known) {
            if (known == objectClass)
                return mendable;
        }
        const bool mendable = objectClass != nullptr
            && (objectClass->isDerivedFrom(OdDbDimension::desc()) || objectClass->isDerivedFrom(OdDbRasterImage::desc()));
        m_known.emplace_back(objectClass, mendable);
        return mendable;
    }

private:
    std::vector<std::pair<const OdRxClass*, bool>> m_known;
};

// The entities of every block record (model and paper spaces included) that need mending.
Found Walk(OdDbDatabase& db)
{
    Found found;
    MendableClasses kinds;
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db.getBlockTableId().openObject().get());
    if (blocks.isNull())
        return found;
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
        if (block.isNull())
            continue;
        for (OdDbObjectIteratorPtr entities = block->newIterator(); !entities->done(); entities->step()) {
            // The iterator stops only at objects in memory and not erased; most are of a class
            // that needs nothing, which their class tells without opening them.
            const OdDbStub* stub = static_cast<OdDbStub*>(entities->objectId());
            if (stub == nullptr || stub->object == nullptr || !kinds.mayNeedMending(stub->object->isA()))
                continue;
            OdDbEntityPtr entity = entities->entity();
            if (entity.isNull())
                continue;
            if (const OdDbDimension* dimension = OdDbDimension::cast(entity).get()) {
                if (!IsBlockRecord(dimension->dimBlockId()))
                    found.dimensions.append(entity->objectId());
            } else if (const OdDbRasterImage* image = OdDbRasterImage::cast(entity).get()) {
                if (!image->imageDefId().isNull())
                    found.images.append(entity->objectId());
            }
        }
    }
    return found;
}

// Whether the id is a layout that names the block as its own.
bool IsLayoutOf(const OdDbObjectId& id, const OdDbBlockTableRecord& block)
{
    if (id.isNull() || id.isErased())
        return false;
    OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject().get());
    return !layout.isNull() && layout->getBlockTableRecordId() == block.objectId();
}

// A paper space block for a layout that has none: the paper space block that names the layout, else
// a new one.
void RepairLayouts(OdDbDatabase& db)
{
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db.getLayoutDictionaryId(false).openObject().get());
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db.getBlockTableId().openObject(OdDb::kForWrite).get());
    if (layouts.isNull() || blocks.isNull())
        return;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForWrite).get());
        if (layout.isNull() || IsBlockRecord(layout->getBlockTableRecordId()))
            continue;
        const OdDbObjectId missing = layout->getBlockTableRecordId();
        OdDbBlockTableRecordPtr own;
        for (OdDbSymbolTableIteratorPtr records = blocks->newIterator(); !records->done() && own.isNull();
             records->step()) {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(records->getRecord(OdDb::kForWrite).get());
            if (!block.isNull() && block->getLayoutId() == layout->objectId())
                own = block;
        }
        // Model space has one block; a model layout without one takes it.
        if (own.isNull() && layout->modelType())
            own = OdDbBlockTableRecord::cast(db.getModelSpaceId().openObject(OdDb::kForWrite).get());
        const bool made = own.isNull();
        if (made) {
            own = OdDbBlockTableRecord::createObject();
            own->setName(OdString(L"*Paper_Space"));
            blocks->add(own);
        }
        if (!IsLayoutOf(own->getLayoutId(), *own))
            own->setLayoutId(layout->objectId());
        layout->setBlockTableRecordId(own->objectId());
        const std::string was = missing.isNull()
            ? std::string("it names no block record")
            : "its block record " + HexOf(missing) + " is missing";
        odDbWarning(&db, KvLoss::kFlawsRepaired, "layout \"%s\" (%llX): %s; it is linked with %s block %s", Narrow(layout->getLayoutName()).c_str(),
            HandleOf(layout->objectId()), was.c_str(),
            made ? "a new" : "its own", Narrow(own->getName()).c_str());
    }
}

// The name of an image definition in the image dictionary: its file's name without folder and
// extension, as the symbol rules take it.
OdString ImageName(const OdDbRasterImageDef& definition)
{
    std::wstring path = definition.sourceFileName().c_str();
    const std::size_t slash = path.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        path.erase(0, slash + 1);
    const std::size_t dot = path.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0)
        path.erase(dot);
    return OdDbSymUtil::validSymbolName(OdString(path.empty() ? L"Image" : path.c_str()));
}

void RepairImageDefinitions(OdDbDatabase& db, const OdDbObjectIdArray& images)
{
    OdDbDictionaryPtr dictionary;
    std::unordered_set<OdDbStub*> entered;
    for (const OdDbObjectId& imageId : images) {
        OdDbRasterImagePtr image = OdDbRasterImage::cast(imageId.openObject().get());
        const OdDbObjectId definitionId = image.isNull() ? OdDbObjectId() : image->imageDefId();
        if (definitionId.isNull() || !entered.insert(static_cast<OdDbStub*>(definitionId)).second)
            continue;
        OdDbRasterImageDefPtr definition = OdDbRasterImageDef::cast(definitionId.openObject(OdDb::kForWrite).get());
        if (definition.isNull() || !definition->ownerId().isNull())
            continue;
        if (dictionary.isNull()) {
            OdDbDictionaryPtr root
                = OdDbDictionary::cast(db.getNamedObjectsDictionaryId().openObject(OdDb::kForWrite).get());
            if (root.isNull())
                return;
            dictionary = OdDbDictionary::cast(root->getAt(L"ACAD_IMAGE_DICT", OdDb::kForWrite).get());
            if (dictionary.isNull()) {
                if (root->has(L"ACAD_IMAGE_DICT"))
                    return;
                dictionary = OdDbDictionary::createObject();
                root->setAt(L"ACAD_IMAGE_DICT", dictionary);
            }
        }
        const OdString base = ImageName(*definition);
        OdString name = base;
        for (int n = 2; dictionary->has(name); ++n)
            name = base + OdString((L"_" + std::to_wstring(n)).c_str());
        dictionary->setAt(name, definition);
        odDbWarning(&db, KvLoss::kFlawsRepaired, "image definition %llX of \"%s\" is in no dictionary; it is entered in ACAD_IMAGE_DICT as \"%s\"",
            HandleOf(definitionId), Narrow(definition->sourceFileName()).c_str(), Narrow(name).c_str());
    }
}

void GenerateDimensionBlocks(OdDbDatabase& db, const OdDbObjectIdArray& dimensions)
{
    if (dimensions.isEmpty())
        return;
    const OdDbDimensionBlockHook hook = OdDbDimension::blockHook();
    if (hook != nullptr) {
        try {
            hook(db, dimensions);
        } catch (const OdError& e) {
            odDbWarning(&db, "the dimension block generator failed: %s", Narrow(e.description()).c_str());
        }
    }
    for (const OdDbObjectId& id : dimensions) {
        OdDbDimensionPtr dimension = OdDbDimension::cast(id.openObject().get());
        if (dimension.isNull())
            continue;
        if (IsBlockRecord(dimension->dimBlockId())) {
            odDbWarning(&db, KvLoss::kFlawsRepaired, "%s %llX has no block; one is generated from its points and style",
                Narrow(dimension->isA()->name()).c_str(), HandleOf(id));
        } else {
            odDbWarning(&db, "%s %llX has no block, and none could be generated; it draws nothing",
                Narrow(dimension->isA()->name()).c_str(), HandleOf(id));
        }
    }
}

} // namespace

void odDbRepairAfterRead(OdDbDatabase& db)
{
    // A mend that fails leaves the drawing as it was read.
    const auto attempt = [&db](const char* what, auto&& mend) {
        try {
            mend();
        } catch (const OdError& e) {
            odDbWarning(&db, "%s could not be mended: %s", what, Narrow(e.description()).c_str());
        }
    };
    attempt("a layout without block", [&db] { RepairLayouts(db); });
    Found found;
    attempt("the drawing's entities", [&db, &found] { found = Walk(db); });
    attempt("an image definition in no dictionary", [&db, &found] { RepairImageDefinitions(db, found.images); });
    attempt("a dimension without block", [&db, &found] { GenerateDimensionBlocks(db, found.dimensions); });
}
