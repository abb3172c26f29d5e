/*
 * Carries result-buffer chains between kit and engine one node at a time, with the value kind that
 * OdDxfCode gives a group code deciding which field is read or written. Towards the engine,
 * toEngineNode also asks Kv::DXFToType for the engine's type of the code and drops the node when
 * the two disagree. Towards the kit, both entry points run the same convert loop, which fills
 * nodes through setKitValue. Nodes that do not convert are skipped and the new chain closes over
 * them.
 */
#include "conversion/KvFileTool.h"

#include "conversion/KvOdString.h"
#include "database/core/KvTbut.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/resbuf.h"
#include "foundation/KvStringA.h"
#include "kit/runtime/OdDxfCode.h"

#include <cstring>

namespace {

// The pattern naming a reference by its group code.
const char* referencePattern(int code)
{
    // The result is a format that needs the int code first and the handle text second: code 331
    // with handle 2F ends as "<Soft Pointer:331,2F>".
    if (code >= 330 && code <= 339)
        return "<Soft Pointer:%d,%s>";
    if (code >= 340 && code <= 349)
        return "<Hard Pointer:%d,%s>";
    if (code >= 350 && code <= 359)
        return "<Soft Ownership:%d,%s>";
    if (code >= 360 && code <= 369)
        return "<Hard Ownership:%d,%s>";
    if (code >= 390 && code <= 399)
        return "<Hard Pointer:%d,%s>";
    // A reference whose code lies outside the ranges above still gets a text instead of being
    // dropped.
    return "<Entity Name:%d,%s>";
}

bool isBinaryType(int type)
{
    return type == 1004 || (type >= 310 && type <= 319);
}

void setText(resbuf* node, const std::string& text)
{
    Kv::tbutNewString(text.c_str(), node->value.rstring);
}

// The engine node of one kit node, or null when the pair of value kinds has no engine form.
resbuf* toEngineNode(const OdResBuf& node)
{
    const int code = node.restype();
    const int kind = OdDxfCode::_getType(code);
    // The range test needs the reference kinds to stay consecutive in the enum, from ObjectId to
    // HardOwnershipId.
    if (kind >= OdDxfCode::ObjectId && kind <= OdDxfCode::HardOwnershipId) {
        // The node goes out under 1000, so the original group code survives only inside the text.
        resbuf* reference = Kv::tbutNewRb(1000);
        const KvOdString handle(node.getHandle().ascii());
        KvStringA text;
        text.Format(referencePattern(code), code, handle.c_str());
        setText(reference, text);
        return reference;
    }
    const int type = Kv::DXFToType(code);
    resbuf* out = Kv::tbutNewRb(code);
    // A value is stored only when the engine's type for the code fits the field. On a mismatch the
    // case breaks to the release at the end, because out is already allocated here.
    switch (kind) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName:
        if (type == RTSTR) {
            setText(out, KvOdString(node.getString()));
            return out;
        }
        break;
    case OdDxfCode::Handle:
        if (type == RTSTR) {
            setText(out, KvOdString(node.getHandle().ascii()));
            return out;
        }
        break;
    case OdDxfCode::Bool:
        if (type == RTSHORT) {
            out->value.rint = node.getBool() ? 1 : 0;
            return out;
        }
        break;
    case OdDxfCode::Integer8:
        if (type == RTSHORT) {
            out->value.rint = node.getInt8();
            return out;
        }
        break;
    case OdDxfCode::Integer16:
        if (type == RTSHORT) {
            out->value.rint = node.getInt16();
            return out;
        }
        break;
    case OdDxfCode::Integer32:
        if (type == RTLONG) {
            out->value.rlong = node.getInt32();
            return out;
        }
        break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
        if (type == RTREAL) {
            out->value.rreal = node.getDouble();
            return out;
        }
        break;
    case OdDxfCode::Point:
        // Both point types take all three coordinates, so z is stored under RTPOINT too.
        if (type == RTPOINT || type == RT3DPOINT) {
            const OdGePoint3d point = node.getPoint3d();
            out->value.rpoint[0] = point.x;
            out->value.rpoint[1] = point.y;
            out->value.rpoint[2] = point.z;
            return out;
        }
        break;
    case OdDxfCode::BinaryChunk:
        if (isBinaryType(type)) {
            // Chunks are kept whole, whatever their length: the file writers split long ones into
            // the item sizes their formats allow.
            const OdBinaryData& bytes = node.getBinaryChunk();
            // An empty chunk still yields a node, with its buffer left as tbutNewRb made it.
            if (!bytes.empty()) {
                out->value.rbinary.buf = new char[bytes.size()];
                std::memcpy(out->value.rbinary.buf, bytes.data(), bytes.size());
                out->value.rbinary.clen = static_cast<uint32_t>(bytes.size());
            }
            return out;
        }
        break;
    case OdDxfCode::Unknown:
    case OdDxfCode::Integer64:
        // For these types the code alone crosses and no value is set; other codes of these two
        // kinds are dropped.
        if (type == RTLISTBEGIN || type == RTLISTEND || type == -3)
            return out;
        break;
    default:
        break;
    }
    // The caller gets only null and could not release the node itself.
    Kv::tbutRelRb(out);
    return nullptr;
}

// Sets the value of a kit node from an engine node by the kind of its group code. ex: the counted
// form, which also carries colours. False for a node that has no value to carry and is left out.
bool setKitValue(OdResBuf& out, const resbuf& node, bool ex)
{
    const int code = node.restype;
    switch (OdDxfCode::_getType(code)) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName:
    case OdDxfCode::Handle:
        // A null string pointer is written as an empty text.
        out.setString(OdString(node.value.rstring != nullptr ? node.value.rstring : "", KvOdStringCodePage::s_cp));
        return true;
    case OdDxfCode::Bool:
        out.setBool(node.value.rint == 1);
        return true;
    case OdDxfCode::Integer8:
        // Only the low byte is kept: 300 is written as 44.
        out.setInt8(static_cast<OdInt8>(node.value.rint & 0xFF));
        return true;
    case OdDxfCode::Integer16:
        out.setInt16(node.value.rint);
        return true;
    case OdDxfCode::Integer32:
        out.setInt32(static_cast<OdInt32>(node.value.rlong));
        return true;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
        out.setDouble(node.value.rreal);
        return true;
    case OdDxfCode::Point:
        out.setPoint3d(OdGePoint3d(node.value.rpoint[0], node.value.rpoint[1], node.value.rpoint[2]));
        return true;
    case OdDxfCode::BinaryChunk: {
        OdBinaryData bytes;
        // A null buffer or a zero length gives an empty chunk, and the node is still written.
        if (node.value.rbinary.buf != nullptr && node.value.rbinary.clen != 0) {
            bytes.resize(node.value.rbinary.clen);
            std::memcpy(bytes.data(), node.value.rbinary.buf, node.value.rbinary.clen);
        }
        out.setBinaryChunk(bytes);
        return true;
    }
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
        // References cannot cross: a null one keeps the shape of the chain.
        out.setHandle(OdDbHandle());
        return true;
    case OdDxfCode::Integer64:
        out.setInt64(0);
        return true;
    default:
        // Without ex a 5011 node falls through to false and is left out of the chain.
        if (ex && code == 5011) {
            OdCmColor colour;
            colour.setColorIndex(static_cast<uint16_t>(node.value.rint));
            out.setColor(colour);
            return true;
        }
        return false;
    }
}

// Converts up to count nodes (all of them for a count below 0) from cursor; leaves the cursor on
// the first node not converted.
OdResBufPtr convert(resbuf*& cursor, int count, bool ex)
{
    OdResBufPtr first;
    OdResBufPtr last;
    int converted = 0;
    while (cursor != nullptr) {
        const resbuf* node = cursor;
        // The cursor moves on before the conversion, so a stop at the limit finds it already on
        // the next node.
        cursor = cursor->next;
        OdResBufPtr out = OdResBuf::newRb(node->restype);
        if (setKitValue(*out, *node, ex)) {
            if (first.isNull())
                first = out;
            else
                last->setNext(out);
            last = out;
        }
        // Nodes left out count too: with count 3 and one node without a value, three engine nodes
        // are consumed and two kit nodes returned.
        ++converted;
        if (count >= 0 && converted >= count)
            break;
    }
    return first;
}

} // namespace

resbuf* Tool::OdResBuf2TbResBuf(OdResBuf* chain)
{
    resbuf* first = nullptr;
    resbuf* last = nullptr;
    for (OdResBufPtr node = chain; !node.isNull(); node = node->next()) {
        resbuf* converted = toEngineNode(*node);
        // A dropped node leaves last alone, so the next one that converts is linked straight to
        // the node before the gap.
        if (converted == nullptr)
            continue;
        if (first == nullptr)
            first = converted;
        else
            last->next = converted;
        last = converted;
    }
    return first;
}

OdResBufPtr Tool::TbResBuf2OdResBuf(resbuf* chain)
{
    resbuf* cursor = chain;
    return convert(cursor, -1, false);
}

OdResBufPtr Tool::TbResBuf2OdResBufEx(resbuf*& cursor, int count)
{
    if (cursor == nullptr)
        return OdResBufPtr();
    // convert takes a count below 0 as no limit, so 0 and negative counts are raised to 1 here.
    // Each call therefore consumes at least one node, and a caller looping on the cursor reaches
    // the end.
    return convert(cursor, count < 1 ? 1 : count, true);
}
