#pragma once

#include <map>
#include <string>

class OdDbDatabase;

// Exports a kit database to PDF through the kit's "TD_PdfExport" module: the bridge's request becomes
// the module's export parameters. One exporter serves one export; a failure leaves its reason in the
// error text.
class ExportPdf {
public:
    // The bridge's PDF request. The paper is in millimetres, height before width; the defaults give a
    // landscape A4 page with text drawn as geometry and the drawing zoomed to its extents.
    struct PdfParam {
        std::string outputPath;
        std::string author;
        std::string keywords;
        std::string creator;
        std::string title;
        std::string producer;
        std::string subject;
        bool embedTrueTypeFonts = false;
        bool simpleGeometryOptimisation = false;
        bool shxTextAsGeometry = true;
        bool trueTypeTextAsGeometry = true;
        bool zoomToExtents = true;
        bool enableLayers = false;
        bool includeOffLayers = false;
        double paperHeight = 210.0;
        double paperWidth = 297.0;
        // 1 exports every layout that holds something, model first; else the kit's choice of one.
        int allLayouts = 0;

        // The kit's export flag word of the flags above.
        unsigned exportFlags() const;
    };

    virtual ~ExportPdf();

    // Writes the PDF file of the database. The map holds the command line's text parameters (null
    // allowed): "colorPolicy" "mono" or "grayscale" selects that colour policy. The file appears
    // under the output path only once the export has written all of it: a failed export leaves no
    // partial file, and an existing file there unchanged. False without the module, on a failed
    // export (the error text "Error number : <code> \n <the kit's text>") and when the file cannot be
    // put in place; a file that cannot be created throws the kit's OdError.
    bool ExportForOdDbDatabase(
        OdDbDatabase* database, const PdfParam& parameters, std::map<std::string, std::string>* map);

    const std::string& ErrorText() const { return m_error; }

private:
    std::string m_error;
};
