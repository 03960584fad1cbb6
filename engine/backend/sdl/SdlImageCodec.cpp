#include "engine/backend/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine::sdl {

namespace {

enum class FileKind { Png, Jpeg };

constexpr uint8_t kPngSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};
// Far above any picture the limits allow once compressed; keeps sizes within SDL's int lengths.
constexpr size_t kMaxFileBytes = 256u << 20;

uint32_t Be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
uint32_t Be16(const uint8_t* p) {
    return uint32_t{p[0]} << 8 | uint32_t{p[1]};
}

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

struct Header {
    uint32_t width = 0, height = 0;
};

bool ReadPngHeader(std::span<const uint8_t> b, Header& h, std::string& error) {
    // The signature, then IHDR must be the first chunk: length 13, width and height big-endian.
    if (b.size() < 8 + 8 + 13 || Be32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) {
        error = "damaged PNG header";
        return false;
    }
    h.width = Be32(&b[16]);
    h.height = Be32(&b[20]);
    return true;
}

// Walks the chunks up to IEND. A download cut short ends inside a chunk or before IEND.
bool PngIsComplete(std::span<const uint8_t> b, std::string& error) {
    size_t pos = 8;
    while (true) {
        if (b.size() - pos < 12) break;
        const uint32_t length = Be32(&b[pos]);
        if (length > 0x7FFFFFFFu) {
            error = "damaged PNG file (bad chunk length)";
            return false;
        }
        if (b.size() - pos - 12 < length) break;
        if (std::memcmp(&b[pos + 4], "IEND", 4) == 0) return true;
        pos += 12 + size_t{length};
    }
    error = "truncated PNG file";
    return false;
}

bool IsStartOfFrame(uint8_t marker) {
    // SOF0..SOF15, except DHT (C4), JPG (C8) and DAC (CC) which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadJpegHeader(std::span<const uint8_t> b, Header& h, std::string& error) {
    size_t pos = 2;  // after SOI
    while (pos < b.size()) {
        if (b[pos] != 0xFF) {
            error = "damaged JPEG header";
            return false;
        }
        while (pos < b.size() && b[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= b.size()) break;
        const uint8_t marker = b[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length follows
        if (marker == 0xD9 || marker == 0xDA) {
            error = "damaged JPEG file (no frame header)";
            return false;
        }
        if (b.size() - pos < 2) break;
        const uint32_t length = Be16(&b[pos]);
        if (length < 2) {
            error = "damaged JPEG header";
            return false;
        }
        if (b.size() - pos < length) break;
        if (IsStartOfFrame(marker)) {
            if (length < 8) {
                error = "damaged JPEG frame header";
                return false;
            }
            h.height = Be16(&b[pos + 3]);
            h.width = Be16(&b[pos + 5]);
            return true;
        }
        pos += length;
    }
    error = "truncated JPEG file";
    return false;
}

// libjpeg pads a cut-off picture with grey and reports success, so a JPEG must end with EOI.
// Some writers pad the file with zeros after it.
bool JpegIsComplete(std::span<const uint8_t> b, std::string& error) {
    size_t end = b.size();
    while (end > 0 && b[end - 1] == 0) --end;
    if (end < 4 || b[end - 2] != 0xFF || b[end - 1] != 0xD9) {
        error = "truncated JPEG file (no end marker)";
        return false;
    }
    return true;
}

bool CheckSize(const Header& h, std::string& error) {
    if (h.width == 0 || h.height == 0) {
        error = "the picture has no size";
        return false;
    }
    const uint64_t pixels = uint64_t{h.width} * h.height;
    if (h.width > ImageCodec::kMaxSide || h.height > ImageCodec::kMaxSide ||
        pixels > static_cast<uint64_t>(ImageCodec::kMaxPixels)) {
        error = Format("the picture is too large: {0} x {1} pixels (at most {2} per side and {3} in all)",
                       h.width, h.height, ImageCodec::kMaxSide, ImageCodec::kMaxPixels);
        return false;
    }
    return true;
}

// SDL_image allocates the whole surface its header claims before it reads a pixel, so a
// 100-byte PNG claiming 8000 x 5000 would cost 160 MB before failing. Deflate packs at most
// 1032 bytes into one (a 258-byte match in two bits), so the picture's compressed data must be at
// least its smallest raw size (one bit a pixel for the lowest depth) over that ratio. Run after
// PngIsComplete, which has walked the same chunks.
bool PngDataCanHoldItsPixels(std::span<const uint8_t> b, const Header& h, std::string& error) {
    static constexpr uint64_t kMaxDeflateRatio = 1032;
    // The zlib header, the block headers and the first literals of a tiny picture.
    static constexpr uint64_t kSlackBytes = 64;
    const uint8_t depth = b[24], colourType = b[25];
    const uint64_t channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const uint64_t bitsPerPixel = channels * std::max<uint64_t>(depth, 1);
    const uint64_t rawBytes = uint64_t{h.height} * (1 + (uint64_t{h.width} * bitsPerPixel + 7) / 8);
    uint64_t compressed = 0;
    for (size_t pos = 8; b.size() - pos >= 12;) {
        const uint32_t length = Be32(&b[pos]);
        if (b.size() - pos - 12 < length || std::memcmp(&b[pos + 4], "IEND", 4) == 0) break;
        if (std::memcmp(&b[pos + 4], "IDAT", 4) == 0) compressed += length;
        pos += 12 + size_t{length};
    }
    if ((compressed + kSlackBytes) * kMaxDeflateRatio < rawBytes) {
        error = Format("damaged PNG file ({0} bytes of picture data cannot hold {1} x {2} pixels)",
                       compressed, h.width, h.height);
        return false;
    }
    return true;
}

// Copies a surface out as RGBA8, top row first. SDL_PIXELFORMAT_RGBA32 is the format whose bytes
// are R, G, B, A in memory on either endianness (ABGR8888 on little-endian machines). Pixels are
// converted straight into the result: a large picture is never held three times over.
bool CopyOut(SDL_Surface* loaded, DecodedImage& out, std::string& error) {
    out.width = loaded->w;
    out.height = loaded->h;
    out.format = TextureFormat::RGBA32;
    const size_t rowBytes = static_cast<size_t>(loaded->w) * 4;
    out.rgba.resize(rowBytes * static_cast<size_t>(loaded->h));
    if (SDL_MUSTLOCK(loaded)) SDL_LockSurface(loaded);
    const bool converted =
        !SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) &&
        SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.rgba.data(), static_cast<int>(rowBytes)) == 0;
    if (SDL_MUSTLOCK(loaded)) SDL_UnlockSurface(loaded);
    if (converted) return true;
    // Palettes (and anything SDL_ConvertPixels refuses) go through a converted surface.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = std::string("could not convert the picture: ") + SDL_GetError();
        return false;
    }
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.rgba[y * rowBytes], src + static_cast<size_t>(y) * rgba->pitch, rowBytes);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// A mask or shading file read straight into one or two bytes a pixel. A paletted file (how grey
// masks are written) gives each pixel its palette entry: its alpha when the palette has any, else
// its grey level; any other file its alpha (and red, for grey and alpha), a row at a time.
bool CopyOutCompact(SDL_Surface* loaded, TextureFormat format, DecodedImage& out, std::string& error) {
    const int w = loaded->w, h = loaded->h;
    const size_t bpp = static_cast<size_t>(BytesPerPixel(format));
    out.width = w;
    out.height = h;
    out.format = format;
    out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * bpp, 0);
    if (SDL_MUSTLOCK(loaded)) SDL_LockSurface(loaded);
    const auto* pixels = static_cast<const uint8_t*>(loaded->pixels);
    const SDL_Palette* palette = loaded->format->palette;
    bool ok = true;
    if (loaded->format->BitsPerPixel == 8 && palette) {
        bool anyAlpha = false;
        for (int i = 0; i < palette->ncolors; ++i) anyAlpha = anyAlpha || palette->colors[i].a != 255;
        for (int y = 0; y < h && ok; ++y) {
            const uint8_t* row = pixels + static_cast<size_t>(y) * loaded->pitch;
            uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * w * bpp;
            for (int x = 0; x < w; ++x, dst += bpp) {
                const SDL_Color c =
                    row[x] < palette->ncolors ? palette->colors[row[x]] : SDL_Color{0, 0, 0, 0};
                const uint8_t alpha = anyAlpha ? c.a : c.r;
                if (bpp == 1) {
                    dst[0] = alpha;
                } else {
                    dst[0] = c.r;
                    dst[1] = anyAlpha ? c.a : 255;
                }
            }
        }
    } else {
        std::vector<uint8_t> line(static_cast<size_t>(w) * 4);
        for (int y = 0; y < h && ok; ++y) {
            ok = SDL_ConvertPixels(w, 1, loaded->format->format,
                                   pixels + static_cast<size_t>(y) * loaded->pitch, loaded->pitch,
                                   SDL_PIXELFORMAT_RGBA32, line.data(), w * 4) == 0;
            uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * w * bpp;
            for (int x = 0; x < w && ok; ++x, dst += bpp) {
                if (bpp == 1) {
                    dst[0] = line[static_cast<size_t>(x) * 4 + 3];
                } else {
                    dst[0] = line[static_cast<size_t>(x) * 4];
                    dst[1] = line[static_cast<size_t>(x) * 4 + 3];
                }
            }
        }
        if (!ok) error = std::string("could not convert the picture: ") + SDL_GetError();
    }
    if (SDL_MUSTLOCK(loaded)) SDL_UnlockSurface(loaded);
    return ok;
}

bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    FileKind format;
    if (StartsWith(bytes, kPngSignature))
        format = FileKind::Png;
    else if (StartsWith(bytes, kJpegSignature))
        format = FileKind::Jpeg;
    else {
        error = "not a PNG or JPEG file";
        return false;
    }
    if (bytes.size() > kMaxFileBytes) {
        error = "the picture file is too large";
        return false;
    }

    Header header;
    const bool ok = format == FileKind::Png
                        ? ReadPngHeader(bytes, header, error) && CheckSize(header, error) &&
                              PngIsComplete(bytes, error) && PngDataCanHoldItsPixels(bytes, header, error)
                        : ReadJpegHeader(bytes, header, error) && CheckSize(header, error) &&
                              JpegIsComplete(bytes, error);
    if (!ok) return false;

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = std::string("could not read the picture: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* loaded = format == FileKind::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) {
        error = std::string(format == FileKind::Png ? "PNG" : "JPEG") + " decoding failed: " + IMG_GetError();
        return false;
    }
    // The decoder had the last word on the size; it must still agree with the header.
    const bool sameSize =
        static_cast<uint32_t>(loaded->w) == header.width && static_cast<uint32_t>(loaded->h) == header.height;
    const TextureFormat wanted = out.format;
    const bool copied =
        sameSize && (wanted == TextureFormat::RGBA32 ? CopyOut(loaded, out, error)
                                                     : CopyOutCompact(loaded, wanted, out, error));
    SDL_FreeSurface(loaded);
    if (!sameSize) error = "the decoded picture does not match its header";
    return copied;
}

// An SDL_RWops that appends to a growing byte vector (SDL2 has no dynamic memory stream).
struct VectorStream {
    std::vector<uint8_t>* bytes;
    size_t position = 0;
};

VectorStream& StreamOf(SDL_RWops* rw) {
    return *static_cast<VectorStream*>(rw->hidden.unknown.data1);
}

Sint64 StreamSize(SDL_RWops* rw) {
    return static_cast<Sint64>(StreamOf(rw).bytes->size());
}

Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    VectorStream& s = StreamOf(rw);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.position)
                                          : static_cast<Sint64>(s.bytes->size());
    const Sint64 target = base + offset;
    if (target < 0) return SDL_SetError("seek before the start of the stream");
    s.position = static_cast<size_t>(target);
    return target;
}

size_t StreamRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
    VectorStream& s = StreamOf(rw);
    if (size == 0 || s.position >= s.bytes->size()) return 0;
    const size_t items = std::min(count, (s.bytes->size() - s.position) / size);
    std::memcpy(ptr, s.bytes->data() + s.position, items * size);
    s.position += items * size;
    return items;
}

size_t StreamWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    VectorStream& s = StreamOf(rw);
    const size_t n = size * count;
    if (n == 0) return 0;
    if (s.bytes->size() < s.position + n) s.bytes->resize(s.position + n);
    std::memcpy(s.bytes->data() + s.position, ptr, n);
    s.position += n;
    return count;
}

int StreamClose(SDL_RWops*) {
    return 0;
}  // the caller frees the ops

// Bytes of a surface written by `save` into a growing buffer; empty on failure.
template <class SaveFn>
std::vector<uint8_t> EncodeSurface(SDL_Surface* surface, SaveFn save) {
    std::vector<uint8_t> bytes;
    VectorStream stream{&bytes};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return {};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = StreamSize;
    rw->seek = StreamSeek;
    rw->read = StreamRead;
    rw->write = StreamWrite;
    rw->close = StreamClose;
    rw->hidden.unknown.data1 = &stream;
    const int result = save(surface, rw);
    SDL_FreeRW(rw);
    if (result != 0) {
        Log::Error(Format("Image encoding failed: {0}", IMG_GetError()));
        return {};
    }
    return bytes;
}

template <class SaveFn>
std::vector<uint8_t> EncodeWith(int width, int height, std::span<const uint8_t> rgba, SaveFn save) {
    if (width <= 0 || height <= 0 || width > INT_MAX / 4 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return {};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(Format("Image encoding failed: {0}", SDL_GetError()));
        return {};
    }
    std::vector<uint8_t> bytes = EncodeSurface(surface, save);
    SDL_FreeSurface(surface);
    return bytes;
}

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba) {
    return EncodeWith(width, height, rgba,
                      [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

}  // namespace

void InstallSdlImageCodec() {
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted)
        Log::Warning(Format("SDL_image could not load its PNG or JPEG support: {0}", IMG_GetError()));
    ImageCodec::Install(Decode, EncodePng);
}

std::vector<uint8_t> EncodeGreyPNG(int width, int height, std::span<const uint8_t> grey) {
    if (width <= 0 || height <= 0 || grey.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
    if (!surface) {
        Log::Error(Format("Image encoding failed: {0}", SDL_GetError()));
        return {};
    }
    SDL_Color levels[256];
    for (int i = 0; i < 256; ++i)
        levels[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 255};
    SDL_SetPaletteColors(surface->format->palette, levels, 0, 256);
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    grey.data() + static_cast<size_t>(y) * width, static_cast<size_t>(width));
    std::vector<uint8_t> bytes =
        EncodeSurface(surface, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
    SDL_FreeSurface(surface);
    return bytes;
}

std::vector<uint8_t> EncodeJPEG(int width, int height, std::span<const uint8_t> rgba, int quality) {
    IMG_Init(IMG_INIT_JPG);
    return EncodeWith(width, height, rgba,
                      [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, quality); });
}

}  // namespace engine::sdl
