/*
 * Starts and stops the drawing runtime and registers its built-in classes. InitArx first fills a
 * process-wide map from class name to create function, then initialises the ArxData singleton,
 * then walks the class table, where each row is joined with its create function and handed to the
 * registration functions of Kv. Last it hooks the runtime's text placement and SHX width measure
 * into KvTextPlacement. UnInitArx takes the hooks out and releases the singleton's state, but
 * leaves the map filled. The order matters: a create function has to be in the map before the
 * table is walked, and the class tree has to exist by then.
 */
#include "database/core/ArxClassHierarchy.h"
#include "database/core/ArxData.h"
#include "database/core/IKvDisplay.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbGroup.h"
#include "database/core/TbDbSysVarUndoObject.h"
#include "database/core/TbDbXrecord.h"
#include "database/core/TbRxDictionary.h"
#include "database/curves/TbDbHatch.h"
#include "database/curves/TbDbMline.h"
#include "database/curves/TbDbMlineStyle.h"
#include "database/curves/TbDbPolyline.h"
#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDb3PointAngularDimension.h"
#include "database/dimensions/TbDbAlignedDimension.h"
#include "database/dimensions/TbDbArcDimension.h"
#include "database/dimensions/TbDbDiametricDimension.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbDimension.h"
#include "database/dimensions/TbDbOrdinateDimension.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "database/dimensions/TbDbRadialDimensionLarge.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbAttribute.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbCustomEntity.h"
#include "database/entities/TbDbEllipse.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbRasterImage.h"
#include "database/entities/TbDbRasterImageDef.h"
#include "database/entities/TbDbSolid.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "database/entities/TbDbSpline.h"
#include "database/entities/TbDbText.h"
#include "database/entities/TbDbTrace.h"
#include "database/entities/TbDbWipeout.h"
#include "database/entities/TbDbXline.h"
#include "database/tables/TbDbAbstractViewTable.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbDwgBackground.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLayoutBackground.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbRegAppTable.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbViewport.h"
#include "database/tables/TbDbViewportTable.h"
#include "database/text/KvTextDraw.h"
#include "database/text/TbDbMText.h"
#include "geometry/facade/KvTextPlacement.h"

#include <map>

namespace {

// The text tools' measure of SHX text: the SHX text drawer over the wide text with the style.
double measureWithTextDrawer(const std::wstring& text, const KvTextPlacement::DrawerStyle& drawerStyle, bool trimLast)
{
    // Copies the placement style field by field into the drawer's own style type. A field added to
    // DrawerStyle has no effect on the measured width until it is copied here too.
    KvNewText::KvTextStyle style;
    style.horzMode = drawerStyle.horzMode;
    style.vertMode = drawerStyle.vertMode;
    // The placement style carries its fonts as integers that hold KvShxFile addresses. The step
    // through intptr_t gives the integer the width of a pointer before the cast. The fonts are
    // only borrowed, so they must still be loaded when the measure runs.
    style.font = reinterpret_cast<KvShxFile*>(static_cast<intptr_t>(drawerStyle.textFont));
    style.bigFont = reinterpret_cast<KvShxFile*>(static_cast<intptr_t>(drawerStyle.bigFont));
    style.height = drawerStyle.height;
    style.widthFactor = drawerStyle.widthFactor;
    style.obliqueAngle = drawerStyle.oblique;
    style.codePage = drawerStyle.codePage;
    // The drawer is given a copy, since the caller's text is const. Both run and style are
    // declared before drawer and so are destroyed after it, which keeps them valid for as long as
    // the drawer exists.
    std::wstring run = text;
    KvNewText::KvTextDraw drawer;
    drawer.init(run, &style, 0.0);
    return drawer.ComputeShxTextWidth(trimLast, nullptr, nullptr);
}

// One row of the start-up registration. A null display name leaves it empty.
struct ClassRow {
    // The key that joins three places: the class tree, the parent column of other rows and the
    // create-function map. A name changed here must be changed in the parent column and in InitArx
    // as well.
    const char* name;
    // Rows stand after the row of their parent, for example TbDbEntity, then TbDbCurve, then
    // TbDbLine, so a parent is registered before its children. TbRxObject is used as a parent but
    // has no row of its own.
    const char* parent;
    const char* dxfName;
    // Not a row position: the first row has 19, while TbDbBlockTable in the eighth row has 1. No
    // id occurs twice, and the numbers have gaps. As stored drawings refer to these ids, an
    // existing row must keep its number even when rows are moved. It is read for system rows only;
    // the other registration path supplies -2 itself.
    short fileId;
    const char* displayName;
    // False means that the class is registered without a create function, even if the map has an
    // entry under its name.
    bool hasCreate;
    // The members from here on have defaults, so most rows stop after hasCreate. Rows are filled
    // by position: a new member belongs at the end, or the longer rows would silently shift their
    // values. This flag is false for TbDbViewportTableRecord and TbDbSysVarUndoObject, and it is
    // not passed on for a row that is not a system class.
    bool isSetModifyFlag = true;
    // Set for TbDbPolyline, TbDbRasterImage, TbDbHatch and TbDbSpatialFilter. It is applied after
    // registration, because the mark is put on the finished class object.
    bool upgradeMark = false;
    // Zero means that no marker is written; TbDbRasterImage is the one row with another value.
    int markerWord = 0;
    // Chooses the registration function: true goes to innerNewTbRxClass, false to newTbRxClass.
    // Only TbDbCustomEntity has false.
    bool isSystemEntity = true;
};

// The classes of the drawing runtime in registration order. Stored drawings keep objects under the
// file class ids of this table.
const ClassRow kClassRows[] = {
    { "TbDbDwgFiler", "TbRxObject", "", 19, nullptr, false },
    { "TbDbDwgFilerImplement", "TbDbDwgFiler", "", 20, nullptr, false },
    { "TbDbDwgCopyFiler", "TbDbDwgFilerImplement", "", 21, nullptr, false },
    { "TbDbUndoFiler", "TbDbDwgFilerImplement", "", 22, nullptr, false },
    { "TbDbObject", "TbRxObject", "", 25, nullptr, false },
    { "TbDbDatabase", "TbDbObject", "", 67, nullptr, false },
    { "TbDbSymbolTable", "TbDbObject", "", 26, nullptr, false },
    { "TbDbBlockTable", "TbDbSymbolTable", "", 1, nullptr, true },
    { "TbDbLayerTable", "TbDbSymbolTable", "", 2, nullptr, true },
    { "TbDbLinetypeTable", "TbDbSymbolTable", "", 3, nullptr, true },
    { "TbDbTextStyleTable", "TbDbSymbolTable", "", 4, nullptr, true },
    { "TbDbAbstractViewTable", "TbDbSymbolTable", "", 5, nullptr, true },
    { "TbDbViewportTable", "TbDbAbstractViewTable", "", 6, nullptr, true },
    { "TbDbRegAppTable", "TbDbSymbolTable", "", 7, nullptr, true },
    { "TbDbDimStyleTable", "TbDbSymbolTable", "", 8, nullptr, true },
    { "TbDbSymbolTableRecord", "TbDbObject", "", 101, nullptr, true },
    { "TbDbBlockTableRecord", "TbDbSymbolTableRecord", "", 9, nullptr, true },
    { "TbDbLayerTableRecord", "TbDbSymbolTableRecord", "", 10, nullptr, true },
    { "TbDbLinetypeTableRecord", "TbDbSymbolTableRecord", "", 11, nullptr, true },
    { "TbDbTextStyleTableRecord", "TbDbSymbolTableRecord", "", 12, nullptr, true },
    { "TbDbAbstractViewTableRecord", "TbDbSymbolTableRecord", "", 13, nullptr, true },
    { "TbDbViewportTableRecord", "TbDbAbstractViewTableRecord", "", 14, nullptr, true, false },
    { "TbDbRegAppTableRecord", "TbDbSymbolTableRecord", "", 15, nullptr, true },
    { "TbDbDimStyleTableRecord", "TbDbSymbolTableRecord", "", 16, nullptr, true },
    { "TbDbDictionary", "TbDbObject", "", 17, nullptr, true },
    { "TbDbDictionaryIterator", "TbRxObject", "", 27, nullptr, false },
    { "TbDbDictionaryIteratorImp", "TbDbDictionaryIterator", "", 28, nullptr, false },
    { "TbDbXrecord", "TbDbObject", "", 29, nullptr, true },
    { "TbDbRasterImageDef", "TbDbObject", "", 30, nullptr, true },
    { "TbDbEntity", "TbDbObject", "", 31, nullptr, true },
    { "TbDbCurve", "TbDbEntity", "", 32, nullptr, true },
    { "TbDbLine", "TbDbCurve", "LINE", 33, "直线", true },
    { "TbDbCircle", "TbDbCurve", "CIRCLE", 34, "圆", true },
    { "TbDbArc", "TbDbCurve", "ARC", 35, "圆弧", true },
    { "TbDbPolyline", "TbDbCurve", "LWPOLYLINE", 36, "多段线", true, true, true },
    { "TbDbEllipse", "TbDbCurve", "ELLIPSE", 37, "椭圆", true },
    { "TbDbSpline", "TbDbCurve", "SPLINE", 38, "样条线", true },
    { "TbDbXline", "TbDbCurve", "XLINE", 39, "X射线", true },
    { "TbDbText", "TbDbEntity", "TEXT", 40, "文字", true },
    // The attribute keeps the attribute definition's DXF name; nothing writes these names to files.
    { "TbDbAttribute", "TbDbText", "ATTDEF", 41, "属性文字", true },
    { "TbDbAttributeDefinition", "TbDbText", "ATTDEF", 42, "属性定义文字", true },
    { "TbDbProxyEntity", "TbDbEntity", "ACAD_PROXY_ENTITY", 43, "代理实体", true },
    { "TbDbRasterImage", "TbDbEntity", "IMAGE", 45, "光栅图像", true, true, true, 1 },
    { "TbDbBlockReference", "TbDbEntity", "INSERT", 46, "图块", true },
    { "TbDbHatch", "TbDbEntity", "HATCH", 47, "填充", true, true, true },
    { "TbDbSolid", "TbDbEntity", "SOLID", 48, "SOLID", true },
    { "TbDbTrace", "TbDbEntity", "TRACE", 49, "TRACE", true },
    { "TbDbMText", "TbDbEntity", "MTEXT", 50, "多行文字", true },
    { "TbDbDimension", "TbDbEntity", "DIMENSION", 51, nullptr, true },
    { "TbDbRotatedDimension", "TbDbDimension", "ROTATEDDIMENSION", 52, "转角标注", true },
    { "TbDbAlignedDimension", "TbDbDimension", "ALIGNEDDIMENSION", 53, "对齐标注", true },
    { "TbDb3PointAngularDimension", "TbDbDimension", "DIMENSION", 54, nullptr, true },
    { "TbDb2LineAngularDimension", "TbDbDimension", "DIMENSION", 55, nullptr, true },
    { "TbDbDiametricDimension", "TbDbDimension", "DIMENSION", 56, "直径标注", true },
    { "TbDbOrdinateDimension", "TbDbDimension", "DIMENSION", 57, "坐标标注", true },
    { "TbDbRadialDimension", "TbDbDimension", "DIMENSION", 58, "半径标注", true },
    { "TbDbRadialDimensionLarge", "TbDbDimension", "DIMENSION", 59, nullptr, true },
    { "TbDbArcDimension", "TbDbDimension", "DIMENSION", 60, "圆弧标注", true },
    { "TbDbPoint", "TbDbEntity", "POINT", 61, "点", true },
    { "TbDbViewport", "TbDbEntity", "VIEWPORT", 62, "视口", true },
    { "TbDbLayoutBackground", "TbDbEntity", "LAYOUTBACKGROUND", 63, nullptr, true },
    { "TbDbMline", "TbDbEntity", "MLINE", 66, "", true },
    { "TbRxDictionary", "TbRxObject", "", 69, nullptr, true },
    { "TbApDocument", "TbRxObject", "", 75, nullptr, false },
    { "TbApDocumentImp", "TbApDocument", "", 76, nullptr, false },
    { "TbGiGeometry", "TbRxObject", "", 77, nullptr, false },
    { "TbGiWorldGeometry", "TbGiGeometry", "", 78, nullptr, false },
    { "TbGiWorldGeometryImp", "TbGiWorldGeometry", "", 79, nullptr, false },
    { "TbGiWorldGeometryImpWithEcs", "TbGiWorldGeometryImp", "", 80, nullptr, false },
    { "TbGiCommonDraw", "TbRxObject", "", 81, nullptr, false },
    { "TbGiWorldDraw", "TbGiCommonDraw", "", 82, nullptr, false },
    { "TbGiWorldDrawImp", "TbGiWorldDraw", "", 83, nullptr, false },
    { "TbGiSubEntityTraits", "TbRxObject", "", 84, nullptr, false },
    { "TbGiTextStyle", "TbRxObject", "", 85, nullptr, false },
    { "TbDbPlotSettings", "TbDbObject", "", 86, nullptr, true },
    { "TbDbLayout", "TbDbPlotSettings", "", 87, nullptr, true },
    { "TbDbGroup", "TbDbObject", "", 88, nullptr, true },
    { "TbDbMlineStyle", "TbDbObject", "", 89, nullptr, true },
    { "TbDbSysVarUndoObject", "TbDbObject", "", 97, nullptr, true, false },
    { "TbDbWipeout", "TbDbRasterImage", "WIPEOUT", 98, nullptr, true },
    { "TbDbFilter", "TbDbObject", "", 99, nullptr, true },
    { "TbDbSpatialFilter", "TbDbFilter", "", 100, nullptr, true, true, true },
    { "TbDbDwgBackground", "TbDbEntity", "DWG_BACKGROUND", 102, nullptr, true },
    // Custom entities are the base of classes defined outside the core: registered as such, they
    // have no file class id.
    { "TbDbCustomEntity", "TbDbEntity", "CUSTOMENTITY", -2, "TbObject TbDbCustomEntity", true, true, false, 0, false },
};

// The division gives the number of rows, so adding or dropping one stops the build until the
// number is changed as well. It does not notice a row that was replaced or moved.
static_assert(sizeof(kClassRows) / sizeof(kClassRows[0]) == 84, "the start-up table registers 84 classes");

// Create functions by class name, filled by the libraries that implement the classes. Kept for the
// whole process, so a second start of the runtime finds them again.
std::map<KvStringA, TbRxCreateFunction>& createFunctions()
{
    // A static inside the function is built at the first call, so a library may register from its
    // own static initialisers without depending on the order in which source files are
    // initialised.
    static std::map<KvStringA, TbRxCreateFunction> s_functions;
    return s_functions;
}

// Finds the create function for a row at the moment of registration. A row that expects one but
// has no entry in the map yields null, and its class is still registered, so a misspelt name in
// InitArx shows up neither at build time nor as an error here.
TbRxCreateFunction createFunctionOf(const ClassRow& row)
{
    if (!row.hasCreate)
        return nullptr;
    auto found = createFunctions().find(KvStringA(row.name));
    return found != createFunctions().end() ? found->second : nullptr;
}

} // namespace

// Turns each row into a class of the tree and then applies its optional marks. TbDbRasterImage,
// for instance, goes in as a system class with file id 45, gets marker word 1 and then the upgrade
// mark; TbDbLine, with id 33, gets neither. Calling it before the singleton has a class tree
// registers nothing and reports nothing.
void InitClassHierarchy()
{
    for (const ClassRow& row : kClassRows) {
        const KvStringA name(row.name);
        const KvStringA parent(row.parent);
        // Both paths pass false for isDynamicRegen and 1 for version, so these two are the same
        // for the whole table.
        TbRxClass* cls = row.isSystemEntity
            ? Kv::innerNewTbRxClass(name, parent, createFunctionOf(row), row.dxfName, row.isSetModifyFlag, row.fileId,
                row.displayName, false, 1)
            : Kv::newTbRxClass(name, parent, createFunctionOf(row), row.dxfName, row.displayName, false, 1);
        // Registration returns null when there is no class tree. The row is skipped then, because
        // the marks below need a class object.
        if (cls == nullptr)
            continue;
        if (row.markerWord != 0)
            cls->SetMarkerWord(row.markerWord);
        if (row.upgradeMark)
            ArxClassHierarchy::SetUpgradeMark(cls);
    }
}

void Kv::InitArx()
{
    // There are 64 of these calls, one for each row whose hasCreate is true, and a new row of that
    // kind needs its own call. Their order is free, as the map is keyed by name and the table
    // alone decides the registration order. A call replaces an earlier entry of the same name, so
    // running InitArx again leaves the map unchanged.
    Kv::SetClassCreateFunction("TbRxDictionary", &makeTbRxDictionary);
    Kv::SetClassCreateFunction("TbDbSysVarUndoObject", &makeTbDbSysVarUndoObject);
    Kv::SetClassCreateFunction("TbDbDictionary", &makeTbDbDictionary);
    Kv::SetClassCreateFunction("TbDbXrecord", &makeTbDbXrecord);
    Kv::SetClassCreateFunction("TbDbSymbolTableRecord", &makeTbDbSymbolTableRecord);
    Kv::SetClassCreateFunction("TbDbRegAppTable", &makeTbDbRegAppTable);
    Kv::SetClassCreateFunction("TbDbRegAppTableRecord", &makeTbDbRegAppTableRecord);
    Kv::SetClassCreateFunction("TbDbBlockTable", &makeTbDbBlockTable);
    // A table and its records are separate classes with separate rows, so both need a create
    // function.
    Kv::SetClassCreateFunction("TbDbBlockTableRecord", &makeTbDbBlockTableRecord);
    Kv::SetClassCreateFunction("TbDbLayerTable", &makeTbDbLayerTable);
    Kv::SetClassCreateFunction("TbDbLayerTableRecord", &makeTbDbLayerTableRecord);
    Kv::SetClassCreateFunction("TbDbLinetypeTable", &makeTbDbLinetypeTable);
    Kv::SetClassCreateFunction("TbDbLinetypeTableRecord", &makeTbDbLinetypeTableRecord);
    Kv::SetClassCreateFunction("TbDbTextStyleTable", &makeTbDbTextStyleTable);
    Kv::SetClassCreateFunction("TbDbTextStyleTableRecord", &makeTbDbTextStyleTableRecord);
    Kv::SetClassCreateFunction("TbDbDimStyleTable", &makeTbDbDimStyleTable);
    Kv::SetClassCreateFunction("TbDbDimStyleTableRecord", &makeTbDbDimStyleTableRecord);
    // Base classes such as TbDbEntity and TbDbCurve have hasCreate set as well, so they get
    // functions like the classes derived from them.
    Kv::SetClassCreateFunction("TbDbEntity", &makeTbDbEntity);
    Kv::SetClassCreateFunction("TbDbCurve", &makeTbDbCurve);
    Kv::SetClassCreateFunction("TbDbLine", &makeTbDbLine);
    Kv::SetClassCreateFunction("TbDbLayoutBackground", &makeTbDbLayoutBackground);
    Kv::SetClassCreateFunction("TbDbDwgBackground", &makeTbDbDwgBackground);
    Kv::SetClassCreateFunction("TbDbViewport", &makeTbDbViewport);
    Kv::SetClassCreateFunction("TbDbGroup", &makeTbDbGroup);
    Kv::SetClassCreateFunction("TbDbRasterImageDef", &makeTbDbRasterImageDef);
    Kv::SetClassCreateFunction("TbDbMlineStyle", &makeTbDbMlineStyle);
    Kv::SetClassCreateFunction("TbDbMline", &makeTbDbMline);
    Kv::SetClassCreateFunction("TbDbPoint", &makeTbDbPoint);
    Kv::SetClassCreateFunction("TbDbSolid", &makeTbDbSolid);
    Kv::SetClassCreateFunction("TbDbTrace", &makeTbDbTrace);
    Kv::SetClassCreateFunction("TbDbRasterImage", &makeTbDbRasterImage);
    Kv::SetClassCreateFunction("TbDbWipeout", &makeTbDbWipeout);
    Kv::SetClassCreateFunction("TbDbText", &makeTbDbText);
    Kv::SetClassCreateFunction("TbDbMText", &makeTbDbMText);
    // The class name is the key, not the DXF name: attribute and attribute definition share ATTDEF
    // but keep their own functions.
    Kv::SetClassCreateFunction("TbDbAttributeDefinition", &makeTbDbAttributeDefinition);
    Kv::SetClassCreateFunction("TbDbAttribute", &makeTbDbAttribute);
    Kv::SetClassCreateFunction("TbDbBlockReference", &makeTbDbBlockReference);
    Kv::SetClassCreateFunction("TbDbFilter", &makeTbDbFilter);
    Kv::SetClassCreateFunction("TbDbSpatialFilter", &makeTbDbSpatialFilter);
    Kv::SetClassCreateFunction("TbDbAbstractViewTable", &makeTbDbAbstractViewTable);
    Kv::SetClassCreateFunction("TbDbViewportTable", &makeTbDbViewportTable);
    Kv::SetClassCreateFunction("TbDbAbstractViewTableRecord", &makeTbDbAbstractViewTableRecord);
    Kv::SetClassCreateFunction("TbDbViewportTableRecord", &makeTbDbViewportTableRecord);
    Kv::SetClassCreateFunction("TbDbPlotSettings", &makeTbDbPlotSettings);
    Kv::SetClassCreateFunction("TbDbLayout", &makeTbDbLayout);
    Kv::SetClassCreateFunction("TbDbCircle", &makeTbDbCircle);
    Kv::SetClassCreateFunction("TbDbArc", &makeTbDbArc);
    Kv::SetClassCreateFunction("TbDbProxyEntity", &makeTbDbProxyEntity);
    Kv::SetClassCreateFunction("TbDbXline", &makeTbDbXline);
    // The one function here whose class is registered through newTbRxClass; the lookup is the same
    // as for system classes.
    Kv::SetClassCreateFunction("TbDbCustomEntity", &makeTbDbCustomEntity);
    Kv::SetClassCreateFunction("TbDbEllipse", &makeTbDbEllipse);
    Kv::SetClassCreateFunction("TbDbSpline", &makeTbDbSpline);
    Kv::SetClassCreateFunction("TbDbPolyline", &makeTbDbPolyline);
    Kv::SetClassCreateFunction("TbDbHatch", &makeTbDbHatch);
    // Several dimension rows share the DXF name DIMENSION, so these too can be told apart only by
    // class name.
    Kv::SetClassCreateFunction("TbDbDimension", &makeTbDbDimension);
    Kv::SetClassCreateFunction("TbDbRotatedDimension", &makeTbDbRotatedDimension);
    Kv::SetClassCreateFunction("TbDbAlignedDimension", &makeTbDbAlignedDimension);
    Kv::SetClassCreateFunction("TbDb3PointAngularDimension", &makeTbDb3PointAngularDimension);
    Kv::SetClassCreateFunction("TbDb2LineAngularDimension", &makeTbDb2LineAngularDimension);
    Kv::SetClassCreateFunction("TbDbDiametricDimension", &makeTbDbDiametricDimension);
    Kv::SetClassCreateFunction("TbDbOrdinateDimension", &makeTbDbOrdinateDimension);
    Kv::SetClassCreateFunction("TbDbRadialDimension", &makeTbDbRadialDimension);
    Kv::SetClassCreateFunction("TbDbRadialDimensionLarge", &makeTbDbRadialDimensionLarge);
    Kv::SetClassCreateFunction("TbDbArcDimension", &makeTbDbArcDimension);
    // Has to run before the table is walked, because the registration functions return null while
    // the singleton has no class tree.
    ArxData::Instance()->Init();
    // Reads the map filled above. A create function set after this point is not seen until the
    // classes are registered again.
    InitClassHierarchy();
    // Texts measured by the text tools are placed as the graph-unit builder places them.
    KvTextPlacement::SetPlacement(IKvDisplay::Instance().TextPlacement());
    // From here on the text tools can call back into the SHX text drawer, until UnInitArx takes
    // the function out.
    KvTextPlacement::SetShxDrawerWidth(&measureWithTextDrawer);
}

void Kv::AdvanceUnInitArx()
{
}

void Kv::UnInitArx()
{
    // The two hooks are cleared before the singleton's state is released, so the text tools no
    // longer reach the runtime's placement or drawer while that state goes away.
    KvTextPlacement::SetPlacement(nullptr);
    KvTextPlacement::SetShxDrawerWidth(nullptr);
    ArxData::Instance()->UnInit();
}

void Kv::SetClassCreateFunction(const char* className, TbRxCreateFunction create)
{
    // A null name is replaced before the string is built from it.
    const KvStringA name(className != nullptr ? className : "");
    // The last call for a name wins. The change reaches a class only at the next
    // InitClassHierarchy; classes already in the tree keep the function they were registered with.
    // Erasing a name that has no entry does nothing.
    if (create != nullptr)
        createFunctions()[name] = create;
    else
        createFunctions().erase(name);
}
