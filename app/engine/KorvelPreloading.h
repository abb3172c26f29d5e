#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

class KvOcxObject;

// The resources a viewer fetches before it shows a web drawing: the preloading list written beside a
// saved web drawing, the resource lists of a web drawing's head, the fonts loaded at start, and font
// loads. Font entries name their manager: "{font}name" a TrueType or OpenType file, "{big}name" an
// SHX big font, a plain name an SHX shape or unifont file.
namespace Korvel {

// Writes the preloading list of the object's drawing to fileName as one compact UTF-8 JSON object:
// "tz" (whether the drawing carries tz objects), "src_file_md5" (md5 as given), "images" (file names
// of the images the drawing refers to without embedding them, URLs and the engine's own embedded
// object pictures left out) and "externalReference" (the caller's converted names in sorted order,
// then the drawing's other references, the tz drawing left out). The file is written beside its
// target and renamed onto it, so a failed write leaves no partial list. True when it was written.
bool WritePreloadingData(
    const char* fileName, const std::string& md5, KvOcxObject* object, const std::set<std::string>* converted);
// Appends the resource lists of the head of the web drawing at path to the five outputs, then the
// fonts to load at start that are not among the head's fonts (compared with the head's names
// lower-cased). True when the head was read.
bool GetPreloading(const char* path, std::vector<std::string>& fonts, std::vector<std::string>& images,
    std::vector<std::string>& externalReferences, std::string& md5, std::vector<std::string>& embeddedImages);
// The head's font list, or image list, of the web drawing at path; true when the head was read.
bool GetTheFontsUse(const char* path, std::vector<std::string>& fonts);
bool GetTheImageUse(const char* path, std::vector<std::string>& images);
// Appends a font to load at start: kind 1 a big font ("{big}name"), kind 2 a TrueType font
// ("{font}name"), any other kind the name as it is (a null name: an empty entry). Duplicates are
// kept. Always 1.
int AddFontsLoadOnInitialization(const char* name, int kind);
// Whether the font manager of the entry has the font already loaded over the network.
bool isAlreadyNetworkLoaded(const char* name);
// Starts loading the fonts (see KorvelAsyncOperateTools::LoadFonts): the scheduler is inert, so done
// is never called.
void LoadFonts(const std::vector<std::string>& fonts, const std::function<void(bool)>& done);

} // namespace Korvel
