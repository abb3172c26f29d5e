// The multiline converter: the definition is copied field by field; on reading, the engine
// multiline's proxy receives the pieces the kit multiline explodes into, as its display.
#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvGeConvert.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/KvArx.h"
#include "database/curves/TbDbMline.h"
#include "database/entities/TbDbProxyEntity.h"
#include "kit/db/OdDbMline.h"
#include "kit/runtime/OdError_NotThatKindOfClass.h"
#include "kit/runtime/OdRxClass.h"

#include <memory>

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

TbDbEntity* CreatorOdDbMline::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbMline* mline = source != nullptr ? OdDbMline::cast(source).get() : nullptr;
    if (mline == nullptr)
        throw OdError_NotThatKindOfClass(source != nullptr ? source->isA() : nullptr, OdDbMline::desc());
    auto out = std::make_unique<TbDbMline>();
    TbDbObjectId style;
    if (KvOptDatabase* context = GetOptDatabase(); context != nullptr) {
        const auto found = context->m_mlineStylesOd2Tb.find(mline->style());
        if (found != context->m_mlineStylesOd2Tb.end())
            style = found->second;
    }
    out->setStyle(style);
    out->setJustification(static_cast<signed char>(mline->justification()));
    out->setScale(mline->scale());
    out->setClosedMline(mline->closedMline());
    out->setSupressStartCaps(mline->supressStartCaps());
    out->setSupressEndCaps(mline->supressEndCaps());
    for (int i = 0; i < mline->numVertices(); ++i) {
        out->appendSeg(toEngine(mline->vertexAt(i)));
        OdMLSegmentArray parameters;
        mline->getParametersAt(i, parameters);
        TbArray<TbMLSegment> segments;
        for (OdMLSegmentArray::size_type s = 0; s < parameters.size(); ++s) {
            TbMLSegment segment;
            segment.segParams = toEngine(parameters[s].m_SegParams);
            segment.areaFillParams = toEngine(parameters[s].m_AreaFillParams);
            segments.append(segment);
        }
        out->mlineImp()->setParametersAtEx(i, segments);
    }
    TbDbMline* result = out.get();
    KvEntityProp(out.release(), source, target, toEngine(mline->normal()), false, nullptr, false);

    // The display: the pieces of the kit multiline's explosion, held by the owned proxy.
    const TbDbObjectId proxyId = result->mlineImp()->CreateProxyEntity();
    TbDbObject* object = nullptr;
    if (proxyId.isNull() || Kv::tbdbOpenTbDbObject(object, proxyId, TbDb::kForRead) != Kcad::eOk || object == nullptr)
        return result;
    if (object->isKindOf(TbDbProxyEntity::desc())) {
        auto* proxy = static_cast<TbDbProxyEntity*>(object);
        try {
            OdRxObjectPtrArray pieces;
            ExplodeOrThrow(*mline, pieces);
            for (OdRxObjectPtr& piece : pieces)
                AddOdEntityToKvProxy(piece, proxy);
        } catch (...) {
            KvConversionReport::Caught("multiline display",
                KvConversionReport::Name(source) + ": the explosion failed, the multiline shows what it got so far");
        }
    }
    if (object->objectId().isNull())
        delete object;
    else
        object->close();
    return result;
}

OdDbEntityPtr CreatorOdDbMline::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    if (source == nullptr || !source->isKindOf(TbDbMline::desc()))
        return OdDbEntityPtr();
    auto* mline = static_cast<TbDbMline*>(source);
    OdDbMlinePtr out = OdDbMline::createObject();
    OdDbObjectId style;
    if (KvOptDatabase* context = GetOptDatabase(); context != nullptr) {
        const auto found = context->m_mlineStylesTb2Od.find(mline->style());
        if (found != context->m_mlineStylesTb2Od.end())
            style = found->second;
    }
    const bool styled = !style.isNull();
    if (styled) {
        out->setStyle(style);
        OdEntityProp(source, out, target, true, true);
    }
    out->setJustification(static_cast<Mline::MlineJustification>(mline->justification()));
    out->setScale(mline->scale());
    out->setClosedMline(mline->closedMline());
    out->setSupressStartCaps(mline->supressStartCaps());
    out->setSupressEndCaps(mline->supressEndCaps());
    for (int i = 0; i < mline->numVertices(); ++i) {
        out->appendSeg(toKit(mline->vertexAt(i)));
        const TbArray<TbMLSegment>* segments = nullptr;
        if (mline->mlineImp()->getParametersAt(i, segments) != Kcad::eOk || segments == nullptr)
            continue;
        OdMLSegmentArray parameters;
        for (int s = 0; s < segments->length(); ++s) {
            OdMLSegment segment;
            segment.m_SegParams = toKit((*segments)[s].segParams);
            segment.m_AreaFillParams = toKit((*segments)[s].areaFillParams);
            parameters.append(segment);
        }
        out->setParametersAt(i, parameters);
    }
    out->setNormal(toKit(mline->normal()));
    if (!styled)
        OdEntityProp(source, out, target, true, true);
    return out;
}
