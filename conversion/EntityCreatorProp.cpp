/*
 * Carries colours and the properties entities share between engine and kit, in both directions.
 * The two Tool functions convert colours; OdEntityProp writes an engine entity's properties to a
 * kit entity, KvEntityProp reads them the other way, and both look up layers and linetypes in the
 * maps of the context bound by Init. Either may append its target to the record and then sets the
 * appended flag, so a caller has to check that flag before appending. Extended data the kit
 * refuses costs that data and a line in the report, not the entity.
 */
#include "conversion/CSetObjectHandle.h"
#include "conversion/CreatorKvCustomEntity.h"
#include "conversion/DrawingExport.h"
#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvFileTool.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptObjectsDictionary.h"
#include "database/core/KvColorIndex.h"
#include "database/core/KvTbut.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/resbuf.h"
#include "database/curves/TbDbHatch.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbText.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/text/TbDbMText.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/runtime/OdError.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The text of a 1001 node as the kit's application name, in the code page the chain crosses in.
OdString applicationName(const resbuf* node)
{
    // A node without text gives an empty name, which OdEntityProp skips instead of registering.
    return OdString(node->value.rstring != nullptr ? node->value.rstring : "", KvOdStringCodePage::s_cp);
}

// The kit's text of the application name a converter asks the extended data of, valid until the
// next call. An ASCII name is the same in every code page: the one asked for last is kept rather
// than made for every entity.
const OdString& applicationNamed(const char* name)
{
    // One cached pair per thread, so the returned reference cannot be changed by a conversion on
    // another thread.
    thread_local std::string lastName;
    thread_local OdString lastText;
    const size_t length = std::strlen(name);
    // An empty lastName means that nothing is cached, so an empty name is converted each time.
    if (!lastName.empty() && length == lastName.size() && std::memcmp(name, lastName.data(), length) == 0)
        return lastText;
    lastText = OdString(name);
    // A name with a byte of 0x80 or above depends on the code page in force, so its text is not
    // reused for the next call.
    if (std::all_of(name, name + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        lastName.assign(name, length);
    else
        lastName.clear();
    return lastText;
}

} // namespace

TbCmColor Tool::OdCmColor2AcCmColor(const OdCmColor& colour)
{
    TbCmColor out;
    // The top byte holds the colour method and the lower three red, green and blue. Method 3 is
    // explicit RGB: (255, 128, 0) becomes 0x03FF8000.
    out.value = (3u << 24) | (uint32_t(colour.red()) << 16) | (uint32_t(colour.green()) << 8) | colour.blue();
    out.alpha = 255;
    // Replaces the method byte alone and keeps the RGB below it: 0x03FF8000 set to method 1
    // becomes 0x01FF8000.
    auto setMethod = [&](uint32_t method) { out.value = (out.value & 0x00FFFFFFu) | (method << 24); };
    switch (colour.colorMethod()) {
    case OdCmEntityColor::kByLayer:
        setMethod(1);
        break;
    case OdCmEntityColor::kByBlock:
        setMethod(2);
        break;
    case OdCmEntityColor::kByACI:
        out.setColorIndex(colour.colorIndex());
        break;
    case OdCmEntityColor::kForeground:
        setMethod(6);
        break;
    case OdCmEntityColor::kNone:
        setMethod(9);
        break;
    case OdCmEntityColor::kByColor:
        // The flag keeps the colour out of the palette lookup in AcCmColor2OdCmColor when it is
        // written back.
        out.trueColor = true;
        break;
    // Other methods stay explicit RGB without the true colour flag, so writing them back tries the
    // palette first.
    default:
        break;
    }
    return out;
}

OdCmColor Tool::AcCmColor2OdCmColor(const TbCmColor& colour)
{
    const uint8_t red = static_cast<uint8_t>(colour.value >> 16);
    const uint8_t green = static_cast<uint8_t>(colour.value >> 8);
    const uint8_t blue = static_cast<uint8_t>(colour.value);
    OdCmColor out;
    // The method byte decides, with the same numbers OdCmColor2AcCmColor stores.
    switch (colour.value >> 24) {
    case 1:
        out.setColorMethod(OdCmEntityColor::kByLayer);
        break;
    case 2:
        out.setColorMethod(OdCmEntityColor::kByBlock);
        break;
    // The lookup takes red in the lowest byte, the reverse of the stored order: 0x03FF0000 is
    // asked for as 0x0000FF. A negative index, whether from the true colour flag or from the
    // lookup, leads to plain RGB.
    case 3: {
        // A true colour stays one; another explicit colour is the palette index of its RGB.
        const int index
            = colour.trueColor ? -1 : Kv::tbedRGB2Index((unsigned(blue) << 16) | (unsigned(green) << 8) | red, false);
        if (index >= 0)
            out.setColorIndex(static_cast<uint16_t>(index));
        else
            out.setRGB(red, green, blue);
        break;
    }
    case 4:
        out.setColorIndex(colour.colorIndex());
        break;
    case 6:
        out.setColorMethod(OdCmEntityColor::kForeground);
        break;
    case 9:
        out.setColorMethod(OdCmEntityColor::kNone);
        break;
    default:
        out.setRGB(red, green, blue);
        break;
    }
    return out;
}

void EntityCreator::OdEntityProp(
    TbDbEntity* source, OdDbEntity* target, OdDbBlockTableRecord* targetRecord, bool copyXData, bool copyExtension)
{
    if (source == nullptr || target == nullptr || m_pOptDatabase == nullptr)
        return;
    KvOptDatabase* context = m_pOptDatabase;
    target->setColor(Tool::AcCmColor2OdCmColor(source->color()), true);
    auto linetype = context->m_linetypesTb2Od.find(source->linetypeId());
    // A linetype that is unmapped, or mapped to a null id, leaves the target's own in place; the
    // layer below is treated alike.
    if (linetype != context->m_linetypesTb2Od.end() && !linetype->second.isNull())
        target->setLinetype(linetype->second, true);
    auto layer = context->m_layersTb2Od.find(source->layerId());
    if (layer != context->m_layersTb2Od.end() && !layer->second.isNull())
        target->setLayer(layer->second, true, false);
    // The kit refuses a scale of 0 or below and a weight that is no standard one: the value keeps
    // the kit's default instead of losing the entity.
    try {
        target->setLinetypeScale(source->linetypeScale(), true);
    } catch (const OdError&) {
        KvConversionReport::Caught("entity property",
            KvConversionReport::Name(source) + ": linetype scale " + std::to_string(source->linetypeScale())
                + " refused, the kit's default kept");
    }
    // Each setter has its own try, so a refused scale of 0 does not keep the visibility and the
    // weight from being copied.
    try {
        target->setVisibility(static_cast<OdDb::Visibility>(source->visibility() == TbDb::kInvisible ? 1 : 0), true);
    } catch (const OdError&) {
        KvConversionReport::Caught(
            "entity property", KvConversionReport::Name(source) + ": visibility refused, the kit's default kept");
    }
    try {
        target->setLineWeight(static_cast<OdDb::LineWeight>(source->lineWeight()), true);
    } catch (const OdError&) {
        KvConversionReport::Caught("entity property",
            KvConversionReport::Name(source) + ": lineweight " + std::to_string(int(source->lineWeight()))
                + " refused, the kit's default kept");
    }

    if (copyXData) {
        // A null application name asks for the data of every application. The chain belongs to
        // this method and is released after the try block, so a refusal by the kit does not leak
        // it.
        resbuf* chain = source->xData(nullptr);
        if (chain != nullptr) {
            try {
                OdResBufPtr odChain = Tool::TbResBuf2OdResBuf(chain);
                if (!odChain.isNull()) {
                    OdDbDatabase* odDatabase = context->GetOdDatabase();
                    // A 1001 node opens the section of one application. The names are registered
                    // before setXData, because extended data may only refer to applications the
                    // database knows.
                    for (const resbuf* node = chain; node != nullptr; node = node->next) {
                        if (node->restype != 1001)
                            continue;
                        const OdString name = applicationName(node);
                        if (!name.isEmpty() && odDatabase != nullptr)
                            odDatabase->newRegApp(name);
                    }
                    target->setXData(odChain.get());
                }
            } catch (const OdError&) {
                KvConversionReport::Caught(
                    "extended data", KvConversionReport::Name(source) + ": extended data refused, left out");
            }
            Kv::tbutRelRb(chain);
        }
    }

    // If the dictionary is missing or does not open, nothing is appended here and the flag stays
    // as it was, which leaves the append to the caller.
    if (copyExtension && targetRecord != nullptr && !source->extensionDictionary().isNull()) {
        TbDbObjectPointer<TbDbDictionary> extension(source->extensionDictionary(), TbDb::kForRead);
        if (extension.openStatus() == Kcad::eOk) {
            // The target gets its handle and joins the record first, since only an entity that is
            // in a database can own an extension dictionary.
            context->SetOdHandle(source, target, OdDbObjectId::kNull);
            targetRecord->appendOdDbEntity(target);
            m_bAppended = true;
            // Creating one only when there is none keeps a dictionary the target already has.
            if (target->extensionDictionary().isNull())
                target->createExtensionDictionary();
            OdDbDictionaryPtr odExtension
                = OdDbDictionary::cast(target->extensionDictionary().openObject(OdDb::kForWrite));
            if (!odExtension.isNull())
                KvOptObjectsDictionary(context).Tb2OdOpt(extension, odExtension.get(), false);
        }
    }
}

void EntityCreator::KvEntityProp(TbDbEntity* target, OdDbEntity* source, TbDbBlockTableRecord* targetRecord,
    TbGeVector3d normal, bool copyExtension, const char* appName, bool copyAllXData)
{
    if (source == nullptr || target == nullptr || m_pOptDatabase == nullptr)
        return;
    KvOptDatabase* context = m_pOptDatabase;
    auto layer = context->m_layersOd2Tb.find(source->layerId());
    // A null id stands for unmapped; a map entry that itself holds a null id falls back to the
    // saved layer in the same way.
    TbDbObjectId layerId = layer != context->m_layersOd2Tb.end() ? layer->second : TbDbObjectId::kNull;
    auto linetype = context->m_linetypesOd2Tb.find(source->linetypeId());
    TbDbObjectId linetypeId = linetype != context->m_linetypesOd2Tb.end() ? linetype->second : TbDbObjectId::kNull;
    const TbCmColor colour = Tool::OdCmColor2AcCmColor(source->color());
    const TbDb::Visibility visibility = source->visibility() == OdDb::kInvisible ? TbDb::kInvisible : TbDb::kVisible;
    const TbDb::LineWeight weight = static_cast<TbDb::LineWeight>(source->lineWeight());
    const double scale = source->linetypeScale();

    target->setLayer(layerId.isNull() ? context->GetSavedLayer() : layerId, true);
    target->setLinetype(linetypeId.isNull() ? context->GetSavedLinetype() : linetypeId, true);
    target->setColor(colour, true);
    target->setVisibility(visibility, true);
    target->setLineWeight(weight, true);
    target->setLinetypeScale(scale, true);
    target->setNormal(normal);

    if (targetRecord != nullptr) {
        // The guard is alive until the end of this block and so spans the append, during which the
        // target has to take the source's handle.
        CSetObjectHandle guard(target, source->getDbHandle(), context->GetTbDatabase(), context);
        targetRecord->appendAcDbEntity(target);
        m_bAppended = true;
    }

    // Asking for everything wins over appName, which is then ignored. With neither of them and a
    // null appName, no extended data is read at all.
    if (copyAllXData || (context->GetReadContent() & Kcad::kReadEntityXData) != 0) {
        OdResBufPtr odChain;
        try {
            odChain = source->xData();
        } catch (const OdError&) {
            KvConversionReport::Caught(
                "extended data", KvConversionReport::Name(source) + ": extended data unreadable, left out");
            odChain = nullptr;
        }
        if (!odChain.isNull()) {
            // The filter's result replaces the converted chain: it is what is set and released,
            // and it may be null when nothing is left to set.
            resbuf* chain = CreatorKvCustomEntity::RemoveCustomEntityData(Tool::OdResBuf2TbResBuf(odChain.get()));
            if (chain != nullptr) {
                target->setXData(chain);
                // The chain is released here after setXData, so the target must not be handed one
                // that is used again later.
                Kv::tbutRelRb(chain);
            }
        }
    } else if (appName != nullptr) {
        OdResBufPtr odChain;
        try {
            // The cached name is used within this call only, as the next applicationNamed call may
            // change it.
            odChain = source->xData(applicationNamed(appName));
        } catch (const OdError&) {
            KvConversionReport::Caught(
                "extended data", KvConversionReport::Name(source) + ": extended data unreadable, left out");
            odChain = nullptr;
        }
        if (!odChain.isNull()) {
            resbuf* chain = Tool::OdResBuf2TbResBuf(odChain.get());
            if (chain != nullptr) {
                target->setXData(chain);
                Kv::tbutRelRb(chain);
            }
        }
    }

    // This comes after the append above, because the target must already be in its record to take
    // a dictionary. Without a record the dictionary is skipped, even if copyExtension is set.
    if (targetRecord != nullptr
        && (copyExtension || (context->GetReadContent() & Kcad::kReadExtensionDictionaries) != 0))
        KvOptObjectsDictionary::Od2Tb_Object(context, source, target, true);

    // What the drawing pre-pass drew for the source becomes the target's display data; texts and
    // hatches keep it in the compact 2D form.
    ODDRAWING_EXPORT::DrawingExport* exporter = context->GetDrawingExport();
    // Testing first avoids giving the target an empty list.
    if (exporter != nullptr && exporter->hasEntityGLExchangeData(source)) {
        auto* list = new KvODDrawingList();
        // The records are moved, not copied: a second conversion of the same source finds none and
        // leaves its target without them.
        exporter->releaseEntityGLExchangeData(source, *list);
        // The list is handed over to the target and not deleted here.
        target->internalSetOpenGLData(list);
        // The exact class is compared, so an entity of a class derived from one of these three
        // keeps the full form.
        const TbRxClass* type = target->isA();
        if (type == TbDbText::desc() || type == TbDbMText::desc() || type == TbDbHatch::desc())
            target->convertToSimplifyData2d();
    }
}
