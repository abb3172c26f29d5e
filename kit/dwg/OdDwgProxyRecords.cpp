// The proxy's own fields are described once by the `fields` template below (the class, the format
// the object was in and the form of its data, then the custom data as its bits and the references
// it holds); OdDwgFieldIn reads through it, OdDwgFieldOut writes through it.
#include "kit/dwg/OdDwgProxyRecords.h"

#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgFieldIn.h"
#include "kit/dwg/OdDwgFieldOut.h"
#include "kit/dwg/OdDwgObjectTypes.h"

namespace {

struct ProxyRecord {
    OdInt32 classNumber = 0; // the custom class's number in the file's class list
    // The format the object was in: one number before 2018, then the version and its maintenance
    // release.
    OdInt32 format = 0;
    OdInt32 maintenance = 0;
    bool dxfForm = false;
};

template <class Io, class Data> void fields(Io& io, ProxyRecord& r, Data& data)
{
    if (io.since(OdDb::vAC15)) {
        io.bl(r.classNumber);
        io.bl(r.format);
        if (io.since(OdDb::vAC32)) {
            io.bl(r.maintenance);
        }
        io.b(r.dxfForm);
    }
    io.restBits(data.data, data.dataBits);
    io.restRefs(data.references);
}

} // namespace

void odDwgReadProxy(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbProxyData data;
    ProxyRecord r;
    OdDwgFieldIn io(in);
    fields(io, r, data);
    if (io.since(OdDb::vAC15)) {
        data.applicationClassId = r.classNumber;
        data.drawingFormat = io.since(OdDb::vAC32)
            ? static_cast<OdUInt32>(r.format) | (static_cast<OdUInt32>(r.maintenance) << 16)
            : static_cast<OdUInt32>(r.format);
        data.originalDataFormat = r.dxfForm ? OdDbProxyData::kDxfFormat : OdDbProxyData::kDwgFormat;
    }
    if (const OdDwgReadContext::ClassInfo* info = in.ctx().classByType(data.applicationClassId)) {
        data.className = info->className;
        data.dxfName = info->dxfName;
        data.appName = info->appName;
        data.proxyFlags = info->proxyFlags;
    }
    data.proxyClassId = in.type;
    data.graphics = in.graphics;
    if (OdDbProxyEntity* e = OdDbProxyEntity::cast(object).get()) {
        e->setProxyData(data);
    } else if (OdDbProxyObject* o = OdDbProxyObject::cast(object).get()) {
        o->setProxyData(data);
    }
}

void odDwgWriteProxy(OdDwgObjectOut& out, const OdDbProxyData& data)
{
    ProxyRecord r;
    if (out.version() >= OdDb::vAC15) {
        r.classNumber = out.ctx().plan().classNumber(data.dxfName);
        const bool split = out.version() >= OdDb::vAC32;
        r.format = static_cast<OdInt32>(split ? data.drawingFormat & 0xFFFF : data.drawingFormat);
        r.maintenance = static_cast<OdInt32>((data.drawingFormat >> 16) & 0x7FFF);
        r.dxfForm = data.originalDataFormat == OdDbProxyData::kDxfFormat;
    }
    OdDwgFieldOut io(out);
    fields(io, r, data);
}

void odDwgWriteOpaqueData(OdDwgObjectOut& out, const OdDbOpaqueData& data)
{
    out.data.appendBits(data.dwgData.data(), data.dwgDataBits);
    if (out.version() >= OdDb::vAC21) {
        out.strings.appendBits(data.dwgStrings.data(), data.dwgStringBits);
    }
    odDwgWriteReferences(out, data.dwgReferences);
}

void odDwgWriteReferences(OdDwgObjectOut& out, const OdArray<OdDbOpaqueData::Reference>& references)
{
    for (const OdDbOpaqueData::Reference& r : references) {
        const OdUInt64 h = out.ctx().handleOf(r.id);
        unsigned code = static_cast<unsigned>(r.code) & 0x0F;
        switch (code) {
        case 0x6:
            if (h != 0 && h == out.handle + 1) {
                out.handles.h(code, 0);
                continue;
            }
            break;
        case 0x8:
            if (h != 0 && h + 1 == out.handle) {
                out.handles.h(code, 0);
                continue;
            }
            break;
        case 0xA:
            if (h != 0 && h > out.handle) {
                out.handles.h(code, h - out.handle);
                continue;
            }
            break;
        case 0xC:
            if (h != 0 && h < out.handle) {
                out.handles.h(code, out.handle - h);
                continue;
            }
            break;
        default:
            out.handles.h(code, h);
            continue;
        }
        out.handles.h(kDwgSoftPointer, h);
    }
}
