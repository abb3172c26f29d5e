#include "kit/runtime/OdDxfCode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <utility>

namespace {

using Kinds = std::set<int>;

// Group-code ranges and the kinds each code of them must answer. Text kinds are name, string and
// layer name; number kinds keep their width class; references keep their pointer or ownership kind.
struct Row {
    std::initializer_list<std::pair<int, int>> ranges;
    Kinds kinds;
};

const Kinds kText { OdDxfCode::Name, OdDxfCode::String, OdDxfCode::LayerName };
const Kinds kReal { OdDxfCode::Double, OdDxfCode::Angle };
const Kinds kShort { OdDxfCode::Integer8, OdDxfCode::Integer16 };
const Kinds kReference { OdDxfCode::ObjectId, OdDxfCode::SoftPointerId, OdDxfCode::HardPointerId,
    OdDxfCode::SoftOwnershipId, OdDxfCode::HardOwnershipId };
const Kinds kNoValue { OdDxfCode::Unknown, OdDxfCode::Integer64 };

} // namespace

TEST(OdDxfCode, KindsFollowTheGroupCodeRanges)
{
    const Row rows[] = {
        { { { 0, 4 }, { 6, 9 }, { 100, 102 }, { 300, 309 }, { 410, 419 }, { 999, 1003 }, { 5005, 5005 } }, kText },
        { { { 5, 5 }, { 105, 105 }, { 1005, 1005 } }, { OdDxfCode::Handle } },
        { { { 10, 17 }, { 210, 219 }, { 1010, 1013 }, { 5002, 5002 }, { 5009, 5009 } }, { OdDxfCode::Point } },
        { { { 38, 59 }, { 140, 149 }, { 1040, 1042 }, { 5001, 5001 } }, kReal },
        { { { 60, 79 }, { 170, 179 }, { 270, 289 }, { 370, 389 }, { 400, 409 }, { 1070, 1070 }, { 5003, 5003 } },
            kShort },
        { { { 290, 299 } }, { OdDxfCode::Bool } },
        { { { 90, 99 }, { 1071, 1071 }, { 5010, 5010 } }, { OdDxfCode::Integer32 } },
        { { { 310, 319 }, { 1004, 1004 } }, { OdDxfCode::BinaryChunk } },
        { { { -2, -1 }, { 320, 329 }, { 5006, 5006 } }, kReference },
        { { { 330, 339 } }, { OdDxfCode::SoftPointerId } },
        { { { 340, 349 }, { 390, 399 } }, { OdDxfCode::HardPointerId } },
        { { { 350, 359 } }, { OdDxfCode::SoftOwnershipId } },
        { { { 360, 369 } }, { OdDxfCode::HardOwnershipId } },
        { { { -3, -3 }, { 5016, 5017 } }, kNoValue },
    };
    for (const Row& row : rows) {
        for (const auto& [first, last] : row.ranges) {
            for (int code = first; code <= last; ++code)
                EXPECT_TRUE(row.kinds.count(OdDxfCode::_getType(code)) == 1) << "group code " << code;
        }
    }
    // Details the conversions rely on: 8-bit values at 280-289, 64-bit values at 160-169.
    EXPECT_EQ(OdDxfCode::_getType(280), OdDxfCode::Integer8);
    EXPECT_EQ(OdDxfCode::_getType(1003), OdDxfCode::LayerName);
    EXPECT_EQ(OdDxfCode::_getType(160), OdDxfCode::Integer64);
    EXPECT_EQ(OdDxfCode::_getType(5011), OdDxfCode::Unknown); // a colour of the application codes
}

TEST(OdDxfCode, CodesDroppedByTheConversionAreNoReferences)
{
    // These codes carry values the own drawing database has no form for; they must not be taken for
    // object references (which would turn them into reference texts).
    const std::pair<int, int> ranges[] = { { -4, -4 }, { 18, 37 }, { 110, 139 }, { 160, 169 }, { 420, 479 },
        { 1006, 1009 }, { 1014, 1039 }, { 1043, 1069 }, { 5004, 5004 }, { 5008, 5008 }, { 5020, 5020 } };
    for (const auto& [first, last] : ranges) {
        for (int code = first; code <= last; ++code)
            EXPECT_EQ(kReference.count(OdDxfCode::_getType(code)), 0u) << "group code " << code;
    }
    for (int code : { -9999, -5, 80, 150, 1072, 4999, 5000, 32767 })
        EXPECT_EQ(OdDxfCode::_getType(code), OdDxfCode::Unknown) << code;
}
