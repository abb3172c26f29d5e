#pragma once

#include "kit/runtime/ExStringIO.h"
#include "kit/runtime/OdEdBaseIO.h"
#include "kit/runtime/OdEdCommand.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <string>

class OdDbDatabase;

namespace Kv {
struct stuExportSVG;
}

// Exports a kit database to SVG through the "svgout" command of the kit's "TD_SvgExport" module. The
// exporter is the command's input/output object: it answers the command's questions from a source of
// scripted answers and keeps no messages.
class ExportSVG : public OdStaticRxObject<OdEdBaseIO> {
public:
    explicit ExportSVG(OdDbDatabase* database);

    // The next scripted answer (the prompt and the answer go to putString); "" once the script is
    // used up.
    OdString getString(const OdString& prompt, int options = 0, OdEdStringTracker* tracker = nullptr) override;
    void putString(const OdString& text) override;
    OdGePoint3d getPoint(const OdString& prompt, int options = 0, OdEdPointTracker* tracker = nullptr) override;
    OdUInt32 getKeyState() override;
    void putError(const OdString& text) override;
    bool interactive() override;

    // Writes the SVG file of the request's output path (a UTF-8 path, taken whole whatever it holds):
    // a picture 1024 pixels wide and 768 high of the drawing fitted to it. False without the module,
    // when the command fails and when no non-empty file results.
    bool DoExport(const Kv::stuExportSVG* request);
    // Runs a command script: a text without blanks or line breaks is one command name; any other text
    // is the answer source, read as command names each followed by the command's own answers. False
    // when a command raised an error. The flag is not consulted.
    bool ExecuteCommand(const OdString& text, bool);
    // Why the last export or command failed.
    const std::string& ErrorText() const { return m_error; }
    OdString commandPrompt() const;
    // A new command context bound to this object and the database.
    OdEdCommandContextPtr cmdCtx();

private:
    OdDbDatabase* m_database;
    ExStringIOPtr m_answers;
    std::string m_error;
};
