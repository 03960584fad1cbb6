// Pictures: downloaded photos, the catalog's pictures, the piece masks, all read through the
// engine's image codec (PNG and JPEG by their signature, the header's size checked against the
// limits before a pixel is decoded, cut files refused). A picture that decodes has the size it
// says and its pixels survive a PNG round trip; and the content loader's own completeness check
// agrees that it is whole.
#include <cstdint>
#include <string>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/ImageCodec.h"
#include "fuzz/support/FuzzCheck.h"
#include "sdk/content/ImageFileCheck.h"

namespace {

using engine::DecodedImage;
using engine::ImageCodec;

// Re-encoding bigger pictures only slows the fuzzer down.
constexpr std::int64_t kMaxRoundTripPixels = 256 * 256;

bool WellFormed(const DecodedImage& image, std::size_t bytesPerPixel) {
    return image.width > 0 && image.height > 0 && image.width <= ImageCodec::kMaxSide &&
           image.height <= ImageCodec::kMaxSide &&
           std::int64_t{image.width} * image.height <= ImageCodec::kMaxPixels &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * bytesPerPixel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    static const bool installed = (engine::sdl::InstallSdlImageCodec(), true);
    (void)installed;

    const auto bytes = fuzzing::AsBytes(data, size);
    DecodedImage image;
    std::string error;
    if (!ImageCodec::Decode(bytes, image, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(WellFormed(image, 4));
    std::string why;
    FUZZ_CHECK(sdk::content::IsCompleteImageFile(bytes, why));
    if (std::int64_t{image.width} * image.height > kMaxRoundTripPixels) return 0;

    const std::vector<std::uint8_t> png = ImageCodec::EncodePNG(image.width, image.height, image.rgba);
    FUZZ_CHECK(!png.empty());
    DecodedImage reread;
    FUZZ_CHECK(ImageCodec::Decode(png, reread, error));
    FUZZ_CHECK(reread.width == image.width && reread.height == image.height);
    FUZZ_CHECK(reread.rgba == image.rgba);
    return 0;
}
