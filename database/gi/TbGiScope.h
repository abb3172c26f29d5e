#pragma once

// A change of the drawing state made for a while (the geometry mapped through a matrix, a clip, a
// setting of the traits), undone when the object is destroyed. The drawing interface hands such
// scopes out; where it hands out none, nothing was changed.
class TbGiScope {
public:
    TbGiScope() = default;
    virtual ~TbGiScope() = default;
    TbGiScope(const TbGiScope&) = delete;
    TbGiScope& operator=(const TbGiScope&) = delete;
};
