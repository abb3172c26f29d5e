#pragma once

#include "kit/db/OdDbDxfFiler.h"
#include "kit/runtime/OdCodePageId.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

struct OdDbStub;
class OdDbWritePlan;
class OdStreamBuf;

// The DXF filer that writes an ASCII DXF file of one version: every item becomes a group-code line
// and a value line (CR LF), gathered in a buffer that goes to the stream in large pieces.
//
// Values: reals with the precision given (significant digits) in the shortest form that keeps
// them, angles in degrees, handles in hexadecimal, binary chunks as hexadecimal digits. Texts are
// in the version's encoding: UTF-8 from AC1021 on, the drawing's code page before (characters
// outside it as "\U+XXXX"); control characters travel as a caret and a letter ("^J"), the caret
// itself as "^ ". A real that is not a finite number is written as 0 (the format has no form for
// it) and counted.
//
// References to objects the output leaves out are written as the null handle; includesObject tells
// which those are.
class OdDxfWriteFiler : public OdDbDxfFiler {
public:
    OdDxfWriteFiler(OdDbDatabase& database, OdStreamBuf& stream, OdDb::DwgVersion version, int precision);

    // The code page of texts in versions before AC1021 (ANSI_1252 unless set).
    void setCodePage(OdCodePageId codePage) { m_codePage = codePage; }
    // Objects the output leaves out (not owned by the filer; null for none).
    void setLeftOut(const std::unordered_set<OdDbStub*>* leftOut) { m_leftOut = leftOut; }
    // The numbers of the classes of the CLASSES section, by DXF name.
    void setClassNumbers(std::unordered_map<std::wstring, OdInt32> numbers) { m_classNumbers = std::move(numbers); }

    // A group whose value is ASCII text as it stands (record and section names, fixed markers).
    void wrAscii(int groupCode, const char* text);
    // Sends what is buffered to the stream.
    void flushBuffer();
    // The number of non-finite reals written as 0.
    unsigned nonFiniteReals() const { return m_nonFinite; }

    OdDbDatabase* database() const override { return m_database; }
    OdDb::DwgVersion dwgVersion() const override { return m_version; }
    bool includesObject(const OdDbObjectId& id) const override;
    OdInt32 classNumber(const OdString& dxfName) const override;
    // Changes are counted by the write plan.
    void setPlan(const OdDbWritePlan* plan) { m_plan = plan; }
    void noteChanged(const OdChar* what) override;

    using OdDbDxfFiler::wrSubclassMarker;
    void wrSubclassMarker(const OdChar* className) override;
    void wrString(int groupCode, const OdString& value) override;
    void wrBool(int groupCode, bool value) override;
    void wrInt8(int groupCode, OdInt8 value) override;
    void wrInt16(int groupCode, OdInt16 value) override;
    void wrInt32(int groupCode, OdInt32 value) override;
    void wrInt64(int groupCode, OdInt64 value) override;
    void wrDouble(int groupCode, double value) override;
    void wrPoint2d(int groupCode, const OdGePoint2d& value) override;
    void wrPoint3d(int groupCode, const OdGePoint3d& value) override;
    void wrVector3d(int groupCode, const OdGeVector3d& value) override;
    void wrObjectId(int groupCode, OdDbObjectId value) override;
    void wrBinaryChunk(int groupCode, const OdBinaryData& value) override;
    void wrHandle(int groupCode, const OdDbHandle& value) override;
    void wrAngle(int groupCode, double radians) override;
    void wrTextInPieces(int pieceCode, int lastCode, const OdString& text) override;

    // A writer reads nothing: these throw OdError(eNotApplicable).
    bool atEOF() override;
    int nextItem() override;
    void pushBackItem() override;
    OdString rdString() override;
    bool rdBool() override;
    OdInt8 rdInt8() override;
    OdInt16 rdInt16() override;
    OdInt32 rdInt32() override;
    OdInt64 rdInt64() override;
    double rdDouble() override;
    OdGePoint2d rdPoint2d() override;
    OdGePoint3d rdPoint3d() override;
    OdGeVector3d rdVector3d() override;
    OdDbObjectId rdObjectId() override;
    OdBinaryData rdBinaryChunk() override;

private:
    void code(int groupCode);
    void endLine() { m_buffer.append("\r\n", 2); }
    void integer(OdInt64 value);
    void real(double value);
    void handle(OdUInt64 value);
    // The bytes of one text in the version's encoding, with the control characters escaped.
    void encode(const OdChar* text, int length, std::string& out) const;
    void maybeFlush()
    {
        if (m_buffer.size() >= kFlushSize)
            flushBuffer();
    }

    static constexpr std::size_t kFlushSize = std::size_t(1) << 20;

    OdDbDatabase* m_database;
    OdStreamBuf& m_stream;
    OdDb::DwgVersion m_version;
    int m_precision;
    OdCodePageId m_codePage = CP_ANSI_1252;
    const std::unordered_set<OdDbStub*>* m_leftOut = nullptr;
    const OdDbWritePlan* m_plan = nullptr;
    std::unordered_map<std::wstring, OdInt32> m_classNumbers;
    std::string m_buffer;
    std::string m_text; // scratch space of encode
    unsigned m_nonFinite = 0;
};
