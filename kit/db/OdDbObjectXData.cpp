// Extended data of database objects.
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbObjectExt.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <algorithm>

namespace {

// The current name of a group's application (its record may have been renamed).
OdString groupName(const OdDbObjectExt::XDataGroup& group)
{
    if (group.regApp != nullptr && group.regApp->object != nullptr) {
        OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::cast(group.regApp->object);
        if (!record.isNull())
            return record->getName();
    }
    return group.appName;
}

// An unlinked copy of one node.
OdResBufPtr copyNode(const OdResBuf* node)
{
    OdResBufPtr copy = OdResBuf::newRb(node->restype());
    copy->copyFrom(node);
    return copy;
}

// Appends the group (1001 item and its items) to the chain ending at tail; answers the new tail.
OdResBufPtr appendGroup(const OdDbObjectExt::XDataGroup& group, OdResBufPtr& head, OdResBufPtr tail)
{
    OdResBufPtr app = OdResBuf::newRb(1001);
    app->setString(groupName(group));
    if (tail.isNull())
        head = app;
    else
        tail->setNext(app);
    tail = app;
    for (const OdResBufPtr& item : group.items)
        tail = tail->setNext(copyNode(item));
    return tail;
}

} // namespace

OdResBufPtr OdDbObject::xData(const OdString& regappName) const
{
    if (!m_ext)
        return OdResBufPtr();
    OdResBufPtr head;
    OdResBufPtr tail;
    for (const auto& group : m_ext->xdata) {
        if (regappName.isEmpty() || OdDbSymUtil::namesEqual(groupName(group), regappName))
            tail = appendGroup(group, head, tail);
    }
    return head;
}

OdArray<OdString> OdDbObject::xDataApplications() const
{
    OdArray<OdString> names;
    if (m_ext)
        for (const auto& group : m_ext->xdata)
            names.append(groupName(group));
    return names;
}

void OdDbObject::setXData(const OdResBuf* xdata)
{
    if (xdata == nullptr)
        return;
    OdDbDatabase* db = database();
    // Application names are checked against the registered applications of the object's database.
    // An object not yet in a database (a new entity or attribute about to be appended) keeps its
    // groups by name, as does an object of a file being read.
    const bool checkNames = db != nullptr && !db->isDatabaseLoading();

    // Splits the chain into groups and checks them all before anything changes.
    struct NewGroup {
        OdString name;
        OdDbStub* regApp = nullptr;
        std::vector<OdResBufPtr> items;
    };
    std::vector<NewGroup> groups;
    OdDbRegAppTablePtr regApps;
    if (db != nullptr && db->getRegAppTableId().isResident())
        regApps = OdDbRegAppTable::cast(db->getRegAppTableId().openObject().get());
    for (const OdResBuf* node = xdata; node != nullptr; node = node->next().get()) {
        const int code = node->restype();
        if (code == 1001) {
            NewGroup group;
            group.name = node->getString();
            if (group.name.isEmpty())
                throw OdError(eBadDxfSequence);
            const OdDbObjectId appId = regApps.isNull() ? OdDbObjectId() : regApps->getAt(group.name);
            if (appId.isNull() && checkNames)
                throw OdError(eRegappIdNotFound);
            group.regApp = appId;
            groups.push_back(std::move(group));
            continue;
        }
        if (groups.empty() || code < 1000 || code > 1071)
            throw OdError(eBadDxfSequence);
        groups.back().items.push_back(copyNode(node));
    }

    auto& stored = ext().xdata;
    for (NewGroup& group : groups) {
        auto same = std::find_if(stored.begin(), stored.end(), [&](const OdDbObjectExt::XDataGroup& g) {
            return (group.regApp != nullptr && g.regApp == group.regApp)
                || OdDbSymUtil::namesEqual(groupName(g), group.name);
        });
        if (group.items.empty()) {
            if (same != stored.end())
                stored.erase(same);
            continue;
        }
        if (same == stored.end())
            same = stored.insert(stored.end(), OdDbObjectExt::XDataGroup());
        same->regApp = group.regApp;
        same->appName = group.name;
        same->items = std::move(group.items);
    }
}
