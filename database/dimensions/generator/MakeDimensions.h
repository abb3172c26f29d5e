#pragma once

#include "database/core/TbDbObjectId.h"
#include "database/dimensions/generator/cmd_dimeparlink.h"
#include "database/dimensions/generator/cmd_dimvars.h"
#include "foundation/KvStringA.h"

#include <cstdint>
#include <map>
#include <memory>

class TbDbBlockTableRecord;
class TbDbDatabase;
class TbDbDimension;
struct resbuf;

// The dimension generator: rebuilds the picture of one dimension as the content of a block record.
// It gathers the dimension variables in force (the style's values under the dimension's overrides)
// into 69 variable records and the dimension's defining points into one record, then runs the
// generator of the dimension's kind. Ordinate, arc-length and jogged radius dimensions get no
// content.
class MakeDimensions {
public:
    static constexpr int kVariableCount = 69;
    // The result-buffer answers of the generator.
    static constexpr int kSuccess = 5100;
    static constexpr int kFailure = -5001;

    explicit MakeDimensions(int mode);
    ~MakeDimensions();
    MakeDimensions(const MakeDimensions&) = delete;
    MakeDimensions& operator=(const MakeDimensions&) = delete;

    // Generates the dimension into the block record of blockId; blockId. The result of the
    // generation is kept (LastResult) and a failure is reported on standard error.
    TbDbObjectId Do(TbDbObjectId blockId, TbDbDatabase* database, TbDbDimension* dimension,
        TbDbDatabase* otherDatabase = nullptr);
    // 5100 when the kind's generator succeeded or nothing was to be generated, 0 when the angular or
    // the radius and diameter generator failed, -5001 when the linear generator failed.
    int MakeDimensionData();
    // The result of the last MakeDimensionData; 5100 before any.
    int LastResult() const { return lastResult; }

    // A new defining-point record, the layer "0", the names, codes, numbers and value types of the
    // 69 variable records (which must exist) and the map from code to record.
    void InitData();
    // Fills the records with the variables in force for the dimension: the style's values, the
    // derived fit and unit settings, the overrides of the dimension's "DSTYLE" group (a value of
    // another type than the record's is skipped), the fit and unit settings again and the pending
    // arrow names. A style that does not open as a dimension style leaves every record zero; the
    // open's status then, else the status of closing the style.
    int GetEntityDimData(TbDbDimension* dimension, cmd_dimvars* records, std::map<int, cmd_dimvars*>& byCode,
        TbDbDatabase* database, TbDbDatabase* handleDatabase);
    // Fills the defining-point record from the dimension and sets kind (0 rotated, 1 aligned, 2
    // two-line angular, 3 diametric, 4 radial, 5 three-point angular, 6 ordinate along Y, 70
    // ordinate along X); 5100, or -5001 (kind unchanged) for a kind the generator does not read.
    int ReadDimData(TbDbDimension* dimension, cmd_dimeparlink* record, cmd_dimvars* records, short mode, short& kind);

    static int makeDimfit(int atfit, int tmove);
    static int makeDimunit(int lunit, int frac);
    // DIMSCALE x DIMTXT x DIMTFAC without a font height, else the font height x DIMSCALE x DIMTFAC.
    static double calculateDIMTFAC(double fontHeight, const cmd_dimvars* records);
    // A 16-bit integer system variable of the working database; false (value unchanged) without one.
    static bool GetSysVarInt(const char* name, int& value);
    static bool GetSysVarInt(const char* name, short& value);
    // The name of a block record or text style; "" when the id does not open as one.
    static KvStringA GetBlockNameFromId(TbDbObjectId id);
    static KvStringA GetBlockNameFromHandle(const KvStringA& handle, TbDbDatabase* database);
    static KvStringA GetTextStyleNameFromId(TbDbObjectId id);
    static bool IsValidTextStyleName(const KvStringA& name, TbDbDatabase* database);
    // A new block record at origin added to the database's block table under the next "*UKV" name,
    // returned open for write; null without a database or a block table to write.
    static TbDbBlockTableRecord* CreateAnonymityBlock(double* origin, TbDbDatabase* database);
    // The coordinate-system result buffers of a point transformation: wcs 0, ucs 1, fromSpace the
    // normal.
    static void cmd_initialrbcs(resbuf* fromSpace, resbuf* wcs, resbuf* ucs, const double* normal);

    // The kind generators; they have no bodies yet and answer false.
    bool cmd_defaultdim(cmd_dimeparlink* record, short mode, cmd_dimvars* records, TbDbDatabase* database);
    bool cmd_Angular_A3P(cmd_dimeparlink* record, TbDbDatabase* database, short mode);
    bool cmd_Diam_Radius(cmd_dimeparlink* record, TbDbDatabase* database, short mode);

    // The record of a variable by its DXF group code; null without one.
    cmd_dimvars* var(int code) const;

    std::unique_ptr<cmd_dimeparlink> eparlink;
    cmd_dimvars* dimvars = nullptr;
    KvStringA layerName;
    int32_t dragStatus = 0;
    int32_t dragStatus2 = 0;
    std::map<int, cmd_dimvars*> varsByCode;
    int16_t mode = 0;
    TbDbDatabase* database = nullptr;
    TbDbDatabase* handleDatabase = nullptr;
    TbDbDimension* dimension = nullptr;
    TbDbObjectId blockId;
    TbDbBlockTableRecord* blockRecord = nullptr;
    KvStringA arrowBlock1Name;
    KvStringA arrowBlock2Name;

private:
    int lastResult = kSuccess;
};
