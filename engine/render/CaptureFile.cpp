/*
 * Turns a captured picture into PNG bytes, frees the picture, then hands the bytes to AtomicFile
 * as a newly claimed name or a replacement.
 */
#include "engine/render/CaptureFile.h"

#include "engine/render/PngEncoder.h"

namespace sip {

AtomicFile::Result CaptureFile::Write() {
    AtomicFile::Result result;
    std::vector<uint8_t> png = PngEncoder::Encode(picture.get(), result.error);
    picture.reset();
    if (png.empty()) {
        // The bare reason is kept before error gains the path.
        result.cause = result.error;
        result.error = (folder.path.empty() ? name : folder.path + "/" + name) + ": " + result.error;
        return result;
    }
    if (removeTemporaries) AtomicFile::RemoveTemporaries(folder.path);
    return nameFor ? AtomicFile::Claim(folder, name, nameFor, png) : AtomicFile::Replace(folder, name, png);
}

}  // namespace sip
