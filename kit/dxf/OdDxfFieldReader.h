#pragma once

#include "kit/db/OdDbDxfField.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfReadContext.h"

#include <cstdint>

// Reads a record's class data into an object by the object's list of DXF groups (OdDbDxfField):
// the groups are taken in any order, wherever they stand in the class data; the last of a code
// counts. Groups of codes the list does not hold are left to the caller.
class OdDxfFieldReader {
public:
    // Which groups of the list the record gave, by their index in the list.
    class Given {
    public:
        bool has(std::size_t index) const { return (m_bits >> index & 1) != 0; }
        void add(std::size_t index) { m_bits |= std::uint64_t(1) << index; }

    private:
        std::uint64_t m_bits = 0;
    };

    // The groups [begin, end) of the class data (all of them by default).
    template <class T>
    static Given read(OdDxfReadContext& ctx, const OdDxfFields& f, T& object, OdDbDxfFieldList<T> fields,
        std::size_t begin = 0, std::size_t end = ~std::size_t(0))
    {
        Given given;
        const auto& d = f.data();
        for (std::size_t i = begin; i < end && i < d.size(); ++i) {
            const std::size_t index = indexOf(fields, d[i].code);
            if (index < fields.size()) {
                given.add(index);
                if (!fields[index].readByHand)
                    take(ctx, f, i, object, fields[index]);
            }
        }
        return given;
    }

    // The group at index i of the class data into the object by the list's entry of its code (an
    // entry read by hand too); i is left on the last group used. False when the list has no entry
    // of the code.
    template <class T>
    static bool take(OdDxfReadContext& ctx, const OdDxfFields& f, std::size_t& i, T& object, OdDbDxfFieldList<T> fields)
    {
        const std::size_t index = indexOf(fields, f.data()[i].code);
        if (index == fields.size())
            return false;
        take(ctx, f, i, object, fields[index]);
        return true;
    }

private:
    template <class T> static std::size_t indexOf(OdDbDxfFieldList<T> fields, int code)
    {
        std::size_t index = 0;
        while (index < fields.size() && fields[index].code != code)
            ++index;
        return index;
    }

    template <class T>
    static void take(
        OdDxfReadContext& ctx, const OdDxfFields& f, std::size_t& i, T& object, const OdDbDxfField<T>& field)
    {
        using namespace OdDbDxf;
        const OdDxfGroup& g = f.data()[i];
        switch (field.kind) {
        case Kind::kReal:
            assign(field, object, g.real);
            break;
        case Kind::kAngle:
            assign(field, object, OdDxfFields::radians(g.real));
            break;
        case Kind::kInt8:
        case Kind::kInt16:
        case Kind::kInt32:
        case Kind::kBool:
            if (const std::optional<std::int64_t> value = field.ranged(g.integer))
                setInteger(field, object, *value);
            else
                ctx.warnOutOfRange(g);
            break;
        case Kind::kPoint3d:
            valueOf<T, OdGePoint3d>(field, object) = f.point3d(i);
            break;
        case Kind::kPoint2d:
            valueOf<T, OdGePoint2d>(field, object) = f.point2d(i);
            break;
        case Kind::kVector2d: {
            const OdGePoint2d p = f.point2d(i);
            valueOf<T, OdGeVector2d>(field, object) = OdGeVector2d(p.x, p.y);
            break;
        }
        case Kind::kVector3d:
            assign(field, object, f.vector3d(i));
            break;
        case Kind::kNormal:
            valueOf<T, OdGeVector3d>(field, object) = usableNormal(ctx.normal(f, i));
            break;
        case Kind::kText:
            valueOf<T, OdString>(field, object) = ctx.text(g);
            break;
        case Kind::kReference:
            valueOf<T, OdDbStub*>(field, object) = ctx.ref(g);
            break;
        case Kind::kRecordName:
            valueOf<T, OdDbStub*>(field, object) = ctx.record(nameKind(field.table), g);
            break;
        }
    }

    static OdDxfReadContext::NameKind nameKind(OdDbDxf::Table table)
    {
        switch (table) {
        case OdDbDxf::Table::kLinetypes:
            return OdDxfReadContext::kLinetypeName;
        case OdDbDxf::Table::kTextStyles:
            return OdDxfReadContext::kTextStyleName;
        case OdDbDxf::Table::kDimStyles:
            return OdDxfReadContext::kDimStyleName;
        case OdDbDxf::Table::kBlocks:
            return OdDxfReadContext::kBlockName;
        case OdDbDxf::Table::kLayers:
            break;
        }
        return OdDxfReadContext::kLayerName;
    }
};
