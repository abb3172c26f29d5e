#pragma once

#include "foundation/KvStringA.h"
#include "geometry/facade/TbGePoint3d.h"

#include <string>

class COcxDoc;
class IKorvel;
class KvDocBase;
class KvOcxObject;
struct sutOpenFileParam;
struct sutWriteFileParam;

namespace Kv {
struct stuCreateKorvelParam;

// The active document (Kv::ActiveDoc).
KvDocBase* ActiveOcxDoc();
} // namespace Kv

// The engine API a host drives the engine through. An engine object passed as null means the
// current one (the owner of the active document).
namespace Korvel {

// Starts the engine once (view-state provider, engine data, kernel, drawing runtime, the bridge to
// the kit) and makes host the engine's host, which the engine owns from then on; always 1.
int InitKorvel(IKorvel* host);
// Whether the engine has been started (InitKorvel) and not stopped since.
bool IsKorvelStarted();
// Stops the engine: deletes every engine object in creation order and the host, then the engine
// data, and stops the kit, the kernel and the drawing runtime, and last deletes the
// asynchronous-operation scheduler; always 1 (nothing without a start).
int UnInitKorvel();
// A new engine object with a view of width x height pixels, which becomes the current one; null
// before the start. The other arguments go to the view creation unchanged.
KvOcxObject* CreateKorvel(
    int width, int height, std::string& text, void* window, bool flag, int x, int y, Kv::stuCreateKorvelParam* param);
// Deletes an engine object; when it was the current one the first other object in creation order
// becomes current. 0 for null, else 1.
int FreeKorvel(KvOcxObject* object);
KvOcxObject* GetCurOcxHandle();
// Makes the object's document the active one; 0 for null, else 1.
int SetCurOcxHandle(KvOcxObject* object);
// Sets the 3D enable flag, which the next choice of view-state provider reads.
void Enable3D(bool enable);

// Empties the drawing of the object (null: the current one) to a new drawing, registers the 2D
// view-state provider, regenerates and forgets the modified objects; false without an engine
// object.
bool NewFile(KvOcxObject* object);
// Reads a DWG, DXF (readContent: the read-content word) or web drawing into the object's database,
// clearing it first when clearFirst, and shows the window of open (when its flag is set and its
// corners lie apart) or the drawing's saved view, regenerating when regen. The document takes the
// path as its file name. An empty path leaves a new drawing and logs; a failed or unsupported read
// (DWF, images, PDF, SVG) logs the failure and the path; a "bmp" path answers false at once. Undo
// and redo are empty after a successful read. The sixth argument is not used.
bool ReadFile(const char* path, KvOcxObject* object, int readContent, bool regen, sutOpenFileParam* open, bool unused,
    bool clearFirst);
// Writes the drawing: with saveView the visible view is first stored in the current viewport
// record. With writePreloading a written drawing gets its preloading list beside it, named by the
// output path with "_preloading.json" appended (see WritePreloadingData). True when the drawing
// was written.
bool WriteFile(const char* path, KvOcxObject* object, sutWriteFileParam* write, bool writePreloading, bool saveView);
// Writes the drawing by the type of the path: DWG or DXF in the configured default version (DWG for
// a path of unknown type), a web drawing for the web extension; DWF, image, PDF and SVG targets are
// not written (false, no file).
bool WriteFileImp(const char* path, KvOcxObject* object, sutWriteFileParam* write);
// PDF export of the object's drawing through the DWG interface on a page paperWidth wide and
// paperHeight high (a value below 10 becomes 2970 wide or 2100 high). 0 without an object or
// interface, or when the export fails.
int ExprotPdf(
    KvOcxObject* object, const char* path, double paperHeight, double paperWidth, const char* text, unsigned char flag);

// View services of an engine object. They need an object with a current display handle: without one
// the answers are 0 (a zero point, a zero size).
// A drawing length in pixels: length / the pixel size, truncated toward zero; 0 for a pixel size of
// 0 and the nearest long for a quotient out of its range.
long DocLongToViewCoord(KvOcxObject* object, double length);
// A pixel length in drawing units: length x the pixel size.
double ViewLongToDocCoord(KvOcxObject* object, double length);
// A pixel position of the view in drawing coordinates, with z = 0.
TbGePoint3d ViewToDocCoord(KvOcxObject* object, TbGePoint3d point);
// The view's size in pixels.
void GetViewSize(KvOcxObject* object, double& width, double& height);
// The view's background colour (its red, green and blue also in the current view data); for a null
// object the engine's default background colour.
void SetViewColor(KvOcxObject* object, unsigned int colour);
unsigned int GetViewColor(KvOcxObject* object);
// A headless engine has nothing to repaint: does nothing.
void UpdateDisplay(KvOcxObject* object);
// The engine's version text.
KvStringA GetVersionString();
// The number test and the absolute tolerance tests (|a - b| <= tolerance, |a| <= tolerance).
bool IsNumerical(const char* text);
bool IsEqual(const double& a, const double& b, const double& tolerance);
bool IsZero(const double& a, const double& tolerance);

} // namespace Korvel

// Shows the window of the drawing's current viewport record in the document's view (half sizes at
// least 1e-6, the record's twist); the extents of the current space when the record does not open
// as a viewport record or its centre is not a number.
void KorvelRead_UpViewportDataToViewData(COcxDoc* document);
