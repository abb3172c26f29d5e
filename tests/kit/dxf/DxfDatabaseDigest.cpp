#include "DxfDatabaseDigest.h"

#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDimension.h"
#include "kit/db/OdDbEntGet.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRegAppTableRecord.h"
#include "kit/db/OdDbResBufDxfFiler.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbViewport.h"
#include "kit/dxf/OdDxfWriter.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace dxftest {

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

class Facts {
public:
    explicit Facts(std::vector<Fact>& out)
        : m_out(out)
    {
    }
    void text(const std::string& key, const OdString& value) { add(key, Fact::kText).text = Narrow(value); }
    void number(const std::string& key, double value) { add(key, Fact::kNumber).number = value; }
    Fact& add(const std::string& key, Fact::Kind kind)
    {
        Fact& f = m_out.emplace_back();
        f.key = key;
        f.kind = kind;
        return f;
    }
    void point(const std::string& key, const OdGePoint3d& p)
    {
        number(key + ".x", p.x);
        number(key + ".y", p.y);
        number(key + ".z", p.z);
    }
    void ref(const std::string& key, OdDbObjectId id)
    {
        add(key, Fact::kRef).handle = id.isNull() ? 0 : id.getHandle().value();
    }
    void chain(const std::string& prefix, const OdResBuf* rb)
    {
        for (; rb != nullptr; rb = rb->next().get()) {
            const int code = rb->restype();
            if (code == -1 || code == 5 || code == 105) {
                continue;
            }
            const std::string key = prefix + std::to_string(code);
            switch (OdDxfCode::_getType(code)) {
            case OdDxfCode::Point: {
                const OdGePoint3d p = rb->getPoint3d();
                point(key, p);
                break;
            }
            case OdDxfCode::Double:
            case OdDxfCode::Angle:
                number(key, rb->getDouble());
                break;
            case OdDxfCode::Bool:
            case OdDxfCode::Integer8:
            case OdDxfCode::Integer16:
            case OdDxfCode::Integer32:
            case OdDxfCode::Integer64:
                number(key, static_cast<double>(rb->getInt64()));
                break;
            case OdDxfCode::Handle:
            case OdDxfCode::ObjectId:
            case OdDxfCode::SoftPointerId:
            case OdDxfCode::HardPointerId:
            case OdDxfCode::SoftOwnershipId:
            case OdDxfCode::HardOwnershipId: {
                add(key, Fact::kRef).handle = rb->getHandle().value();
                break;
            }
            case OdDxfCode::BinaryChunk:
                number(key + ".bytes", rb->getBinaryChunk().size());
                break;
            default:
                text(key, rb->getString());
                break;
            }
        }
    }

private:
    std::vector<Fact>& m_out;
};

void EntityFacts(const OdDbObject* object, Facts& f)
{
    if (const OdDbProxyObject* proxy = OdDbProxyObject::cast(object).get()) {
        f.text("class", proxy->originalClassName());
        f.text("dxfName", proxy->originalDxfName());
    } else if (const OdDbProxyEntity* proxyEntity = OdDbProxyEntity::cast(object).get()) {
        f.text("class", proxyEntity->originalClassName());
        f.text("dxfName", proxyEntity->originalDxfName());
    }
    if (const OdDbLine* line = OdDbLine::cast(object).get()) {
        f.point("start", line->startPoint());
        f.point("end", line->endPoint());
    } else if (const OdDbArc* arc = OdDbArc::cast(object).get()) {
        f.point("center", arc->center());
        f.number("radius", arc->radius());
        f.number("start", arc->startAngle());
        f.number("end", arc->endAngle());
    } else if (const OdDbCircle* circle = OdDbCircle::cast(object).get()) {
        f.point("center", circle->center());
        f.number("radius", circle->radius());
    } else if (const OdDbPoint* point = OdDbPoint::cast(object).get()) {
        f.point("position", point->position());
    } else if (const OdDbSolid* solid = OdDbSolid::cast(object).get()) {
        for (int i = 0; i < 4; ++i) {
            OdGePoint3d p;
            solid->getPointAt(i, p);
            f.point("corner" + std::to_string(i), p);
        }
    } else if (const OdDbFace* face = OdDbFace::cast(object).get()) {
        for (int i = 0; i < 4; ++i) {
            OdGePoint3d p;
            face->getVertexAt(i, p);
            f.point("vertex" + std::to_string(i), p);
        }
    } else if (const OdDbText* text = OdDbText::cast(object).get()) {
        f.text("text", text->textString());
        f.point("position", text->position());
        f.number("height", text->height());
        f.number("rotation", text->rotation());
        f.ref("style", text->textStyle());
        if (const OdDbAttribute* attribute = OdDbAttribute::cast(object).get()) {
            f.text("tag", attribute->tag());
        } else if (const OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(object).get()) {
            f.text("tag", definition->tag());
            f.text("prompt", definition->prompt());
        }
    } else if (const OdDbBlockReference* ref = OdDbBlockReference::cast(object).get()) {
        f.ref("block", ref->blockTableRecord());
        f.point("position", ref->position());
        f.number("rotation", ref->rotation());
        f.number("scale.x", ref->scaleFactors().sx);
        f.number("attributes", ref->numAttributes());
    } else if (const OdDb2dPolyline* pline = OdDb2dPolyline::cast(object).get()) {
        f.number("closed", pline->isClosed());
        f.number("vertices", pline->numVerts());
    } else if (const OdDb2dVertex* vertex = OdDb2dVertex::cast(object).get()) {
        f.point("position", vertex->position());
        f.number("bulge", vertex->bulge());
        f.number("startWidth", vertex->startWidth());
    } else if (const OdDb3dPolylineVertex* vertex3d = OdDb3dPolylineVertex::cast(object).get()) {
        f.point("position", vertex3d->position());
    } else if (const OdDbDimension* dim = OdDbDimension::cast(object).get()) {
        f.ref("block", dim->dimBlockId());
        f.ref("style", dim->dimensionStyle());
        f.point("text", dim->textPosition());
    } else if (const OdDbShape* shape = OdDbShape::cast(object).get()) {
        f.text("name", shape->name());
        f.point("position", shape->position());
        f.number("size", shape->size());
    } else if (const OdDbViewport* vp = OdDbViewport::cast(object).get()) {
        f.point("center", vp->centerPoint());
        f.number("width", vp->width());
        f.number("height", vp->height());
    }
}

// A result-buffer filer standing for a DXF file of one version: objects the file leaves out are
// named by null references.
class VersionFiler : public OdDbResBufDxfFiler {
public:
    VersionFiler(OdDbDatabase* db, OdDb::DwgVersion version, RecordNameOf recordName)
        : OdDbResBufDxfFiler(db)
        , m_version(version)
        , m_recordName(recordName)
    {
        setDwgVersion(version);
    }
    bool includesObject(const OdDbObjectId& id) const override { return held(id, 0); }
    // The writer numbers the classes of its file anew: every listed class stands as 1 here.
    OdInt32 classNumber(const OdString& dxfName) const override { return dxfName.isEmpty() ? 0 : 1; }
    void wrObjectId(int code, OdDbObjectId id) override
    {
        OdDbResBufDxfFiler::wrObjectId(code, includesObject(id) ? id : OdDbObjectId());
    }
    // An object the file holds: its class and data in the version, and its owner held.
    bool held(const OdDbObjectId& id, int depth) const
    {
        if (id.isNull() || depth > 64) {
            return id.isNull();
        }
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        if (object.isNull() || object->isErased() || m_recordName(object, m_version).isEmpty()) {
            return false;
        }
        if (object->ownerId().isNull()) {
            return !object->isKindOf(OdDbEntity::desc());
        }
        return held(object->ownerId(), depth + 1);
    }

private:
    OdDb::DwgVersion m_version;
    RecordNameOf m_recordName;
};

bool MadeByWriter(const OdDbObject* object)
{
    return object->isKindOf(OdDbBlockBegin::desc()) || object->isKindOf(OdDbBlockEnd::desc())
        || object->isKindOf(OdDbSequenceEnd::desc()) || object->isKindOf(OdDbRegAppTableRecord::desc());
}

} // namespace

std::vector<ObjectDigest> digestFor(OdDbDatabase* db, OdDb::DwgVersion version, OdUInt64 skipFrom)
{
    return digestFor(db, version, skipFrom, &OdDxfWriter::recordName, &OdDxfWriter::standIn);
}

std::vector<ObjectDigest> digestFor(
    OdDbDatabase* db, OdDb::DwgVersion version, OdUInt64 skipFrom, RecordNameOf recordName, StandInOf standIn)
{
    std::vector<ObjectDigest> out;
    VersionFiler probe(db, version, recordName);
    for (const OdDbObjectId& id : db->allObjectIds()) {
        if (!probe.held(id, 0)) {
            continue;
        }
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        if (id.getHandle().value() >= skipFrom && MadeByWriter(object.get())) {
            continue;
        }
        ObjectDigest d;
        d.handle = id.getHandle().value();
        d.className = Narrow(recordName(object, version));
        // An entity the file cannot hold goes in as the proxy that stands in for it.
        if (standIn != nullptr)
            if (OdDbProxyEntityPtr proxy = standIn(object, version); !proxy.isNull())
                object = proxy;
        Facts f(d.facts);
        f.ref("owner", object->ownerId());
        VersionFiler filer(db, version, recordName);
        for (const OdDbObjectId& reactor : object->getPersistentReactors()) {
            if (filer.includesObject(reactor)) {
                filer.wrObjectId(330, reactor);
            }
        }
        if (filer.includesObject(object->extensionDictionary())) {
            filer.wrObjectId(360, object->extensionDictionary());
        }
        object->dxfOutFields(&filer);
        OdResBufPtr xdata = OdDxfWriter::fileXData(object);
        for (const OdResBuf* node = xdata.get(); node != nullptr; node = node->next().get()) {
            filer.wrItem(node);
        }
        OdResBufPtr list = filer.chain();
        f.chain("", list.get());
        EntityFacts(object, f);
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<ObjectDigest> digest(OdDbDatabase* db)
{
    std::vector<ObjectDigest> out;
    for (const OdDbObjectId& id : db->allObjectIds()) {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        if (object.isNull()) {
            continue;
        }
        ObjectDigest d;
        d.handle = id.getHandle().value();
        d.className = Narrow(object->isA()->name());
        Facts f(d.facts);
        f.ref("owner", object->ownerId());
        OdResBufPtr list = oddbEntGet(object, L"*");
        f.chain("", list.get());
        EntityFacts(object, f);
        out.push_back(std::move(d));
    }
    return out;
}

std::string compareDigests(const std::vector<ObjectDigest>& a, const std::vector<ObjectDigest>& b, double tolerance)
{
    std::ostringstream why;
    if (a.size() != b.size()) {
        why << a.size() << " objects against " << b.size();
        return why.str();
    }
    std::map<std::uint64_t, std::uint64_t> match;
    std::set<std::uint64_t> inB;
    for (std::size_t i = 0; i < a.size(); ++i) {
        match[a[i].handle] = b[i].handle;
        inB.insert(b[i].handle);
    }
    match[0] = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const ObjectDigest& x = a[i];
        const ObjectDigest& y = b[i];
        std::ostringstream where;
        where << "object " << std::hex << x.handle << " / " << y.handle << std::dec << " (" << x.className << "): ";
        if (x.className != y.className) {
            return where.str() + "class " + y.className;
        }
        if (x.facts.size() != y.facts.size()) {
            std::string keys;
            for (const auto* facts : { &x.facts, &y.facts }) {
                keys += " [";
                for (const Fact& f : *facts) {
                    keys += f.key + " ";
                }
                keys += "]";
            }
            return where.str() + std::to_string(x.facts.size()) + " facts against " + std::to_string(y.facts.size())
                + keys;
        }
        for (std::size_t k = 0; k < x.facts.size(); ++k) {
            const Fact& p = x.facts[k];
            const Fact& q = y.facts[k];
            if (p.key != q.key || p.kind != q.kind) {
                return where.str() + p.key + " against " + q.key;
            }
            switch (p.kind) {
            case Fact::kText:
                if (p.text != q.text) {
                    return where.str() + p.key + " \"" + p.text + "\" against \"" + q.text + "\"";
                }
                break;
            case Fact::kNumber:
                if (std::fabs(p.number - q.number) > tolerance * std::max(1.0, std::fabs(p.number))) {
                    return where.str() + p.key + " " + std::to_string(p.number) + " against "
                        + std::to_string(q.number);
                }
                break;
            case Fact::kRef: {
                const auto it = match.find(p.handle);
                const bool same = it != match.end() ? it->second == q.handle
                                                    : q.handle == p.handle && inB.count(q.handle) == 0;
                if (!same) {
                    std::ostringstream r;
                    r << p.key << " refers to " << std::hex << p.handle << " against " << q.handle;
                    return where.str() + r.str();
                }
                break;
            }
            }
        }
    }
    return std::string();
}

} // namespace dxftest
