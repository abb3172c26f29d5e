#pragma once

class TbGePoint2d;
class TbGePoint3d;

// The 2D box used wherever only x and y matter. A new box is empty (all fields zero, both ranges
// unset) and takes its first point as it is; the x and y ranges fill independently, and each is valid
// only while its flag is set.
class KvExtents {
public:
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool xSet = false;
    bool ySet = false;

    KvExtents() = default;
    // Minimum and maximum exactly as given (not reordered); both ranges set.
    KvExtents(const TbGePoint2d& min, const TbGePoint2d& max);

    KvExtents& set(const TbGePoint2d& min, const TbGePoint2d& max);
    // Grows the box by the point's x and y.
    KvExtents& addPoint(const TbGePoint2d& point);
    KvExtents& addPoint(const TbGePoint3d& point);
    // Grows one range: an unset range becomes the single value.
    void addX(double x);
    void addY(double y);
    // Adds both corners of other when both its ranges are set; otherwise nothing changes.
    KvExtents& addExt(const KvExtents& other);
};
