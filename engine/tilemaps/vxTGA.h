#pragma once
// A small reader of TGA images: uncompressed true-colour (type 2) and grey (type 3), and
// run-length-encoded true-colour (type 10), of 8, 16, 24 or 32 bits per pixel. Pixels of
// 24 bits and more come out in RGB order, rows from the bottom row.
//
// Files are distrusted: the ID field and any colour map are skipped, sizes must be
// positive and at most kTGAMaxBytes of pixels, run-length packets never write past the
// image, and a short file is a read error. Every result comes in the record's status;
// nothing here throws. The caller frees each record with tgaFreeImage.

// STD
#include <cstddef>
#include <cstdint>
#include <string>

/// How reading went.
enum class TGAStatus : int32_t {
    Ok = 0,
    FileOpen = 1,       ///< the file could not be opened
    ReadingFile = 2,    ///< short or malformed data
    IndexedColor = 3,   ///< colour-mapped images are not read
    Memory = 4,         ///< no memory for the pixels
    CompressedFile = 5  ///< any other image type
};

/// The most pixel bytes an image may have (a 2048 × 2048 RGBA image; maps are far smaller).
inline constexpr size_t kTGAMaxBytes = size_t(16) << 20;

/// One image. imageData holds width × height × pixelDepth / 8 bytes (malloc'd, owned).
struct sImageTGA {
    TGAStatus status = TGAStatus::Ok;
    uint8_t type = 0;
    uint8_t pixelDepth = 0;  ///< bits per pixel
    int16_t width = 0;
    int16_t height = 0;
    uint8_t* imageData = nullptr;
    int32_t flipped = 0;  ///< rows were stored from the top
};
using tImageTGA = sImageTGA;

/// Reads the file at path; nullptr only when no record can be allocated.
sImageTGA* tgaLoadFile(const std::string& path);
/// Reads an image held in memory; nullptr only when no record can be allocated.
sImageTGA* tgaLoadBuffer(const uint8_t* buffer, size_t bufferSize);
/// Fills type, sizes, depth and flipped from the 18-byte header; false when it is short or the sizes are unusable.
bool tgaReadHeader(const uint8_t* buffer, size_t bufferSize, sImageTGA* info);
/// Copies the uncompressed pixels into info->imageData (allocated by the caller); false when the data is short.
bool tgaReadImageData(const uint8_t* buffer, size_t bufferSize, sImageTGA* info);
/// Decodes run-length packets into info->imageData; a short read ends with what was filled.
bool tgaReadRleImageData(const uint8_t* buffer, size_t bufferSize, sImageTGA* info);
/// Turns the rows over (row i with row height − 1 − i) and clears flipped.
void tgaFlipRows(sImageTGA* info);
/// Frees the pixels and the record; nothing for nullptr.
void tgaFreeImage(sImageTGA* info);
/// Where the pixel data begins: after the header, the ID field and the colour map.
size_t tgaDataOffset(const uint8_t* buffer, size_t bufferSize);
