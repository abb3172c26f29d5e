#pragma once

// What the value of a group code holds, by the group-code ranges of the DXF reference. Result
// buffers, extended data and the DXF filers choose the value form by it.
class OdDxfCode {
public:
    enum Type {
        Unknown = 0,
        Name = 1,
        String = 2,
        Bool = 3,
        Integer8 = 4,
        Integer16 = 5,
        Integer32 = 6,
        Double = 7,
        Angle = 8,
        Point = 9,
        BinaryChunk = 10,
        LayerName = 11,
        Handle = 12,
        ObjectId = 13,
        SoftPointerId = 14,
        HardPointerId = 15,
        SoftOwnershipId = 16,
        HardOwnershipId = 17,
        Integer64 = 18,
    };

    // The kind of a group code; Unknown for codes outside every range (and for the list markers).
    static Type _getType(int code);
};
