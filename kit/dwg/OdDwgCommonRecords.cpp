// The common data of objects and entities, described once by the `fields` templates below: the
// order, the bit codes and the version splits of the data, then the references in the order the
// handle stream holds them. OdDwgFieldIn reads through the descriptions, OdDwgFieldOut writes
// through them.
#include "kit/dwg/OdDwgCommonRecords.h"

#include "kit/dwg/OdDwgFieldIn.h"
#include "kit/dwg/OdDwgFieldOut.h"

#include <utility>

namespace OdDwgCommonRecords {

namespace {

// The graphics: whether there are any, their size (a BLL from 2010, an RL before) and their bytes.
template <class Io> void graphicsFields(Io& io, OdBinaryData& graphics)
{
    bool present = !graphics.isEmpty(); // the writer's flag; the reader overwrites it
    io.b(present);
    if (!present) {
        return;
    }
    OdUInt64 size = graphics.size();
    if (io.since(OdDb::vAC24)) {
        io.bll(size);
    } else {
        OdInt32 stored = static_cast<OdInt32>(size);
        io.rl(stored);
        size = static_cast<OdUInt32>(stored);
    }
    io.bytes(graphics, size);
}

// The reactors (soft pointers) of a count stored before, then the extension dictionary: always
// there before 2004, from then on unless the flag says there is none.
template <class Io, class Record> void reactorsAndDictionary(Io& io, Record& r)
{
    io.reactors(static_cast<OdUInt32>(r.reactorCount), r.reactors);
    if (!io.since(OdDb::vAC18) || !r.noXDictionary) {
        io.ref(kDwgHardOwner, r.xDictionary);
    }
}

template <class Io> void fields(Io& io, ObjectRecord& r)
{
    io.bl(r.reactorCount);
    if (io.since(OdDb::vAC18)) {
        io.b(r.noXDictionary);
    }
    if (io.since(OdDb::vAC27)) {
        io.b(r.dataStore);
    }
    io.h(kDwgSoftPointer, r.owner);
    reactorsAndDictionary(io, r);
}

template <class Io> void fields(Io& io, EntityRecord& r)
{
    const OdDb::DwgVersion v = io.version();
    io.bb(r.entMode);
    io.bl(r.reactorCount);
    if (v >= OdDb::vAC18) {
        io.b(r.noXDictionary);
    }
    if (v >= OdDb::vAC27) {
        io.b(r.dataStore);
    }
    if (v <= OdDb::vAC14) {
        io.b(r.byLayerLinetype);
    }
    // The links bit exists up to 2000; later files have no links.
    if (v <= OdDb::vAC15) {
        io.b(r.noLinks);
    }
    io.enc(r.color);
    io.bd(r.linetypeScale);
    if (v >= OdDb::vAC15) {
        io.bb(r.linetypeFlags);
        io.bb(r.plotStyleFlags);
    }
    if (v >= OdDb::vAC21) {
        io.bb(r.materialFlags);
        io.rc(r.shadowFlags);
    }
    if (v >= OdDb::vAC24) {
        for (bool& present : r.visualStyles) {
            io.b(present);
        }
    }
    io.bs(r.invisible);
    if (v >= OdDb::vAC15) {
        io.rc(r.lineWeight);
    }

    if (r.entMode == 0) {
        io.h(kDwgSoftPointer, r.owner);
    }
    reactorsAndDictionary(io, r);
    if (v <= OdDb::vAC14) {
        io.ref(kDwgHardPointer, r.layer);
        if (!r.byLayerLinetype) {
            io.ref(kDwgHardPointer, r.linetype);
        }
    }
    if (v <= OdDb::vAC15 && !r.noLinks) {
        io.h(kDwgSoftPointer, r.previous);
        io.h(kDwgSoftPointer, r.next);
    }
    if (v >= OdDb::vAC18 && r.color.hasBookReference) {
        io.ref(kDwgHardPointer, r.colorBook);
    }
    if (v >= OdDb::vAC15) {
        io.ref(kDwgHardPointer, r.layer);
        if (r.linetypeFlags == 3) {
            io.ref(kDwgHardPointer, r.linetype);
        }
    }
    if (v >= OdDb::vAC21 && r.materialFlags == 3) {
        io.ref(kDwgHardPointer, r.material);
    }
    if (v >= OdDb::vAC15 && r.plotStyleFlags == 3) {
        io.ref(kDwgHardPointer, r.plotStyle);
    }
    if (v >= OdDb::vAC24) {
        for (int i = 0; i < 3; ++i) {
            if (r.visualStyles[i]) {
                io.ref(kDwgHardPointer, r.visualStyle[i]);
            }
        }
    }
}

}

void readGraphics(OdDwgObjectIn& in)
{
    OdDwgFieldIn io(in);
    graphicsFields(io, in.graphics);
}

void writeGraphics(OdDwgObjectOut& out, OdBinaryData& graphics)
{
    OdDwgFieldOut io(out);
    graphicsFields(io, graphics);
}

void readObject(OdDwgObjectIn& in)
{
    ObjectRecord r;
    OdDwgFieldIn io(in);
    fields(io, r);
    in.reactorCount = static_cast<OdUInt32>(r.reactorCount);
    in.hasXDictionary = !r.noXDictionary;
    in.links.owner = r.owner;
    in.reactors = std::move(r.reactors);
    in.xDictionary = r.xDictionary;
}

void writeObject(OdDwgObjectOut& out, ObjectRecord& record)
{
    OdDwgFieldOut io(out);
    fields(io, record);
}

void readEntity(OdDwgObjectIn& in)
{
    EntityRecord r;
    OdDwgFieldIn io(in);
    fields(io, r);
    in.entMode = r.entMode;
    in.reactorCount = static_cast<OdUInt32>(r.reactorCount);
    in.hasXDictionary = !r.noXDictionary;
    in.isByLayerLinetype = r.byLayerLinetype;
    in.color = std::move(r.color);
    in.linetypeScale = r.linetypeScale;
    in.linetypeFlags = r.linetypeFlags;
    in.plotStyleFlags = r.plotStyleFlags;
    in.materialFlags = r.materialFlags;
    in.shadowFlags = r.shadowFlags;
    for (int i = 0; i < 3; ++i) {
        in.visualStyles[i] = r.visualStyles[i];
    }
    in.invisible = r.invisible;
    in.lineWeight = r.lineWeight;
    if (r.entMode == 0) {
        in.links.owner = r.owner;
    }
    in.reactors = std::move(r.reactors);
    in.xDictionary = r.xDictionary;
    in.layer = r.layer;
    in.linetype = r.linetype;
    if (in.version() <= OdDb::vAC15) {
        // Without stored links the neighbours are the entities of the next lower and higher handles.
        in.links.chained = true;
        in.links.previous = r.noLinks ? in.handle - 1 : r.previous;
        in.links.next = r.noLinks ? in.handle + 1 : r.next;
    }
    in.colorBook = r.colorBook;
    in.material = r.material;
    in.plotStyle = r.plotStyle;
}

void writeEntity(OdDwgObjectOut& out, EntityRecord& record)
{
    OdDwgFieldOut io(out);
    fields(io, record);
}
}
