#include "curvelib/KvQx.h"
#include "curvelib/KvSx.h"
#include "curvelib/KvUndX.h"
#include "curvelib/KvYtx.h"
#include "curvelib/KvZx.h"

#include <cstdint>
#include <cstring>

long UnpackCurve(unsigned char*& cursor, KvQx*& curve)
{
    curve = nullptr;
    int32_t kind = 0;
    std::memcpy(&kind, cursor, sizeof kind);
    cursor += sizeof kind;
    if (kind == 0 || kind == 1 || kind == 2) {
        Kv3D first;
        Kv3D second;
        first.Unpack(cursor);
        second.Unpack(cursor);
        if (kind == 0)
            curve = new KvZx(first, second);
        else if (kind == 1)
            curve = new KvSx(first, second);
        else
            curve = new KvUndX(first, second);
        return 0;
    }
    if (kind != 5)
        return -1;
    long status = 0;
    auto* spline = new KvYtx(cursor, status);
    if (status != 0) {
        delete spline;
        return status;
    }
    curve = spline;
    return 0;
}
