#pragma once

#include "database/core/KvStringVariable.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDwgFilerImplement.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cstdio>
#include <string>
#include <vector>

// An in-memory filer that also notes every typed write as one text ("Int8 1", "Real 0.5", ...), so
// that a test sees the kinds and order of the values a record writes; it can be set to any entity
// file version. What it keeps reads back like the copy filer's chain.
class RecordingFiler : public TbDbDwgFilerImplement {
public:
    explicit RecordingFiler(int entityFileVersion = 11)
        : TbDbDwgFilerImplement(TbDb::kCopyFiler, TbDb::kKvEntityFileVersion11)
        , m_version(entityFileVersion)
    {
    }

    TbDb::TbDbKvEntityFileVersion getEntityFileVersion() const override
    {
        return static_cast<TbDb::TbDbKvEntityFileVersion>(m_version);
    }

    static std::string number(double value)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }

    Kcad::ErrorStatus writeInt8(signed char value) override
    {
        return record("Int8 " + std::to_string(value), [&] { return TbDbDwgFilerImplement::writeInt8(value); });
    }
    Kcad::ErrorStatus writeUInt8(unsigned char value) override
    {
        return record("UInt8 " + std::to_string(value), [&] { return TbDbDwgFilerImplement::writeUInt8(value); });
    }
    Kcad::ErrorStatus writeInt16(short value) override
    {
        return record("Int16 " + std::to_string(value), [&] { return TbDbDwgFilerImplement::writeInt16(value); });
    }
    Kcad::ErrorStatus writeUInt16(unsigned short value) override
    {
        return record("UInt16 " + std::to_string(value), [&] { return TbDbDwgFilerImplement::writeUInt16(value); });
    }
    Kcad::ErrorStatus writeInt(int value) override
    {
        return record("Int " + std::to_string(value), [&] { return TbDbDwgFilerImplement::writeInt(value); });
    }
    Kcad::ErrorStatus writeInt32(int value) override
    {
        return record("Int32 " + std::to_string(value), [&] { return TbDbDwgFilerImplement::writeInt32(value); });
    }
    Kcad::ErrorStatus writeBool(bool value) override
    {
        return record(std::string("Bool ") + (value ? "true" : "false"), [&] { return TbDbDwgFilerImplement::writeBool(value); });
    }
    Kcad::ErrorStatus writeBoolean(bool value) override
    {
        return record(std::string("Boolean ") + (value ? "true" : "false"), [&] { return TbDbDwgFilerImplement::writeBoolean(value); });
    }
    Kcad::ErrorStatus writeReal(double value) override
    {
        return record("Real " + number(value), [&] { return TbDbDwgFilerImplement::writeReal(value); });
    }
    Kcad::ErrorStatus writeDouble(double value) override
    {
        return record("Double " + number(value), [&] { return TbDbDwgFilerImplement::writeDouble(value); });
    }
    Kcad::ErrorStatus writeFloat(float value) override
    {
        return record("Float " + number(value), [&] { return TbDbDwgFilerImplement::writeFloat(value); });
    }
    Kcad::ErrorStatus writePoint2d(const TbGePoint2d& value) override
    {
        return record("Point2d " + number(value.x) + " " + number(value.y), [&] { return TbDbDwgFilerImplement::writePoint2d(value); });
    }
    Kcad::ErrorStatus writePoint3d(const TbGePoint3d& value) override
    {
        return record("Point3d " + number(value.x) + " " + number(value.y) + " " + number(value.z), [&] { return TbDbDwgFilerImplement::writePoint3d(value); });
    }
    Kcad::ErrorStatus writeVector3d(const TbGeVector3d& value) override
    {
        return record("Vector3d " + number(value.x) + " " + number(value.y) + " " + number(value.z), [&] { return TbDbDwgFilerImplement::writeVector3d(value); });
    }
    Kcad::ErrorStatus writeString(const KvStringA& value) override
    {
        return record("String " + std::string(value), [&] { return TbDbDwgFilerImplement::writeString(value); });
    }
    Kcad::ErrorStatus writeString(const char* value) override
    {
        return record("String " + std::string(value != nullptr ? value : ""), [&] { return TbDbDwgFilerImplement::writeString(value); });
    }
    Kcad::ErrorStatus writeStringVar(const KvStringVariable& value) override
    {
        return record("StringVar " + std::string(value.GetString()),
            [&] { return TbDbDwgFilerImplement::writeStringVar(value); });
    }
    Kcad::ErrorStatus writeColor(const TbCmColor& value) override
    {
        return record("Color", [&] { return TbDbDwgFilerImplement::writeColor(value); });
    }
    Kcad::ErrorStatus writeObjectId(const TbDbObjectId& value) override
    {
        return record(std::string("ObjectId ") + (value.isNull() ? "null" : "set"), [&] { return TbDbDwgFilerImplement::writeObjectId(value); });
    }

    std::vector<std::string> calls;

private:
    // Notes the call, unless it is made by another noted write (the chain keeps some kinds as
    // others), and runs the base's write.
    template <class Write> Kcad::ErrorStatus record(const std::string& call, Write write)
    {
        if (m_depth == 0)
            calls.push_back(call);
        ++m_depth;
        const Kcad::ErrorStatus status = write();
        --m_depth;
        return status;
    }

    int m_version;
    int m_depth = 0;
};
