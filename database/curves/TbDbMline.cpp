#include "database/curves/TbDbMline.h"

#include "database/core/KvArx.h"
#include "database/core/KvIdList.h"
#include "database/core/KvIdListDirectWriteObject.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbProxyEntity.h"

TB_DEFINE_MEMBERS(TbDbMline)

namespace {

// Bounds of a record read from outside: a style has far fewer elements, and an element far fewer
// parameters, than these.
constexpr int kMaxSegments = 1024;
constexpr int kMaxParameters = 65535;

bool liveObject(const TbDbObjectId& id)
{
    return !id.isNull() && id.isValid() && KvIdList::IdToObject(id) != nullptr;
}

Kcad::ErrorStatus writeValues(TbDbDwgFiler* filer, const TbArray<double>& values)
{
    Kcad::ErrorStatus status = filer->writeInt(values.length());
    for (int i = 0; status == Kcad::eOk && i < values.length(); ++i)
        status = filer->writeReal(values[i]);
    return status;
}

Kcad::ErrorStatus readValues(TbDbDwgFiler* filer, TbArray<double>& values)
{
    int count = 0;
    Kcad::ErrorStatus status = filer->readInt(&count);
    if (status != Kcad::eOk)
        return status;
    if (count < 0 || count > kMaxParameters)
        return Kcad::eBadStoredData;
    for (int i = 0; i < count; ++i) {
        double value = 0.0;
        if ((status = filer->readReal(&value)) != Kcad::eOk)
            return status;
        values.append(value);
    }
    return Kcad::eOk;
}

// Opens the proxy for read; null when there is none or the object is of another class.
TbDbProxyEntity* openProxy(const TbDbObjectId& id)
{
    if (id.isNull())
        return nullptr;
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk || object == nullptr)
        return nullptr;
    if (!object->isKindOf(TbDbProxyEntity::desc())) {
        object->close();
        return nullptr;
    }
    return static_cast<TbDbProxyEntity*>(object);
}

} // namespace

TbRxObject* makeTbDbMline()
{
    return new TbDbMline();
}

TbDbMlineImp::TbDbMlineImp(TbDbMline* mline)
    : TbDbEntityImp(mline)
{
}

TbDbMlineImp::~TbDbMlineImp() = default;

Kcad::ErrorStatus TbDbMlineImp::getParametersAt(int i, const TbArray<TbMLSegment>*& out) const
{
    if (!validIndex(i))
        return Kcad::eInvalidInput;
    out = &m_vertices[static_cast<size_t>(i)]->segments;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMlineImp::setParametersAtEx(int i, const TbArray<TbMLSegment>& in)
{
    if (!validIndex(i))
        return Kcad::eInvalidInput;
    m_vertices[static_cast<size_t>(i)]->segments.append(in);
    return Kcad::eOk;
}

TbDbObjectId TbDbMlineImp::CreateProxyEntity()
{
    const TbDbObjectId self = objectId();
    if (self.isNull())
        return TbDbObjectId::kNull;
    if (liveObject(m_proxy))
        return m_proxy;
    TbDbDatabase* db = database();
    if (db == nullptr)
        return TbDbObjectId::kNull;
    auto* proxy = new TbDbProxyEntity();
    if (db->addTbDbObject(m_proxy, proxy) != Kcad::eOk) {
        m_proxy.setNull();
        delete proxy;
        return TbDbObjectId::kNull;
    }
    proxy->setOwnerId(self, db);
    proxy->close();
    return m_proxy;
}

TbDbMline::TbDbMline()
    : TbDbEntity(new TbDbMlineImp(this))
{
}

TbDbMline::~TbDbMline() = default;

TbDbMlineImp* TbDbMline::mlineImp() const
{
    return static_cast<TbDbMlineImp*>(m_pImp);
}

Kcad::ErrorStatus TbDbMline::setStyle(const TbDbObjectId& style)
{
    assertWriteEnabled();
    mlineImp()->m_style = style;
    return Kcad::eOk;
}

TbDbObjectId TbDbMline::style() const
{
    assertReadEnabled();
    return mlineImp()->m_style;
}

Kcad::ErrorStatus TbDbMline::setJustification(signed char justification)
{
    assertWriteEnabled();
    mlineImp()->m_justification = justification;
    return Kcad::eOk;
}

signed char TbDbMline::justification() const
{
    assertReadEnabled();
    return mlineImp()->m_justification;
}

Kcad::ErrorStatus TbDbMline::setScale(double scale)
{
    assertWriteEnabled();
    mlineImp()->m_scale = static_cast<float>(scale);
    return Kcad::eOk;
}

double TbDbMline::scale() const
{
    assertReadEnabled();
    return mlineImp()->m_scale;
}

Kcad::ErrorStatus TbDbMline::setClosedMline(bool closed)
{
    assertWriteEnabled();
    mlineImp()->m_closed = closed;
    return Kcad::eOk;
}

bool TbDbMline::closedMline() const
{
    assertReadEnabled();
    return mlineImp()->m_closed;
}

void TbDbMline::setSupressStartCaps(bool suppress)
{
    assertWriteEnabled();
    mlineImp()->m_supressStartCaps = suppress;
}

bool TbDbMline::supressStartCaps() const
{
    assertReadEnabled();
    return mlineImp()->m_supressStartCaps;
}

void TbDbMline::setSupressEndCaps(bool suppress)
{
    assertWriteEnabled();
    mlineImp()->m_supressEndCaps = suppress;
}

bool TbDbMline::supressEndCaps() const
{
    assertReadEnabled();
    return mlineImp()->m_supressEndCaps;
}

Kcad::ErrorStatus TbDbMline::appendSeg(const TbGePoint3d& point)
{
    assertWriteEnabled();
    auto vertex = std::make_unique<TbDbMlineImp::stuMlineData>();
    vertex->position = point;
    mlineImp()->m_vertices.push_back(std::move(vertex));
    return Kcad::eOk;
}

int TbDbMline::numVertices() const
{
    assertReadEnabled();
    return static_cast<int>(mlineImp()->m_vertices.size());
}

TbGePoint3d TbDbMline::vertexAt(int i) const
{
    assertReadEnabled();
    if (!mlineImp()->validIndex(i))
        return TbGePoint3d(0.0, 0.0, 0.0);
    return mlineImp()->m_vertices[static_cast<size_t>(i)]->position;
}

Kcad::ErrorStatus TbDbMline::getParametersAt(int i, TbArray<TbMLSegment>& out) const
{
    assertReadEnabled();
    if (!mlineImp()->validIndex(i))
        return Kcad::eInvalidInput;
    out = mlineImp()->m_vertices[static_cast<size_t>(i)]->segments;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMline::setParametersAt(int i, const TbArray<TbMLSegment>& in)
{
    assertWriteEnabled();
    if (!mlineImp()->validIndex(i))
        return Kcad::eInvalidInput;
    mlineImp()->m_vertices[static_cast<size_t>(i)]->segments = in;
    return Kcad::eOk;
}

bool TbDbMline::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    TbDbProxyEntity* proxy = openProxy(mlineImp()->m_proxy);
    if (proxy == nullptr)
        return false;
    const bool drawn = proxy->worldDraw(draw);
    proxy->close();
    return drawn;
}

Kcad::ErrorStatus TbDbMline::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    TbDbProxyEntity* proxy = openProxy(mlineImp()->m_proxy);
    if (proxy == nullptr)
        return Kcad::eNotApplicable;
    const Kcad::ErrorStatus status = proxy->getGeomExtents(box, true);
    proxy->close();
    return status;
}

std::list<TbDbObjectId>* TbDbMline::GetInnerListId() const
{
    TbDbMlineImp* imp = mlineImp();
    imp->m_innerIds.clear();
    if (liveObject(imp->m_proxy))
        imp->m_innerIds.push_back(imp->m_proxy);
    return &imp->m_innerIds;
}

void TbDbMline::SetInnerListId(std::list<TbDbObjectId>* ids)
{
    if (ids == nullptr || ids->empty())
        return;
    // Only a proxy entity that belongs to nobody else is taken over: an id from a file must not
    // hand the multiline any other object.
    const TbDbObjectId candidate = ids->front();
    if (!liveObject(candidate))
        return;
    KvIdListDirectWriteObject write(candidate);
    TbDbObject* object = write.GetObject();
    if (object == nullptr || !object->isKindOf(TbDbProxyEntity::desc()))
        return;
    // A proxy just read from a file belongs to the database itself until a multiline takes it.
    const TbDbObjectId owner = object->ownerId();
    TbDbDatabase* db = database();
    const bool free = owner.isNull() || owner == objectId() || (db != nullptr && owner == db->objectId());
    if (!free)
        return;
    mlineImp()->m_proxy = candidate;
    object->setOwnerId(objectId(), database());
}

Kcad::ErrorStatus TbDbMline::explode(TbArray<void*>& pieces) const
{
    assertReadEnabled();
    TbDbProxyEntity* proxy = openProxy(mlineImp()->m_proxy);
    if (proxy == nullptr)
        return Kcad::eInvalidInput;
    proxy->explode(pieces);
    proxy->close();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMline::dwgOutFields(TbDbDwgFiler* filer) const
{
    // The vertex count field is 16 bits wide: a longer multiline writes nothing rather than a record
    // that drops vertices.
    if (filer != nullptr && mlineImp()->m_vertices.size() > 0xFFFF)
        return Kcad::eInvalidInput;
    Kcad::ErrorStatus status = TbDbEntity::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbMlineImp* imp = mlineImp();
    const auto count = static_cast<unsigned short>(imp->m_vertices.size());
    if ((status = filer->writeObjectId(imp->m_style)) != Kcad::eOk
        || (status = filer->writeUInt16(static_cast<unsigned short>(static_cast<int>(imp->m_justification) & 0xFFFF)))
            != Kcad::eOk
        || (status = filer->writeReal(imp->m_scale)) != Kcad::eOk || (status = filer->writeBool(imp->m_closed)) != Kcad::eOk
        || (status = filer->writeBool(imp->m_supressStartCaps)) != Kcad::eOk
        || (status = filer->writeBool(imp->m_supressEndCaps)) != Kcad::eOk
        || (status = filer->writeUInt16(count)) != Kcad::eOk)
        return status;
    for (unsigned short v = 0; v < count; ++v) {
        const TbDbMlineImp::stuMlineData& vertex = *imp->m_vertices[v];
        if ((status = filer->writePoint3d(vertex.position)) != Kcad::eOk
            || (status = filer->writeInt(vertex.segments.length())) != Kcad::eOk)
            return status;
        for (int s = 0; s < vertex.segments.length(); ++s) {
            if ((status = writeValues(filer, vertex.segments[s].segParams)) != Kcad::eOk
                || (status = writeValues(filer, vertex.segments[s].areaFillParams)) != Kcad::eOk)
                return status;
        }
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbMline::dwgInFields(TbDbDwgFiler* filer)
{
    Kcad::ErrorStatus status = TbDbEntity::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbMlineImp* imp = mlineImp();
    unsigned short justification = 0;
    double scale = 0.0;
    unsigned short count = 0;
    if ((status = filer->readObjectId(imp->m_style)) != Kcad::eOk
        || (status = filer->readUInt16(&justification)) != Kcad::eOk)
        return status;
    imp->m_justification = static_cast<signed char>(justification & 0xFF);
    if ((status = filer->readReal(&scale)) != Kcad::eOk)
        return status;
    imp->m_scale = static_cast<float>(scale);
    if ((status = filer->readBool(&imp->m_closed)) != Kcad::eOk
        || (status = filer->readBool(&imp->m_supressStartCaps)) != Kcad::eOk
        || (status = filer->readBool(&imp->m_supressEndCaps)) != Kcad::eOk
        || (status = filer->readUInt16(&count)) != Kcad::eOk)
        return status;
    imp->m_vertices.clear();
    for (unsigned short v = 0; v < count; ++v) {
        imp->m_vertices.push_back(std::make_unique<TbDbMlineImp::stuMlineData>());
        TbDbMlineImp::stuMlineData& vertex = *imp->m_vertices.back();
        int segments = 0;
        if ((status = filer->readPoint3d(&vertex.position)) != Kcad::eOk
            || (status = filer->readInt(&segments)) != Kcad::eOk)
            return status;
        if (segments < 0 || segments > kMaxSegments)
            return Kcad::eBadStoredData;
        for (int s = 0; s < segments; ++s) {
            TbMLSegment segment;
            if ((status = readValues(filer, segment.segParams)) != Kcad::eOk
                || (status = readValues(filer, segment.areaFillParams)) != Kcad::eOk)
                return status;
            vertex.segments.append(segment);
        }
    }
    return Kcad::eOk;
}
