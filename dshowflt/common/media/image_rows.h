// Copies of images, row by row. The two images must not overlap.
#pragma once

#include <cstdint>

// Each pointer is at its image's first row, which with a negative stride is the last in memory.
// Answers -1 for a null pointer, else 0.
int32_t CopyImageRows(const uint8_t* source, int32_t sourceStride, uint8_t* destination,
                      int32_t destinationStride, int32_t rows, int32_t bytesPerRow);

// Turns an image without padding upside down.
void CopyRowsFlipped(uint8_t* destination, const uint8_t* source, int32_t bytesPerRow,
                     int32_t rows);
