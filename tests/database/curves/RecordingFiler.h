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
        note("Int8 " + std::to_string(value));
        return TbDbDwgFilerImplement::writeInt8(value);
    }
    Kcad::ErrorStatus writeUInt8(unsigned char value) override
    {
        note("UInt8 " + std::to_string(value));
        return TbDbDwgFilerImplement::writeUInt8(value);
    }
    Kcad::ErrorStatus writeInt16(short value) override
    {
        note("Int16 " + std::to_string(value));
        return TbDbDwgFilerImplement::writeInt16(value);
    }
    Kcad::ErrorStatus writeUInt16(unsigned short value) override
    {
        note("UInt16 " + std::to_string(value));
        return TbDbDwgFilerImplement::writeUInt16(value);
    }
    Kcad::ErrorStatus writeInt(int value) override
    {
        note("Int " + std::to_string(value));
        return TbDbDwgFilerImplement::writeInt(value);
    }
    Kcad::ErrorStatus writeInt32(int value) override
    {
        note("Int32 " + std::to_string(value));
        return TbDbDwgFilerImplement::writeInt32(value);
    }
    Kcad::ErrorStatus writeBool(bool value) override
    {
        note(std::string("Bool ") + (value ? "true" : "false"));
        return TbDbDwgFilerImplement::writeBool(value);
    }
    Kcad::ErrorStatus writeBoolean(bool value) override
    {
        note(std::string("Boolean ") + (value ? "true" : "false"));
        return TbDbDwgFilerImplement::writeBoolean(value);
    }
    Kcad::ErrorStatus writeReal(double value) override
    {
        note("Real " + number(value));
        return TbDbDwgFilerImplement::writeReal(value);
    }
    Kcad::ErrorStatus writeDouble(double value) override
    {
        note("Double " + number(value));
        return TbDbDwgFilerImplement::writeDouble(value);
    }
    Kcad::ErrorStatus writeFloat(float value) override
    {
        note("Float " + number(value));
        return TbDbDwgFilerImplement::writeFloat(value);
    }
    Kcad::ErrorStatus writePoint2d(const TbGePoint2d& value) override
    {
        note("Point2d " + number(value.x) + " " + number(value.y));
        return TbDbDwgFilerImplement::writePoint2d(value);
    }
    Kcad::ErrorStatus writePoint3d(const TbGePoint3d& value) override
    {
        note("Point3d " + number(value.x) + " " + number(value.y) + " " + number(value.z));
        return TbDbDwgFilerImplement::writePoint3d(value);
    }
    Kcad::ErrorStatus writeVector3d(const TbGeVector3d& value) override
    {
        note("Vector3d " + number(value.x) + " " + number(value.y) + " " + number(value.z));
        return TbDbDwgFilerImplement::writeVector3d(value);
    }
    Kcad::ErrorStatus writeString(const KvStringA& value) override
    {
        note("String " + std::string(value));
        return TbDbDwgFilerImplement::writeString(value);
    }
    Kcad::ErrorStatus writeString(const char* value) override
    {
        note("String " + std::string(value != nullptr ? value : ""));
        return TbDbDwgFilerImplement::writeString(value);
    }
    Kcad::ErrorStatus writeStringVar(const KvStringVariable& value) override
    {
        note("StringVar " + std::string(value.GetString()));
        // The chain keeps it as a text: that write is part of this one.
        m_quiet = true;
        const Kcad::ErrorStatus status = TbDbDwgFilerImplement::writeStringVar(value);
        m_quiet = false;
        return status;
    }
    Kcad::ErrorStatus writeColor(const TbCmColor& value) override
    {
        note("Color");
        return TbDbDwgFilerImplement::writeColor(value);
    }
    Kcad::ErrorStatus writeObjectId(const TbDbObjectId& value) override
    {
        note(std::string("ObjectId ") + (value.isNull() ? "null" : "set"));
        return TbDbDwgFilerImplement::writeObjectId(value);
    }

    std::vector<std::string> calls;

private:
    void note(const std::string& call)
    {
        if (!m_quiet)
            calls.push_back(call);
    }

    int m_version;
    bool m_quiet = false;
};
