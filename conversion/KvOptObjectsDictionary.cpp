#include "conversion/KvOptObjectsDictionary.h"

#include "conversion/CSetObjectHandle.h"
#include "conversion/KvFileTool.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbDbXrecord.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/runtime/OdError_NotThatKindOfClass.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

constexpr int kReadExtensionDictionaries = 0x10;
constexpr int kReadXrecords = 0x200;

bool isNamed(const char* name, const char* reserved)
{
    return strcasecmp(name, reserved) == 0;
}

// The engine dictionary entry of that name as a dictionary, made when missing (with the kit
// object's handle when one is given). Null when the name holds another kind or cannot be added.
TbDbDictionary* findOrAddDictionary(
    TbDbDictionary* parent, const char* name, const OdDbObject* handleOf, KvOptDatabase* context)
{
    TbDbObject* found = nullptr;
    if (parent->getAt(name, found, TbDb::kForWrite) == Kcad::eOk && found != nullptr) {
        if (found->isKindOf(TbDbDictionary::desc()))
            return static_cast<TbDbDictionary*>(found);
        found->close();
        return nullptr;
    }
    if (parent->has(name))
        return nullptr;
    auto* created = new TbDbDictionary();
    TbDbObjectId id;
    Kcad::ErrorStatus status = Kcad::eOk;
    if (handleOf != nullptr) {
        CSetObjectHandle guard(created, handleOf->getDbHandle(), context->GetTbDatabase(), context);
        status = parent->setAt(name, created, id);
    } else {
        status = parent->setAt(name, created, id);
    }
    if (status != Kcad::eOk) {
        delete created;
        return nullptr;
    }
    return created;
}

// The kit entry of an engine entry's name as class T, made and added under the engine entry's
// handle when missing. OdError_NotThatKindOfClass when the name holds another class.
template <class T>
OdSmartPtr<T> findOrAddKitEntry(OdDbDictionary* parent, const OdString& name, TbDbObject* own, KvOptDatabase* context)
{
    if (parent->has(name))
        return OdSmartPtr<T>(parent->getAt(name, OdDb::kForWrite));
    OdSmartPtr<T> created = T::createObject();
    context->SetOdHandle(own, created, OdDbObjectId::kNull);
    parent->setAt(name, created);
    return created;
}

} // namespace

KvOptObjectsDictionary::KvOptObjectsDictionary(KvOptDatabase* context)
    : m_context(context)
{
}

KvOptObjectsDictionary::~KvOptObjectsDictionary() = default;

bool KvOptObjectsDictionary::IsSystemName(const char* name)
{
    if (name == nullptr)
        return false;
    for (const char* reserved : { KvOptDatabase::groupDict, KvOptDatabase::layoutDict, KvOptDatabase::mlineStyleDict,
             KvOptDatabase::imageDict }) {
        if (isNamed(name, reserved))
            return false;
    }
    return strncasecmp(name, "ACAD_", 5) == 0 || strncasecmp(name, "ACDB_", 5) == 0;
}

bool KvOptObjectsDictionary::Od2Tb()
{
    TbDbDatabase* database = m_context->GetTbDatabase();
    OdDbDatabase* odDatabase = m_context->GetOdDatabase();
    if (database == nullptr || odDatabase == nullptr)
        return false;
    TbDbObjectPointer<TbDbDictionary> own(database->namedObjectsDictionaryId(), TbDb::kForWrite);
    if (own.openStatus() != Kcad::eOk)
        return false;
    OdDbDictionaryPtr oda = OdDbDictionary::cast(odDatabase->getNamedObjectsDictionaryId().openObject());
    if (oda.isNull())
        return true;
    for (OdDbDictionaryIteratorPtr it = oda->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
        const KvOdString name(it->name());
        OdDbDictionaryPtr entry = OdDbDictionary::cast(it->getObject());
        if (entry.isNull())
            continue;
        if (isNamed(name.c_str(), KvOptDatabase::groupDict) || isNamed(name.c_str(), KvOptDatabase::layoutDict)
            || isNamed(name.c_str(), KvOptDatabase::mlineStyleDict)) {
            // Groups, layouts and multiline styles cross in passes of their own.
            continue;
        }
        if (isNamed(name.c_str(), KvOptDatabase::imageDict)) {
            // The image dictionary exists on the engine side with the kit's handle, whether its
            // definitions are read or not.
            TbDbDictionary* images = findOrAddDictionary(own, name.c_str(), entry.get(), m_context);
            if (images != nullptr)
                images->close();
            continue;
        }
        if (IsSystemName(name.c_str()))
            continue;
        TbDbDictionary* user = findOrAddDictionary(own, name.c_str(), nullptr, m_context);
        if (user == nullptr)
            continue;
        Od2TbOpt(user, entry.get(), true);
        user->close();
    }
    return true;
}

bool KvOptObjectsDictionary::Od2TbOpt(TbDbDictionary* own, OdDbDictionary* oda, bool flag)
{
    if (own == nullptr || oda == nullptr)
        return true;
    own->setTreatElementsAsHard(oda->isTreatElementsAsHard());
    own->setMergeStyle(static_cast<TbDb::DuplicateRecordCloning>(oda->mergeStyle()));
    for (OdDbDictionaryIteratorPtr it = oda->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
        const KvOdString name(it->name());
        if (name.empty())
            continue;
        OdDbObjectPtr entry = it->getObject();
        if (entry.isNull())
            continue;
        if (OdDbDictionaryPtr nested = OdDbDictionary::cast(entry); !nested.isNull()) {
            TbDbDictionary* ownNested = findOrAddDictionary(own, name.c_str(), nullptr, m_context);
            if (ownNested == nullptr)
                continue;
            Od2TbOpt(ownNested, nested.get(), flag);
            ownNested->close();
        } else if (OdDbXrecordPtr xrecord = OdDbXrecord::cast(entry); !xrecord.isNull()) {
            if ((m_context->GetReadContent() & kReadXrecords) == 0)
                continue;
            OdResBufPtr chain = xrecord->rbChain(nullptr, nullptr);
            if (chain.isNull())
                continue;
            resbuf* ownChain = Tool::OdResBuf2TbResBuf(chain.get());
            if (ownChain == nullptr)
                continue;
            auto* ownXrecord = new TbDbXrecord();
            ownXrecord->setFromRbChain(*ownChain, nullptr);
            TbDbObjectId id;
            if (own->setAt(name.c_str(), ownXrecord, id) == Kcad::eOk)
                ownXrecord->close();
            else
                delete ownXrecord;
            Kv::tbutRelRb(ownChain);
        }
    }
    return true;
}

bool KvOptObjectsDictionary::Tb2Od()
{
    TbDbDatabase* database = m_context->GetTbDatabase();
    OdDbDatabase* odDatabase = m_context->GetOdDatabase();
    if (database == nullptr || odDatabase == nullptr)
        return false;
    OdDbDictionaryPtr oda = OdDbDictionary::cast(odDatabase->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    if (oda.isNull())
        return true;
    TbDbObjectPointer<TbDbDictionary> own(database->namedObjectsDictionaryId(), TbDb::kForRead);
    if (own.openStatus() != Kcad::eOk)
        return false;
    oda->setTreatElementsAsHard(own->isTreatElementsAsHard());
    oda->setMergeStyle(static_cast<OdDb::DuplicateRecordCloning>(own->mergeStyle()));
    std::unique_ptr<TbDbDictionaryIterator> it(own->newIterator());
    for (; it != nullptr && !it->done(); it->next()) {
        const char* name = it->name();
        TbDbObjectPointer<TbDbDictionary> entry(it->objectId(), TbDb::kForRead);
        if (entry.openStatus() != Kcad::eOk || name == nullptr)
            continue;
        if (isNamed(name, KvOptDatabase::groupDict) || isNamed(name, KvOptDatabase::layoutDict)
            || isNamed(name, KvOptDatabase::mlineStyleDict) || IsSystemName(name))
            continue;
        const OdString odName(name, KvOdStringCodePage::s_cp);
        try {
            OdDbDictionaryPtr target = findOrAddKitEntry<OdDbDictionary>(oda, odName, entry, m_context);
            if (!isNamed(name, KvOptDatabase::imageDict))
                Tb2OdOpt(entry, target.get(), true);
        } catch (const OdError_NotThatKindOfClass& error) {
            KvT::BugEx("Tb2Od: %s %s", name, KvOdString(error.description()).c_str());
        }
    }
    return true;
}

bool KvOptObjectsDictionary::Tb2OdOpt(TbDbDictionary* own, OdDbDictionary* oda, bool flag)
{
    if (own == nullptr || oda == nullptr)
        return true;
    oda->setTreatElementsAsHard(own->isTreatElementsAsHard());
    oda->setMergeStyle(static_cast<OdDb::DuplicateRecordCloning>(own->mergeStyle()));
    std::unique_ptr<TbDbDictionaryIterator> it(own->newIterator());
    for (; it != nullptr && !it->done(); it->next()) {
        const char* name = it->name();
        TbDbObject* entry = nullptr;
        if (name == nullptr || it->getObject(entry, TbDb::kForRead) != Kcad::eOk || entry == nullptr)
            continue;
        const OdString odName(name, KvOdStringCodePage::s_cp);
        try {
            if (entry->isKindOf(TbDbDictionary::desc())) {
                OdDbDictionaryPtr target = findOrAddKitEntry<OdDbDictionary>(oda, odName, entry, m_context);
                Tb2OdOpt(static_cast<TbDbDictionary*>(entry), target.get(), flag);
            } else if (entry->isKindOf(TbDbXrecord::desc())) {
                resbuf* chain = nullptr;
                if (static_cast<TbDbXrecord*>(entry)->rbChain(&chain, nullptr) == 0) {
                    OdResBufPtr odChain = Tool::TbResBuf2OdResBuf(chain);
                    Kv::tbutRelRb(chain);
                    OdDbXrecordPtr target = findOrAddKitEntry<OdDbXrecord>(oda, odName, entry, m_context);
                    target->setFromRbChain(odChain.get(), nullptr);
                }
            }
        } catch (const OdError_NotThatKindOfClass& error) {
            // The kit dictionary holds the name under another class: that entry stays as it is.
            KvT::BugEx("Tb2OdOpt: %s %s", name, KvOdString(error.description()).c_str());
        }
        entry->close();
    }
    return true;
}

bool KvOptObjectsDictionary::Od2Tb_Object(KvOptDatabase* context, OdDbObject* oda, TbDbObject* own, bool force)
{
    if (context == nullptr || oda == nullptr || own == nullptr)
        return true;
    if (!force && (context->GetReadContent() & kReadExtensionDictionaries) == 0)
        return true;
    OdDbDictionaryPtr extension = OdDbDictionary::cast(oda->extensionDictionary().openObject());
    if (extension.isNull())
        return true;
    for (OdDbDictionaryIteratorPtr it = extension->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
        OdDbObjectPtr entry = it->getObject();
        if (entry.isNull() || !OdDbSortentsTable::cast(entry).isNull())
            continue;
        if (own->extensionDictionary().isNull() && own->createExtensionDictionary() != Kcad::eOk)
            return true;
        TbDbObjectPointer<TbDbDictionary> ownExtension(own->extensionDictionary(), TbDb::kForWrite);
        if (ownExtension.openStatus() == Kcad::eOk) {
            KvOptObjectsDictionary pass(context);
            pass.Od2TbOpt(ownExtension, extension.get(), false);
        }
        break;
    }
    return true;
}

bool KvOptObjectsDictionary::Tb2Od_Object(KvOptDatabase* context, TbDbObject* own, OdDbObject* oda)
{
    if (context == nullptr || oda == nullptr || own == nullptr || own->extensionDictionary().isNull())
        return true;
    TbDbObjectPointer<TbDbDictionary> ownExtension(own->extensionDictionary(), TbDb::kForRead);
    if (ownExtension.openStatus() != Kcad::eOk)
        return true;
    if (oda->extensionDictionary().isNull())
        oda->createExtensionDictionary();
    OdDbDictionaryPtr extension = OdDbDictionary::cast(oda->extensionDictionary().openObject(OdDb::kForWrite));
    if (!extension.isNull()) {
        KvOptObjectsDictionary pass(context);
        pass.Tb2OdOpt(ownExtension, extension.get(), false);
    }
    return true;
}
