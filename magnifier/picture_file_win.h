#pragma once

#include "magnifier/picture_file.h"
#include "platform/gdiplus_library.h"
#include "platform/win.h"

// Writes the export library's picture under `target`: as a JPEG file of quality 75, or as a
// lossless PNG file. The file is written under a temporary name beside it and takes the target's
// name only once it is complete, so a failed write leaves neither a partial file nor a damaged
// older one. True when it was written.
bool WritePictureFile(GdiPlusLibrary& library, const wchar_t* target, PictureFormat format = PictureFormat::Jpg);
