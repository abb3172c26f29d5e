// The block reference converter: inserts with their attributes. Kit tables and multiple inserts
// reach it through the class tree; a table is read as a plain reference to its block record, a
// multiple insert of more than one cell as a proxy holding one reference per cell (the engine's
// references insert their block once).
#include "conversion/CSetObjectHandle.h"
#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvGeConvert.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbObjectIterator.h"
#include "database/entities/TbDbAttribute.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/runtime/OdError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

namespace {

// The most cells of a multiple insert that cross: a web drawing counts the pieces of a proxy in 16 bits.
// The report line of a larger one tells the count.
constexpr long long kMaxArrayCells = 65535;

// Scale factors within this of zero are taken as no scale at all.
constexpr double kScaleTolerance = 1e-10;

// The engine scale factors with each zero factor replaced by 1.
OdGeScale3d kitScale(const TbGeScale3d& scale)
{
    auto factor = [](double value) { return KvT::IsZero(value, kScaleTolerance) ? 1.0 : value; };
    return OdGeScale3d(factor(scale.sx), factor(scale.sy), factor(scale.sz));
}

// Whether the kit takes a scale factor: finite and not within 1e-10 of zero.
bool kitTakes(double factor)
{
    return std::isfinite(factor) && std::fabs(factor) > kScaleTolerance;
}

// The nearest scale the kit takes: each factor it refuses becomes the size of the first factor it
// takes (so that a uniform insert stays uniform), with the refused factor's sign; 1 when it takes
// none.
OdGeScale3d nearestKitScale(const OdGeScale3d& scale)
{
    double size = 1.0;
    for (const double factor : { scale.sx, scale.sy, scale.sz }) {
        if (kitTakes(factor)) {
            size = std::fabs(factor);
            break;
        }
    }
    const auto nearest = [size](double factor) {
        if (kitTakes(factor))
            return factor;
        return !std::isnan(factor) && std::signbit(factor) ? -size : size;
    };
    return OdGeScale3d(nearest(scale.sx), nearest(scale.sy), nearest(scale.sz));
}

std::string scaleText(const OdGeScale3d& scale)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", scale.sx, scale.sy, scale.sz);
    return text;
}

// Sets the factors; a scale the kit refuses is set the nearest way it takes, and reported.
void setKitScale(OdDbBlockReference* reference, const OdGeScale3d& scale, const TbDbEntity* source)
{
    std::string reason;
    try {
        reference->setScaleFactors(scale);
        return;
    } catch (...) {
        reason = KvConversionReport::CaughtReason();
    }
    const OdGeScale3d nearest = nearestKitScale(scale);
    reference->setScaleFactors(nearest);
    KvConversionReport::Failure("insert scale",
        KvConversionReport::Name(source) + ": scale " + scaleText(scale) + " written as " + scaleText(nearest), reason);
}

} // namespace

TbDbEntity* CreatorOdDbBlockReference::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbBlockReferencePtr reference = OdDbBlockReferencePtr(source);
    const OdDbObjectId blockId = reference->blockTableRecord();
    // An insert of the block that holds it, or of no block, is not read.
    if (blockId == reference->ownerId() || blockId.isNull() || !blockId.isValid())
        return nullptr;
    KvOptDatabase* context = GetOptDatabase();
    auto found = context->m_blockRecordsOd2Tb.find(blockId);
    const TbDbObjectId ownBlock = found != context->m_blockRecordsOd2Tb.end() ? found->second : TbDbObjectId::kNull;
    // A reference to a block the block pass did not convert would insert nothing: it is left out.
    if (ownBlock.isNull()) {
        KvConversionReport::Failure(
            KvLoss::kEntitiesLeftOut, KvConversionReport::Name(source) + " left out", "its block was not converted");
        return nullptr;
    }

    if (const OdDbMInsertBlock* array = OdDbMInsertBlock::cast(source).get();
        array != nullptr && std::max<int>(1, array->columns()) * std::max<int>(1, array->rows()) > 1)
        return ReadArray(*array, ownBlock, target);

    auto* out = new TbDbBlockReference();
    out->setPosition(toEngine(reference->position()));
    out->setRotation(reference->rotation());
    const OdGeScale3d scale = reference->scaleFactors();
    out->setScaleFactors(TbGeScale3d(scale.sx, scale.sy, scale.sz));
    out->setBlockTableRecord(ownBlock);
    KvEntityProp(out, source, target, toEngine(reference->normal()), true, nullptr, false);

    // Attributes join the database of the reference, so only a reference that was appended takes them.
    if (!IsAppended())
        return out;
    for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step(true, true)) {
        OdDbAttributePtr attribute;
        try {
            attribute = OdDbAttribute::cast(it->entity(OdDb::kForRead, false));
        } catch (const OdError&) {
            KvConversionReport::Caught(
                "attribute", KvConversionReport::Name(source) + ": an attribute does not open, left out");
            continue;
        }
        if (attribute.isNull())
            continue;
        auto* own = new TbDbAttribute();
        // Each attribute keeps its own normal: those of a 3D or mirrored insert are not in the XY plane.
        KvEntityProp(own, attribute.get(), nullptr, toEngine(attribute->normal()), false, nullptr, false);
        CreatorText::ReadTextDataOd2Kv(own, attribute.get(), context);
        own->setTag(KvOdString(attribute->tag()).c_str());
        own->setInvisible(attribute->isInvisible());
        if (attribute->isMTextAttribute())
            KvConversionReport::Failure("multiline attribute",
                KvConversionReport::Name(attribute.get()) + ": crosses as a single-line attribute with its text",
                "the engine's attributes hold one line");
        Kcad::ErrorStatus appended = Kcad::eOk;
        {
            // The attribute joins the database under its own handle.
            CSetObjectHandle guard(own, attribute->getDbHandle(), context->GetTbDatabase(), context);
            appended = out->appendAttribute(own);
        }
        if (appended == Kcad::eOk && !own->objectId().isNull())
            own->close();
        else
            delete own;
    }
    return out;
}

TbDbEntity* CreatorOdDbBlockReference::ReadArray(
    const OdDbMInsertBlock& array, TbDbObjectId ownBlock, TbDbBlockTableRecord* target)
{
    const long long columns = std::max<int>(1, array.columns());
    const long long rows = std::max<int>(1, array.rows());
    const long long cells = std::min(columns * rows, kMaxArrayCells);
    auto* proxy = new TbDbProxyEntity();
    KvEntityProp(proxy, const_cast<OdDbMInsertBlock*>(&array), target, TbGeVector3d::kZAxis, false, nullptr, false);
    proxy->proxyImp()->setOdOriginalClassName("AcDbMInsertBlock");
    // The cells as the kit draws them: columns along the reference's rotated x axis, rows along its
    // y axis, in the plane of the normal.
    const OdGeMatrix3d ocs = OdGeMatrix3d::planeToWorld(array.normal());
    const OdGeVector3d xAxis
        = ocs.getCsXAxis() * std::cos(array.rotation()) + ocs.getCsYAxis() * std::sin(array.rotation());
    const OdGeVector3d yAxis = array.normal().crossProduct(xAxis);
    const OdGeScale3d scale = array.scaleFactors();
    for (long long cell = 0; cell < cells && !proxy->objectId().isNull(); ++cell) {
        const double row = static_cast<double>(cell / columns);
        const double column = static_cast<double>(cell % columns);
        const OdGeVector3d offset = xAxis * (column * array.columnSpacing()) + yAxis * (row * array.rowSpacing());
        auto* reference = new TbDbBlockReference();
        reference->setPosition(toEngine(array.position() + offset));
        reference->setRotation(array.rotation());
        reference->setScaleFactors(TbGeScale3d(scale.sx, scale.sy, scale.sz));
        reference->setBlockTableRecord(ownBlock);
        reference->setNormal(toEngine(array.normal()));
        reference->setColor(proxy->color(), true);
        reference->setLayer(proxy->layerId(), true);
        reference->setLinetype(proxy->linetypeId(), true);
        reference->setLineWeight(proxy->lineWeight(), true);
        if (proxy->proxyImp()->AddEnt(reference) == Kcad::eOk)
            reference->close();
        else
            delete reference;
    }
    // The change of kind itself is counted with the others of the pass; only cells past the limit are lost.
    if (cells < columns * rows)
        KvConversionReport::Failure(KvLoss::kEntitiesLeftOut,
            KvConversionReport::Name(&array) + ": " + std::to_string(columns * rows - cells) + " of its "
                + std::to_string(columns) + " x " + std::to_string(rows) + " cells left out",
            "more cells than a proxy holds");
    return proxy;
}

OdDbEntityPtr CreatorOdDbBlockReference::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    auto* reference = static_cast<TbDbBlockReference*>(source);
    KvOptDatabase* context = GetOptDatabase();
    auto found = context->m_blockRecordsTb2Od.find(reference->blockTableRecord());
    if (found == context->m_blockRecordsTb2Od.end() || found->second.isNull()) {
        KvConversionReport::Failure(
            KvLoss::kEntitiesLeftOut, KvConversionReport::Name(source) + " left out", "its block was not converted");
        return OdDbEntityPtr();
    }

    OdDbBlockReferencePtr out = OdDbBlockReference::createObject();
    out->setBlockTableRecord(found->second);
    setKitScale(out.get(), kitScale(reference->scaleFactors()), source);
    out->setRotation(reference->rotation());
    out->setNormal(toKit(reference->normal()));
    OdEntityProp(source, out, target, true, true);
    out->setPosition(toKit(reference->position()));

    std::unique_ptr<TbDbObjectIterator> it(reference->attributeIterator());
    if (it == nullptr)
        return out;
    for (it->start(); !it->done(); it->step(false, true)) {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, it->objectId(), TbDb::kForRead, false) != Kcad::eOk || object == nullptr)
            continue;
        if (object->isKindOf(TbDbAttribute::desc())) {
            auto* attribute = static_cast<TbDbAttribute*>(object);
            // The reference joins its block first, so that each attribute joins under its own handle.
            if (!IsAppended() && target != nullptr) {
                context->SetOdHandle(source, out, OdDbObjectId::kNull);
                target->appendOdDbEntity(out);
                SetAppended(true);
            }
            OdDbAttributePtr odAttribute = OdDbAttribute::createObject();
            odAttribute->setDatabaseDefaults(context->GetOdDatabase(), false);
            if (IsAppended())
                context->SetOdHandle(attribute, odAttribute, out->objectId());
            out->appendAttribute(odAttribute);
            CreatorText::ReadTextDataKv2Od(attribute, odAttribute.get(), context);
            // The attribute's own layer, colour and the rest come after the text data.
            OdEntityProp(attribute, odAttribute, nullptr, true, true);
            const KvGetString tag(attribute->tagConst());
            odAttribute->setTag(OdString(tag.c_str(), KvOdStringCodePage::s_cp));
            odAttribute->setInvisible(attribute->isInvisible());
            odAttribute->recordGraphicsModified(false);
        }
        if (object->objectId().isNull())
            delete object;
        else
            object->close();
    }
    return out;
}
