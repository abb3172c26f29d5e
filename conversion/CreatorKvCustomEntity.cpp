#include "conversion/CreatorKvCustomEntity.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvDrawCustomEntityFiler.h"
#include "conversion/KvFileTool.h"
#include "conversion/KvGeConvert.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/ProtocolExtension.h"
#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbRxClass.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbCustomEntity.h"
#include "foundation/KvStringA.h"
#include "foundation/KvT.h"
#include "geometry/facade/KvExtents.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/runtime/OdRxClass.h"

#include <cctype>
#include <cstring>
#include <list>


namespace {

const char kDataAppName[] = "VADAZARO_DEZODI_ROZOVA_VEZI";
const char kClassAppName[] = "DIZODADA_CUSTOM_ENTITY_CLASSNAME";
// Data items per application group.
constexpr int kItemsPerGroup = 30;
// Binary chunks of the filer and their code in extended data.
constexpr int kChunkCode = 310;
constexpr int kXDataChunkCode = 1004;

KvStringA groupName(int group)
{
    KvStringA name(kDataAppName);
    if (group > 0)
        name.Format("%s%d", kDataAppName, group);
    return name;
}

// Whether a group name is the data application's, plain or numbered.
bool isDataGroup(const char* name)
{
    const size_t base = std::strlen(kDataAppName);
    if (name == nullptr || std::strncmp(name, kDataAppName, base) != 0)
        return false;
    for (const char* c = name + base; *c != 0; ++c) {
        if (std::isdigit(static_cast<unsigned char>(*c)) == 0)
            return false;
    }
    return true;
}

OdResBufPtr textNode(int code, const char* text)
{
    OdResBufPtr node = OdResBuf::newRb(code);
    node->setString(OdString(text, KvOdStringCodePage::s_cp));
    return node;
}

// The group of one application, or null when there is none or the kit refuses to answer; a refusal
// is reported when asked (a probe for the next numbered group is not: its absence ends the data).
OdResBufPtr groupOf(OdDbEntity* entity, const char* name, bool report, const OdString* application = nullptr)
{
    try {
        if (application != nullptr)
            return entity->xData(*application);
        return entity->xData(OdString(name, KvOdStringCodePage::s_cp));
    } catch (...) {
        if (report) {
            KvConversionReport::Caught(
                "custom entity data", KvConversionReport::Name(entity) + ": extended data \"" + name + "\" unreadable");
        }
        return OdResBufPtr();
    }
}

// Appends the engine conversion of the items after a group's name to the chain.
void appendItems(const OdResBufPtr& group, resbuf*& first, resbuf*& last)
{
    if (group.isNull())
        return;
    resbuf* items = Tool::OdResBuf2TbResBuf(group->next().get());
    if (items == nullptr)
        return;
    if (first == nullptr)
        first = items;
    else
        last->next = items;
    for (last = items; last->next != nullptr; last = last->next) { }
}

} // namespace

void CreatorKvCustomEntity::SetProtocolExtension(ProtocolExtension* extension)
{
    m_pCustomProtocolExtension = extension;
    EntityCreator::SetProtocolExtension(extension);
}

OdDbEntityPtr CreatorKvCustomEntity::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    if (source == nullptr || source->isA() == nullptr || source->isA()->IsSystemEntity())
        return OdDbEntityPtr();
    const std::list<TbDbObjectId>* preview = source->getPreViewEntity();
    KvOptDatabase* context = GetOptDatabase();
    if (preview == nullptr || preview->empty() || context == nullptr)
        return OdDbEntityPtr();
    ProtocolExtension* registry = m_pCustomProtocolExtension;

    KvExtents box;
    OdDbBlockTableRecordPtr block = NewAnonymousBlock();
    // Preview entities of classes that are not built in are not written; their extents count.
    WriteEntitiesToBlock(*preview, block, registry, true, box);
    OdDbBlockReferencePtr reference = InsertAnonymousBlock(source, block, box, target);

    // The fields, with ids as handle texts and binary chunks under the extended-data code.
    KvDrawCustomEntityFiler filer;
    source->dwgOut(&filer);
    filer.RelpaceIdToHandle();
    resbuf* items = filer.GetData();
    for (resbuf* node = items; node != nullptr; node = node->next) {
        if (node->restype == kChunkCode)
            node->restype = kXDataChunkCode;
        if (node->restype < 1000 || node->restype > 1071) {
            // Extended data holds nothing else: the entity is kept as its preview alone.
            KvConversionReport::Failure("custom entity data",
                KvConversionReport::Name(source) + ": its data is not written, only its preview",
                "a value of group code " + std::to_string(int(node->restype)) + " has no place in extended data");
            return reference;
        }
    }

    context->RegDefaultCustomEntityAppName();
    OdResBufPtr classPart = textNode(1001, kClassAppName);
    OdResBufPtr last = classPart->setNext(textNode(1000, source->isA()->name().c_str()));
    resbuf* cursor = items;
    for (int group = 0;; ++group) {
        const KvStringA name = groupName(group);
        if (group > 0)
            context->RegCustomEntityAppName(name);
        OdResBufPtr head = textNode(1001, name.c_str());
        last = last->setNext(head);
        OdResBufPtr converted = Tool::TbResBuf2OdResBufEx(cursor, kItemsPerGroup);
        if (!converted.isNull()) {
            last->setNext(converted);
            last = converted->last();
        }
        if (cursor == nullptr)
            break;
    }
    reference->setXData(classPart.get());
    return reference;
}

TbDbEntity* CreatorKvCustomEntity::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    if (source == nullptr || target == nullptr || source->isA() == nullptr
        || !source->isA()->isDerivedFrom(OdDbBlockReference::desc()))
        return nullptr;
    KvOptDatabase* context = GetOptDatabase();
    if (context == nullptr)
        return nullptr;
    // The class part names the class; the data group may be absent (an entity of no items).
    // The names are ASCII: the same in every code page, made once.
    static const OdString dataApplication(kDataAppName);
    static const OdString classApplication(kClassAppName);
    OdResBufPtr data = groupOf(source, kDataAppName, true, &dataApplication);
    OdResBufPtr classPart = groupOf(source, kClassAppName, true, &classApplication);
    if (classPart.isNull())
        return nullptr;
    OdResBufPtr nameNode = classPart->next();
    if (nameNode.isNull() || nameNode->restype() != 1000)
        return nullptr;
    const KvOdString className(nameNode->getString());

    // Only classes of custom entities are made from a file's data: no built-in class, and nothing
    // that is no custom entity.
    TbRxClass* rxClass = Kv::ClassDictionaryAt(KvStringA(className.c_str()));
    if (rxClass == nullptr || rxClass->IsSystemEntity()
        || !Kv::ClassDictionaryIsKindOf(TbDbCustomEntity::desc(), rxClass))
        return nullptr;
    TbRxObject* made = rxClass->create();
    if (made == nullptr)
        return nullptr;
    if (!made->isKindOf(TbDbCustomEntity::desc())) {
        delete made;
        return nullptr;
    }
    auto* entity = static_cast<TbDbEntity*>(made);

    resbuf* chain = nullptr;
    resbuf* last = nullptr;
    appendItems(data, chain, last);
    for (int group = 1; !data.isNull(); ++group) {
        OdResBufPtr numbered = groupOf(source, groupName(group).c_str(), false);
        if (numbered.isNull())
            break;
        appendItems(numbered, chain, last);
    }
    for (resbuf* node = chain; node != nullptr; node = node->next) {
        if (node->restype == kXDataChunkCode)
            node->restype = kChunkCode;
    }

    // The fields first: data the entity cannot read leaves the reference an ordinary one.
    KvDrawCustomEntityFiler filer;
    filer.SetData(chain);
    filer.RelpaceHandleToId(context->GetTbDatabase(), nullptr);
    if (entity->dwgIn(&filer) != Kcad::eOk) {
        delete entity;
        return nullptr;
    }

    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(source);
    const TbGeVector3d normal = KvGeConvert::toEngine(reference->normal());
    entity->setNormal(normal);
    KvEntityProp(entity, source, target, normal, false, nullptr, false);

    auto preview = context->m_blockRecordsOd2Tb.find(reference->blockTableRecord());
    if (preview != context->m_blockRecordsOd2Tb.end() && !preview->second.isNull())
        context->AddEraseObject(preview->second);
    return entity;
}

resbuf* CreatorKvCustomEntity::RemoveCustomEntityData(resbuf* chain)
{
    resbuf anchor {};
    anchor.next = chain;
    resbuf* previous = &anchor;
    while (previous->next != nullptr) {
        resbuf* node = previous->next;
        const bool custom = node->restype == 1001
            && (isDataGroup(node->value.rstring)
                || (node->value.rstring != nullptr && std::strcmp(node->value.rstring, kClassAppName) == 0));
        if (!custom) {
            previous = node;
            continue;
        }
        // The group runs to the next application name or the end.
        resbuf* end = node;
        while (end->next != nullptr && end->next->restype != 1001)
            end = end->next;
        previous->next = end->next;
        end->next = nullptr;
        Kv::tbutRelRb(node);
    }
    return anchor.next;
}
