#pragma once

#include "kit/ge/OdArray.h"
#include "kit/render/OdGsPageParams.h"
#include "kit/runtime/OdString.h"
#include "kit/runtime/OdTypes.h"

class OdDbDatabase;
class OdStreamBuf;

namespace TD_PDF_2D_EXPORT {

// What a PDF export is given: the drawing, the stream the file goes to, the export flags, the colour
// policy, the document information, the PDF version, the layouts (one page each, in order) and the
// pages' paper.
class PDFExportParams {
public:
    // Export flag bits.
    enum ExportFlags : OdUInt32 {
        kEmbedTrueTypeFonts = 0x1, // fonts are always embedded as subsets
        kTrueTypeAsGeometry = 0x2, // TrueType text as filled outlines, else as text a reader can copy
        kShxTextAsGeometry = 0x4, // SHX text is always drawn as strokes
        kSimpleGeometryOptimisation = 0x8, // accepted, no effect
        kEnableLayers = 0x10, // accepted, no PDF layers are written
        kIncludeOffLayers = 0x20, // accepted, no PDF layers are written
        kZoomToExtents = 0x800, // the drawn extents fill each page
    };
    // How colours are written.
    enum ColorPolicy { kNoPolicy = 0, kMono = 1, kGrayscale = 2 };
    // PDF versions by code: 10 for 1.0 to 17 for 1.7.
    enum Version { kPdf14 = 14, kPdf15 = 15, kPdf16 = 16, kPdf17 = 17 };

    OdDbDatabase* database() const { return m_database; }
    void setDatabase(OdDbDatabase* database) { m_database = database; }
    OdStreamBuf* output() const { return m_output; }
    void setOutput(OdStreamBuf* output) { m_output = output; }

    OdUInt32 exportFlags() const { return m_flags; }
    void setExportFlags(OdUInt32 flags) { m_flags = flags; }
    ColorPolicy colorPolicy() const { return m_colorPolicy; }
    void setColorPolicy(ColorPolicy policy) { m_colorPolicy = policy; }

    const OdString& title() const { return m_title; }
    void setTitle(const OdString& text) { m_title = text; }
    const OdString& author() const { return m_author; }
    void setAuthor(const OdString& text) { m_author = text; }
    const OdString& subject() const { return m_subject; }
    void setSubject(const OdString& text) { m_subject = text; }
    const OdString& keywords() const { return m_keywords; }
    void setKeywords(const OdString& text) { m_keywords = text; }
    const OdString& creator() const { return m_creator; }
    void setCreator(const OdString& text) { m_creator = text; }
    // Kept; the file names the writer it was made with as its producer.
    const OdString& producer() const { return m_producer; }
    void setProducer(const OdString& text) { m_producer = text; }

    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }

    // The layouts to export by name ("Model" for model space); empty: the active layout.
    OdArray<OdString>& layouts() { return m_layouts; }
    const OdArray<OdString>& layouts() const { return m_layouts; }
    // The paper of each page (page i of layout i; pages beyond the list take the list's last; no list:
    // portrait A4).
    OdArray<OdGsPageParams>& pageParams() { return m_pages; }
    const OdArray<OdGsPageParams>& pageParams() const { return m_pages; }

private:
    OdDbDatabase* m_database = nullptr;
    OdStreamBuf* m_output = nullptr;
    OdUInt32 m_flags = kTrueTypeAsGeometry | kShxTextAsGeometry | kZoomToExtents;
    ColorPolicy m_colorPolicy = kNoPolicy;
    OdString m_title;
    OdString m_author;
    OdString m_subject;
    OdString m_keywords;
    OdString m_creator;
    OdString m_producer;
    int m_version = kPdf15;
    OdArray<OdString> m_layouts;
    OdArray<OdGsPageParams> m_pages;
};

} // namespace TD_PDF_2D_EXPORT
