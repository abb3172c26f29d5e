#pragma once

// Enumerations shared by the drawing-database classes.
namespace TbDb {

// How an object is opened: for read (any number of readers) or for write (one writer).
enum OpenMode : int {
    kForRead = 0,
    kForWrite = 1,
};

// Which operands of an intersection are extended.
enum Intersect : int {
    kOnBothOperands = 0,
    kExtendThis = 1,
    kExtendArg = 2,
    kExtendBoth = 3,
};

// What a filer files for: objects choose what they write by it.
enum FilerType : int {
    kWebFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kDeepCloneFiler = 6,
    kCustomEntityFiler = 10,
};

// Version of the object data a filer carries; object code compares it with thresholds. Files written
// now, and every in-memory filer, use 11.
enum TbDbKvEntityFileVersion : int {
    kKvEntityFileVersion10 = 10,
    kKvEntityFileVersion11 = 11,
    kKvEntityFileVersionCurrent = kKvEntityFileVersion11,
};

// How a view is rendered (the values of the DXF viewport render mode); stored as given.
enum RenderMode : int {
    k2DOptimized = 0,
    kWireframe = 1,
    kHiddenLine = 2,
    kFlatShaded = 3,
    kGouraudShaded = 4,
    kFlatShadedWithWireframe = 5,
    kGouraudShadedWithWireframe = 6,
};

// Horizontal alignment of a single-line text (the values of DXF group code 72).
enum TextHorzMode : int {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextAlign = 3,
    kTextMid = 4,
    kTextFit = 5,
};

// Vertical alignment of a single-line text (the values of DXF group code 73).
enum TextVertMode : int {
    kTextBase = 0,
    kTextBottom = 1,
    kTextVertMid = 2,
    kTextTop = 3,
};

// How the line spacing factor of a multiline text is applied (the values of DXF group code 73 of
// MTEXT): the lines are at least that far apart, or exactly that far.
enum LineSpacingStyle : int {
    kAtLeast = 1,
    kExactly = 2,
};

// Lineweight in hundredths of a millimetre, or one of the three inherited values.
enum LineWeight : int {
    kLnWtByLwDefault = -3,
    kLnWtByBlock = -2,
    kLnWtByLayer = -1,
    kLnWt000 = 0,
    kLnWt005 = 5,
    kLnWt009 = 9,
    kLnWt013 = 13,
    kLnWt015 = 15,
    kLnWt018 = 18,
    kLnWt020 = 20,
    kLnWt025 = 25,
    kLnWt030 = 30,
    kLnWt035 = 35,
    kLnWt040 = 40,
    kLnWt050 = 50,
    kLnWt053 = 53,
    kLnWt060 = 60,
    kLnWt070 = 70,
    kLnWt080 = 80,
    kLnWt090 = 90,
    kLnWt100 = 100,
    kLnWt106 = 106,
    kLnWt120 = 120,
    kLnWt140 = 140,
    kLnWt158 = 158,
    kLnWt200 = 200,
    kLnWt211 = 211,
};

// Whether an entity is drawn.
enum Visibility : int {
    kVisible = 0,
    kInvisible = 1,
};

// Version of a DWG or DXF file to write; the values are the host bridge's version codes (for
// example 23 for "AC1015"), which the core passes through.
enum TbDbDwgVersion : int {};

// Whether a drawing is saved as DWG or as DXF.
enum SaveType : int {
    kDwg = 0,
    kDxf = 1,
};

// What a merge does with a record whose name the destination holds already (the values of DXF
// group code 281): not applicable, keep the existing record, use the clone, or give the clone a
// mangled name ("xref$0$name", "$0$name"), or unmangle such a name.
enum DuplicateRecordCloning : int {
    kDrcNotApplicable = 0,
    kDrcIgnore = 1,
    kDrcReplace = 2,
    kDrcXrefMangleName = 3,
    kDrcMangleName = 4,
    kDrcUnmangleName = 5,
};

// Object snap modes that entities serve. An entity appends its snap points for a mode and answers
// 0, also for modes it does not serve.
enum OsnapMode : int {
    kOsModeEnd = 1,
    kOsModeMid = 2,
    kOsModeCen = 3,
    kOsModeNode = 4,
    kOsModeQuad = 5,
    kOsModeIns = 7,
    kOsModePerp = 8,
    kOsModeTan = 9,
    kOsModeNear = 10,
};

// Version of a web drawing file to write; passed through, not interpreted by the core.
enum TbDbKvgVersion : int {};

} // namespace TbDb
