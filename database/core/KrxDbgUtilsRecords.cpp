#include "database/core/KrxDbgUtils.h"

#include "database/core/CKvSysVar.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbCurve.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbRasterImage.h"
#include "database/entities/TbDbRasterImageDef.h"
#include "database/entities/TbDbText.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/text/TbDbMText.h"
#include "foundation/KvT.h"

#include <algorithm>
#include <cmath>

namespace {

TbDbDatabase* orWorking(TbDbDatabase* db)
{
    return db != nullptr ? db : Kv::tbdbCurDwg();
}

// The name given, or the file name of the path without folders and extension.
KvStringA nameOrFileTitle(const char* name, const KvStringA& fileName)
{
    if (name != nullptr && name[0] != '\0')
        return KvStringA(name);
    return KvT::AnalyzeFileName(fileName, false);
}

// The live record of that name in db's table of kind Table (null when there is none); false when
// the table does not open.
template <class Table> bool findRecord(TbDbDatabase* db, const KvStringA& name, TbDbObjectId& id)
{
    id = TbDbObjectId::kNull;
    TbDbSymbolTablePointer<Table> table(db, TbDb::kForRead);
    if (table.openStatus() != Kcad::eOk)
        return false;
    TbDbSymbolTableRecord* record = nullptr;
    if (table->getAt(name.c_str(), record, TbDb::kForRead, false) == Kcad::eOk) {
        id = record->objectId();
        record->close();
    }
    return true;
}

} // namespace

int KrxDbgUtils::addToCurrentSpace(TbDbEntity* e, TbDbDatabase* db)
{
    if (e == nullptr || db == nullptr)
        return Kcad::eInvalidInput;
    TbDbObjectPointer<TbDbBlockTableRecord> space(db->currentSpaceId(), TbDb::kForWrite);
    if (space.openStatus() != Kcad::eOk)
        return Kcad::eInvalidInput;
    return space->appendAcDbEntity(e);
}

int KrxDbgUtils::addToCurrentSpace(TbDbEntity* e)
{
    return addToCurrentSpace(e, Kv::tbdbCurDwg());
}

int KrxDbgUtils::addToCurrentSpaceAndClose(TbDbEntity* e)
{
    return addToCurrentSpaceAndClose(e, Kv::tbdbCurDwg());
}

int KrxDbgUtils::addToCurrentSpaceAndClose(TbDbEntity* e, TbDbDatabase* db)
{
    const int status = addToCurrentSpace(e, db);
    if (status == Kcad::eOk)
        e->close();
    return status;
}

bool KrxDbgUtils::isOnLockedLayer(TbDbEntity* e)
{
    if (e == nullptr)
        return true;
    TbDbObjectPointer<TbDbLayerTableRecord> layer(e->layerId(), TbDb::kForRead);
    if (layer.openStatus() != Kcad::eOk)
        return true;
    return layer->isLocked();
}

bool KrxDbgUtils::isOnLockedLayer(TbDbObjectId& id)
{
    TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
    if (entity.openStatus() != Kcad::eOk)
        return true;
    return isOnLockedLayer(entity.object());
}

bool KrxDbgUtils::getNearestDistance(TbDbObjectId id, TbGePoint3d p, double& d)
{
    TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
    if (entity.openStatus() != Kcad::eOk)
        return false;
    if (entity->isKindOf(TbDbCurve::desc())) {
        TbGePoint3d closest;
        if (static_cast<TbDbCurve*>(entity.object())->getClosestPointTo(p, closest, false) != Kcad::eOk)
            return false;
        d = closest.distanceTo(p);
        return true;
    }
    TbDbExtents box(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 0, 0));
    if (entity->getGeomExtents(box, true) != Kcad::eOk)
        return false;
    const TbGePoint3d& low = box.minPoint();
    const TbGePoint3d& high = box.maxPoint();
    const TbGePoint3d centre((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
    d = centre.distanceTo(p);
    return true;
}

bool KrxDbgUtils::getTextEntityBox(TbDbEntity* e, bool flag, TbDbExtents& box)
{
    if (e != nullptr && e->isA() == TbDbMText::desc()) {
        auto* mtext = static_cast<TbDbMText*>(e);
        return mtext->mtextImp()->getGeomExtents(box, mtext->textStyle(), flag ? 1 : 0, true, false) == Kcad::eOk;
    }
    if (e == nullptr || e->isA() != TbDbText::desc())
        return false;
    auto* text = static_cast<TbDbText*>(e);
    return text->textImp()->getGeomExtents(box, text->textStyle(), false, flag ? 1 : 0) == Kcad::eOk;
}

bool KrxDbgUtils::getTextBox(
    const char* text, double height, double widthFactor, TbDbObjectId style, TbDbExtents& box)
{
    TbDbText probe;
    probe.setTextStyle(style);
    probe.setHeight(height);
    probe.setWidthFactor(widthFactor);
    probe.setTextString(text);
    return probe.textImp()->getGeomExtents(box, style, true, -1) == Kcad::eOk;
}

bool KrxDbgUtils::GetAllLayoutName(TbDbDatabase* db, std::vector<KvStringA>& names, bool withModel)
{
    if (db == nullptr)
        return false;
    TbDbDictionary* layouts = nullptr;
    if (db->getLayoutDictionary(layouts, TbDb::kForRead) != Kcad::eOk)
        return false;
    KvStringA modelName;
    TbDbDictionaryIterator* entries = layouts->newIterator();
    for (; entries != nullptr && !entries->done(); entries->next()) {
        TbDbObjectPointer<TbDbLayout> layout(entries->objectId(), TbDb::kForRead);
        if (layout.openStatus() != Kcad::eOk)
            continue;
        KvStringA name;
        layout->getLayoutName(name);
        if (layout->IsModelSpace())
            modelName = name;
        else
            names.push_back(name);
    }
    delete entries;
    layouts->close();
    if (withModel && !modelName.empty())
        names.insert(names.begin(), modelName);
    return true;
}

TbDbObjectId KrxDbgUtils::addLayer(const KvStringA& name, TbDbObjectId linetype, TbCmColor* color, TbDbDatabase* db)
{
    if (name.empty())
        return TbDbObjectId::kNull;
    db = orWorking(db);
    if (db == nullptr)
        return TbDbObjectId::kNull;
    TbDbObjectId existing;
    if (!findRecord<TbDbLayerTable>(db, name, existing) || !existing.isNull())
        return existing;
    auto* layer = new TbDbLayerTableRecord();
    layer->setIsFrozen(false);
    if (color != nullptr)
        layer->setColor(*color);
    layer->setIsOff(false);
    layer->setIsLocked(false);
    layer->setName(name.c_str());
    if (!linetype.isNull())
        layer->setLinetypeObjectId(linetype);
    TbDbSymbolTablePointer<TbDbLayerTable> table(db, TbDb::kForWrite);
    TbDbObjectId id;
    if (table.openStatus() != Kcad::eOk || table->add(id, layer) != Kcad::eOk) {
        delete layer;
        return TbDbObjectId::kNull;
    }
    layer->close();
    return id;
}

TbDbObjectId KrxDbgUtils::addBlockRecord(
    KvStringA fileName, const char* blockName, TbDbDatabase* db, const char* readText, int readContent)
{
    db = orWorking(db);
    if (db == nullptr)
        return TbDbObjectId::kNull;
    const KvStringA name = nameOrFileTitle(blockName, fileName);
    if (name.empty())
        return TbDbObjectId::kNull;
    TbDbObjectId existing;
    if (!findRecord<TbDbBlockTable>(db, name, existing) || !existing.isNull())
        return existing;
    TbDbDatabase source(true, false);
    if (source.readDwgFile(fileName.c_str(), 32, false, readText, readContent, {}) != Kcad::eOk)
        return TbDbObjectId::kNull;
    TbDbObjectId id;
    if (db->insert(id, name.c_str(), &source, true, true) != Kcad::eOk)
        return TbDbObjectId::kNull;
    return id;
}

TbDbObjectId KrxDbgUtils::addImageDefine(KvStringA fileName, const char* name, TbDbDatabase* db)
{
    db = orWorking(db);
    if (db == nullptr)
        return TbDbObjectId::kNull;
    const KvStringA definitionName = nameOrFileTitle(name, fileName);

    TbDbObjectId imagesId;
    {
        TbDbDictionary* named = nullptr;
        if (db->getNamedObjectsDictionary(named, TbDb::kForWrite) != Kcad::eOk)
            return TbDbObjectId::kNull;
        if (named->getAt("ACAD_IMAGE_DICT", imagesId) != Kcad::eOk) {
            auto* images = new TbDbDictionary();
            if (named->setAt("ACAD_IMAGE_DICT", images, imagesId) == Kcad::eOk)
                images->close();
            else
                delete images;
        }
        named->close();
    }
    if (imagesId.isNull())
        return TbDbObjectId::kNull;

    TbDbObjectPointer<TbDbDictionary> images(imagesId, TbDb::kForWrite, true);
    if (images.openStatus() != Kcad::eOk)
        return TbDbObjectId::kNull;
    if (images->isErased())
        images->erase(false);
    TbDbObjectId definitionId;
    if (images->getAt(definitionName.c_str(), definitionId) != Kcad::eOk) {
        auto* definition = new TbDbRasterImageDef();
        definition->setSourceFileName(fileName.c_str());
        if (images->setAt(definitionName.c_str(), definition, definitionId) == Kcad::eOk) {
            definition->close();
        } else {
            delete definition;
            definitionId = TbDbObjectId::kNull;
        }
    } else {
        TbDbObjectPointer<TbDbRasterImageDef> definition(definitionId, TbDb::kForWrite, true);
        if (definition.openStatus() == Kcad::eOk && definition->isErased())
            definition->erase(false);
    }
    return definitionId;
}

TbDbObjectId KrxDbgUtils::drawImage(const char* fileName, TbGePoint3d corner1, TbGePoint3d corner2, double angle)
{
    const TbDbObjectId definition = addImageDefine(KvStringA(fileName != nullptr ? fileName : ""), nullptr, nullptr);
    if (definition.isNull())
        return TbDbObjectId::kNull;
    const TbGePoint3d origin(std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y), 0.0);
    TbGeVector3d u = TbGeVector3d::kXAxis * std::fabs(corner2.x - corner1.x);
    TbGeVector3d v = TbGeVector3d::kYAxis * std::fabs(corner2.y - corner1.y);
    u.rotateBy(angle, TbGeVector3d::kZAxis);
    v.rotateBy(angle, TbGeVector3d::kZAxis);
    auto* image = new TbDbRasterImage();
    image->setOrientation(origin, u, v);
    image->setImageDefId(definition);
    if (addToCurrentSpace(image) != Kcad::eOk) {
        delete image;
        return TbDbObjectId::kNull;
    }
    const TbDbObjectId id = image->objectId();
    image->close();
    return id;
}

TbDbObjectId KrxDbgUtils::drawImage(const char*, TbGePoint3d, double, double)
{
    return TbDbObjectId::kNull;
}
