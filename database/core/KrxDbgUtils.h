#pragma once

#include "foundation/KvStringA.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

class TbDbDatabase;
struct resbuf;

// Helpers over the drawing database for the engine's callers. A null database means the working
// database of the host application services. Results are 0 for success and 3 for failure.
class KrxDbgUtils {
public:
    // System variables by name. A getter leaves the value untouched when the variable cannot be
    // read. An integer of type 5010 is read as its 32-bit value, any other as its 16-bit value,
    // both sign-extended.
    static int getSysVar(const char* name, long& value, TbDbDatabase* db = nullptr);
    static int getSysVar(const char* name, double& value, TbDbDatabase* db = nullptr);
    static int getSysVar(const char* name, KvStringA& value, TbDbDatabase* db = nullptr);
    static int getSysVar(const char* name, TbGePoint3d& value, TbDbDatabase* db = nullptr);
    static int getSysVar(const char* name, TbGePoint2d& value, TbDbDatabase* db = nullptr);
    static int setVar(const char* name, const resbuf* value, TbDbDatabase* db = nullptr);
    // Integers are written as type 5010, reals as 5001, texts as 5005, 3D points as 5009 and 2D
    // points as 5002.
    static int setSysVar(const char* name, long value, TbDbDatabase* db = nullptr);
    static int setSysVar(const char* name, int value, TbDbDatabase* db = nullptr);
    static int setSysVar(const char* name, double value, TbDbDatabase* db = nullptr);
    static int setSysVar(const char* name, const char* value, TbDbDatabase* db = nullptr);
    static int setSysVar(const char* name, const TbGePoint3d& value, TbDbDatabase* db = nullptr);
    static int setSysVar(const char* name, const TbGePoint2d& value, TbDbDatabase* db = nullptr);
};
