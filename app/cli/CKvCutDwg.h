#pragma once

#include "geometry/facade/TbGePoint3d.h"

#include <string>

class KvOcxObject;

// Cuts a window of a drawing into a new drawing file: reads the source into an engine object and
// hands the window and the command line's text table to the DWG interface, which writes the file.
class CKvCutDwg {
public:
    std::string m_source;
    std::string m_output;
    TbGePoint3d m_corner1;
    TbGePoint3d m_corner2;

    // True when the cut was written. Fails when the source cannot be read and when the DWG
    // interface fails (or none is installed).
    bool Cut(KvOcxObject* object);

private:
    int m_answer = 0;
};
