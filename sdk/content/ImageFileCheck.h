#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sdk::content {

// Whether a PNG or JPEG file is whole: a PNG must reach its IEND chunk, a JPEG must end with its
// end-of-image marker. Decoders fill the missing part of a cut JPEG with grey and call it a success,
// and whichever codec is installed, a picture cut short must never reach the screen. False (with the
// reason) for a cut file and for anything that is neither format.
bool IsCompleteImageFile(std::span<const std::uint8_t> bytes, std::string& why);

}  // namespace sdk::content
