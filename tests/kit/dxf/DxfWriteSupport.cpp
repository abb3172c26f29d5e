#include "DxfWriteSupport.h"

#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeKnotVector.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"
#include "kit/dxf/OdDxfWriter.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace dxftest {

const std::vector<WrittenVersion>& writtenVersions()
{
    static const std::vector<WrittenVersion> versions = {
        { OdDb::kDHL_1015, "AC1015" },
        { OdDb::kDHL_1018, "AC1018" },
        { OdDb::kDHL_1021, "AC1021" },
        { OdDb::kDHL_1024, "AC1024" },
        { OdDb::kDHL_1027, "AC1027" },
        { OdDb::kDHL_1032, "AC1032" },
    };
    return versions;
}

} // namespace dxftest

namespace {

std::string NarrowText(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

template <class T> OdSmartPtr<T> OpenForWrite(const OdDbObjectId& id)
{
    return OdSmartPtr<T>(T::cast(id.openObject(OdDb::kForWrite).get()));
}

OdDbObjectId AppendTo(OdDbDatabase* db, OdDbEntity* entity, OdDbObjectId blockId = OdDbObjectId())
{
    OdDbBlockTableRecordPtr block = OpenForWrite<OdDbBlockTableRecord>(blockId.isNull() ? db->getModelSpaceId() : blockId);
    entity->setDatabaseDefaults(db);
    return block->appendOdDbEntity(entity);
}

} // namespace

namespace dxftest {

// 300 characters of text with characters from inside and outside the western code page.
OdString longText()
{
    std::wstring text;
    while (text.size() < 300) {
        text += L"Maße € \x4E2D\x6587 ^J line\\P";
    }
    text.resize(300);
    return OdString(text);
}

// One drawing with a bit of everything the converter makes: layers and styles with properties that
// DXF keeps in extended data, a block with an attribute, a hatch with every edge kind, a wide
// polyline, a long multiline text and extended data of an application.
OdDbDatabasePtr madeInCode()
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();

    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(L"Walls");
    layer->setTransparency(OdCmTransparency(static_cast<OdUInt8>(102)));
    OpenForWrite<OdDbLayerTable>(db->getLayerTableId())->add(layer);

    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10.1, 0.3, 0));
    AppendTo(db, line);
    line->setLayer(layer->objectId());
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(5, 5, 0));
    circle->setRadius(1.0 / 3.0);
    AppendTo(db, circle);
    circle->setLayer(layer->objectId());

    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(L"Sans");
    style->setFileName(L"arial.ttf");
    style->setFont(L"Arial", true, false, 0, 34);
    style->setObliquingAngle(0.2);
    OpenForWrite<OdDbTextStyleTable>(db->getTextStyleTableId())->add(style);
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(L"Plan 1:100");
    text->setPosition(OdGePoint3d(1, 2, 0));
    text->setRotation(0.5);
    AppendTo(db, text);
    text->setTextStyle(style->objectId());

    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"Door");
    const OdDbObjectId blockId = OpenForWrite<OdDbBlockTable>(db->getBlockTableId())->add(block);
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
    definition->setTag(L"WIDTH");
    definition->setPrompt(L"Door width");
    definition->setTextString(L"900");
    AppendTo(db, definition, blockId);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(OdGePoint3d(20, 0, 0));
    reference->setRotation(0.25);
    AppendTo(db, reference);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setAttributeFromBlock(definition, reference->blockTransform());
    attribute->setTextString(L"1000");
    reference->appendAttribute(attribute);

    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setPattern(OdDbHatch::kPreDefined, L"SOLID");
    OdDbHatch::EdgeArray edges;
    edges.append(new OdGeLineSeg2d(OdGePoint2d(0, 0), OdGePoint2d(10, 0)));
    edges.append(new OdGeCircArc2d(OdGePoint2d(10, 5), 5.0, -1.5707963267948966, 1.5707963267948966));
    edges.append(new OdGeEllipArc2d(
        OdGePoint2d(5, 10), OdGeVector2d(1, 0), OdGeVector2d(0, 1), 5.0, 2.5, 0.0, 3.141592653589793));
    const double knots[] = { 0, 0, 0, 0, 1, 1, 1, 1 };
    OdGePoint2dArray controls;
    for (const OdGePoint2d& p : { OdGePoint2d(0, 10), OdGePoint2d(-1, 7), OdGePoint2d(-1, 3), OdGePoint2d(0, 0) }) {
        controls.append(p);
    }
    edges.append(new OdGeNurbCurve2d(3, OdGeKnotVector(8, knots), controls, OdGeDoubleArray()));
    hatch->appendLoop(OdDbHatch::kExternal, edges);
    AppendTo(db, hatch);

    OdDbPolylinePtr pline = OdDbPolyline::createObject();
    pline->addVertexAt(0, OdGePoint2d(0, 0), 0.5, 0.1, 0.2);
    pline->addVertexAt(1, OdGePoint2d(4, 0), -1.0, 0.2, 0.3);
    pline->addVertexAt(2, OdGePoint2d(4, 4), 0.0, 0.3, 0.1);
    pline->setClosed(true);
    AppendTo(db, pline);

    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setLocation(OdGePoint3d(0, 30, 0));
    mtext->setContents(longText());
    mtext->setWidth(40.0);
    AppendTo(db, mtext);

    db->newRegApp(L"KV_TEST");
    OdResBufPtr xdata = OdResBuf::newRb(1001);
    xdata->setString(L"KV_TEST");
    OdResBufPtr item = OdResBuf::newRb(1000);
    item->setString(L"payload \x00E9");
    xdata->setNext(item);
    OdResBufPtr real = OdResBuf::newRb(1040);
    real->setDouble(0.1);
    item->setNext(real);
    line->setXData(xdata);
    return db;
}

void expectMadeInCodeContent(OdDbDatabase* back)
{
    // The fields the formats keep in extended data.
    OdDbLayerTableRecordPtr walls
        = OpenForWrite<OdDbLayerTableRecord>(OdDbDxfUtil::findRecord(back->getLayerTableId(), L"Walls"));
    ASSERT_FALSE(walls.isNull());
    EXPECT_EQ(walls->transparency().alpha(), 102);
    OdDbTextStyleTableRecordPtr sans
        = OpenForWrite<OdDbTextStyleTableRecord>(OdDbDxfUtil::findRecord(back->getTextStyleTableId(), L"Sans"));
    ASSERT_FALSE(sans.isNull());
    OdString typeface;
    bool bold = false;
    bool italic = true;
    int charset = -1;
    int pitch = 0;
    sans->font(typeface, bold, italic, charset, pitch);
    EXPECT_EQ(NarrowText(typeface), "Arial");
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(pitch, 34);
    EXPECT_NEAR(sans->obliquingAngle(), 0.2, 1e-15);

    // Entity data the comparison above does not name.
    int found = 0;
    for (OdDbObjectIteratorPtr it = OpenForWrite<OdDbBlockTableRecord>(back->getModelSpaceId())->newIterator(); !it->done();
         it->step()) {
        OdDbEntityPtr e = it->entity();
        if (const OdDbMText* mtext = OdDbMText::cast(e).get()) {
            EXPECT_EQ(mtext->contents(), longText());
            ++found;
        } else if (const OdDbBlockReference* reference = OdDbBlockReference::cast(e).get()) {
            ASSERT_EQ(reference->numAttributes(), 1u);
            OdDbObjectIteratorPtr attributes = reference->attributeIterator();
            EXPECT_EQ(NarrowText(OdDbAttribute::cast(attributes->entity())->textString()), "1000");
            ++found;
        } else if (const OdDbHatch* hatch = OdDbHatch::cast(e).get()) {
            OdDbHatch::EdgeArray edges;
            hatch->getLoopAt(0, edges);
            ASSERT_EQ(edges.size(), 4u);
            EXPECT_EQ(edges[1]->type(), OdGe::kCircArc2d);
            EXPECT_EQ(edges[3]->type(), OdGe::kNurbCurve2d);
            ++found;
        } else if (const OdDbLine* line = OdDbLine::cast(e).get()) {
            OdResBufPtr xdata = line->xData(L"KV_TEST");
            ASSERT_FALSE(xdata.isNull());
            EXPECT_EQ(NarrowText(xdata->next()->getString()), "payload \xC3\xA9");
            ++found;
        }
    }
    EXPECT_EQ(found, 4);
}

ReadBack writeAndReadBack(OdDbDatabase* db, OdDb::DwgVersion version, WriteOf write, ReadOf read)
{
    ReadBack out;
    std::string bytes;
    try {
        bytes = write(db, version);
    } catch (const OdError& e) {
        out.failure = "write: " + NarrowText(e.description());
        return out;
    }
    OdStaticRxObject<LogServices> log;
    try {
        out.db = read(bytes, &log);
    } catch (const OdError& e) {
        out.failure = "read back: " + NarrowText(e.description());
    }
    out.log = log.lines;
    return out;
}

std::string writeDxf(OdDbDatabase* db, OdDb::DwgVersion version, bool saveThumbnail)
{
    OdStaticRxObject<MemoryStream> stream;
    db->writeFile(&stream, OdDb::kDxf, version, saveThumbnail, 16);
    return stream.bytes();
}

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

bool Near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(a));
}

} // namespace

std::string compareHeaders(
    OdDbDatabase* a, OdDbDatabase* b, OdDb::DwgVersion version, double tolerance, RecordNameOf recordName)
{
    if (recordName == nullptr) {
        recordName = &OdDxfWriter::recordName;
    }
    for (const OdString& name : OdDbDatabase::sysVarNames()) {
        OdDbDatabase::SysVarDxfForm form;
        if (!OdDbDatabase::sysVarDxfForm(name, form) || form.since == 0 || version < form.since) {
            continue;
        }
        if (name == L"CEPSNID" && a->getCEPSNTYPE() != OdDb::kPlotStyleNameById) {
            continue;
        }
        const OdResBufPtr x = a->getSysVar(name);
        const OdResBufPtr y = b->getSysVar(name);
        const std::string where = "$" + Narrow(name) + ": ";
        bool same = x->valueForm() == y->valueForm();
        switch (x->valueForm()) {
        case OdResBuf::kReal:
            same = same && Near(x->getDouble(), y->getDouble(), tolerance);
            break;
        case OdResBuf::kPoint: {
            const OdGePoint3d p = x->getPoint3d();
            const OdGePoint3d q = y->getPoint3d();
            same = same && Near(p.x, q.x, tolerance) && Near(p.y, q.y, tolerance) && Near(p.z, q.z, tolerance);
            break;
        }
        case OdResBuf::kHandle: {
            // A reference to an object the version leaves out comes back null.
            const OdDbObjectId id = a->getOdDbObjectId(x->getHandle());
            OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
            const bool kept = !object.isNull() && !recordName(object, version).isEmpty();
            same = same && (kept ? x->getHandle() == y->getHandle() : y->getHandle().isNull());
            break;
        }
        default:
            same = same && x->getInt64() == y->getInt64() && x->getString() == y->getString();
            break;
        }
        if (!same) {
            return where + Narrow(x->getString()) + " / " + std::to_string(x->getDouble()) + " against "
                + Narrow(y->getString()) + " / " + std::to_string(y->getDouble());
        }
    }
    return std::string();
}

int runCommand(const std::string& command, std::string& output)
{
    output.clear();
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) != 0) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string pythonWithEzdxf(bool& hasEzdxf)
{
    hasEzdxf = false;
    std::string found;
    std::string output;
    // The system's Python first: the Debian package installs ezdxf for it.
    for (const char* candidate : { "/usr/bin/python3", "python3" }) {
        if (runCommand(std::string(candidate) + " -c \"import sys\"", output) != 0) {
            continue;
        }
        if (found.empty()) {
            found = candidate;
        }
        if (runCommand(std::string(candidate) + " -c \"import ezdxf\"", output) == 0) {
            hasEzdxf = true;
            return candidate;
        }
    }
    return found;
}

std::string ezdxfAuditErrors(const std::string& python, const std::string& path)
{
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "auditor = doc.audit()\n"
                               "for e in auditor.errors:\n"
                               "    print('audit error:', e.code, e.message)\n"
                               "sys.exit(1 if auditor.errors else 0)\n";
    std::string output;
    const int status = runCommand(python + " -c \"" + script + "\" '" + path + "'", output);
    return status == 0 ? std::string() : (output.empty() ? "exit status " + std::to_string(status) : output);
}

} // namespace dxftest
