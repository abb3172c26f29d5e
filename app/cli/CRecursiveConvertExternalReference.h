#pragma once

#include "foundation/KvStringA.h"

#include <set>
#include <string>
#include <vector>

class TbDbDatabase;

// Converts every DWG or DXF drawing a source drawing refers to, directly or through other
// references, into a web drawing in one folder beside the source named after the source's MD5
// text, and remembers the names it met. A browser viewer can show the external references only
// when those drawings exist in the web format too.
class CRecursiveConvertExternalReference {
public:
    // Converts the external references of db, breadth first, each name once (references forming a
    // cycle end). Every name, also one found in a referenced drawing, is read from the folder of
    // sourcePath and written to "<folder>/<md5>/<name>.kvweb". A drawing that cannot be read or
    // written is logged and skipped (the references of an unread drawing are not followed). False
    // only when the output folder cannot be created; true without creating it when db refers to
    // nothing.
    bool Do(TbDbDatabase* db, const KvStringA& sourcePath, const KvStringA& md5);

    // One step of the conversion: reads sourceFolder/name and writes it as
    // outputFolder/name.kvweb; the names that drawing refers to are appended to references. False
    // when the drawing cannot be read or the name is refused, else true (also when the write
    // failed). A name must be a plain file name: an empty name, "." and "..", and one holding "/"
    // or "\" are refused with a log line, so that names from drawings stay inside both folders.
    bool ConvertExternalReferenceFile(const KvStringA& name, const KvStringA& sourceFolder,
        const KvStringA& outputFolder, std::vector<std::string>& references);

    // The names met, as the drawings store them (refused names left out): the set the web drawing
    // writer lists.
    const std::set<std::string>& convertedNames() const { return m_names; }
    const KvStringA& outputFolder() const { return m_outputFolder; }

private:
    TbDbDatabase* m_database = nullptr;
    KvStringA m_outputFolder;
    std::set<std::string> m_names;
};
