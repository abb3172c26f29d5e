/*
 * Drawing, extents, transforms, recolouring and explode are carried out by visiting the owned
 * entities in turn through forEachEntity of the implementation object, which opens them in the
 * mode asked for. The methods here add the access check, gather the results and drop the kept
 * extents box after a transform. The state held by the implementation decides whether the owned-id
 * list can be reached and whether a class name is filed. Reading and writing must keep the same
 * field order: entity fields, state, name.
 */
#include "database/entities/TbDbProxyEntity.h"

#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "database/gi/TbGiSubEntityTraits.h"
#include "database/gi/TbGiWorldDraw.h"

TB_DEFINE_MEMBERS(TbDbProxyEntity)

TbRxObject* makeTbDbProxyEntity()
{
    return new TbDbProxyEntity();
}

TbDbProxyEntity::TbDbProxyEntity()
    : TbDbEntity(new TbDbProxyEntityImp(this))
{
}

TbDbProxyEntity::~TbDbProxyEntity() = default;

TbDbProxyEntityImp* TbDbProxyEntity::proxyImp() const
{
    return static_cast<TbDbProxyEntityImp*>(m_pImp);
}

bool TbDbProxyEntity::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if (draw == nullptr)
        return true;
    proxyImp()->forEachEntity(TbDb::kForRead, [draw](TbDbEntity* entity) {
        // Set up again for each part, so that a part does not draw with the traits left by the one
        // before it.
        if (TbGiSubEntityTraits* traits = draw->subEntityTraits())
            traits->setupForEntity(entity, TbDbObjectId::kNull);
        entity->worldDraw(draw);
    });
    return true;
}

Kcad::ErrorStatus TbDbProxyEntity::getGeomExtents(TbDbExtents& box, bool flag) const
{
    assertReadEnabled();
    TbDbProxyEntityImp* imp = proxyImp();
    return imp->ExtentsCache_getGeomExtents(box, flag, [imp](TbDbExtents& result) {
        bool found = false;
        imp->forEachEntity(TbDb::kForRead, [&](TbDbEntity* entity) {
            TbDbExtents part;
            // A part without extents is left out of the union and does not make the whole call
            // fail.
            if (entity->getGeomExtents(part, true) != Kcad::eOk)
                return;
            // The first box is assigned, not merged, so whatever result held beforehand cannot
            // widen the union.
            if (found)
                result.addExt(part);
            else
                result = part;
            found = true;
        });
        return found ? Kcad::eOk : Kcad::eNotApplicable;
    });
}

Kcad::ErrorStatus TbDbProxyEntity::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled();
    proxyImp()->forEachEntity(TbDb::kForWrite, [&transform](TbDbEntity* entity) { entity->transformBy(transform); });
    // The kept box no longer fits the moved parts.
    proxyImp()->ExtentsCache_discard();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbProxyEntity::explode(TbArray<void*>& pieces) const
{
    assertReadEnabled();
    proxyImp()->forEachEntity(TbDb::kForRead, [&pieces](TbDbEntity* entity) {
        // The copies pass to the caller, who has to delete them. They are stored as TbRxObject
        // pointers turned into void*, so a reader must cast back to that type first.
        TbRxObject* copy = entity->clone();
        if (copy != nullptr && copy->isKindOf(TbDbEntity::desc()))
            pieces.append(copy);
        else
            delete copy;
    });
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbProxyEntity::setSubEntityColor(const TbCmColor& colour)
{
    assertWriteEnabled();
    proxyImp()->forEachEntity(TbDb::kForWrite, [&colour](TbDbEntity* entity) { entity->setColor(colour, true); });
    return Kcad::eOk;
}

std::list<TbDbObjectId>* TbDbProxyEntity::GetInnerListId() const
{
    // This is the live list: ids changed through it bypass the owner and extents upkeep of
    // replaceOwnedIds.
    return proxyImp()->GetProxyState() == TbDbProxyEntityImp::kProxy ? proxyImp()->ownedIds() : nullptr;
}

void TbDbProxyEntity::SetInnerListId(std::list<TbDbObjectId>* ids)
{
    if (proxyImp()->GetProxyState() != TbDbProxyEntityImp::kProxy)
        return;
    // A null list empties the proxy.
    proxyImp()->replaceOwnedIds(ids != nullptr ? *ids : std::list<TbDbObjectId>());
}

Kcad::ErrorStatus TbDbProxyEntity::dwgOutFields(TbDbDwgFiler* filer) const
{
    assertReadEnabled();
    Kcad::ErrorStatus status = TbDbEntity::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbProxyEntityImp* imp = proxyImp();
    status = filer->writeUInt16(static_cast<unsigned short>(imp->m_state));
    // The name follows in state 2 only; dwgInFields branches on the same state to know whether to
    // read it.
    if (status == Kcad::eOk && imp->m_state == TbDbProxyEntityImp::kProxy)
        status = filer->writeStringVar(imp->m_odaClassName);
    return status;
}

Kcad::ErrorStatus TbDbProxyEntity::dwgInFields(TbDbDwgFiler* filer)
{
    Kcad::ErrorStatus status = TbDbEntity::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbProxyEntityImp* imp = proxyImp();
    unsigned short stored = 0;
    if ((status = filer->readUInt16(&stored)) != Kcad::eOk)
        return status;
    // The low byte is the state; a state the proxy does not have is not taken.
    const auto state = static_cast<int8_t>(stored & 0xFF);
    // Checked before m_state is touched, so a refused record leaves the state as it was. A stored
    // 0x0102 has the low byte 2 and passes; 0x00FF becomes -1 and is refused.
    if (state < TbDbProxyEntityImp::kCustomEntityData || state > TbDbProxyEntityImp::kSystemEntityData)
        return Kcad::eBadStoredData;
    imp->m_state = static_cast<TbDbProxyEntityImp::State>(state);
    if (imp->m_state != TbDbProxyEntityImp::kProxy)
        return Kcad::eOk;
    const char* name = nullptr;
    status = filer->readString(name);
    // The text may sit in a buffer the next read reuses: it is copied at once.
    if (status == Kcad::eOk && name != nullptr)
        imp->m_odaClassName.SetString(name);
    return status;
}
