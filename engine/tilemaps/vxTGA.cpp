/*
 * Decodes a TGA file held in memory into an sImageTGA. tgaLoadBuffer checks the type byte, reads
 * the 18-byte header and allocates zeroed pixels. It then copies uncompressed (types 2, 3) or
 * run-length (type 10) data with red and blue exchanged, reversing the row order when the header's
 * descriptor bit 0x20 is set. Failures are reported in status rather than by nullptr, except when
 * the record itself cannot be allocated, and tgaLoadFile refuses oversized files before reading.
 * Every record from here is released with tgaFreeImage.
 */
#include "engine/tilemaps/vxTGA.h"

// STD
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

// Vexel
#include "engine/base/VXFileUtils.h"

namespace {

// Fixed header length; the image-id field and any colour map follow it.
constexpr size_t kHeaderSize = 18;

uint16_t littleEndian16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

size_t bytesPerPixel(const sImageTGA* info) { return info->pixelDepth / 8u; }

size_t imageBytes(const sImageTGA* info) { return size_t(info->width) * size_t(info->height) * bytesPerPixel(info); }

/// One pixel, blue and red exchanged for 24 and 32 bits (files store BGR).
void copyPixel(uint8_t* to, const uint8_t* from, size_t bytes) {
    std::memcpy(to, from, bytes);
    if (bytes >= 3) std::swap(to[0], to[2]);
}

}  // namespace

size_t tgaDataOffset(const uint8_t* buffer, size_t bufferSize) {
    if (bufferSize < kHeaderSize) return kHeaderSize;
    // Byte 0 is the image-id length; when byte 1 marks a colour map, bytes 5–6 give its entry
    // count and byte 7 the bits per entry, so 256 entries of 24 bits add 768 bytes.
    const size_t colourMapBytes = buffer[1] == 1 ? size_t(littleEndian16(buffer + 5)) * ((buffer[7] + 7u) / 8u) : 0;
    return kHeaderSize + buffer[0] + colourMapBytes;
}

bool tgaReadHeader(const uint8_t* buffer, size_t bufferSize, sImageTGA* info) {
    if (!buffer || bufferSize < kHeaderSize) return false;
    info->type = buffer[2];
    // Sizes above 32767 turn negative through the signed cast and are refused below.
    info->width = int16_t(littleEndian16(buffer + 12));
    info->height = int16_t(littleEndian16(buffer + 14));
    info->pixelDepth = buffer[16];
    info->flipped = (buffer[17] & 0x20) ? 1 : 0;
    const uint8_t depth = info->pixelDepth;
    if (info->width <= 0 || info->height <= 0) return false;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
    // The byte cap also bounds the calloc made for the pixels in tgaLoadBuffer.
    return imageBytes(info) <= kTGAMaxBytes;
}

bool tgaReadImageData(const uint8_t* buffer, size_t bufferSize, sImageTGA* info) {
    const size_t offset = tgaDataOffset(buffer, bufferSize);
    const size_t total = imageBytes(info);
    // The offset is checked before subtracting, so the difference cannot wrap.
    if (offset > bufferSize || bufferSize - offset < total) return false;
    const size_t step = bytesPerPixel(info);
    for (size_t i = 0; i < total; i += step) copyPixel(info->imageData + i, buffer + offset + i, step);
    return true;
}

bool tgaReadRleImageData(const uint8_t* buffer, size_t bufferSize, sImageTGA* info) {
    const size_t step = bytesPerPixel(info);
    const size_t total = imageBytes(info);
    size_t at = tgaDataOffset(buffer, bufferSize);
    size_t filled = 0;
    // Each packet is clipped to the image: a run may not write past its last pixel.
    while (filled < total && at < bufferSize) {
        const uint8_t packet = buffer[at++];
        // (total − filled) / step is the number of pixels left, so with 2 left a 128-pixel run
        // writes only 2.
        const size_t count = std::min<size_t>((packet & 0x7F) + 1u, (total - filled) / step);
        if (packet & 0x80) {
            // A run whose pixel is cut off ends the decode, and the rest of the image stays zero.
            if (bufferSize - at < step) break;
            for (size_t i = 0; i < count; ++i, filled += step) copyPixel(info->imageData + filled, buffer + at, step);
            at += step;
        } else {
            for (size_t i = 0; i < count; ++i, filled += step, at += step) {
                // A raw packet cut short keeps what it copied and still succeeds, leaving the
                // remaining pixels black.
                if (bufferSize - at < step) return true;
                copyPixel(info->imageData + filled, buffer + at, step);
            }
        }
    }
    return true;
}

void tgaFlipRows(sImageTGA* info) {
    if (!info || !info->imageData) return;
    const size_t rowBytes = size_t(info->width) * bytesPerPixel(info);
    // Row y swaps with row height − 1 − y up to the middle; with an odd height the middle row
    // stays.
    for (int16_t y = 0; y < info->height / 2; ++y) {
        uint8_t* row = info->imageData + size_t(y) * rowBytes;
        uint8_t* mirror = info->imageData + size_t(info->height - 1 - y) * rowBytes;
        std::swap_ranges(row, row + rowBytes, mirror);
    }
    // flipped is cleared to record that the rows are already reversed.
    info->flipped = 0;
}

sImageTGA* tgaLoadBuffer(const uint8_t* buffer, size_t bufferSize) {
    // calloc zeroes the record, so every early return has imageData nullptr and zero fields, which
    // tgaFreeImage can free.
    auto* info = static_cast<sImageTGA*>(std::calloc(1, sizeof(sImageTGA)));
    if (!info) return nullptr;
    if (!buffer || bufferSize < kHeaderSize) {
        info->status = TGAStatus::ReadingFile;
        return info;
    }
    const uint8_t type = buffer[2];
    if (type == 1) {
        info->type = type;
        info->status = TGAStatus::IndexedColor;
        return info;
    }
    // Types 2 (true colour), 3 (grey) and 10 (run-length true colour) are the only ones decoded.
    if (type != 2 && type != 3 && type != 10) {
        info->type = type;
        info->status = TGAStatus::CompressedFile;
        return info;
    }
    if (!tgaReadHeader(buffer, bufferSize, info)) {
        info->status = TGAStatus::ReadingFile;
        return info;
    }
    // Zeroed, so that a run-length image cut short reads as black, never as old memory.
    info->imageData = static_cast<uint8_t*>(std::calloc(imageBytes(info), 1));
    if (!info->imageData) {
        info->status = TGAStatus::Memory;
        return info;
    }
    const bool read = type == 10 ? tgaReadRleImageData(buffer, bufferSize, info) : tgaReadImageData(buffer, bufferSize, info);
    if (!read) {
        info->status = TGAStatus::ReadingFile;
        return info;
    }
    info->status = TGAStatus::Ok;
    if (info->flipped) tgaFlipRows(info);
    return info;
}

sImageTGA* tgaLoadFile(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Run-length data can be at most about twice the pixels; a bigger file is not an image we read.
    if (!error && size > 2 * kTGAMaxBytes + 1024) {
        // Even the oversize case returns a record, so callers read a status instead of getting
        // nullptr.
        sImageTGA* info = tgaLoadBuffer(nullptr, 0);
        if (info) info->status = TGAStatus::ReadingFile;
        return info;
    }
    uint8_t* contents = nullptr;
    // A failed size query skips the read; it and a negative read length both report FileOpen.
    const long length = error ? -1 : loadFileIntoMemory(path, &contents);
    if (length < 0) {
        sImageTGA* info = tgaLoadBuffer(nullptr, 0);
        if (info) info->status = TGAStatus::FileOpen;
        return info;
    }
    sImageTGA* info = tgaLoadBuffer(contents, size_t(length));
    // The decoder copies the pixels it needs, so the file buffer can be freed at once.
    std::free(contents);
    return info;
}

void tgaFreeImage(sImageTGA* info) {
    if (!info) return;
    std::free(info->imageData);
    std::free(info);
}
