#pragma once

#include "geometry/facade/TbGePoint3d.h"

#include <string>

class KvOcxObject;

// Prints a window of a drawing to PDF: reads the source into an engine object and hands the window,
// the paper of the command line and its text table to the DWG interface.
class CKvPrintPdf {
public:
    std::string m_source;
    std::string m_output;
    TbGePoint3d m_corner1;
    TbGePoint3d m_corner2;
    double m_rotation = 0.0;

    // True when the print was made. Fails without both "width" and "height", when the source cannot
    // be read, and when the DWG interface fails (or none is installed).
    bool Print(KvOcxObject* object);

private:
    int m_answer = 0;
    std::string m_message;
};
