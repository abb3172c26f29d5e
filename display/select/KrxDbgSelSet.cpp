#include "display/select/KrxDbgSelSet.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbFullSubentPath.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbEntity.h"
#include "display/select/CKvSSGet.h"

namespace {

// The three doubles of a point as the service reads them.
struct Xyz {
    explicit Xyz(const TbGePoint3d& p)
        : v { p.x, p.y, p.z }
    {
    }
    double v[3];
};

} // namespace

KrxDbgSelSet::~KrxDbgSelSet()
{
    clear();
}

int KrxDbgSelSet::clearingSelect(
    const char* mode, const void* point1, const void* point2, const resbuf* filter, double pickHalfSize)
{
    clear();
    return handleResult(SSGetImp(mode, point1, point2, filter, m_name, pickHalfSize, true, false), true);
}

int KrxDbgSelSet::windowSelect(const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter)
{
    const Xyz a(first), b(second);
    return clearingSelect("_W", a.v, b.v, filter);
}

int KrxDbgSelSet::crossingSelect(const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter)
{
    const Xyz a(first), b(second);
    return clearingSelect("_C", a.v, b.v, filter);
}

int KrxDbgSelSet::boxSelect(const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter)
{
    const Xyz a(first), b(second);
    return clearingSelect("_B", a.v, b.v, filter);
}

int KrxDbgSelSet::userSelect(const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter, bool highlight)
{
    const Xyz a(first), b(second);
    const char* mode = first.x < second.x ? "_W" : "_C";
    return handleResult(SSGetImp(mode, a.v, b.v, filter, m_name, -1.0, false, highlight), false);
}

int KrxDbgSelSet::pointSelect(const TbGePoint3d& point, const resbuf* filter, double pickHalfSize)
{
    setFlags(false);
    const Xyz a(point);
    return clearingSelect("_POINT", a.v, nullptr, filter, pickHalfSize);
}

int KrxDbgSelSet::userPointSelect(const TbGePoint3d& point, const resbuf* filter, bool highlight)
{
    const Xyz a(point);
    return handleResult(SSGetImp("_POINT", a.v, nullptr, filter, m_name, -1.0, false, highlight), false);
}

int KrxDbgSelSet::polygonSelect(const char* mode, const TbArray<TbGePoint3d>& points, const resbuf* filter)
{
    clear();
    resbuf* chain = ptArrayToResbuf(points);
    if (chain == nullptr) {
        m_lastStatus = kNone;
        return m_lastStatus;
    }
    const int code = SSGetImp(mode, chain, nullptr, filter, m_name, -1.0, true, false);
    Kv::tbutRelRb(chain);
    return handleResult(code, true);
}

int KrxDbgSelSet::crossingPolygonSelect(const TbArray<TbGePoint3d>& points, const resbuf* filter)
{
    return polygonSelect("_CP", points, filter);
}

int KrxDbgSelSet::windowPolygonSelect(const TbArray<TbGePoint3d>& points, const resbuf* filter)
{
    return polygonSelect("_WP", points, filter);
}

int KrxDbgSelSet::fenceSelect(const TbArray<TbGePoint3d>& points, const resbuf* filter)
{
    return polygonSelect("_F", points, filter);
}

int KrxDbgSelSet::lastSelect(const resbuf* filter)
{
    return clearingSelect("_L", nullptr, nullptr, filter);
}

int KrxDbgSelSet::previousSelect(const resbuf* filter)
{
    return clearingSelect("_P", nullptr, nullptr, filter);
}

int KrxDbgSelSet::filterOnlySelect(const resbuf* filter)
{
    return clearingSelect("_X", nullptr, nullptr, filter);
}

int KrxDbgSelSet::allSelect(const resbuf* filter)
{
    return clearingSelect("_A", nullptr, nullptr, filter);
}

int KrxDbgSelSet::SSGetImp(const char* mode, const void* point1, const void* point2, const resbuf* filter,
    long (&name)[2], double pickHalfSize, bool clearName, bool highlight)
{
    if (clearName) {
        name[0] = 0;
        name[1] = 0;
    }
    double first[3] = { 0, 0, 0 };
    double second[3] = { 0, 0, 0 };
    const int code = CKvSSGet::Do(mode, point1, point2, filter, name, &first, &second, pickHalfSize, highlight);
    m_firstPick = TbGePoint3d(first[0], first[1], first[2]);
    m_secondPick = TbGePoint3d(second[0], second[1], second[2]);
    return code;
}

int KrxDbgSelSet::handleResult(int code, bool makeEmptySet)
{
    switch (code) {
    case CKvSSGet::kOk:
        m_lastStatus = kStored;
        break;
    case CKvSSGet::kNothing:
        m_lastStatus = kNone;
        break;
    case CKvSSGet::kNoSet:
        m_lastStatus = kNotSet;
        break;
    case -5005:
        m_lastStatus = kKeyword;
        break;
    default:
        m_lastStatus = kFailed;
        if (makeEmptySet) {
            clear();
            Kv::tbedSSAdd(nullptr, nullptr, m_name);
        }
        break;
    }
    return m_lastStatus;
}

void KrxDbgSelSet::getSelectPoint(TbGePoint3d& first, TbGePoint3d& second) const
{
    first = m_firstPick;
    second = m_secondPick;
}

void KrxDbgSelSet::clear()
{
    if (isInitialized())
        Kv::tbedSSFree(m_name);
    m_name[0] = 0;
    m_name[1] = 0;
}

int KrxDbgSelSet::createEmptySet()
{
    clear();
    m_lastStatus = Kv::tbedSSAdd(nullptr, nullptr, m_name) == CKvSSGet::kOk ? kStored : kNone;
    return m_lastStatus;
}

long KrxDbgSelSet::length() const
{
    long count = 0;
    if (!isInitialized() || Kv::tbedSSLength(m_name, &count) != CKvSSGet::kOk)
        return 0;
    return count;
}

TbDbObjectId KrxDbgSelSet::atItem(int index) const
{
    long entity[2] = { 0, 0 };
    TbDbObjectId id;
    if (isInitialized() && index >= 0 && index < length() && Kv::tbedSSName(m_name, index, entity) == CKvSSGet::kOk)
        KrxDbgUtils::enameToObjId(entity, id);
    return id;
}

void KrxDbgSelSet::asArray(TbArray<TbDbObjectId>& ids) const
{
    const long count = length();
    for (long i = 0; i < count; ++i) {
        long entity[2] = { 0, 0 };
        TbDbObjectId id;
        if (Kv::tbedSSName(m_name, i, entity) == CKvSSGet::kOk && KrxDbgUtils::enameToObjId(entity, id) == 0
            && !id.isNull())
            ids.append(id);
    }
}

int KrxDbgSelSet::add(long* entityName)
{
    return Kv::tbedSSAdd(entityName, m_name, m_name);
}

int KrxDbgSelSet::add(const TbDbObjectId& id)
{
    long entity[2] = { 0, 0 };
    const int converted = KrxDbgUtils::objIdToEname(id, entity);
    return converted != 0 ? converted : add(entity);
}

int KrxDbgSelSet::remove(long* entityName)
{
    return Kv::tbedSSDel(entityName, m_name);
}

int KrxDbgSelSet::remove(const TbDbObjectId& id)
{
    long entity[2] = { 0, 0 };
    const int converted = KrxDbgUtils::objIdToEname(id, entity);
    return converted != 0 ? converted : remove(entity);
}

bool KrxDbgSelSet::member(long*) const
{
    return false;
}

bool KrxDbgSelSet::member(const TbDbObjectId&) const
{
    return false;
}

int KrxDbgSelSet::subEntMarkerAt(long, TbDbObjectId&, int&) const
{
    return 0;
}

void KrxDbgSelSet::getSubEntitys(std::map<TbDbObjectId, TbGeMatrix3d*>&) const
{
}

void KrxDbgSelSet::setSelectSubEntitys(bool)
{
}

void KrxDbgSelSet::getFilterEntity(const TbArray<TbDbObjectId>& ids, const resbuf* filter, TbArray<TbDbObjectId>& out)
{
    CKvSSGet::getFilterEntity(ids, filter, out);
}

void KrxDbgSelSet::highlightEntity(bool on)
{
    KvIdList::stuId* record = nullptr;
    TbArray<TbDbObjectId>* members = nullptr;
    if (CKvSSGet::GetSSData(m_name, record, members) != CKvSSGet::kOk)
        return;
    for (int i = 0; i < members->length(); ++i) {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, (*members)[i], TbDb::kForWrite) != Kcad::eOk || object == nullptr)
            continue;
        if (auto* entity = dynamic_cast<TbDbEntity*>(object)) {
            if (on)
                entity->highlight(TbDbFullSubentPath(), false);
            else
                entity->unhighlight(TbDbFullSubentPath(), false);
        }
        object->close();
    }
}

void KrxDbgSelSet::asAdsName(long* out) const
{
    out[0] = m_name[0];
    out[1] = m_name[1];
}

void KrxDbgSelSet::setFlags(bool prompt)
{
    const char* singleOnly
        = m_singleOnly ? (m_singleOnlyCompanion ? "+L+.:S" : "+.:S") : (m_singleOnlyCompanion ? "" : ":NL");
    m_flags = std::string("_") + (prompt ? ":$" : "") + (m_keywordCallback != nullptr ? ":K" : "") + singleOnly
        + (m_whileSelect ? "" : ":NW") + (m_filterLockedLayers ? ":L" : "");
}

resbuf* ptArrayToResbuf(const TbArray<TbGePoint3d>& points)
{
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (int i = 0; i < points.length(); ++i) {
        resbuf* node = Kv::tbutNewRb(RT3DPOINT);
        if (node == nullptr) {
            Kv::tbutRelRb(head);
            return nullptr;
        }
        node->value.rpoint[0] = points[i].x;
        node->value.rpoint[1] = points[i].y;
        node->value.rpoint[2] = points[i].z;
        *tail = node;
        tail = &node->next;
    }
    return head;
}
