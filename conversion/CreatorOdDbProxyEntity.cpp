// The proxy and unknown-entity converters: kit entities without an engine class of their own
// become engine proxy entities holding ordinary engine entities, and every engine proxy entity is
// written as an anonymous block of its entities with one insert.
#include "conversion/CreatorOdDbHatch.h"
#include "conversion/CreatorOdDbMText.h"
#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvGeConvert.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/ProtocolExtension.h"
#include "conversion/ReadProxEntity.h"
#include "database/core/TbDbDatabase.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "geometry/facade/KvExtents.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbRegion.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbText.h"
#include "kit/runtime/OdError_NotThatKindOfClass.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <cstring>
#include <list>

using KvGeConvert::toEngine;

namespace {

// The prefix of the DXF names of the entities the tz merge gathers.
constexpr char kTzPrefix[] = "TCH_";

// The visible edges of the face, each a line from its corner to the next one (corners at their own
// heights), with the proxy's colour and layer, into the proxy; an edge of no length (the closing
// edge of a triangle) is passed over.
void addFaceOutline(const OdDbFace& face, TbDbProxyEntity* proxy)
{
    for (int i = 0; i < 4; ++i) {
        if (!face.isEdgeVisibleAt(i))
            continue;
        OdGePoint3d from;
        OdGePoint3d to;
        face.getVertexAt(i, from);
        face.getVertexAt((i + 1) % 4, to);
        if (from.isEqualTo(to))
            continue;
        auto* edge = new TbDbLine(toEngine(from), toEngine(to));
        edge->setColor(proxy->color(), true);
        edge->setLayer(proxy->layerId(), true);
        if (proxy->proxyImp()->AddEnt(edge) == Kcad::eOk)
            edge->close();
        else
            delete edge;
    }
}

// A converter of the class made for one piece, bound to the pass of the converter that explodes.
template <class Creator>
TbDbEntity* convertPiece(KvOptBlockTableRecordEntity* pass, OdDbEntity* piece)
{
    OdStaticRxObject<Creator> creator;
    creator.Init(pass);
    return creator.GetKvEntity(piece, nullptr);
}

template <class Kit> bool isKind(const OdRxObject* piece)
{
    return piece->isA() != nullptr && Kit::desc() != nullptr && piece->isA()->isDerivedFrom(Kit::desc());
}

} // namespace

void EntityCreator::ExplodeOrThrow(const OdDbEntity& entity, OdRxObjectPtrArray& pieces)
{
    const OdResult result = entity.explode(pieces);
    if (result != eOk)
        throw OdError(result);
}

void EntityCreator::AddOdEntityToKvProxy(OdRxObjectPtr& piece, TbDbProxyEntity* proxy)
{
    if (piece.isNull() || proxy == nullptr)
        return;
    OdDbEntity* entity = OdDbEntity::cast(piece.get()).get();
    if (entity == nullptr)
        return;
    KvOptBlockTableRecordEntity* pass = GetEntityPass();
    TbDbEntity* out = nullptr;
    if (isKind<OdDbBlockReference>(entity))
        out = convertPiece<CreatorOdDbBlockReference>(pass, entity);
    else if (isKind<OdDbLine>(entity))
        out = convertPiece<CreatorLine>(pass, entity);
    else if (isKind<OdDbSolid>(entity))
        out = convertPiece<CreatorOdDbSolid>(pass, entity);
    else if (isKind<OdDbEllipse>(entity))
        out = convertPiece<CreatorOdEllipse>(pass, entity);
    else if (isKind<OdDbArc>(entity))
        out = convertPiece<CreatorOdDbArc>(pass, entity);
    else if (isKind<OdDbPolyline>(entity))
        out = convertPiece<CreatorLWPLine>(pass, entity);
    else if (isKind<OdDb2dPolyline>(entity))
        out = convertPiece<CreatorOdDb2dPolyline>(pass, entity);
    else if (isKind<OdDb3dPolyline>(entity))
        out = convertPiece<CreatorOdDb3dPolyline>(pass, entity);
    else if (isKind<OdDbCircle>(entity))
        out = convertPiece<CreatorOdDbCircle>(pass, entity);
    else if (isKind<OdDbText>(entity))
        out = convertPiece<CreatorText>(pass, entity);
    else if (isKind<OdDbMText>(entity))
        out = convertPiece<CreatorOdDbMText>(pass, entity);
    else if (isKind<OdDbHatch>(entity))
        out = convertPiece<CreatorOdDbHatch>(pass, entity);
    else if (isKind<OdDbSpline>(entity))
        out = convertPiece<CreatorOdDbSpline>(pass, entity);
    else if (isKind<OdDbPoint>(entity))
        out = convertPiece<CreatorOdDbPoint>(pass, entity);
    else if (isKind<OdDbFace>(entity)) {
        addFaceOutline(*static_cast<OdDbFace*>(entity), proxy);
        return;
    } else {
        KvConversionReport::Failure("proxy piece", KvConversionReport::Name(entity) + " piece of an explosion left out",
            "no converter for its kind");
        return;
    }
    if (out == nullptr)
        return;
    if (proxy->proxyImp()->AddEnt(out) == Kcad::eOk) {
        out->close();
        return;
    }
    KvConversionReport::Failure(
        "proxy piece", KvConversionReport::Name(entity) + " piece of an explosion left out", "the proxy refused it");
    if (out->objectId().isNull())
        delete out;
}

TbDbEntity* CreatorOdDbProxyEntity::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbProxyEntity* odProxy = source != nullptr ? OdDbProxyEntity::cast(source).get() : nullptr;
    if (odProxy == nullptr)
        throw OdError_NotThatKindOfClass(source != nullptr ? source->isA() : nullptr, OdDbProxyEntity::desc());
    KvOptDatabase* context = GetOptDatabase();
    auto* proxy = new TbDbProxyEntity();
    proxy->proxyImp()->setOdOriginalClassName(KvOdString(odProxy->originalClassName()).c_str());

    if (context != nullptr && context->IsSupportTz()) {
        const KvOdString dxfName(odProxy->originalDxfName());
        if (dxfName.size() > 4 && std::strncmp(dxfName.c_str(), kTzPrefix, 4) == 0)
            context->GetTbDatabase()->setHaveTzEntity(true);
    }

    KvEntityProp(proxy, source, target, TbGeVector3d::kZAxis, false, nullptr, false);

    // The pieces of the explosion, texts left out: the texts come from the graphics below.
    try {
        OdRxObjectPtrArray pieces;
        ExplodeOrThrow(*odProxy, pieces);
        for (OdRxObjectPtr& piece : pieces) {
            if (piece.isNull() || isKind<OdDbText>(piece.get()) || isKind<OdDbMText>(piece.get()))
                continue;
            AddOdEntityToKvProxy(piece, proxy);
        }
    } catch (...) {
        KvConversionReport::Caught("proxy explosion",
            KvConversionReport::Name(source) + ": the explosion failed, the proxy keeps the pieces it got so far");
    }

    // The texts of the graphics.
    if (context != nullptr) {
        try {
            ReadProxEntityOdGiContext giContext(context->GetOdDatabase());
            ReadProxEntityOdGiWorldGeometry geometry(proxy, context->GetOdDatabase(), context, true);
            ReadProxEntityOdGiWorldDraw draw(&context->m_linetypesOd2Tb, &geometry);
            draw.traits().setColor(odProxy->color().colorIndex());
            auto layer = context->m_layersOd2Tb.find(odProxy->layerId());
            if (layer != context->m_layersOd2Tb.end())
                draw.traits().setLayer(layer->second);
            draw.setContext(&giContext);
            static_cast<const OdGiDrawable*>(odProxy)->worldDraw(&draw);
        } catch (...) {
            KvConversionReport::Caught("proxy texts",
                KvConversionReport::Name(source) + ": drawing its graphics failed, its texts may be missing");
        }
    }
    return proxy;
}

TbDbEntity* CreatorOdDbUnknownEntity::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    auto* proxy = new TbDbProxyEntity();
    KvEntityProp(proxy, source, target, TbGeVector3d::kZAxis, false, nullptr, false);
    try {
        if (source->isA() == OdDbFace::desc()) {
            addFaceOutline(*static_cast<OdDbFace*>(source), proxy);
        } else {
            OdRxObjectPtrArray pieces;
            ExplodeOrThrow(*source, pieces);
            for (OdRxObjectPtr& piece : pieces)
                AddOdEntityToKvProxy(piece, proxy);
        }
    } catch (...) {
        KvConversionReport::Caught("proxy explosion",
            KvConversionReport::Name(source) + ": the explosion failed, the proxy keeps the pieces it got so far");
    }
    return proxy;
}

TbDbEntity* CreatorOdDbLeader::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbLeader* leader = source != nullptr ? OdDbLeader::cast(source).get() : nullptr;
    if (leader == nullptr)
        throw OdError_NotThatKindOfClass(source != nullptr ? source->isA() : nullptr, OdDbLeader::desc());
    auto* proxy = new TbDbProxyEntity();
    KvEntityProp(proxy, source, target, TbGeVector3d::kZAxis, false, nullptr, false);
    // The proxy is in the target record already: a failure keeps it with the pieces it holds, so
    // that it is recorded as the leader's conversion rather than left over unrecorded. The path of
    // a splined leader explodes into a spline, kept so that the leader keeps its path.
    try {
        OdRxObjectPtrArray pieces;
        ExplodeOrThrow(*leader, pieces);
        for (OdRxObjectPtr& piece : pieces) {
            if (!piece.isNull()
                && (isKind<OdDbBlockReference>(piece.get()) || isKind<OdDbLine>(piece.get())
                    || isKind<OdDbSolid>(piece.get()) || isKind<OdDbSpline>(piece.get())))
                AddOdEntityToKvProxy(piece, proxy);
        }
    } catch (...) {
        KvConversionReport::Caught("proxy explosion",
            KvConversionReport::Name(source) + ": the explosion failed, the proxy keeps the pieces it got so far");
    }
    return proxy;
}

TbDbEntity* CreatorOdDbRegion::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbRegion* region = source != nullptr ? OdDbRegion::cast(source).get() : nullptr;
    if (region == nullptr)
        throw OdError_NotThatKindOfClass(source != nullptr ? source->isA() : nullptr, OdDbRegion::desc());
    auto* proxy = new TbDbProxyEntity();
    KvEntityProp(proxy, source, target, TbGeVector3d::kZAxis, false, nullptr, false);
    try {
        OdRxObjectPtrArray pieces;
        ExplodeOrThrow(*region, pieces);
        for (OdRxObjectPtr& piece : pieces)
            AddOdEntityToKvProxy(piece, proxy);
    } catch (...) {
        KvConversionReport::Caught("proxy explosion",
            KvConversionReport::Name(source) + ": the explosion failed, the proxy keeps the pieces it got so far");
    }
    return proxy;
}

OdDbEntityPtr CreatorOdDbProxyEntity::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    if (source == nullptr || !source->isKindOf(TbDbProxyEntity::desc()))
        return OdDbEntityPtr();
    auto* proxy = static_cast<TbDbProxyEntity*>(source);
    std::list<TbDbObjectId> ids;
    proxy->proxyImp()->GetEnttityIds(ids);
    ProtocolExtension* registry = GetProtocolExtension();
    KvOptDatabase* context = GetOptDatabase();
    if (registry == nullptr || context == nullptr)
        return OdDbEntityPtr();
    // A proxy that holds nothing (a kit proxy whose graphics were empty, a region the kit could
    // not explode) goes back as a proxy entity without graphics, of its class when known: it keeps
    // its place, layer and properties instead of vanishing.
    if (ids.empty()) {
        OdDbProxyEntityPtr empty = OdDbProxyEntity::createObject();
        OdDbProxyData data;
        data.className = OdString(proxy->proxyImp()->OdOriginalClassName(), CP_UTF_8);
        empty->setProxyData(data);
        OdEntityProp(source, empty, target, true, true);
        return empty;
    }

    KvExtents box;
    OdDbBlockTableRecordPtr block = NewAnonymousBlock();
    WriteEntitiesToBlock(ids, block, registry, false, box);
    // The inner converters may be this one (a proxy inside the proxy): its per-entity state is
    // this proxy's again.
    ReSetData();
    SetProtocolExtension(registry);
    return InsertAnonymousBlock(proxy, block, box, target);
}
