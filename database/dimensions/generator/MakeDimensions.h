#pragma once

#include "database/core/TbDbObjectId.h"
#include "database/dimensions/generator/CDimLine.h"
#include "database/dimensions/generator/cmd_dimeparlink.h"
#include "database/dimensions/generator/cmd_dimvars.h"
#include "foundation/KvStringA.h"

#include <cstdint>
#include <map>
#include <memory>

class TbDbBlockTableRecord;
class TbDbDatabase;
class TbDbDimension;
class TbDbPolyline;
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
    TbDbObjectId Do(
        TbDbObjectId blockId, TbDbDatabase* database, TbDbDimension* dimension, TbDbDatabase* otherDatabase = nullptr);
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

    // ---- Measurement text ------------------------------------------------------------------------
    // The formatters answer 5100, or -5001 for a null output; they replace the output's text. Zero
    // suppression Z: bits 0-1 feet and inches (0 drop zero feet and zero inches, 1 keep both, 2 keep
    // zero feet, 3 keep zero inches), 4 drops the zero before the decimal point, 8 trailing zeros.

    // The whole MTEXT contents of a measured distance (linear non-zero) or angle in radians: number,
    // DIMPOST prefix and suffix, tolerances or limits, alternate units, and the user's override text
    // (which replaces the measurement unless it holds "<>", whose first occurrence takes it).
    static int cmd_genstring(const cmd_dimeparlink* record, KvStringA* out, double value, const char* prefix,
        short linear, const cmd_dimvars* records);
    // A number in linear units: 1 scientific, 2 decimal, 3 engineering, 4 and 6 architectural, 5
    // and 7 fractional, 8 decimal keeping "." whatever the separator; a unit below 1 reads LUNITS,
    // a negative precision LUPREC. zin is Z, or -1 DIMZIN, -2 DIMALTZ, -3 DIMALTTZ, -4 DIMTZIN as
    // system variables. separator 0 or '.' keeps the point. mode 2 is the dimension form.
    static int VUVazaConvertRealToStringInternal(
        double value, int unit, int precision, KvStringA* out, int mode, int zin, int separator);
    static int VUVazaConvertRealToString_Dimension(
        double value, int unit, int precision, KvStringA* out, int zin, int separator);
    // The value printed with precision decimals; with Z above 3 in modes 0 and 2 the decimal zero
    // suppression applies. Returns 1.
    static int ConvertStringWithDimzin(double value, int precision, int mode, int zin, KvStringA* out);
    // An angle in radians: unit 0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4
    // surveyor's bearings (negative: AUNITS; above 4: 4); a negative precision reads AUPREC. flags: 1
    // measure as given (else ANGBASE and ANGDIR apply), 2 turn "d" into the degree sign, 4 keep
    // whole turns only. With suppress on, selector 0-3 picks Z 0, 4, 8 or 12, another reads DIMZIN.
    static int VUVazaAngToStringImp(int flags, double angle, int unit, int precision, KvStringA* out,
        unsigned char suppress, int selector, int separator);
    static int VUVazaAngleToStringDim(
        int flags, double angle, int unit, int precision, KvStringA* out, int selector, int separator);
    // Degrees, minutes and seconds with "d", "'" and "\""; -5001 also for a negative precision.
    static int VUVazaRadiansToString(double angle, int precision, KvStringA* out);
    // With flag 2, every "d", "D" and "%%d" becomes the degree sign of the drawing's text code page
    // ("%%d" where that code page has none). Returns 1.
    static int ReplaceDegreeMark(int flags, KvStringA* text);
    // The degree sign in the text code page of the drawing being generated; "%%d" when that code
    // page has none.
    static KvStringA VUVazaDegreeSign();
    // Adds the line alignment code and the prefix (a leading "D" gives the diameter sign; used only
    // before a digit) and stacks the fraction of units 4 and 5; a negated unit marks a tolerance
    // part, whose "/" must not stack.
    static void addMtextFormatCodes(int unit, KvStringA& text, const char* prefix, bool noAlignment,
        const cmd_dimeparlink* record, const cmd_dimvars* records);
    // Appends the tolerance (DIMTOL) or replaces the text by the limits (DIMLIM) of the value: which
    // 57 primary, 1 alternate units, -1 angular.
    static void addTolerances(
        int which, double value, KvStringA& text, const cmd_dimeparlink* record, const cmd_dimvars* records);
    // Reads a system variable of the drawing being generated into value, prepared as a short
    // holding 0; 5100 on success.
    static int GetSysVar(const char* name, resbuf* value);
    // The drawing the generator reads its system variables from: the one a DrawingScope names, else
    // the working database.
    static TbDbDatabase* drawing();
    class DrawingScope {
    public:
        explicit DrawingScope(TbDbDatabase* database);
        ~DrawingScope();
        DrawingScope(const DrawingScope&) = delete;
        DrawingScope& operator=(const DrawingScope&) = delete;

    private:
        TbDbDatabase* previous;
    };
    // Replaces the system-variable read (tests); null restores the database read.
    using SysVarReader = int (*)(const char* name, resbuf* value);
    static void setSysVarReader(SysVarReader reader);
    static bool GetSysVarReal(const char* name, double& value);

    // ---- Block primitives --------------------------------------------------------------------
    // Each adds one entity to the block record with the colour index, line weight and layer (by
    // name, set after the append); 5100, or -5001 when it could not be added.
    static int cmd_dimaddline(const char* layer, short color, short lineWeight, const double* start, const double* end,
        TbDbBlockTableRecord* block);
    static int cmd_dimaddpoint(
        const char* layer, short color, short lineWeight, const double* position, TbDbBlockTableRecord* block);
    // Linetype BYBLOCK.
    static int cmd_dimaddCircle(const char* layer, short color, short lineWeight, const double* centre, double radius,
        TbDbBlockTableRecord* block);
    static int cmd_dimaddsolid(const char* layer, short color, short lineWeight, const double* p1, const double* p2,
        const double* p3, const double* p4, TbDbBlockTableRecord* block);
    // A polyline with its first vertex (bulge 0, the widths), closed when bit 0 of closed is set,
    // linetype BYBLOCK; handed back open in out for more vertices (closed here without out).
    static int cmd_dimaddPolyline(const char* layer, short color, short lineWeight, const double* first, short closed,
        double startWidth, double endWidth, TbDbBlockTableRecord* block, TbDbPolyline** out);
    // Appends a vertex whose end width is the polyline's constant width.
    static int cmd_dimaddVertex(const double* vertex, double bulge, double startWidth, TbDbPolyline* polyline);
    // An MTEXT in the text style of the id, else of the name in the text style table, else none;
    // -5001 also for a block record outside a database.
    static int cmd_dimaddmtext(const char* layer, short color, short lineWeight, const double* location, double height,
        const char* contents, double rotation, double width, const char* styleName, TbDbObjectId styleId,
        short attachment, TbDbBlockTableRecord* block);
    // A reference to the named block, scaled evenly and turned; -5001 also for a block record outside
    // a database, an empty name or a block that does not exist.
    static int cmd_dimaddinsert(const char* layer, short color, short lineWeight, const double* at, double scale,
        double rotation, const char* blockName, TbDbBlockTableRecord* block);
    // Four lines on the dimension's layer: corners 0-1, 0-2, 1-3 and 2-3; false at the first that
    // could not be added.
    bool cmd_drawbox(short color, short lineWeight, const double corners[4][3], TbDbBlockTableRecord* block);
    // CELWEIGHT of the drawing being generated (by layer when it cannot be read).
    static short cmd_getCelweight();

    // ---- Arrowheads --------------------------------------------------------------------------
    // Whether the name, upper-cased, is one of the 17 arrows the generator can make.
    static bool IsInternalArrow(KvStringA name);
    // Whether the text record of the index names an arrow that does not end in a point (_OBLIQUE,
    // _ARCHTICK, _INTEGRAL, _NONE), ignoring case.
    static bool IsValidBlockName(int index, const cmd_dimvars* records);
    // The names of the two arrows (DIMBLK1 and DIMBLK2 under DIMSAH, else DIMBLK; "_closefilled" is
    // the built-in arrow, an empty name) with their blocks made when missing.
    void CreateDimBlock(
        TbDbDatabase* database, cmd_dimeparlink* record, cmd_dimvars* records, KvStringA& first, KvStringA& second);
    // Upper-cases the name and makes the block of an internal arrow when the drawing has none; true
    // when the block is there. Another name is left to the drawing's own blocks (false).
    bool checkBlock(KvStringA& name, TbDbDatabase* database, cmd_dimeparlink* record, cmd_dimvars* records);
    // Places the first or the second arrowhead: a reference to the arrow's block (scaled by DIMASZ x
    // DIMSCALE, turned by blockRotation), or without one the built-in closed filled arrow (empty
    // name) or the DIMTSZ tick. Positions are in the dimension's frame, turned by (cosine, sine) and
    // moved by origin. True when the arrowhead was added or none was to be drawn.
    bool cmd_MakeItemHead(const double* first, const double* second, const char* arrowName, TbDbBlockTableRecord* block,
        double sine, double cosine, double blockRotation, unsigned char flip, unsigned char firstArrow,
        const double* origin, int color, const cmd_dimvars* records);

    // ---- Plane geometry ----------------------------------------------------------------------
    // The crossing of the lines through p1-p2 and p3-p4 in x and y: -1 for parallel lines, else 1
    // (on the first segment only), 2 (on the second only), 3 (on both) or 0; z along the second
    // segment (the first when the point lies on it alone).
    static int xxx_linexline(const double* p1, const double* p2, const double* p3, const double* p4, double* out);
    // The crossing of two segments in space: 5100 with the point, 0 for a degenerate or parallel
    // pair, -5001 for none (with segmentsOnly, also for a crossing off either segment).
    static int VUVazaIntersect(
        const double* p1, const double* p2, const double* p3, const double* p4, int segmentsOnly, double* out);
    // Where the line crosses the box of a text (extents min and max, turned by angle about centre):
    // the top and bottom edges, else the left and right; corners top left, top right, bottom left,
    // bottom right. 0 when both crossings lie on their edges, else 1.
    static int cmd_getboxintersec(const double extents[2][3], double angle, const double* centre,
        const double* lineStart, const double* lineEnd, double crossings[2][3], double corners[4][3], short* code1,
        short* code2);
    // Two edges of the box that the segment crosses; true when found.
    static bool cmd_getboxintersecEx(const double extents[2][3], double angle, const double* centre,
        const double* segmentStart, const double* segmentEnd, double crossings[2][3]);
    // The angle of a text outside the extension lines: turned by pi with the flip flag and the
    // second flag, else mirrored by quadrant; normalised.
    static void cmd_DimCalcAngle(unsigned char flip, unsigned char second, double& angle);

    // ---- Linear and aligned dimensions ------------------------------------------------------
    // The layout of a linear dimension in its own frame (origin at the first extension point, x
    // along the measuring direction): extension lines, the five dimension-line pieces (A at
    // extension line 1, B at extension line 2, C the inner line, D and E the text leader), the text
    // box, the arrow tips (on extension line 2, then 1), the text's middle and angle.
    struct LinearLayout {
        double extensionLines[4][3] = {};
        double pieces[5][2][3] = {};
        double box[2] = {};
        double arrows[2][3] = {};
        double textPosition[3] = {};
        double cosine = 1.0;
        double sine = 0.0;
        double textAngle = 0.0;
        KvStringA text;
        bool skipFirstPass = false;
        bool drawB = false;
        bool drawC = false;
        bool drawD = false;
        bool drawE = false;
        bool textAtLeader = false;
        bool arrowsInside = true;
    };
    // Lays out and draws a rotated or aligned dimension; the results go back into the record.
    bool cmd_defaultdim(cmd_dimeparlink* record, short mode, cmd_dimvars* records, TbDbDatabase* database);
    // Lengthens the outer dimension-line piece on the text's side (A, or B with secondSide) by the
    // width of the text box.
    static void ExtendDimLineOutside(double pieces[5][2][3], bool secondSide, double width);
    // The leader of a text moved away from the dimension line, in the dimension's frame: from the
    // middle of the line across it (below with flip) by (DIMEXE + DIMDLI + DIMEXO) x DIMSCALE to the
    // bend, then a landing level in the drawing (beside) or on across it, the box width long with
    // DIMTAD, else the gap. leader: start, bend, landing end; textOffset: the text's middle from the
    // bend. direction is the measuring direction.
    static void CreateDimfitLeader2(const double line[2][3], double leader[3][3], double textOffset[3],
        const double box[2], bool flip, bool beside, double direction, const cmd_dimvars* records);
    // Draws the layout into the block record; true when every entity was added.
    bool DrawDimLinear(
        cmd_dimeparlink* record, short mode, const LinearLayout& layout, cmd_dimvars* records, TbDbDatabase* database);
    // DIMTXSTY's text style: by id, else by name in the database's text style table; null when
    // neither gives one.
    static TbDbObjectId DimTextStyle(const cmd_dimvars* records, TbDbDatabase* database);
    // The day-log line of a measurement text the generator could not measure.
    static void ReportUnmeasuredText(const KvStringA& text);
    // The width and height of the text as laid out at the height in the style; false, with both 0,
    // when it measures nothing (no text style, or no extents), which the layouts report in the day
    // log and lay out without extents. Tests may fix the answer (fixedTextExtents).
    bool measureText(const KvStringA& text, double height, TbDbObjectId style, double& width, double& textHeight);
    bool hasFixedTextExtents = false;
    double fixedTextExtents[2] = {};

    // ---- Angular dimensions -----------------------------------------------------------------
    // What the angular layout hands to the drawing: the two extension lines (at the arc's first
    // candidate end h, then at g) with their wanted flags, the arrow tips on the arc at h and g
    // with the direction from each tip to the point two arrow lengths along the arc, the leader,
    // the text box relative to the text's middle, the centre and radius, the aligned text angle
    // and the angle of a text put outside, and the break list: the arc is drawn as the pieces
    // (breaks[0], breaks[1]), (breaks[2], breaks[3]), ... below count.
    struct AngularLayout {
        static constexpr int kBreaks = 10;
        double extensionLines[2][2][3] = {};
        bool extensionWanted[2] = { false, false };
        double tips[2][3] = {};
        double arrowAngles[2] = {};
        double leader[2][3] = {};
        bool leaderWanted = false;
        double box[2][3] = {};
        double centre[3] = {};
        double radius = 0.0;
        double textAngle = 0.0;
        double outsideAngle = 0.0;
        bool textOutside = false;
        double breaks[kBreaks] = {};
        short count = 0;
        KvStringA text;
        // Set when the arc runs from h to g, clear when it runs from g round to h.
        bool side = true;
    };
    // Lays out and draws a two-line (record flag 2) or three-point angular dimension; false for
    // two lines that do not meet, an arc point on the centre, or a drawing that failed.
    bool cmd_Angular_A3P(cmd_dimeparlink* record, TbDbDatabase* database, short mode);
    // Draws the layout into the block record; false when the block record cannot be written or the
    // text, a definition point, an extension line, the leader or the frame could not be added.
    bool DrawDimAng(cmd_dimeparlink* record, short mode, const AngularLayout& layout, TbDbDatabase* database);
    // Puts the text beyond the arrow at the arc's start (startAngle, arrow direction startArrow)
    // with the arc from the tails t1 to t2 and from two arrow lengths before the start to the
    // start leg (startLeg); count 3.
    void CalculateDimAngOutside(cmd_dimeparlink* record, AngularLayout& layout, double t1, double t2, double startAngle,
        double startLeg, double theta2, double startArrow);
    // The break list of a text box (corners box[0] and box[1] about the text position, turned by
    // textRotation) on the arc between arcStart and arcEnd: firstAngle, the crossings sorted, then
    // lastAngle after the count entries; count 1 when nothing crosses. points receives the eight
    // candidate crossings.
    void GetDimAngIntersect(cmd_dimeparlink* record, double (*box)[3], double textRotation, double* centre, double r,
        double arcStart, double arcEnd, double (*points)[3], double firstAngle, double lastAngle, short& count,
        double* angles);
    // The edges top, right, bottom and left of the turned box crossed with the arc: two candidate
    // points each and the edge's crossing bits (or 0xff for none) in bytes 0 to 3.
    static int cmd_getboxinsersecArc(double (*box)[3], double textRotation, double* textPosition, double* centre,
        double r, double arcStart, double arcEnd, double (*points)[3], double (*corners)[3]);
    // Move the text off the arc (In) or off the leader (Out) by the vertical text offset as DIMTAD
    // asks; false when they leave it.
    bool MoveDimAngTextIn(cmd_dimeparlink* record, double (*box)[3], double* centre);
    bool MoveDimAngTextOut(cmd_dimeparlink* record, double angle);
    // The vertical text offset: (|gap| + DIMTXT / 2) x DIMSCALE with a negative DIMGAP doubled.
    double GetGap() const;
    // An arc on the layer unless flag is -1 or the radius or an angle is not usable; 5100.
    static int cmd_dimaddarc(KvStringA layer, short color, short lineWeight, double* centre, double radius,
        double startAngle, double endAngle, double* normal, TbDbBlockTableRecord* block, short flag);

    // ---- Plane toolkit of the angular layout -------------------------------------------------
    // Pieces: type 0 segment a-b, 1 arc (centre a, b = radius, start, end), 2 circle (centre a,
    // b[0] radius), 3 ray from a through b, 4 line through a and b.
    // Distance and foot of p on the line a-b: 1 when the foot lies on the segment, 0 when not, -1
    // for a degenerate segment (foot a), -2 for a missing pointer.
    static int xxx_ptlndist(const double* p, const double* a, const double* b, double* dist, double* foot);
    // The bounding box of an arc.
    static void xxx_arcextent(const double* centre, double r, double start, double end, double* low, double* high);
    // Distance and nearest point from p to a piece of type 0, 1 or 2.
    static void xxx_segdist(const double* p, const double* a, const double* b, int type, double* dist, double* nearest);
    // The line a-b crossed with the arc: -1 for none, else bits 1 and 4 (i1, i2 on the segment), 2
    // and 8 (i1, i2 within the arc's angles).
    static int xxx_linexarc(const double* a, const double* b, const double* centre, double r, double start, double end,
        double* i1, double* i2);
    // Two arcs crossed: -1 for none, else bits 1 and 4 (i1, i2 on arc 1), 2 and 8 (on arc 2).
    static int xxx_arcxarc(const double* c1, double r1, double s1, double e1, const double* c2, double r2, double s2,
        double e2, double* i1, double* i2);
    // The number of points (0 to 2) where two pieces meet, within the tolerance.
    static int xxx_segxseg(const double* a1, const double* b1, int type1, const double* a2, const double* b2, int type2,
        double tolerance, double* i1, double* i2);

    // Opens blockId for write into blockRecord unless it is open, and puts its origin at 0; false
    // when it is not a block record.
    bool prepareBlockRecord();


    // ---- Radius and diameter dimensions -----------------------------------------------------
    // Text boxes are two rows of three doubles: (0, 0, zmin) and (width, height, zmax), the width and
    // height grown by twice the gap. M is the record's midPoint (the centre), P its chordPoint, T its
    // textPosition, a the arrow size. The helpers read the record being generated and dimvars.

    // Lays out and draws a radius (dimTypeFlags bit 4) or diameter dimension; the centre, radius,
    // chord point and text position go back into the record. False when the block record cannot be
    // used or an entity could not be added (what was added stays).
    bool cmd_Diam_Radius(cmd_dimeparlink* record, TbDbDatabase* database, short mode);
    // The layout by DIMFIT: 0 to 2 text inside when it fits, 3 text outside on a leader, 4 the leader
    // in the leader direction, 5 the text where it is; any other value counts as 3.
    void cmd_Diam_Radius_Rad(TbDbDatabase* database, double (*boxR)[3], double (*boxU)[3], CDimLine& layout,
        double& phi, short mode, bool isDiameter);
    int cmd_DimRad0(TbDbDatabase* database, double (*boxR)[3], double (*boxU)[3], CDimLine& layout, double& phi,
        short mode, bool isDiameter);
    int cmd_DimRad3(TbDbDatabase* database, double (*boxR)[3], double (*boxU)[3], CDimLine& layout, double& phi,
        short mode, bool isDiameter);
    int cmd_DimRad4(TbDbDatabase* database, double (*boxR)[3], double (*boxU)[3], CDimLine& layout, double& phi,
        short mode, bool isDiameter);
    int cmd_DimRad5(TbDbDatabase* database, double (*boxR)[3], double (*boxU)[3], CDimLine& layout, double& phi,
        short mode, bool isDiameter);
    // The text outside on a leader from the chord point, with its landing.
    void cmd_DimRadExLeader(TbDbDatabase* database, double (*boxR)[3], double (*boxU)[3], CDimLine& layout, double& phi,
        bool isDiameter, short mode);
    // The level leader of cmd_DimRadExLeader on its own.
    void cmd_DimRadExLeaderHorizontal(TbDbDatabase* database, double (*boxR)[3], double (*boxU)[3], CDimLine& layout,
        double& phi, bool isDiameter, short mode);
    // Text and arrows inside the circle: the line under the text or broken round it at points.
    void DrawInCircle(CDimLine& layout, double (*points)[3], double phi, bool isDiameter);
    // Text outside beyond the chord point, with the centre mark.
    void DrawOutsideCircle(
        TbDbDatabase* database, double (*boxR)[3], CDimLine& layout, short mode, bool isDiameter, double phi);
    // The text beyond the centre seen from the chord point: the line runs through the centre to it.
    void DrawOppositeDimRad(double phi, double (*boxR)[3], CDimLine& layout);
    // Clears the arrows-inside and fit flags when the arrows do not fit beside the text between lines 0
    // and 1; points receives where the text box cuts that segment.
    void CheckArrowFit(double phi, double (*boxU)[3], double (*points)[3], CDimLine& layout);
    // Moves the text beside the end of the leader (level with DIMTOH) and lays its landing (line 3).
    void MoveDimTextPos(double phi, double (*box)[3], double* textPosition, CDimLine& layout);
    // The end of the extension arc nearer to the text becomes the chord point; phi its direction.
    void GetNearEdgePoint(double& phi);
    // The text's own rotation, else 0 with the flag, else phi turned to read from left to right.
    double GetTextRotation(int horizontal, double phi);
    // How far a text above the line lies from it: half the text height plus the gap (twice a
    // negative gap's size).
    double GetUpperDimgap();
    // Whether phi lies in the range of the extension arc, or in the opposite range; a dimension
    // without an extension arc (both angles equal) takes every direction.
    bool InExtensionRange(double phi, bool opposite);
    // Whether the point lies in the text box centred on T and turned by the text's rotation (else
    // level with DIMTIH, else along the direction from M to the point, readable).
    bool ExistInBox(double (*box)[3], double* point);
    // Whether either end lies in the box, or the box turned along p1-p2 cuts the segment.
    bool ExistInBox(double (*box)[3], double* p1, double* p2);
    // Whether the text box covers the chord point (radius) or the near arrow's segment (diameter).
    bool ExistInBoxPt15(double (*box)[3], bool isDiameter);
    // Whether the text box covers the segment from defPoint to one arrow length from M towards P
    // (which 0), or to one arrow length short of defPoint on the line from M (which non-zero).
    bool ExistInBoxDefPt(double (*box)[3], unsigned char which);
    // The box of the text at DIMTXT x DIMSCALE in the dimension's text style; 1.
    int GetMtextBox(const char* text, double rotation, double (*box)[3], TbDbDatabase* database);
    // Writes the layout into the block: lines, arrowheads, the text, the two definition points and,
    // for a negative gap, the frame; false at the first entity that could not be added.
    bool DrawInBlock(CDimLine& layout, double phi, const char* text, double (*boxU)[3], double (*origin)[3],
        TbDbDatabase* database, short mode);
    // The centre mark and centre lines (DIMTOFL clear), added to the block at once, or the line forced
    // inside the circle (DIMTOFL set); 1.
    int DrawCenterMark(CDimLine& layout, TbDbDatabase* database, bool isDiameter, short mode);
    // The mark of DIMCEN about the centre, with centre lines out to the radius for a negative DIMCEN.
    void cmd_CenterMark(double* center, TbDbDatabase* database, short mode);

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
    // The frame round a text box centred on centre and turned by rotation (colour DIMCLRD, line
    // weight DIMLWD); false when a side could not be added.
    bool drawTextFrame(const cmd_dimvars* records, const double* centre, double width, double height, double rotation);
    // The record the radius and diameter helpers read: the one being generated, else eparlink.
    cmd_dimeparlink& link() { return active != nullptr ? *active : *eparlink; }
    double realVar(int index) const { return dimvars[index].realValue; }
    int intVar(int index) const { return dimvars[index].intValue; }

    cmd_dimeparlink* active = nullptr;
    int lastResult = kSuccess;
};
