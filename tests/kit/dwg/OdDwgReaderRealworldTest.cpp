// The DWG reader on whole drawings saved by the authoring program (the shared "realworld" folder):
// every drawing reads without a skipped object, a dropped reference or a failed check value, and
// every entity an independent reader finds (reference-census.json) is read under its handle, with
// its type, in a block with the entities the census puts beside it.
#include "DwgReadSupport.h"
#include "ReferenceCensus.h"

#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

TEST(OdDwgReaderRealworld, EveryCensusEntityIsReadWithoutLoss)
{
    const kvtest::ReferenceCensus census(dwgtest::corpusBytes("realworld/reference-census.json"));
    if (census.drawings().empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    for (const std::string& name : census.drawings()) {
        SCOPED_TRACE(name);
        OdStaticRxObject<dxftest::LogServices> services;
        try {
            OdDbDatabasePtr db = dwgtest::readDwg(dwgtest::corpusBytes("realworld/" + name), &services);
            EXPECT_EQ(census.missing(db, name), "");
        } catch (const OdError& e) {
            ADD_FAILURE() << OdAnsiString(e.description(), CP_UTF_8).c_str();
        }
        // A read that loses nothing logs no loss and no count of losses.
        for (const std::string& line : services.lines) {
            EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
            EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
            EXPECT_EQ(line.find("does not match"), std::string::npos) << line;
            EXPECT_EQ(line.find("left out"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(census.drawings().size(), 8u);
}
